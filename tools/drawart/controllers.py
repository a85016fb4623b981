"""Game-pad pictures: the sixteen button glyphs with their pressed looks, the stick hints of the tile marker and
the controller picture of the pad tutorial."""

import math

from atlas import AnimBank, Sheet
from canvas import Canvas, circle, ellipse, linear, mix, outline, polygon, radial, rrect, segment, union

DARK = (18, 18, 22, 255)
BODY = (70, 72, 80, 255)
BODY_LIGHT = (120, 124, 134, 255)
MARK = (236, 236, 240, 255)
FACE = {"a": (96, 190, 80, 255), "b": (220, 70, 60, 255), "x": (70, 130, 230, 255), "y": (236, 196, 60, 255)}

S = 32


def disc(c, pressed, colour=BODY):
    shade = 0.35 if pressed else 0.0
    top = mix(mix(colour, (255, 255, 255, 255), 0.25), DARK, shade)
    bottom = mix(colour, DARK, 0.35 + shade)
    r = 13.5 if pressed else 14.5
    c.fill(circle(16, 16 + (1 if pressed else 0), r), linear(0, 2, 0, 30, top, bottom))
    c.fill(outline(circle(16, 16 + (1 if pressed else 0), r), 1.5), DARK)


def dpad(direction, pressed):
    c = Canvas(S, S)
    arm = 5.5
    cross = union(rrect(16 - arm, 3, 16 + arm, 29, 2), rrect(3, 16 - arm, 29, 16 + arm, 2))
    c.fill(cross, linear(0, 3, 0, 29, BODY_LIGHT, BODY))
    c.fill(outline(cross, 1.5), DARK)
    arms = {"up": (16 - arm, 3, 16 + arm, 13), "down": (16 - arm, 19, 16 + arm, 29),
            "left": (3, 16 - arm, 13, 16 + arm), "right": (19, 16 - arm, 29, 16 + arm)}
    x0, y0, x1, y1 = arms[direction]
    lit = (255, 255, 255, 255) if not pressed else (250, 210, 90, 255)
    c.fill(rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 1.5), mix(lit, BODY, 0.25))
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    tips = {"up": [(cx - 3, cy + 2), (cx + 3, cy + 2), (cx, cy - 2.5)],
            "down": [(cx - 3, cy - 2), (cx + 3, cy - 2), (cx, cy + 2.5)],
            "left": [(cx + 2, cy - 3), (cx + 2, cy + 3), (cx - 2.5, cy)],
            "right": [(cx - 2, cy - 3), (cx - 2, cy + 3), (cx + 2.5, cy)]}
    c.fill(polygon(tips[direction]), DARK)
    return c


def face_button(letter, pressed):
    """A coloured button with a dot showing where it sits in the diamond (no lettering)."""
    c = Canvas(S, S)
    disc(c, pressed, FACE[letter])
    offset = 1 if pressed else 0
    places = {"a": (0, 1), "b": (1, 0), "x": (-1, 0), "y": (0, -1)}
    for name, (dx, dy) in places.items():
        colour = MARK if name == letter else (0, 0, 0, 90)
        c.fill(circle(16 + dx * 6, 16 + offset + dy * 6, 2.6 if name == letter else 2.0), colour)
    return c


def small_button(kind, pressed):
    c = Canvas(S, S)
    disc(c, pressed)
    y = 16 + (1 if pressed else 0)
    if kind == "menu":
        for dy in (-4, 0, 4):
            c.fill(segment(10, y + dy, 22, y + dy, 2.0), MARK)
    else:
        c.fill(outline(rrect(8.5, y - 6.5, 18.5, y + 1.5, 1.5), 1.6), MARK)
        c.fill(rrect(13, y - 2, 23.5, y + 6.5, 1.5), MARK)
    return c


def thumbstick(side, pressed):
    c = Canvas(S, S)
    disc(c, pressed, (56, 58, 64, 255))
    y = 16 + (1 if pressed else 0)
    c.fill(circle(16, y, 8.5), radial(15, y - 2, 9, (120, 124, 134, 255), (60, 62, 70, 255)))
    c.fill(outline(circle(16, y, 8.5), 1.2), DARK)
    # Which stick: a notch on its own side of the ring.
    x = 5 if side == "left" else 27
    c.fill(circle(x, y, 2.6), MARK)
    if pressed:
        c.fill(outline(circle(16, y, 5), 1.5), (250, 210, 90, 255))
    return c


def bumper(side, pressed):
    c = Canvas(S, S)
    shade = 0.3 if pressed else 0.0
    if side == "left":
        pts = [(3, 22), (5, 12), (12, 8), (29, 8), (29, 22)]
    else:
        pts = [(3, 8), (20, 8), (27, 12), (29, 22), (3, 22)]
    pts = [(x, y + (1 if pressed else 0)) for x, y in pts]
    shape = polygon(pts)
    c.fill(shape, linear(0, 8, 0, 22, mix(BODY_LIGHT, DARK, shade), mix(BODY, DARK, shade)))
    c.fill(outline(shape, 1.5), DARK)
    x0 = 9 if side == "left" else 13
    c.fill(segment(x0, 15 + (1 if pressed else 0), x0 + 10, 15 + (1 if pressed else 0), 2.2), MARK)
    return c


def trigger(side, pressed):
    c = Canvas(S, S)
    shade = 0.3 if pressed else 0.0
    off = 1.5 if pressed else 0.0
    if side == "left":
        shape = union(rrect(8, 4 + off, 24, 20 + off, 6), ellipse(16, 22 + off, 8, 7))
    else:
        shape = union(rrect(8, 4 + off, 24, 20 + off, 6), ellipse(16, 22 + off, 8, 7))
    c.fill(shape, linear(0, 4, 0, 29, mix(BODY_LIGHT, DARK, shade), mix(BODY, DARK, shade)))
    c.fill(outline(shape, 1.5), DARK)
    x = 11.5 if side == "left" else 20.5
    c.fill(polygon([(x - 2.5, 18 + off), (x + 2.5, 18 + off), (x, 23 + off)]), MARK)
    return c


GLYPHS = [
    ("dpad_up", lambda p: dpad("up", p)),
    ("dpad_down", lambda p: dpad("down", p)),
    ("dpad_left", lambda p: dpad("left", p)),
    ("dpad_right", lambda p: dpad("right", p)),
    ("button_menu", lambda p: small_button("menu", p)),
    ("button_view", lambda p: small_button("view", p)),
    ("left_thumbstick", lambda p: thumbstick("left", p)),
    ("right_thumbstick", lambda p: thumbstick("right", p)),
    ("button_LB", lambda p: bumper("left", p)),
    ("button_RB", lambda p: bumper("right", p)),
    ("button_a", lambda p: face_button("a", p)),
    ("button_b", lambda p: face_button("b", p)),
    ("button_x", lambda p: face_button("x", p)),
    ("button_y", lambda p: face_button("y", p)),
    ("button_left_trigger_mini", lambda p: trigger("left", p)),
    ("button_right_trigger_mini", lambda p: trigger("right", p)),
]


def stick_hint(side, frame):
    """A small stick seen from above, its cap pushed round the four directions in turn."""
    c = Canvas(20, 20)
    c.fill(circle(10, 10, 9), (30, 30, 36, 220))
    c.fill(outline(circle(10, 10, 9), 1.2), MARK)
    a = [-math.pi / 2, 0.0, math.pi / 2, math.pi][frame]
    cx, cy = 10 + math.cos(a) * 3.5, 10 + math.sin(a) * 3.5
    c.fill(circle(cx, cy, 4.5), radial(cx - 1, cy - 1, 5, BODY_LIGHT, BODY))
    c.fill(circle(2.5 if side == "left" else 17.5, 2.5, 1.8), (250, 210, 90, 255))
    return c


def controller_buttons():
    sheet = Sheet("xbox_controller_buttons", width=512)
    for name, draw in GLYPHS:
        sheet.add_centred(name, draw(False))
    for name, draw in GLYPHS:
        sheet.add_centred(name + "_pressed", draw(True))
    bank = AnimBank()
    for side in ("right", "left"):
        frames = []
        for f in range(4):
            area = "tiny_%s_stick_%d" % (side, f)
            sheet.add_centred(area, stick_hint(side, f))
            frames.append(area)
        bank.add("tiny_%s_stick_movement" % side, "xbox_controller_buttons", frames, speed=250, loop=True)
    return sheet, bank


def controller_picture():
    w, h = 480, 320
    c = Canvas(w, h)
    body = union(ellipse(140, 190, 110, 115), ellipse(340, 190, 110, 115), rrect(120, 70, 360, 210, 60))
    c.fill(body, linear(0, 60, 0, 300, (96, 98, 108, 255), (44, 46, 52, 255)))
    c.fill(outline(body, 3.0), DARK)
    # Bumpers and triggers on top.
    for x0, x1 in ((70, 180), (300, 410)):
        c.fill(rrect(x0, 48, x1, 70, 10), linear(0, 48, 0, 70, BODY_LIGHT, BODY))
        c.fill(outline(rrect(x0, 48, x1, 70, 10), 2.0), DARK)
    c.fill(rrect(100, 18, 150, 52, 12), linear(0, 18, 0, 52, BODY_LIGHT, BODY))
    c.fill(rrect(330, 18, 380, 52, 12), linear(0, 18, 0, 52, BODY_LIGHT, BODY))
    c.fill(outline(rrect(100, 18, 150, 52, 12), 2.0), DARK)
    c.fill(outline(rrect(330, 18, 380, 52, 12), 2.0), DARK)
    # Left stick, d-pad, right stick, face buttons, view and menu buttons.
    for cx, cy in ((130, 150), (300, 215)):
        c.fill(circle(cx, cy, 30), (30, 30, 36, 255))
        c.fill(circle(cx, cy, 22), radial(cx - 4, cy - 4, 24, BODY_LIGHT, BODY))
        c.fill(outline(circle(cx, cy, 22), 2.0), DARK)
    cross = union(rrect(168, 190, 192, 250, 4), rrect(150, 208, 210, 232, 4))
    c.fill(cross, linear(0, 190, 0, 250, BODY_LIGHT, BODY))
    c.fill(outline(cross, 2.0), DARK)
    for (dx, dy), colour in (((0, 26), FACE["a"]), ((26, 0), FACE["b"]), ((-26, 0), FACE["x"]), ((0, -26), FACE["y"])):
        cx, cy = 350 + dx, 150 + dy
        c.fill(circle(cx, cy, 14), linear(0, cy - 14, 0, cy + 14, mix(colour, (255, 255, 255, 255), 0.3),
                                           mix(colour, DARK, 0.3)))
        c.fill(outline(circle(cx, cy, 14), 2.0), DARK)
    for cx in (210, 270):
        c.fill(circle(cx, 150, 9), (40, 40, 46, 255))
        c.fill(outline(circle(cx, 150, 9), 1.5), DARK)
    c.fill(circle(240, 105, 15), radial(240, 105, 15, (230, 240, 230, 255), (120, 180, 120, 255)))
    c.fill(outline(circle(240, 105, 15), 2.0), DARK)
    # Leader lines from each button to its label: the labels stand beside the picture at the offsets of the layout's
    # section Tutorial_Gamepad_XboxOne (from the centre, 240,160 here), their line's middle 7 px above the offset.
    for points in LEADERS:
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            c.fill(segment(ax, ay, bx, by, 1.5), LEADER)
    return c


LEADER = (200, 200, 206, 255)
LEADERS = (
    ((100, 30), (2, 20)),  # LT to the labels left of the picture
    ((70, 59), (2, 44)),  # LB
    ((380, 30), (478, 20)),  # RT to those right of it
    ((410, 59), (478, 44)),  # RB
    ((364, 120), (478, 101)),  # Y
    ((390, 146), (478, 127)),  # B
    ((364, 180), (478, 175)),  # A
    ((324, 164), (324, 196), (478, 196)),  # X, under A
    ((330, 221), (478, 221)),  # right stick (pressed: help)
    ((118, 176), (30, 316)),  # left stick to the row under the picture
    ((172, 250), (62, 316)),  # d-pad, which moves the hero too: to the left stick's label
    ((210, 159), (260, 316)),  # view
    ((270, 159), (410, 316)),  # menu
)


def build(out):
    sheet, bank = controller_buttons()
    out.sheet("gui/controllers", sheet)
    out.text("gui/controllers/xbox_controller_buttons.anim", bank.text())
    picture = controller_picture()
    gamepad = Sheet("gamepad", texture="gamepad", width=512)
    gamepad.add_centred("xbox_one_tutorial", picture)
    out.sheet("gui/controllers", gamepad)
    # The pad tutorial asks for the same picture under the sheet and area names swapped.
    alias = Sheet("xbox_one_tutorial", texture="gamepad", width=512)
    alias.add_centred("gamepad", picture)
    out.sheet_text_only("gui/controllers", alias)
