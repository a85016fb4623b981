"""Pictures of the front end: the splash picture (sheet splash_screens) and the main menu's sheet main_menu (menu
rows, the emblem shown as the logo, the window frame, buttons, arrows, slider, check box and tabs)."""

import math

from atlas import Sheet
from canvas import Canvas, circle, ellipse, linear, outline, polygon, radial, rrect, segment, star, union
from gui import DARK, GOLD, GOLD_LIGHT, WINDOW_BOTTOM, WINDOW_TOP, button, check_box, check_mark, close_button, panel

MOSS = (96, 140, 92, 255)
MOSS_DARK = (40, 62, 44, 255)
LANTERN = (255, 208, 110, 255)
NIGHT = (16, 14, 26, 255)


def lantern(c, cx, cy, s):
    """A hanging lantern with its glow: the emblem of the game, drawn without letters."""
    c.fill(circle(cx, cy, 46 * s), radial(cx, cy, 46 * s, (255, 200, 100, 150), (255, 200, 100, 0)))
    c.fill(segment(cx, cy - 44 * s, cx, cy - 26 * s, 2.5 * s), GOLD)
    c.fill(outline(circle(cx, cy - 46 * s, 4 * s), 1.6 * s), GOLD)
    cap = polygon([(cx - 14 * s, cy - 18 * s), (cx + 14 * s, cy - 18 * s), (cx + 8 * s, cy - 27 * s),
                   (cx - 8 * s, cy - 27 * s)])
    c.fill(cap, GOLD)
    c.fill(outline(cap, 1.2 * s), DARK)
    glass = rrect(cx - 12 * s, cy - 18 * s, cx + 12 * s, cy + 16 * s, 4 * s)
    c.fill(glass, radial(cx, cy, 18 * s, (255, 246, 200, 255), LANTERN))
    c.fill(outline(glass, 2.0 * s), DARK)
    for dx in (-6, 0, 6):
        c.fill(segment(cx + dx * s, cy - 17 * s, cx + dx * s, cy + 15 * s, 1.0 * s), (150, 110, 50, 200))
    c.fill(ellipse(cx, cy + 3 * s, 4 * s, 7 * s), (255, 150, 40, 255))
    base = rrect(cx - 15 * s, cy + 16 * s, cx + 15 * s, cy + 22 * s, 2 * s)
    c.fill(base, GOLD)
    c.fill(outline(base, 1.2 * s), DARK)


def hollow(c, w, h):
    """A dark hollow: mossy banks on both sides under a night sky, a few stars."""
    c.fill(rrect(0, 0, w, h), linear(0, 0, 0, h, NIGHT, (34, 30, 48, 255)))
    for i, (x, y) in enumerate(((0.1, 0.15), (0.22, 0.3), (0.78, 0.12), (0.9, 0.32), (0.62, 0.2), (0.35, 0.1))):
        r = 2.0 + (i % 3)
        c.fill(star(x * w, y * h, r * 1.6, r * 0.6, 4), (220, 220, 255, 200))
    left = polygon([(0, h), (0, h * 0.55), (w * 0.18, h * 0.62), (w * 0.32, h * 0.8), (w * 0.4, h)])
    right = polygon([(w, h), (w, h * 0.5), (w * 0.8, h * 0.6), (w * 0.66, h * 0.82), (w * 0.58, h)])
    for bank in (left, right):
        c.fill(bank, linear(0, h * 0.5, 0, h, MOSS, MOSS_DARK))
        c.fill(outline(bank, 1.5), DARK)


def splash_screens():
    sheet = Sheet("splash_screens", width=512)
    wide = Canvas(480, 240)
    hollow(wide, 480, 240)
    lantern(wide, 240, 120, 1.6)
    sheet.add_centred("splash_thanks", wide)
    small = Canvas(240, 120)
    hollow(small, 240, 120)
    lantern(small, 120, 60, 0.8)
    sheet.add_centred("splash_thanks_compact", small)
    return sheet


def menu_row(over):
    w, h = 240, 40
    c = Canvas(w, h)
    top = (70, 62, 84, 235) if over else (36, 32, 46, 220)
    bottom = (40, 34, 50, 235) if over else (20, 18, 28, 220)
    c.fill(rrect(1, 1, w - 1, h - 1, 8), linear(0, 0, 0, h, top, bottom))
    c.fill(outline(rrect(1.5, 1.5, w - 1.5, h - 1.5, 8), 2.0), GOLD_LIGHT if over else (120, 100, 70, 255))
    if over:
        for x in (14, w - 14):
            c.fill(star(x, h / 2.0, 6, 2.4, 4), LANTERN)
    return c


def logo():
    """The title emblem: the lantern in a ring of moss between two leaves; the game's name is the label's."""
    w, h = 200, 90
    c = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    c.fill(ellipse(cx, cy, 96, 42), radial(cx, cy, 96, (50, 44, 66, 240), (20, 18, 28, 200)))
    c.fill(outline(ellipse(cx, cy, 94, 40), 3.0), GOLD)
    for side in (-1, 1):
        leaf = polygon([(cx + side * 30, cy + 6), (cx + side * 60, cy - 16), (cx + side * 86, cy + 2),
                        (cx + side * 58, cy + 18)])
        c.fill(leaf, linear(cx, cy - 16, cx, cy + 18, MOSS, MOSS_DARK))
        c.fill(outline(leaf, 1.2), DARK)
        c.fill(segment(cx + side * 32, cy + 6, cx + side * 84, cy + 2, 1.0), (160, 200, 140, 255))
    lantern(c, cx, cy + 4, 0.9)
    return c


def arrow(right, active):
    c = Canvas(24, 28)
    pts = [(6, 3), (20, 14), (6, 25)] if right else [(18, 3), (4, 14), (18, 25)]
    shape = polygon(pts)
    c.fill(shape, linear(0, 0, 0, 28, GOLD_LIGHT, GOLD) if active else (96, 90, 104, 255))
    c.fill(outline(shape, 1.4), DARK)
    return c


def volume_bar():
    c = Canvas(200, 14)
    c.fill(rrect(1, 3, 199, 11, 4), linear(0, 3, 0, 11, (20, 18, 26, 255), (60, 54, 70, 255)))
    c.fill(outline(rrect(1, 3, 199, 11, 4), 1.4), GOLD)
    return c


def volume_knob():
    c = Canvas(16, 24)
    knob = rrect(2, 1, 14, 23, 4)
    c.fill(knob, linear(0, 0, 0, 24, GOLD_LIGHT, GOLD))
    c.fill(outline(knob, 1.4), DARK)
    return c


def tab(over):
    """The statistics window's tab buttons, which also serve as its flattened Reset Statistics button: closed all
    round, so that a squashed copy still shows its bottom edge."""
    c = Canvas(120, 32)
    top = (80, 70, 96, 255) if over else (50, 44, 60, 255)
    c.fill(rrect(1, 1, 119, 31, 8), linear(0, 0, 0, 32, top, (30, 26, 38, 255)))
    c.fill(outline(rrect(1.5, 1.5, 118.5, 30.5, 8), 1.8), GOLD_LIGHT if over else GOLD)
    return c


def main_menu():
    sheet = Sheet("main_menu", width=512)
    sheet.add_centred("main_menu_selection_btn", menu_row(False))
    sheet.add_centred("main_menu_selection_btn_hover", menu_row(True))
    sheet.add_centred("logo_2", logo())
    # Opaque like the in-game windows: the statistics and key-binding windows stand over the menu's emblem.
    sheet.add_centred("sub_menu", panel(440, 320, radius=14, top=WINDOW_TOP, bottom=WINDOW_BOTTOM))
    sheet.add_centred("resolution_apply_btn", button(110, 34))
    sheet.add_centred("resolution_apply_btn_hover", button(110, 34, over=True))
    sheet.add_centred("close_volume_btn", close_button(False))
    sheet.add_centred("close_volume_btn_over", close_button(True))
    sheet.add_centred("left_arrow_inactive", arrow(False, False))
    sheet.add_centred("left_arrow_active", arrow(False, True))
    sheet.add_centred("right_arrow_inactive", arrow(True, False))
    sheet.add_centred("right_arrow_active", arrow(True, True))
    # The slider measures its knob's travel from the bar's position: the bar hangs from its left edge.
    sheet.add("volume_bar", volume_bar(), (0, 7))
    sheet.add_centred("volume_btn", volume_knob())
    sheet.add_centred("check_box", check_box())
    sheet.add_centred("check_mark", check_mark())
    sheet.add_centred("btn_tab", tab(False))
    sheet.add_centred("btn_tab_hover", tab(True))
    return sheet


def credits_emblem():
    """The small emblem at the head of the credits: the lantern between two leaves on a clear ground, no letters."""
    w, h = 128, 72
    c = Canvas(w, h)
    cx, cy = w / 2.0, h / 2.0
    for side in (-1, 1):
        leaf = polygon([(cx + side * 16, cy + 8), (cx + side * 36, cy - 10), (cx + side * 58, cy + 4),
                        (cx + side * 36, cy + 18)])
        c.fill(leaf, linear(cx, cy - 10, cx, cy + 18, MOSS, MOSS_DARK))
        c.fill(outline(leaf, 1.0), DARK)
        c.fill(segment(cx + side * 18, cy + 8, cx + side * 56, cy + 4, 0.8), (160, 200, 140, 255))
    lantern(c, cx, cy + 6, 0.6)
    return c


def build(out):
    out.sheet("gui", splash_screens())
    out.sheet("gui", main_menu())
    out.texture("gui/quillfenworks_logo_tiny_transp.png", credits_emblem())
