"""Pictures of the dungeon and of combat: fog pieces, the shadow, light textures, hit flashes, spell hits, blood,
alert icons and the particle images."""

import math

from atlas import AnimBank, Sheet
from canvas import (Canvas, circle, clamp01, ellipse, linear, outline, polygon, radial, regular, rrect,
                    segment, smoothstep, star, subtract, union)

TILE = 24

# Corners out of view (top-left, top-right, bottom-left, bottom-right) of each fog piece, 1 = out of view.
# The floor picks the piece by the same table, so piece k must be opaque toward exactly these corners.
FOG_PIECES = [
    (0, 0, 0, 1),  # 0: bottom-right out
    (0, 0, 1, 1),  # 1: both bottom
    (0, 0, 1, 0),  # 2: bottom-left
    (0, 1, 0, 1),  # 3: both right
    (1, 1, 1, 1),  # 4: all
    (1, 0, 1, 0),  # 5: both left
    (0, 1, 0, 0),  # 6: top-right
    (1, 1, 0, 0),  # 7: both top
    (1, 0, 0, 0),  # 8: top-left
    (1, 1, 1, 0),  # 9: all but bottom-right
    (1, 1, 0, 1),  # 10: all but bottom-left
    (0, 1, 1, 0),  # 11: top-right and bottom-left
    (1, 0, 1, 1),  # 12: all but top-right
    (0, 1, 1, 1),  # 13: all but top-left
    (1, 0, 0, 1),  # 14: top-left and bottom-right
]


def fog_piece(corners):
    tl, tr, bl, br = corners
    c = Canvas(TILE, TILE)

    def density(x, y):
        u, v = x / TILE, y / TILE
        # Bilinear over the corners: two pieces sharing an edge agree along it, so the fog has no seams.
        f = tl * (1 - u) * (1 - v) + tr * u * (1 - v) + bl * (1 - u) * v + br * u * v
        return (0, 0, 0, int(round(255 * smoothstep(0.2, 0.7, f))))
    c.field(density)
    return c


def fog_sheet():
    sheet = Sheet("fog", width=5 * (TILE + 4))
    for k, corners in enumerate(FOG_PIECES):
        sheet.add("area%d" % k, fog_piece(corners))
    return sheet


def shadow_sheet():
    sheet = Sheet("shadow", width=64)
    c = Canvas(24, 12)
    c.fill(ellipse(12, 6, 11, 5), radial(12, 6, 11, (0, 0, 0, 200), (0, 0, 0, 40)), soft=2.0)
    sheet.add_centred("shadow", c)
    return sheet


def light_texture(size, core, falloff):
    """A white disc whose alpha falls from 1 at the centre to 0 at the rim; `core` is the fully lit fraction of
    the radius and `falloff` the power of the curve beyond it."""
    c = Canvas(size, size)
    half = size / 2.0

    def shade(x, y):
        r = math.hypot(x - half, y - half) / half
        t = clamp01((r - core) / (1.0 - core))
        return (255, 255, 255, int(round(255 * (1.0 - t) ** falloff)))
    c.field(shade)
    return c


def glow_texture():
    size = 64
    c = Canvas(size, size)

    def shade(x, y):
        # A rounded square that fades out toward its edge: the cell and container highlight.
        qx = max(abs(x - 32) - 14, 0.0)
        qy = max(abs(y - 32) - 14, 0.0)
        d = math.hypot(qx, qy) / 18.0
        return (255, 255, 255, int(round(255 * (1.0 - smoothstep(0.0, 1.0, d)))))
    c.field(shade)
    return c


CELL = 48


def slash(angle_deg, length, width, tint, curve=0.0):
    c = Canvas(CELL, CELL)
    a = math.radians(angle_deg)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    nx, ny = -math.sin(a) * curve, math.cos(a) * curve
    # A curved stroke made of short pieces, thin at the ends and thick in the middle.
    steps = 10
    for i in range(steps):
        t0, t1 = i / steps, (i + 1) / steps
        p0 = (24 - dx + 2 * dx * t0 + nx * math.sin(math.pi * t0), 24 - dy + 2 * dy * t0 + ny * math.sin(math.pi * t0))
        p1 = (24 - dx + 2 * dx * t1 + nx * math.sin(math.pi * t1), 24 - dy + 2 * dy * t1 + ny * math.sin(math.pi * t1))
        w = 1.0 + width * math.sin(math.pi * (t0 + t1) / 2)
        c.fill(segment(p0[0], p0[1], p1[0], p1[1], w + 3), (tint[0], tint[1], tint[2], 90))
    for i in range(steps):
        t0, t1 = i / steps, (i + 1) / steps
        p0 = (24 - dx + 2 * dx * t0 + nx * math.sin(math.pi * t0), 24 - dy + 2 * dy * t0 + ny * math.sin(math.pi * t0))
        p1 = (24 - dx + 2 * dx * t1 + nx * math.sin(math.pi * t1), 24 - dy + 2 * dy * t1 + ny * math.sin(math.pi * t1))
        w = 0.6 + width * 0.5 * math.sin(math.pi * (t0 + t1) / 2)
        c.fill(segment(p0[0], p0[1], p1[0], p1[1], w), (255, 255, 255, 255))
    return c


def cross_slash(angle_deg, length, width, tint):
    c = slash(angle_deg, length, width, tint)
    d = slash(angle_deg + 90, length * 0.9, width, tint)
    for i in range(CELL * CELL):
        sa = d.a[i]
        keep = 1.0 - sa
        c.r[i] = d.r[i] + c.r[i] * keep
        c.g[i] = d.g[i] + c.g[i] * keep
        c.b[i] = d.b[i] + c.b[i] * keep
        c.a[i] = sa + c.a[i] * keep
    return c


def big_circle():
    c = Canvas(64, 64)
    c.fill(circle(32, 32, 30), radial(32, 32, 30, (120, 180, 255, 0), (120, 180, 255, 120)))
    c.fill(outline(circle(32, 32, 27), 5), (150, 210, 255, 200), soft=1.5)
    c.fill(outline(circle(32, 32, 27), 1.5), (240, 250, 255, 255))
    for i in range(8):
        a = i * math.pi / 4
        c.fill(circle(32 + math.cos(a) * 20, 32 + math.sin(a) * 20, 2), (220, 240, 255, 220))
    return c


def ring_burst(t, inner, outer, sparks):
    """One frame of a spell hit: a ring that widens and fades, with sparks flying out."""
    c = Canvas(CELL, CELL)
    r = 4 + 18 * t
    fade = 1.0 - t
    c.fill(circle(24, 24, r), radial(24, 24, r, (inner[0], inner[1], inner[2], int(200 * fade)),
                                     (outer[0], outer[1], outer[2], int(60 * fade))))
    c.fill(outline(circle(24, 24, r), 2.5 * fade + 0.8), (outer[0], outer[1], outer[2], int(255 * fade)))
    for i in range(sparks):
        a = i * 2 * math.pi / sparks + t * 0.8
        d = r + 2 + 4 * t
        c.fill(circle(24 + math.cos(a) * d, 24 + math.sin(a) * d, 1.8 * fade + 0.4),
               (255, 255, 255, int(255 * fade)))
    return c


def star_burst(t, colour_in, colour_out):
    c = Canvas(CELL, CELL)
    fade = 1.0 - t
    outer = 6 + 17 * t
    c.fill(star(24, 24, outer, outer * 0.45, 8, t * 0.6),
           radial(24, 24, outer, (colour_in[0], colour_in[1], colour_in[2], int(255 * fade)),
                  (colour_out[0], colour_out[1], colour_out[2], int(120 * fade))))
    c.fill(circle(24, 24, 5 * fade + 1), (255, 255, 230, int(255 * fade)))
    return c


def sparkle(t):
    c = Canvas(CELL, CELL)
    fade = 1.0 - abs(2 * t - 1)
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        d = 6 + 12 * t
        cx, cy = 24 + math.cos(a) * d, 24 + math.sin(a) * d
        s = 2 + 4 * fade
        c.fill(star(cx, cy, s, s * 0.35, 4, 0), (190, 120, 255, int(255 * (0.3 + 0.7 * fade))))
    c.fill(circle(24, 24, 9 * fade + 1), radial(24, 24, 9 * fade + 1, (230, 200, 255, int(230 * fade)),
                                                 (120, 60, 200, 0)))
    return c


def blood(frame):
    c = Canvas(CELL, CELL)
    grow = [0.8, 0.9, 1.0, 0.95][frame]
    blobs = [(24, 28, 10), (15, 25, 5), (33, 31, 6), (22, 36, 4), (31, 21, 3.5), (12, 33, 2.5), (37, 36, 2.5)]
    dark = (110, 8, 12, 235)
    light = (180, 20, 24, 235)
    shape = union(*[ellipse(x, y, r * grow * 1.2, r * grow * 0.8) for x, y, r in blobs])
    c.fill(shape, linear(24, 18, 24, 40, light, dark))
    c.fill(ellipse(21 + frame * 0.5, 25, 3, 1.5), (240, 120, 120, 150))
    return c


def combat_effects():
    sheet = Sheet("combat_effects", width=512)
    tints = [(255, 230, 150), (255, 255, 255), (255, 200, 120), (200, 230, 255), (255, 170, 170), (230, 255, 200)]
    angles = [45, 40, 50, 135, 130, 140]
    for i in range(6):
        sheet.add_centred("slash_diagonal_%d" % (i + 1),
                          slash(angles[i], 38 + (i % 3) * 3, 3.0 + (i % 2), tints[i], curve=(i % 3 - 1) * 4.0))
    for i in range(4):
        sheet.add_centred("cross_slash_%d" % (i + 1), cross_slash(45 + i * 5, 36 + i * 2, 3.0, tints[i]))
    sheet.add_centred("big_circle", big_circle())

    bank = AnimBank()
    spells = [
        ("magic_hit_02", lambda t: ring_burst(t, (200, 230, 255), (80, 140, 255), 8)),
        ("magic_hit_03", lambda t: star_burst(t, (255, 240, 160), (255, 90, 20))),
        ("magic_hit_04", sparkle),
    ]
    for name, draw in spells:
        frames = []
        for f in range(6):
            area = "%s_%d" % (name, f)
            sheet.add_centred(area, draw(f / 6.0))
            frames.append(area)
        bank.add(name, "combat_effects", frames, speed=70, loop=False)
    frames = []
    for f in range(4):
        area = "blood_splat_%d" % f
        sheet.add_centred(area, blood(f))
        frames.append(area)
    bank.add("blood_splat", "combat_effects", frames, speed=220, loop=True)
    return sheet, bank


def alert_icons():
    sheet = Sheet("alert_icons", width=64)
    c = Canvas(16, 20)
    c.fill(rrect(1, 1, 15, 19, 4), (60, 10, 10, 230))
    c.fill(outline(rrect(1, 1, 15, 19, 4), 1.2), (255, 220, 120, 255))
    c.fill(polygon([(6, 4), (10, 4), (9, 12.5), (7, 12.5)]), (255, 70, 50, 255))
    c.fill(circle(8, 15.5, 1.8), (255, 70, 50, 255))
    sheet.add("alerted", c, (8, 20))
    c = Canvas(16, 20)
    c.fill(rrect(1, 1, 15, 19, 4), (20, 24, 60, 230))
    c.fill(outline(rrect(1, 1, 15, 19, 4), 1.2), (170, 190, 255, 255))
    c.fill(subtract(circle(8, 11, 5), circle(10.5, 9, 4.5)), (240, 230, 170, 255))
    c.fill(star(11.5, 5, 2, 0.8, 4, 0), (240, 230, 170, 255))
    c.fill(star(12, 14, 1.4, 0.6, 4, 0), (240, 230, 170, 220))
    sheet.add("sleeping", c, (8, 20))
    return sheet


def particle_images():
    """White images: every emitter colours its particles itself."""
    sheet = Sheet("particles", width=128)
    white = (255, 255, 255, 255)
    c = Canvas(16, 16)
    c.fill(circle(8, 8, 7.5), radial(8, 8, 7.5, white, (255, 255, 255, 0)))
    sheet.add_centred("soft_dot", c)
    c = Canvas(16, 16)
    c.fill(polygon([(8, 0.5), (10, 8), (8, 15.5), (6, 8)]), radial(8, 8, 8, white, (255, 255, 255, 90)))
    sheet.add_centred("spark", c)
    c = Canvas(16, 16)
    c.fill(star(8, 8, 7.5, 2.5, 4, 0), radial(8, 8, 7.5, white, (255, 255, 255, 120)))
    c.fill(circle(8, 8, 2.5), white)
    sheet.add_centred("star", c)
    c = Canvas(24, 24)
    puff = union(circle(12, 13, 7), circle(8, 10, 5), circle(16, 10, 5), circle(12, 7, 5))
    c.fill(puff, radial(12, 11, 11, (255, 255, 255, 200), (255, 255, 255, 30)), soft=2.5)
    sheet.add_centred("smoke", c)
    c = Canvas(16, 16)
    c.fill(outline(circle(8, 8, 5.5), 2.0), white)
    sheet.add_centred("ring", c)
    c = Canvas(16, 16)
    c.fill(regular(8, 8, 6.5, 6, 0.2), linear(2, 2, 14, 14, white, (200, 200, 200, 230)))
    c.fill(polygon([(8, 2), (12, 6), (8, 8)]), (255, 255, 255, 255))
    sheet.add_centred("shard", c)
    c = Canvas(16, 16)
    c.fill(union(circle(8, 10, 4.5), polygon([(8, 1.5), (12, 8.5), (4, 8.5)])), radial(7, 9, 7, white, (230, 230, 230, 200)))
    sheet.add_centred("drop", c)
    return sheet


def build(out):
    out.sheet("effects", fog_sheet())
    out.sheet("effects", shadow_sheet())
    out.texture("effects/light.png", light_texture(128, 0.0, 1.6))
    out.texture("effects/light2.png", light_texture(128, 0.15, 2.2))
    out.texture("effects/glow.png", glow_texture())
    sheet, bank = combat_effects()
    out.sheet("effects", sheet)
    out.text("effects/combat_effects.anim", bank.text())
    out.sheet("effects", alert_icons())
    out.sheet("effects", particle_images())
