"""The main menu's background: the sheets main_menu_background and main_menu_background_compact (the same drawings
at two thirds of the size) and the bank main_menu_background_pixel_anim with its pixel-art frames.

The background is laid out around a base point 280 pixels below the window centre (see [Main_Menu_DBackground] in
the layout files): the backdrop covers the window, the crowd of monsters stands on the horizon and the heroes at
the bottom, left of the menu's rows. The crowd is drawn at half size (the game doubles it); every pair of eyes is an
area of its own whose pivot puts it over its monster when drawn at the crowd's position at scale 1.

Large pictures are filled row by row rather than shape by shape: the backdrop alone is over a million pixels."""

import math

from atlas import AnimBank, Sheet
from canvas import Canvas, circle, ellipse, polygon, radial, rrect, segment, union

BACKDROP_W, BACKDROP_H = 1440, 810
CROWD_W, CROWD_H = 560, 120  # the picture at full size; shown twice as large
FOG_W, FOG_H = 800, 200

SKY_TOP = (34, 40, 72)
SKY_LOW = (78, 82, 112)
HILL_FAR = (46, 50, 74)
HILL_NEAR = (34, 40, 46)
GROUND_TOP = (48, 56, 46)
GROUND_LOW = (30, 34, 30)


def _wave(x, parts):
    return sum(a * math.sin(x * f + p) for a, f, p in parts)


def backdrop(s):
    """A moonlit hollow: sky, moon, two ranges of hills and the ground. Opaque everywhere, since the crowd's blend
    reads the colour under it as opaque."""
    w, h = int(round(BACKDROP_W * s)), int(round(BACKDROP_H * s))
    c = Canvas(w, h)
    horizon = 0.56 * h
    moon_x, moon_y, moon_r = 0.72 * w, 0.2 * h, 46 * s
    far = [int(horizon - 60 * s + _wave(x / s, [(26, 0.006, 0.4), (12, 0.017, 1.3), (5, 0.05, 2.0)]) * s)
           for x in range(w)]
    near = [int(horizon + 10 * s + _wave(x / s, [(18, 0.009, 2.2), (8, 0.031, 0.7)]) * s) for x in range(w)]
    ground_top = [int(h * 0.74 + _wave(x / s, [(6, 0.013, 0.3), (3, 0.07, 1.1)]) * s) for x in range(w)]

    def lerp(a, b, t):
        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
        return tuple((a[i] + (b[i] - a[i]) * t) / 255.0 for i in range(3))

    for y in range(h):
        sky = lerp(SKY_TOP, SKY_LOW, y / horizon)
        hill_far = lerp(HILL_FAR, HILL_NEAR, (y - horizon + 60 * s) / (120 * s))
        hill_near = lerp(HILL_NEAR, GROUND_TOP, (y - horizon) / (0.2 * h))
        ground = lerp(GROUND_TOP, GROUND_LOW, (y - 0.74 * h) / (0.26 * h))
        row = y * w
        dy = y + 0.5 - moon_y
        for x in range(w):
            if y >= ground_top[x]:
                col = ground
            elif y >= near[x]:
                col = hill_near
            elif y >= far[x]:
                col = hill_far
            else:
                col = sky
                d = math.hypot(x + 0.5 - moon_x, dy)
                if d < moon_r * 4.0:
                    if d < moon_r:
                        col = (0.86, 0.86, 0.78)
                    else:
                        glow = (1.0 - (d - moon_r) / (moon_r * 3.0)) ** 2 * 0.35
                        col = tuple(col[i] + (0.8 - col[i]) * glow for i in range(3))
            i = row + x
            c.r[i], c.g[i], c.b[i] = col
            c.a[i] = 1.0
    # A few stars, and the moon's darker seas.
    for k in range(40):
        sx = (k * 0.618034 % 1.0) * w
        sy = (k * 0.381966 * 7 % 1.0) * horizon * 0.7
        if math.hypot(sx - moon_x, sy - moon_y) > moon_r * 2:
            c.fill(circle(sx, sy, (0.9 + (k % 3) * 0.4) * s), (230, 230, 255, 200))
    for dx, dy, r in ((-14, -10, 11), (12, 8, 8), (-4, 18, 6)):
        c.fill(circle(moon_x + dx * s, moon_y + dy * s, r * s), (190, 188, 170, 160))
    return c


# The crowd: (centre x, foot y, width, height, kind) in crowd pixels at full size.
MONSTERS = [(30, 120, 44, 70, "horned"), (70, 120, 34, 92, "tall"), (110, 120, 52, 58, "blob"),
            (150, 120, 40, 84, "horned"), (192, 120, 30, 100, "tall"), (232, 120, 56, 64, "blob"),
            (274, 120, 42, 88, "horned"), (314, 120, 34, 104, "tall"), (356, 120, 54, 60, "blob"),
            (398, 120, 42, 80, "horned"), (438, 120, 32, 96, "tall"), (478, 120, 52, 66, "blob"),
            (520, 120, 44, 86, "horned"), (545, 120, 28, 74, "tall")]


def monster_shape(cx, foot, mw, mh, kind):
    top = foot - mh
    body = rrect(cx - mw * 0.45, top + mh * 0.3, cx + mw * 0.45, foot + 4, mw * 0.3)
    if kind == "horned":
        head = circle(cx, top + mh * 0.28, mw * 0.32)
        horns = union(polygon([(cx - mw * 0.2, top + mh * 0.2), (cx - mw * 0.5, top), (cx - mw * 0.1, top + mh * 0.12)]),
                      polygon([(cx + mw * 0.2, top + mh * 0.2), (cx + mw * 0.5, top), (cx + mw * 0.1, top + mh * 0.12)]))
        return union(body, head, horns)
    if kind == "tall":
        head = ellipse(cx, top + mh * 0.14, mw * 0.3, mh * 0.14)
        arms = union(segment(cx - mw * 0.4, top + mh * 0.35, cx - mw * 0.7, top + mh * 0.75, mw * 0.12),
                     segment(cx + mw * 0.4, top + mh * 0.35, cx + mw * 0.7, top + mh * 0.75, mw * 0.12))
        return union(rrect(cx - mw * 0.35, top + mh * 0.2, cx + mw * 0.35, foot + 4, mw * 0.2), head, arms)
    return union(ellipse(cx, foot - mh * 0.45, mw * 0.5, mh * 0.5), circle(cx - mw * 0.3, top + mh * 0.2, mw * 0.14),
                 circle(cx + mw * 0.3, top + mh * 0.2, mw * 0.14))


def eye_spots():
    """53 places for pairs of eyes, in crowd pixels at full size: one on each monster's head, the rest in the dark
    among them, spread by the golden ratio so the same positions come back every time."""
    spots = []
    for cx, foot, mw, mh, kind in MONSTERS:
        top = foot - mh
        y = top + mh * (0.28 if kind == "horned" else (0.14 if kind == "tall" else 0.42))
        spots.append((cx, y))
    k = 0
    while len(spots) < 53:
        k += 1
        x = 12 + (k * 0.618034 % 1.0) * (CROWD_W - 24)
        y = 40 + (k * 0.754877 % 1.0) * 60
        if all(abs(x - sx) > 9 or abs(y - sy) > 6 for sx, sy in spots):
            spots.append((x, y))
    return spots


EYE_COLOURS = [(255, 70, 40), (255, 200, 60), (150, 255, 90), (255, 120, 200)]


def crowd(s):
    w, h = int(round(CROWD_W * s)), int(round(CROWD_H * s))
    c = Canvas(w, h)
    k = s
    for cx, foot, mw, mh, kind in MONSTERS:
        f, box = monster_shape(cx * k, foot * k, mw * k, mh * k, kind)
        c.fill((f, box), (14, 10, 20, 255), soft=0.8)
    return c


def eye_pair(s, colour):
    w, h = max(6, int(round(14 * s))), max(4, int(round(7 * s)))
    c = Canvas(w, h)
    gap = 3.2 * s
    for side in (-1, 1):
        ex, ey = w / 2.0 + side * gap, h / 2.0
        c.fill(circle(ex, ey, 3.2 * s), radial(ex, ey, 3.2 * s, colour + (150,), colour + (0,)))
        c.fill(ellipse(ex, ey, 1.6 * s, 1.0 * s), (255, 245, 220, 255))
    return c


def fog(s):
    w, h = int(round(FOG_W * s)), int(round(FOG_H * s))
    c = Canvas(w, h)
    blobs = [((0.08 + 0.12 * i) * w, (0.45 + 0.18 * math.sin(i * 1.7)) * h, (0.16 + 0.05 * (i % 3)) * h * 1.6)
             for i in range(8)]

    def shade(x, y):
        v = 0.0
        for bx, by, r in blobs:
            d2 = ((x - bx) ** 2 + ((y - by) * 1.8) ** 2) / (r * r)
            if d2 < 4.0:
                v += math.exp(-d2)
        edge = min(1.0, min(x, w - x) / (0.12 * w), min(y, h - y) / (0.25 * h))
        return (200, 210, 225, int(round(min(1.0, v) * edge * 70)))
    c.field(shade)
    return c


# Pixel art: heroes 32 x 40 standing on their feet at (16, 39), and the two layers.
HERO_W, HERO_H = 32, 40
PIXEL = 0.15  # a hard edge: the pictures are meant to look like pixels when scaled up


def px(c, shape, colour):
    c.fill(shape, colour, soft=PIXEL)


def hero_frame(kind, frame):
    c = Canvas(HERO_W, HERO_H)
    bob = 1 if frame in (1, 2) else 0
    cx = 16
    top = 6 + bob
    skin = (224, 180, 140, 255)
    px(c, ellipse(cx, 38.5, 9, 1.5), (0, 0, 0, 110))
    if kind == "warrior":
        px(c, rrect(cx - 4, 30, cx - 1, 39), (70, 60, 54, 255))
        px(c, rrect(cx + 1, 30, cx + 4, 39), (70, 60, 54, 255))
        px(c, rrect(cx - 6, top + 10, cx + 6, 31), (150, 40, 36, 255))
        px(c, rrect(cx - 6, top + 10, cx + 6, top + 14), (170, 170, 180, 255))
        px(c, circle(cx, top + 5, 5), (170, 170, 180, 255))
        px(c, rrect(cx - 3, top + 4, cx + 3, top + 7), skin)
        px(c, segment(cx + 8, top + 18, cx + 10, top - 2 + frame % 2, 2), (210, 210, 220, 255))
        px(c, rrect(cx - 12, top + 12, cx - 5, top + 24, 2), (120, 80, 40, 255))
        px(c, circle(cx - 8.5, top + 18, 1.5), (230, 200, 90, 255))
    elif kind == "shaman":
        px(c, polygon([(cx - 8, 39), (cx - 5, top + 10), (cx + 5, top + 10), (cx + 8, 39)]), (70, 110, 60, 255))
        px(c, circle(cx, top + 5, 5), skin)
        px(c, polygon([(cx - 6, top + 3), (cx, top - 5), (cx + 6, top + 3)]), (120, 80, 50, 255))
        px(c, segment(cx - 9, 39, cx - 9, top - 2, 1.6), (110, 80, 50, 255))
        spark = (120, 255, 160, 255) if frame % 2 == 0 else (200, 255, 120, 255)
        px(c, circle(cx - 9, top - 3, 2.2 + (frame % 2) * 0.5), spark)
        for k in range(3):
            px(c, segment(cx - 9 + k, top + 1, cx - 12 + k * 2, top + 6, 0.8), (220, 60, 50, 255))
    elif kind == "wizard":
        px(c, polygon([(cx - 8, 39), (cx - 5, top + 10), (cx + 5, top + 10), (cx + 8, 39)]), (50, 70, 160, 255))
        px(c, circle(cx, top + 6, 4.5), skin)
        px(c, polygon([(cx - 8, top + 4), (cx + 3 + frame % 2, top - 8), (cx + 8, top + 4)]), (40, 56, 140, 255))
        px(c, polygon([(cx - 3, top + 9), (cx + 3, top + 9), (cx, top + 18)]), (220, 220, 230, 255))
        px(c, segment(cx + 9, 39, cx + 9, top, 1.6), (120, 90, 60, 255))
        orb = (140, 200, 255, 255) if frame % 2 == 0 else (200, 230, 255, 255)
        px(c, circle(cx + 9, top - 1, 2.5), orb)
    else:
        px(c, polygon([(cx - 7, 39), (cx - 6, top + 9), (cx + 6, top + 9), (cx + 7, 39)]), (50, 44, 64, 255))
        px(c, circle(cx, top + 5, 5.5), (40, 34, 52, 255))
        px(c, rrect(cx - 3, top + 4, cx + 3, top + 7), (30, 24, 30, 255))
        px(c, rrect(cx - 2, top + 5, cx - 1, top + 6), (255, 60, 60, 255))
        px(c, rrect(cx + 1, top + 5, cx + 2, top + 6), (255, 60, 60, 255))
        px(c, polygon([(cx + 6, top + 10), (cx + 14 - frame % 2, top + 24), (cx + 7, 34)]), (90, 40, 110, 255))
        for side in (-1, 1):
            px(c, segment(cx + side * 8, top + 18, cx + side * 11, top + 13, 1.2), (220, 220, 230, 255))
    return c


LAYER_W = 680


def layer_graves(frame):
    """Graves, dead trees and candles on the rise behind the heroes; the candles flicker."""
    h = 64
    c = Canvas(LAYER_W, h)
    px(c, polygon([(0, h), (0, 50), (120, 44), (260, 52), (400, 46), (540, 50), (LAYER_W, 44), (LAYER_W, h)]),
       (36, 40, 34, 255))
    for k, x in enumerate(range(20, LAYER_W - 10, 46)):
        if k % 4 == 1:
            px(c, segment(x, 50, x, 18, 3), (40, 32, 28, 255))
            px(c, segment(x, 30, x + 10, 20, 1.5), (40, 32, 28, 255))
            px(c, segment(x, 26, x - 8, 16, 1.5), (40, 32, 28, 255))
            continue
        px(c, rrect(x - 5, 36, x + 5, 50, 4), (84, 88, 96, 255))
        px(c, rrect(x - 1, 40, x + 1, 46), (50, 52, 60, 255))
        if k % 3 == 0:
            flame = (255, 200, 80, 255) if (frame + k) % 3 else (255, 150, 50, 255)
            px(c, rrect(x + 8, 44, x + 10, 50), (230, 220, 200, 255))
            px(c, ellipse(x + 9, 42 - (frame + k) % 2 * 0.5, 1.2, 2), flame)
    return c


def layer_grass(frame):
    """Tall grass along the bottom, swaying a pixel from frame to frame."""
    h = 40
    c = Canvas(LAYER_W, h)
    px(c, rrect(0, 26, LAYER_W, h), (26, 32, 24, 255))
    for k, x in enumerate(range(3, LAYER_W, 7)):
        sway = ((frame + k) % 3) - 1
        tall = 10 + (k * 7) % 12
        px(c, segment(x, 30, x + sway * 2, 30 - tall, 1.4), (44 + (k % 3) * 8, 62 + (k % 4) * 6, 40, 255))
    return c


HEROES = ["warrior", "shaman", "wizard", "assassin"]
HERO_FRAMES = 4
LAYER_FRAMES = 3


def sheet_for(name, s, width, pixel_bank=None):
    sheet = Sheet(name, width=width)
    sheet.add_centred("main_menu_1", backdrop(s))
    crowd_picture = crowd(s)
    sheet.add_centred("monsters", crowd_picture)
    sheet.add_centred("fog", fog(s))
    # The crowd is drawn at half size and doubled by the game; an eye pair, drawn unscaled at the crowd's position,
    # lands at the crowd's centre plus twice its spot's offset in the picture.
    for i, (ex, ey) in enumerate(eye_spots()):
        pair = eye_pair(s, EYE_COLOURS[i % len(EYE_COLOURS)])
        ox = pair.width / 2.0 - (ex - CROWD_W / 2.0) * 2.0 * s
        oy = pair.height / 2.0 - (ey - CROWD_H / 2.0) * 2.0 * s
        sheet.add("eyes_%d" % i, pair, (round(ox, 2), round(oy, 2)))
    for kind in HEROES:
        sheet.add(kind, hero_frame(kind, 0), (HERO_W / 2.0, HERO_H - 1))
    if pixel_bank is not None:
        for kind in HEROES:
            frames = []
            for f in range(HERO_FRAMES):
                area = "%s_pixel_%d" % (kind, f)
                sheet.add(area, hero_frame(kind, f), (HERO_W / 2.0, HERO_H - 1))
                frames.append(area)
            pixel_bank.add(kind, name, frames, speed=220, loop=True)
        # Layer pivots: at the fixed positions of the two layers (170 left of the base point, 140 and 340 below
        # it), the graves rise behind the heroes and the grass lines the window's bottom edge at scale 2.
        for anim, draw, origin in (("background", layer_graves, (255, 135)), ("background_2", layer_grass, (255, 170))):
            frames = []
            for f in range(LAYER_FRAMES):
                area = "%s_%d" % (anim, f)
                sheet.add(area, draw(f), origin)
                frames.append(area)
            pixel_bank.add(anim, name, frames, speed=300, loop=True)
    return sheet


def build(out):
    bank = AnimBank()
    out.sheet("gui", sheet_for("main_menu_background", 1.0, 2048, bank))
    out.sheet("gui", sheet_for("main_menu_background_compact", 2.0 / 3.0, 1024))
    out.text("gui/main_menu_background_pixel_anim.anim", bank.text())
