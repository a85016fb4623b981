"""Pictures of the HUD and the in-game interface: the game_menus sheet (main bar, menus bar, chooser, markers),
the dialog box, the cursor, the saving icon, the achievement badges and the hourglass."""

import math

from atlas import AnimBank, Sheet
from canvas import (Canvas, circle, ellipse, intersect, linear, mix, outline, polygon, radial, regular, rrect,
                    segment, star, subtract, union)

GOLD = (206, 168, 92, 255)
GOLD_LIGHT = (250, 222, 150, 255)
DARK = (20, 16, 24, 255)
PANEL_TOP = (52, 44, 58, 240)
PANEL_BOTTOM = (26, 21, 31, 240)
# The in-game windows and the question box stand over the floor, the HUD and each other: their bodies are opaque,
# or the buttons and texts of whatever lies behind read through them.
WINDOW_TOP = PANEL_TOP[:3] + (255,)
WINDOW_BOTTOM = PANEL_BOTTOM[:3] + (255,)
# A button's label stands on the button's position (its base line there), so its capitals rise above it by about
# their height: the pause menu's buttons hang that much higher from their position than their centre, half the
# capitals' height of the interface font at 15 points, so that the label sits in their middle. (The item details'
# and the options panel's buttons lower their labels themselves and hang from their centres.)
LABEL_RISE = 7


def panel(w, h, radius=10, border=3.0, top=PANEL_TOP, bottom=PANEL_BOTTOM, edge=GOLD):
    """A framed window: dark gradient body, a dark rim, a coloured frame line and a faint inner highlight."""
    c = Canvas(w, h)
    body = rrect(1, 1, w - 1, h - 1, radius)
    c.fill(body, linear(0, 0, 0, h, top, bottom))
    c.fill(outline(rrect(1.5, 1.5, w - 1.5, h - 1.5, radius), 3.0), DARK)
    c.fill(outline(rrect(3, 3, w - 3, h - 3, radius - 1.5), border), edge)
    c.fill(outline(rrect(6, 6, w - 6, h - 6, max(radius - 4, 1)), 1.0), (255, 255, 255, 28))
    return c


def button(w, h, over=False, radius=6):
    c = Canvas(w, h)
    top = (86, 72, 96, 255) if over else (64, 54, 72, 255)
    bottom = (48, 40, 54, 255) if over else (34, 28, 40, 255)
    c.fill(rrect(1, 1, w - 1, h - 1, radius), linear(0, 0, 0, h, top, bottom))
    c.fill(outline(rrect(1.5, 1.5, w - 1.5, h - 1.5, radius), 2.0), GOLD_LIGHT if over else GOLD)
    c.fill(segment(radius + 2, 4, w - radius - 2, 4, 1.2), (255, 255, 255, 50 if over else 30))
    return c


def check_box():
    """The empty tick box of the option windows; the mark is drawn over it while checked."""
    c = Canvas(24, 24)
    c.fill(rrect(1, 1, 23, 23, 4), linear(0, 0, 0, 24, (30, 26, 38, 255), (56, 50, 66, 255)))
    c.fill(outline(rrect(1.5, 1.5, 22.5, 22.5, 4), 1.8), GOLD)
    return c


def check_mark():
    c = Canvas(24, 24)
    tick = union(segment(5, 12, 10, 18, 3.0), segment(10, 18, 19, 6, 3.0))
    c.fill(tick, (255, 208, 110, 255))
    c.fill(outline(tick, 0.8), DARK)
    return c


def close_button(over):
    c = Canvas(28, 28)
    c.fill(circle(14, 14, 12.5), radial(14, 14, 13, (120, 50, 50, 255) if over else (90, 36, 40, 255), DARK))
    c.fill(outline(circle(14, 14, 12.5), 1.8), GOLD_LIGHT if over else GOLD)
    c.fill(union(segment(9, 9, 19, 19, 2.6), segment(19, 9, 9, 19, 2.6)), (240, 230, 220, 255))
    return c


def abandon_button():
    """A quest row's abandon button: a dark red plate with a pale cross, hung from its centre."""
    c = Canvas(30, 30)
    plate = rrect(1, 1, 29, 29, 6)
    c.fill(plate, linear(0, 0, 0, 30, (150, 52, 48, 255), (84, 24, 28, 255)))
    c.fill(outline(plate, 1.6), GOLD)
    c.fill(union(segment(10, 10, 20, 20, 2.8), segment(20, 10, 10, 20, 2.8)), (240, 230, 220, 255))
    return c


def icon_colour(over):
    return GOLD_LIGHT if over else (222, 206, 170, 255)


def bag_icon(c, cx, cy, s, colour):
    body = union(ellipse(cx, cy + 3 * s, 9 * s, 8 * s), rrect(cx - 4 * s, cy - 8 * s, cx + 4 * s, cy - 2 * s, 2 * s))
    c.fill(body, linear(cx, cy - 8 * s, cx, cy + 11 * s, colour, mix(colour, DARK, 0.45)))
    c.fill(segment(cx - 5 * s, cy - 2 * s, cx + 5 * s, cy - 2 * s, 2 * s), mix(colour, DARK, 0.6))
    c.fill(outline(body, 1.2), DARK)


def book_icon(c, cx, cy, s, colour):
    cover = rrect(cx - 8 * s, cy - 9 * s, cx + 8 * s, cy + 9 * s, 2 * s)
    c.fill(cover, linear(cx - 8 * s, 0, cx + 8 * s, 0, mix(colour, DARK, 0.35), colour))
    c.fill(rrect(cx - 5 * s, cy - 9 * s, cx + 8 * s, cy + 7 * s, 1.5 * s), (236, 226, 200, 255))
    c.fill(rrect(cx - 8 * s, cy - 9 * s, cx - 4 * s, cy + 9 * s, 1.5 * s), mix(colour, DARK, 0.2))
    for i in range(3):
        y = cy - 4 * s + i * 4 * s
        c.fill(segment(cx - 2 * s, y, cx + 5 * s, y, 1.0 * s), (140, 120, 100, 255))
    c.fill(outline(cover, 1.2), DARK)


def map_icon(c, cx, cy, s, colour):
    pts = [(cx - 10 * s, cy - 7 * s), (cx - 3 * s, cy - 9 * s), (cx + 3 * s, cy - 7 * s), (cx + 10 * s, cy - 9 * s),
           (cx + 10 * s, cy + 7 * s), (cx + 3 * s, cy + 9 * s), (cx - 3 * s, cy + 7 * s), (cx - 10 * s, cy + 9 * s)]
    sheet = polygon(pts)
    c.fill(sheet, (230, 214, 170, 255))
    c.fill(polygon([pts[1], pts[2], pts[5], pts[6]]), (200, 182, 140, 255))
    c.fill(segment(cx - 6 * s, cy + 3 * s, cx + 1 * s, cy - 1 * s, 1.2 * s), (170, 60, 50, 255))
    c.fill(segment(cx + 1 * s, cy - 1 * s, cx + 6 * s, cy - 4 * s, 1.2 * s), (170, 60, 50, 255))
    c.fill(circle(cx + 6 * s, cy - 4 * s, 1.8 * s), colour)
    c.fill(outline(sheet, 1.2), DARK)


def menu_icon(c, cx, cy, s, colour):
    gear = union(circle(cx, cy, 6.5 * s), *[rrect(cx - 1.8 * s + math.cos(a) * 7 * s, cy - 1.8 * s + math.sin(a) * 7 * s,
                                                cx + 1.8 * s + math.cos(a) * 7 * s, cy + 1.8 * s + math.sin(a) * 7 * s,
                                                0.6 * s)
                                          for a in [i * math.pi / 4 for i in range(8)]])
    gear = subtract(gear, circle(cx, cy, 3 * s))
    c.fill(gear, linear(cx - 8 * s, cy - 8 * s, cx + 8 * s, cy + 8 * s, colour, mix(colour, DARK, 0.4)))
    c.fill(outline(gear, 1.0), DARK)


def character_icon(c, cx, cy, s, colour):
    figure = union(circle(cx, cy - 5 * s, 4 * s), ellipse(cx, cy + 6 * s, 8 * s, 6 * s))
    figure = intersect(figure, rrect(cx - 10 * s, cy - 10 * s, cx + 10 * s, cy + 9 * s))
    c.fill(figure, linear(cx, cy - 9 * s, cx, cy + 9 * s, colour, mix(colour, DARK, 0.4)))
    c.fill(outline(figure, 1.0), DARK)


def menus_bar_button(draw_icon, over):
    c = button(40, 40, over)
    draw_icon(c, 20, 20, 1.05, icon_colour(over))
    return c


# The hp and mana gauges: a number plate at the top left, where the gauge writes its number (centred on the
# picture's origin, under its top edge), and a tall vial at the right that the fill rises in. The vial runs the
# picture's whole height, so that the fill, cut from the bottom in proportion to the value, shows the true level;
# the number never stands over the liquid. At 100 pixels high, the plate of the hp gauge (at y 108 on a 720-pixel
# screen) stays above the inventory window, whose top is at 140 there.
GAUGE_SIZE = (66, 100)
GAUGE_PLATE = (2, 2, 46, 32)
GAUGE_VIAL = (48, 2, 64, 98)
GAUGE_ORIGIN = ((GAUGE_PLATE[0] + GAUGE_PLATE[2]) / 2.0, 0)


def gauge_background():
    w, h = GAUGE_SIZE
    c = Canvas(w, h)
    x0, y0, x1, y1 = GAUGE_PLATE
    c.fill(rrect(x0, y0, x1, y1, 6), linear(0, y0, 0, y1, (30, 24, 34, 255), (12, 9, 14, 255)))
    c.fill(outline(rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 5), 2.0), GOLD)
    x0, y0, x1, y1 = GAUGE_VIAL
    c.fill(rrect(x0, y0, x1, y1, 7), linear(x0, 0, x1, 0, (16, 12, 18, 255), (40, 34, 44, 255)))
    c.fill(outline(rrect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 6), 2.5), GOLD)
    c.fill(outline(rrect(x0 + 3.5, y0 + 3.5, x1 - 3.5, y1 - 3.5, 4), 1.0), (0, 0, 0, 200))
    for i in range(1, 4):
        y = y0 + (y1 - y0) * i / 4.0
        c.fill(segment(x1 - 7, y, x1 - 3, y, 1.0), (206, 168, 92, 160))
    return c


def gauge_fill(light, dark):
    w, h = GAUGE_SIZE
    c = Canvas(w, h)
    x0, y0, x1, y1 = GAUGE_VIAL
    c.fill(rrect(x0 + 4, y0 + 4, x1 - 4, y1 - 4, 3.5), linear(x0 + 4, 0, x1 - 4, 0, light, dark))
    c.fill(segment(x0 + 7, y0 + 9, x0 + 7, y1 - 11, 2.0), (255, 255, 255, 90))
    return c


def action_background(selected):
    s = 64
    c = Canvas(s, s)
    c.fill(rrect(1, 1, s - 1, s - 1, 8), linear(0, 0, 0, s, (44, 38, 50, 235), (18, 14, 22, 235)))
    if selected:
        c.fill(outline(rrect(2.5, 2.5, s - 2.5, s - 2.5, 7), 4.0), (255, 214, 96, 255))
        c.fill(outline(rrect(6, 6, s - 6, s - 6, 5), 1.5), (255, 240, 190, 160))
    else:
        c.fill(outline(rrect(2.5, 2.5, s - 2.5, s - 2.5, 7), 3.0), (128, 108, 78, 255))
    return c


def opener(open_):
    c = button(36, 36, open_)
    if open_:
        arrow = polygon([(11, 14), (25, 14), (18, 23)])
    else:
        arrow = polygon([(11, 22), (25, 22), (18, 13)])
    c.fill(arrow, GOLD_LIGHT)
    c.fill(outline(arrow, 1.0), DARK)
    return c


def rows_icon(compact):
    c = button(32, 32, compact)
    rows = 4 if compact else 2
    step = 20.0 / rows
    for i in range(rows):
        y0 = 6 + i * step + 1
        y1 = 6 + (i + 1) * step - 1
        c.fill(rrect(7, y0, 11, y1, 1), GOLD_LIGHT)
        c.fill(rrect(13, y0 + (y1 - y0) * 0.25, 25, y1 - (y1 - y0) * 0.25, 1), (222, 206, 170, 255))
    return c


def scroll_arrow(up):
    c = Canvas(16, 16)
    c.fill(rrect(1, 1, 15, 15, 3), (40, 34, 46, 240))
    c.fill(outline(rrect(1.5, 1.5, 14.5, 14.5, 3), 1.2), GOLD)
    arrow = polygon([(4, 10.5), (12, 10.5), (8, 4.5)] if up else [(4, 5.5), (12, 5.5), (8, 11.5)])
    c.fill(arrow, GOLD_LIGHT)
    return c


def scroll_thumb():
    c = Canvas(12, 28)
    c.fill(rrect(1, 1, 11, 27, 4), linear(0, 0, 12, 0, GOLD_LIGHT, GOLD))
    for y in (10, 14, 18):
        c.fill(segment(4, y, 8, y, 1.0), (90, 70, 40, 255))
    return c


def scroll_track():
    c = Canvas(12, 200)
    c.fill(rrect(2, 0, 10, 200, 3), (14, 10, 16, 220))
    c.fill(outline(rrect(2.5, 0.5, 9.5, 199.5, 3), 1.0), (120, 98, 64, 255))
    return c


def selection_mark():
    """White corner brackets of one tile: the floor tints it for every use."""
    s = 24
    c = Canvas(s, s)
    white = (255, 255, 255, 255)
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x = 1.5 if sx == 0 else s - 1.5
        y = 1.5 if sy == 0 else s - 1.5
        dx = 6 if sx == 0 else -6
        dy = 6 if sy == 0 else -6
        c.fill(segment(x, y, x + dx, y, 2.0), white)
        c.fill(segment(x, y, x, y + dy, 2.0), white)
    c.fill(rrect(2, 2, s - 2, s - 2, 2), (255, 255, 255, 40))
    return c


def life_bar(w, h, fill):
    c = Canvas(w, h)
    if fill:
        c.fill(rrect(1, 1, w - 1, h - 1, min(h / 2.0 - 1, 2)), linear(0, 0, 0, h, (235, 60, 50, 255), (150, 20, 20, 255)))
    else:
        c.fill(rrect(0, 0, w, h, min(h / 2.0, 3)), (10, 8, 10, 220))
        c.fill(outline(rrect(0.5, 0.5, w - 0.5, h - 0.5, min(h / 2.0, 3)), 1.0), (80, 60, 40, 255))
    return c


def gamepad_inventory_icon():
    c = button(48, 48)
    bag_icon(c, 24, 24, 1.3, (222, 206, 170, 255))
    return c


def item_slot():
    """One cell of an item grid: a dark inset well under a thin bronze rim."""
    c = Canvas(42, 42)
    c.fill(rrect(1, 1, 41, 41, 4), linear(0, 0, 0, 42, (18, 14, 22, 235), (40, 33, 46, 235)))
    c.fill(outline(rrect(1.5, 1.5, 40.5, 40.5, 4), 1.4), (120, 98, 64, 255))
    c.fill(segment(5, 39, 37, 39, 1.0), (255, 255, 255, 22))
    return c


def item_slot_hover():
    """Drawn over a cell in the tint of its highlight, so it is white: a soft fill inside a bright rim."""
    c = Canvas(42, 42)
    c.fill(rrect(1, 1, 41, 41, 4), radial(21, 21, 30, (255, 255, 255, 60), (255, 255, 255, 140)))
    c.fill(outline(rrect(1.5, 1.5, 40.5, 40.5, 4), 2.0), (255, 255, 255, 255))
    return c


# The inventory window's frame and where its parts go (gui/menu_positions.gui, [Menu_Inventory], says the same):
# the equipment slots on the left of the top half, the stats panel on its right below the close button, the 7 x 5
# grid below both and the gold line at the bottom.
INVENTORY_SIZE = (340, 500)
INVENTORY_DOLL_WELL = (12, 12, 162, 240)
INVENTORY_STATS_WELL = (168, 62, 328, 240)
INVENTORY_GRID_WELL = (19, 246, 321, 464)
INVENTORY_GOLD_WELL = (26, 470, 314, 492)
INVENTORY_SLOT_HEAD = (66, 33)


def well(c, box, radius=6):
    """A dark inset area of a frame under a thin bronze line."""
    x0, y0, x1, y1 = box
    c.fill(rrect(x0, y0, x1, y1, radius), linear(0, y0, 0, y1, (14, 11, 18, 170), (30, 25, 36, 170)))
    c.fill(outline(rrect(x0 + 0.5, y0 + 0.5, x1 - 0.5, y1 - 0.5, radius), 1.0), (120, 98, 64, 200))


def inventory_frame():
    w, h = INVENTORY_SIZE
    c = panel(w, h, radius=12, top=WINDOW_TOP, bottom=WINDOW_BOTTOM)
    for box in (INVENTORY_DOLL_WELL, INVENTORY_STATS_WELL, INVENTORY_GRID_WELL, INVENTORY_GOLD_WELL):
        well(c, box)
    # A faint figure behind the equipment slots (head, body and legs under the middle column of slots), so that
    # the slots read as what the hero wears.
    cx = INVENTORY_SLOT_HEAD[0] + 21
    head_y = INVENTORY_SLOT_HEAD[1] + 21
    figure = union(circle(cx, head_y, 18), rrect(cx - 40, head_y + 26, cx + 40, head_y + 118, 16),
                   rrect(cx - 26, head_y + 108, cx + 26, head_y + 170, 8))
    c.fill(figure, (255, 240, 210, 16))
    return c


SILHOUETTE = (226, 208, 170, 70)


def helmet_shape(cx, cy, s):
    dome = intersect(ellipse(cx, cy + 2 * s, 11 * s, 11 * s), rrect(cx - 12 * s, cy - 10 * s, cx + 12 * s, cy + 2 * s))
    rim = rrect(cx - 12 * s, cy + 1 * s, cx + 12 * s, cy + 5 * s, 1.5 * s)
    cheeks = union(rrect(cx - 11 * s, cy + 3 * s, cx - 6 * s, cy + 11 * s, 2 * s),
                   rrect(cx + 6 * s, cy + 3 * s, cx + 11 * s, cy + 11 * s, 2 * s))
    return union(dome, rim, cheeks, rrect(cx - 1.5 * s, cy + 3 * s, cx + 1.5 * s, cy + 10 * s, 1 * s))


def sword_shape(cx, cy, s):
    blade = union(segment(cx - 8 * s, cy + 8 * s, cx + 9 * s, cy - 9 * s, 3.4 * s),
                  polygon([(cx + 7 * s, cy - 11 * s), (cx + 12 * s, cy - 12 * s), (cx + 11 * s, cy - 7 * s)]))
    guard = segment(cx - 11 * s, cy + 3 * s, cx - 3 * s, cy + 11 * s, 2.6 * s)
    grip = segment(cx - 7 * s, cy + 7 * s, cx - 11 * s, cy + 11 * s, 2.4 * s)
    return union(blade, guard, grip, circle(cx - 12 * s, cy + 12 * s, 2.2 * s))


def shield_shape(cx, cy, s):
    return polygon([(cx - 11 * s, cy - 11 * s), (cx + 11 * s, cy - 11 * s), (cx + 11 * s, cy - 1 * s),
                    (cx + 6 * s, cy + 7 * s), (cx, cy + 12 * s), (cx - 6 * s, cy + 7 * s), (cx - 11 * s, cy - 1 * s)])


def boots_shape(cx, cy, s):
    boot = polygon([(cx - 9 * s, cy - 11 * s), (cx - 1 * s, cy - 11 * s), (cx - 1 * s, cy + 3 * s),
                    (cx + 10 * s, cy + 5 * s), (cx + 11 * s, cy + 11 * s), (cx - 10 * s, cy + 11 * s)])
    return union(boot, rrect(cx - 10 * s, cy - 12 * s, cx, cy - 8 * s, 1 * s))


def body_armour_shape(cx, cy, s):
    return polygon([(cx - 5 * s, cy - 12 * s), (cx, cy - 8 * s), (cx + 5 * s, cy - 12 * s), (cx + 12 * s, cy - 8 * s),
                    (cx + 10 * s, cy - 1 * s), (cx + 8 * s, cy - 2 * s), (cx + 8 * s, cy + 12 * s),
                    (cx - 8 * s, cy + 12 * s), (cx - 8 * s, cy - 2 * s), (cx - 10 * s, cy - 1 * s),
                    (cx - 12 * s, cy - 8 * s)])


def pants_shape(cx, cy, s):
    return polygon([(cx - 9 * s, cy - 11 * s), (cx + 9 * s, cy - 11 * s), (cx + 10 * s, cy + 12 * s),
                    (cx + 3 * s, cy + 12 * s), (cx, cy - 2 * s), (cx - 3 * s, cy + 12 * s), (cx - 10 * s, cy + 12 * s)])


def ring_shape(cx, cy, s):
    band = subtract(circle(cx, cy + 3 * s, 9 * s), circle(cx, cy + 3 * s, 6 * s))
    return union(band, regular(cx, cy - 8 * s, 4.5 * s, 6))


def equipment_slot(shape):
    """An empty equipment slot: the cell's well with a faint picture of what is worn there."""
    c = item_slot()
    c.fill(shape(21, 21, 1.15), SILHOUETTE)
    return c


def equip_character():
    """The game-pad inventory's small figure of the hero between its two columns of equipment slots: a faint
    standing silhouette, so that the slots read as what the hero wears."""
    c = Canvas(48, 100)
    figure = union(circle(24, 12, 10), rrect(10, 24, 38, 64, 8), rrect(13, 60, 23, 98, 4), rrect(25, 60, 35, 98, 4),
                   rrect(2, 28, 10, 60, 4), rrect(38, 28, 46, 60, 4))
    c.fill(figure, (255, 240, 210, 40))
    c.fill(outline(figure, 1.2), SILHOUETTE)
    return c


def stat_icon(shape, light, dark):
    c = Canvas(20, 20)
    form = shape(10, 10, 0.72)
    c.fill(form, linear(0, 2, 0, 18, light, dark))
    c.fill(outline(form, 1.0), DARK)
    return c


def magic_shape(cx, cy, s):
    return star(cx, cy, 12 * s, 5 * s, 5)


def gold_coins():
    """A small stack of coins under a standing one; the origin lies low, so that it stands on the text's line."""
    c = Canvas(22, 22)
    for i, y in enumerate((18, 15, 12)):
        coin = ellipse(9, y, 7.5, 2.8)
        c.fill(coin, linear(0, y - 3, 0, y + 3, GOLD_LIGHT, (160, 112, 40, 255)))
        c.fill(outline(coin, 0.9), (110, 74, 24, 255))
    face = circle(15, 8, 6.5)
    c.fill(face, radial(13.5, 6.5, 8, (255, 236, 160, 255), (196, 140, 50, 255)))
    c.fill(outline(face, 1.0), (110, 74, 24, 255))
    c.fill(outline(circle(15, 8, 3.8), 0.8), (176, 124, 44, 255))
    return c


def mini_character():
    """The compact inventory's small picture of the hero on its character page: a hooded figure with a cape."""
    c = Canvas(64, 96)
    cape = polygon([(18, 30), (46, 30), (54, 88), (10, 88)])
    c.fill(cape, linear(0, 30, 0, 88, (120, 40, 36, 255), (60, 18, 20, 255)))
    body = union(circle(32, 20, 11), rrect(20, 30, 44, 66, 8), rrect(21, 62, 30, 90, 3), rrect(34, 62, 43, 90, 3))
    c.fill(body, linear(0, 8, 0, 90, (226, 208, 170, 255), (120, 104, 80, 255)))
    c.fill(outline(union(cape, body), 1.2), DARK)
    c.fill(rrect(20, 44, 44, 49, 2), GOLD)
    return c


def game_over_stone():
    """The death pages' corner picture: a small grave stone with a cross on a mound, drawn small and scaled up."""
    c = Canvas(28, 30)
    c.fill(ellipse(14, 27, 13, 3.5), (46, 40, 36, 255))
    stone = union(circle(14, 11, 9), rrect(5, 11, 23, 27, 1.5))
    c.fill(stone, linear(0, 2, 0, 27, (150, 146, 156, 255), (84, 80, 92, 255)))
    c.fill(outline(stone, 1.2), DARK)
    c.fill(union(rrect(12.8, 6, 15.2, 20), rrect(9.5, 9.5, 18.5, 11.9)), (60, 54, 66, 255))
    return c


def tiny_page():
    """The mark before each statistics row: a small sheet of paper with a folded corner and ruled lines."""
    c = Canvas(12, 14)
    sheet = rrect(1, 1, 11, 13, 1)
    c.fill(sheet, linear(0, 0, 0, 14, (244, 232, 200, 255), (206, 188, 150, 255)))
    c.fill(outline(sheet, 0.8), DARK)
    for y in (5, 7.5, 10):
        c.fill(rrect(3, y, 9, y + 0.9), (120, 100, 80, 255))
    return c


def game_menus():
    sheet = Sheet("game_menus", width=1024)
    sheet.add("shopkeeper_menu", panel(400, 500, radius=14, top=WINDOW_TOP, bottom=WINDOW_BOTTOM))
    sheet.add("inventory_menu", inventory_frame())
    sheet.add_centred("journal_menu", panel(460, 500, radius=14, top=WINDOW_TOP, bottom=WINDOW_BOTTOM))
    sheet.add("hp_bkg", gauge_background(), origin=GAUGE_ORIGIN)
    sheet.add("hp_foreground", gauge_fill((240, 70, 60, 255), (140, 16, 20, 255)), origin=GAUGE_ORIGIN)
    sheet.add("mana_bkg", gauge_background(), origin=GAUGE_ORIGIN)
    sheet.add("mana_foreground", gauge_fill((90, 150, 255, 255), (24, 40, 150, 255)), origin=GAUGE_ORIGIN)
    sheet.add_centred("action_bkg_selected", action_background(True))
    sheet.add_centred("action_bkg_unselected", action_background(False))
    sheet.add_centred("ability_selection_opener", opener(False))
    sheet.add_centred("ability_selection_opener_open", opener(True))
    sheet.add_centred("inventory_gamepad", gamepad_inventory_icon())
    sheet.add("btn_abilities_menu_detailed", rows_icon(False))
    sheet.add("btn_abilities_menu_compact", rows_icon(True))
    sheet.add("arrow_up_scroll", scroll_arrow(True))
    sheet.add("arrow_down_scroll", scroll_arrow(False))
    sheet.add("scroll", scroll_thumb())
    sheet.add("scroll_bar", scroll_track())
    for name, draw in (("btn_inventory", bag_icon), ("btn_journal", book_icon), ("btn_map", map_icon),
                       ("btn_main_menu", menu_icon), ("btn_character", character_icon)):
        sheet.add(name, menus_bar_button(draw, False))
        sheet.add(name + "_over", menus_bar_button(draw, True))
    sheet.add_centred("selection_mark", selection_mark())
    sheet.add("enemy_behind_bar_small", life_bar(24, 4, False))
    sheet.add("enemy_life_bar_small", life_bar(24, 4, True))
    sheet.add("enemy_behind_bar", life_bar(120, 10, False))
    sheet.add("enemy_life_bar", life_bar(120, 10, True))
    # The options panel: its frame (stretched by the code; the pause menu shares it), the box and the mark.
    # Drawn at the pause menu's own height, 300: the options panel stretches it to 390, the pause menu not at all.
    sheet.add_centred("menu_pause", panel(370, 300, radius=14, top=WINDOW_TOP, bottom=WINDOW_BOTTOM))
    sheet.add_centred("checkbox_ticked", check_box())
    sheet.add_centred("checkbox", check_mark())
    # The item grids' cells and the windows' close button.
    sheet.add("items_slot", item_slot())
    sheet.add("items_slot_hover", item_slot_hover())
    sheet.add_centred("close_btn", close_button(False))
    sheet.add_centred("close_btn_over", close_button(True))
    # The properties pop-up: a frame the game stretches to its contents (thin lines, so that stretching keeps them
    # thin), and its action buttons, which hang from their centres.
    sheet.add("props_label_bkg", panel(240, 180, radius=8, border=2.0, top=WINDOW_TOP, bottom=WINDOW_BOTTOM))
    sheet.add_centred("props_label_action_btn", button(76, 26))
    sheet.add_centred("props_label_action_btn_hover", button(76, 26, over=True))
    # The death and statistics pages' corner picture (anchored by the code at its bottom-right) and row mark.
    sheet.add("game_over", game_over_stone())
    sheet.add("tiny_page", tiny_page())
    # The pause menu's three buttons, 86 px apart on its frame. The frame ends 27 px below the last button's
    # position, so the buttons are no taller than leaves its bottom edge free.
    sheet.add("pause_menu_btn_bkg", button(300, 52), origin=(150, 26 + LABEL_RISE))
    sheet.add("pause_menu_btn_bkg_over", button(300, 52, over=True), origin=(150, 26 + LABEL_RISE))
    # The inventory's gold icon (its origin on the gold text's line), equipment slots and stat icons; the layout
    # names the slots and icons.
    sheet.add("gold", gold_coins(), origin=(11, 17))
    for name, shape in (("head", helmet_shape), ("weapon", sword_shape), ("shield", shield_shape),
                        ("boots", boots_shape), ("body", body_armour_shape), ("pants", pants_shape),
                        ("ring", ring_shape)):
        sheet.add("equip_slot_" + name, equipment_slot(shape))
    sheet.add("equip_character", equip_character())
    sheet.add("stat_attack", stat_icon(sword_shape, (236, 236, 244, 255), (130, 136, 156, 255)))
    sheet.add("stat_magic", stat_icon(magic_shape, (170, 200, 255, 255), (70, 90, 220, 255)))
    sheet.add("stat_defense", stat_icon(shield_shape, GOLD_LIGHT, (150, 104, 44, 255)))
    # A quest row's abandon button, centred on the row's bar.
    sheet.add_centred("abandon_btn", abandon_button())
    # The compact inventory's character page.
    sheet.add("mini_character", mini_character())
    # The game-pad general menu's tab buttons, hung from their centres along the frame's top edge.
    sheet.add_centred("tab_normal", tab_button(False))
    sheet.add_centred("tab_selected", tab_button(True))
    return sheet


def game_menus_compact(menus):
    """The compact interface's name for the same pictures: every area of game_menus, over its texture."""
    sheet = Sheet("game_menus_compact", texture=menus.texture, width=menus.width)
    sheet.areas = list(menus.areas)
    return sheet


def tab_button(selected):
    """A tab of the game-pad general menu's row, rounded on top only; the current one lit and gold-edged."""
    w, h = 120, 34
    c = Canvas(w, h)
    shape = union(rrect(1, 1, w - 1, h - 1, 9), rrect(1, h / 2, w - 1, h - 1, 1))
    top = (96, 80, 104, 255) if selected else (52, 44, 58, 230)
    bottom = (58, 48, 64, 255) if selected else (30, 25, 35, 230)
    c.fill(shape, linear(0, 0, 0, h, top, bottom))
    c.fill(outline(shape, 2.0), GOLD_LIGHT if selected else (120, 100, 70, 255))
    if selected:
        c.fill(segment(12, 5, w - 12, 5, 1.4), (255, 255, 255, 60))
    return c


def pad_icon(c, cx, cy, s, colour):
    body = union(ellipse(cx - 7 * s, cy + 2 * s, 6 * s, 6.5 * s), ellipse(cx + 7 * s, cy + 2 * s, 6 * s, 6.5 * s),
                 rrect(cx - 9 * s, cy - 5 * s, cx + 9 * s, cy + 3 * s, 4 * s))
    c.fill(body, linear(cx, cy - 6 * s, cx, cy + 8 * s, colour, mix(colour, DARK, 0.4)))
    c.fill(outline(body, 1.2), DARK)
    c.fill(union(rrect(cx - 9.5 * s, cy - 1.2 * s, cx - 4.5 * s, cy + 1.2 * s),
                 rrect(cx - 8.2 * s, cy - 2.5 * s, cx - 5.8 * s, cy + 2.5 * s)), DARK)
    for dx, dy, col in ((6, -2, (90, 200, 90, 255)), (8.5, 0.5, (220, 70, 60, 255)), (3.5, 0.5, (70, 120, 230, 255)),
                        (6, 3, (230, 200, 60, 255))):
        c.fill(circle(cx + dx * s, cy + dy * s, 1.3 * s), col)


def warning_box():
    sheet = Sheet("warning_box", width=512)
    # The question box hangs its answers 55 below its middle with the marker around the one selected: 164 high
    # with a 26-pixel marker, the marker ends 14 pixels above the box's bottom edge, clear of its frame. (The main
    # menu's rows leave the box's height free around the window's middle: menu_positions.gui.)
    c = panel(440, 164, radius=12, top=WINDOW_TOP, bottom=WINDOW_BOTTOM)
    sheet.add_centred("warning_box", c)
    sel = Canvas(120, 26)
    sel.fill(rrect(1, 1, 119, 25, 7), (255, 214, 96, 60))
    sel.fill(outline(rrect(2, 2, 118, 24, 6), 2.0), (255, 214, 96, 230))
    sheet.add_centred("warning_selection", sel)
    pad = Canvas(48, 48)
    pad.fill(circle(24, 24, 22), radial(24, 24, 22, (70, 60, 80, 255), (30, 24, 36, 255)))
    pad.fill(outline(circle(24, 24, 22), 2.0), GOLD)
    pad_icon(pad, 24, 25, 1.45, (210, 210, 220, 255))
    sheet.add_centred("controller", pad)
    return sheet


def arrow_cursor(fill_top, fill_bottom, scale=1.0, offset=0.0):
    c = Canvas(32, 32)
    pts = [(2, 2), (2, 24), (8, 19), (12, 28), (16, 26), (12, 17.5), (20, 17.5)]
    pts = [(offset + x * scale, offset + y * scale) for x, y in pts]
    shape = polygon(pts)
    c.fill(shape, linear(0, 0, 0, 28, fill_top, fill_bottom))
    c.fill(outline(shape, 1.6), DARK)
    return c


def attack_cursor():
    c = Canvas(32, 32)
    blade = polygon([(2, 2), (8, 3.5), (22, 17.5), (17.5, 22), (3.5, 8)])
    c.fill(blade, linear(2, 2, 20, 20, (250, 250, 255, 255), (150, 160, 180, 255)))
    c.fill(outline(blade, 1.3), DARK)
    c.fill(segment(16, 25, 25, 16, 4.0), GOLD)
    c.fill(outline(segment(16, 25, 25, 16, 4.0), 1.0), DARK)
    c.fill(segment(23, 23, 29, 29, 3.5), (110, 70, 40, 255))
    c.fill(circle(29.5, 29.5, 2.2), GOLD)
    return c


def cursor():
    sheet = Sheet("cursor", width=128)
    sheet.add("cursor", arrow_cursor((255, 248, 225, 255), (206, 168, 92, 255)))
    sheet.add("cursor_click", arrow_cursor((230, 200, 130, 255), (150, 110, 50, 255), 0.9, 1.0))
    sheet.add("cursor_attack", attack_cursor())
    return sheet


def floppy_disk():
    sheet = Sheet("floppy_disk", width=64)
    c = Canvas(32, 32)
    body = polygon([(3, 3), (24, 3), (29, 8), (29, 29), (3, 29)])
    c.fill(body, linear(0, 3, 0, 29, (80, 110, 170, 255), (40, 60, 110, 255)))
    c.fill(outline(body, 1.5), DARK)
    c.fill(rrect(9, 3.5, 22, 12, 1), (200, 205, 215, 255))
    c.fill(rrect(17, 5, 20, 10.5, 0.5), (60, 70, 90, 255))
    c.fill(rrect(7, 16, 25, 28, 1.5), (240, 236, 225, 255))
    for y in (20, 23.5):
        c.fill(segment(10, y, 22, y, 1.0), (160, 150, 140, 255))
    sheet.add_centred("floppy_disk", c)
    return sheet


# Achievement badges: an emblem on a medallion, one shape and colour pair per id; the "_off" picture is the same
# badge dimmed to grey.
EMBLEMS = ["sword", "skull", "star", "crown", "shield", "gem", "flame", "coin", "key", "stairs", "heart", "moon",
           "bolt", "potion", "eye", "tower", "chest", "drop", "bow", "staff", "snowflake", "leaf", "hourglass",
           "ring", "wing", "sun"]
HUES = [(220, 80, 70), (90, 170, 230), (240, 200, 70), (140, 210, 110), (190, 120, 230), (240, 150, 60),
        (90, 210, 200), (230, 110, 170)]


def grey(colour, on):
    if on:
        return colour
    level = int(0.3 * colour[0] + 0.55 * colour[1] + 0.15 * colour[2])
    level = int(level * 0.55 + 30)
    return (level, level, level, colour[3])


def emblem(c, kind, cx, cy, colour):
    light = mix(colour, (255, 255, 255, 255), 0.45)
    paint = linear(cx, cy - 12, cx, cy + 12, light, colour)
    shapes = {
        "sword": lambda: union(polygon([(cx, cy - 13), (cx + 3, cy - 9), (cx + 2.5, cy + 5), (cx - 2.5, cy + 5), (cx - 3, cy - 9)]),
                               rrect(cx - 7, cy + 5, cx + 7, cy + 8, 1.5), rrect(cx - 1.8, cy + 8, cx + 1.8, cy + 13, 1)),
        "skull": lambda: subtract(subtract(union(circle(cx, cy - 2, 10), rrect(cx - 6, cy + 3, cx + 6, cy + 12, 3)),
                                           circle(cx - 4, cy - 1, 2.8)), circle(cx + 4, cy - 1, 2.8)),
        "star": lambda: star(cx, cy, 13, 5.5, 5),
        "crown": lambda: polygon([(cx - 12, cy + 8), (cx - 12, cy - 6), (cx - 6, cy), (cx, cy - 10), (cx + 6, cy),
                                  (cx + 12, cy - 6), (cx + 12, cy + 8)]),
        "shield": lambda: polygon([(cx - 10, cy - 11), (cx + 10, cy - 11), (cx + 10, cy - 1), (cx, cy + 13), (cx - 10, cy - 1)]),
        "gem": lambda: polygon([(cx - 11, cy - 4), (cx - 5, cy - 10), (cx + 5, cy - 10), (cx + 11, cy - 4), (cx, cy + 12)]),
        "flame": lambda: union(circle(cx, cy + 5, 7.5), polygon([(cx - 7, cy + 3), (cx, cy - 13), (cx + 7, cy + 3)])),
        "coin": lambda: subtract(circle(cx, cy, 11), outline(circle(cx, cy, 7), 1.5)),
        "key": lambda: union(subtract(circle(cx - 5, cy - 5, 6), circle(cx - 5, cy - 5, 2.5)),
                             segment(cx - 1, cy - 1, cx + 10, cy + 10, 3.5), segment(cx + 6, cy + 6, cx + 9, cy + 3, 3)),
        "stairs": lambda: polygon([(cx - 12, cy + 11), (cx - 12, cy + 4), (cx - 5, cy + 4), (cx - 5, cy - 3),
                                   (cx + 2, cy - 3), (cx + 2, cy - 10), (cx + 12, cy - 10), (cx + 12, cy + 11)]),
        "heart": lambda: union(circle(cx - 5, cy - 3, 6), circle(cx + 5, cy - 3, 6),
                               polygon([(cx - 10.5, cy), (cx + 10.5, cy), (cx, cy + 12)])),
        "moon": lambda: subtract(circle(cx, cy, 11), circle(cx + 6, cy - 4, 9)),
        "bolt": lambda: polygon([(cx + 3, cy - 13), (cx - 8, cy + 2), (cx - 1, cy + 2), (cx - 4, cy + 13),
                                 (cx + 8, cy - 3), (cx + 1, cy - 3)]),
        "potion": lambda: union(circle(cx, cy + 4, 8.5), rrect(cx - 3, cy - 12, cx + 3, cy - 2, 1)),
        "eye": lambda: subtract(intersect(circle(cx, cy + 9, 14), circle(cx, cy - 9, 14)), circle(cx, cy, 3.5)),
        "tower": lambda: union(rrect(cx - 7, cy - 6, cx + 7, cy + 12), rrect(cx - 9, cy - 12, cx - 5, cy - 6),
                               rrect(cx - 2, cy - 12, cx + 2, cy - 6), rrect(cx + 5, cy - 12, cx + 9, cy - 6)),
        "chest": lambda: union(rrect(cx - 12, cy - 2, cx + 12, cy + 10, 1.5), ellipse(cx, cy - 3, 12, 7)),
        "drop": lambda: union(circle(cx, cy + 4, 8), polygon([(cx - 7.5, cy + 1), (cx, cy - 13), (cx + 7.5, cy + 1)])),
        "bow": lambda: union(subtract(outline(circle(cx - 6, cy, 13), 3), rrect(cx - 30, cy - 20, cx - 6, cy + 20)),
                             segment(cx - 6, cy - 12, cx - 6, cy + 12, 1), segment(cx - 8, cy, cx + 12, cy, 1.6)),
        "staff": lambda: union(segment(cx - 8, cy + 12, cx + 5, cy - 5, 3), circle(cx + 6, cy - 7, 5)),
        "snowflake": lambda: union(*[segment(cx - math.cos(a) * 12, cy - math.sin(a) * 12, cx + math.cos(a) * 12,
                                             cy + math.sin(a) * 12, 3) for a in (0, math.pi / 3, 2 * math.pi / 3)]),
        "leaf": lambda: intersect(circle(cx - 6, cy + 6, 14), circle(cx + 6, cy - 6, 14)),
        "hourglass": lambda: polygon([(cx - 9, cy - 12), (cx + 9, cy - 12), (cx + 1.5, cy), (cx + 9, cy + 12),
                                      (cx - 9, cy + 12), (cx - 1.5, cy)]),
        "ring": lambda: union(outline(circle(cx, cy + 3, 8), 3.5), regular(cx, cy - 8, 4, 4, 0)),
        "wing": lambda: union(ellipse(cx - 2, cy - 4, 11, 6), ellipse(cx + 1, cy + 2, 10, 5), ellipse(cx + 4, cy + 7, 8, 4)),
        "sun": lambda: union(circle(cx, cy, 6.5), star(cx, cy, 13, 7, 10)),
    }
    shape = shapes[kind]()
    c.fill(shape, paint)
    c.fill(outline(shape, 1.2), (20, 16, 24, 220))


def achievement(index, on):
    c = Canvas(48, 48)
    hue = HUES[index % len(HUES)]
    base = grey((hue[0], hue[1], hue[2], 255), on)
    rim = GOLD if on else grey(GOLD, False)
    c.fill(circle(24, 24, 22.5), radial(24, 20, 24, grey((70, 60, 80, 255), on), grey((24, 20, 28, 255), on)))
    c.fill(outline(circle(24, 24, 21), 3.0), rim)
    c.fill(outline(circle(24, 24, 17.5), 1.0), (255, 255, 255, 40 if on else 20))
    emblem(c, EMBLEMS[index], 24, 24, base)
    return c


def achievements():
    sheet = Sheet("achievements", width=512)
    for i in range(26):
        sheet.add_centred("achiev_%d_on" % i, achievement(i, True))
    for i in range(26):
        sheet.add_centred("achiev_%d_off" % i, achievement(i, False))
    return sheet


def hourglass(frame, frames):
    """Sand runs from the top bulb to the bottom one over the frames."""
    c = Canvas(24, 32)
    t = frame / float(frames - 1)
    glass_top = polygon([(5, 4), (19, 4), (13, 16), (11, 16)])
    glass_bottom = polygon([(11, 16), (13, 16), (19, 28), (5, 28)])
    c.fill(union(glass_top, glass_bottom), (200, 220, 240, 70))
    sand = (236, 196, 110, 255)
    top_level = 6 + 9 * t
    c.fill(intersect(glass_top, rrect(0, top_level, 24, 17)), sand)
    bottom_level = 27 - 10 * t
    c.fill(intersect(glass_bottom, rrect(0, bottom_level, 24, 28)), sand)
    if frame < frames - 1:
        c.fill(segment(12, 16, 12, bottom_level, 1.0), sand)
    c.fill(outline(union(glass_top, glass_bottom), 1.2), (230, 240, 250, 200))
    c.fill(rrect(3, 1, 21, 4.5, 1.5), linear(0, 1, 0, 4.5, GOLD_LIGHT, GOLD))
    c.fill(rrect(3, 27.5, 21, 31, 1.5), linear(0, 27.5, 0, 31, GOLD_LIGHT, GOLD))
    return c


def waiting_turn():
    sheet = Sheet("waiting_turn", width=256)
    bank = AnimBank()
    frames = []
    count = 8
    for f in range(count):
        name = "waiting_turn_%d" % f
        sheet.add_centred(name, hourglass(f, count))
        frames.append(name)
    bank.add("waiting_turn", "waiting_turn", frames, speed=120, loop=True)
    return sheet, bank


def build(out):
    menus = game_menus()
    out.sheet("gui", menus)
    out.sheet_text_only("gui", game_menus_compact(menus))
    out.sheet("gui", warning_box())
    out.sheet("gui", cursor())
    out.sheet("gui", floppy_disk())
    out.sheet("gui", achievements())
    sheet, bank = waiting_turn()
    out.sheet("gui", sheet)
    out.text("gui/waiting_turn.anim", bank.text())
    minimap(out)


# The minimap: its backing square and the icons it paints over its cells. An icon's centre lands on the corner of
# its cell, so each is a small mark in the middle of a 32 x 32 picture, outlined to stand out on any cell colour.
# Steel rather than the panels' gold: the map is a plate set into the screen, not a window among the menus.
MINIMAP_RIM = (160, 168, 180, 255)
MINIMAP_KEY_COLOURS = ((226, 64, 52, 255), (70, 120, 236, 255), (80, 196, 84, 255), (238, 208, 64, 255),
                       (176, 96, 220, 255), (64, 208, 214, 255))


def minimap_backing():
    c = Canvas(256, 256)
    body = rrect(0, 0, 256, 256, 14)
    c.fill(body, linear(0, 0, 0, 256, (30, 26, 34, 255), (14, 12, 18, 255)))
    c.fill(outline(rrect(2, 2, 254, 254, 13), 4.0), MINIMAP_RIM)
    c.fill(outline(rrect(7, 7, 249, 249, 9), 1.5), (255, 255, 255, 36))
    return c


def minimap_shop():
    c = Canvas(32, 32)
    coin = circle(16, 16, 7)
    c.fill(coin, radial(14, 14, 8, GOLD_LIGHT, (196, 140, 40, 255)))
    c.fill(outline(circle(16, 16, 4.5), 1.2), (150, 100, 30, 255))
    c.fill(outline(coin, 1.4), DARK)
    return c


def minimap_stairs(up):
    c = Canvas(32, 32)
    steps = polygon([(9, 23), (9, 19), (13, 19), (13, 15), (17, 15), (17, 11), (23, 11), (23, 23)])
    c.fill(steps, (222, 206, 170, 255))
    c.fill(outline(steps, 1.2), DARK)
    colour = (96, 220, 110, 255) if up else (240, 140, 60, 255)
    tip = (12, 7) if up else (12, 13)
    wing = 3.2 if up else -3.2
    arrow = polygon([(tip[0], tip[1]), (tip[0] + 3.5, tip[1] + wing), (tip[0] - 3.5, tip[1] + wing)])
    c.fill(arrow, colour)
    c.fill(outline(arrow, 1.0), DARK)
    return c


def minimap_hero():
    c = Canvas(32, 32)
    mark = star(16, 16, 8, 3.6, 5)
    c.fill(mark, radial(16, 15, 8, (255, 255, 220, 255), (250, 200, 60, 255)))
    c.fill(outline(mark, 1.3), DARK)
    return c


def minimap_teleport():
    c = Canvas(32, 32)
    c.fill(circle(16, 16, 7), (120, 60, 200, 200))
    c.fill(outline(circle(16, 16, 5.5), 1.6), (220, 180, 255, 255))
    c.fill(circle(16, 16, 2.2), (255, 255, 255, 255))
    c.fill(outline(circle(16, 16, 7), 1.2), DARK)
    return c


def minimap_key(colour):
    c = Canvas(32, 32)
    bow = subtract(circle(11, 16, 4.5), circle(11, 16, 1.8))
    shaft = union(rrect(14, 14.8, 24, 17.2, 0.8), rrect(20, 17, 22, 20, 0.5), rrect(22.5, 17, 24, 19, 0.5))
    shape = union(bow, shaft)
    c.fill(shape, linear(7, 12, 24, 20, mix(colour, (255, 255, 255, 255), 0.35), colour))
    c.fill(outline(shape, 1.2), DARK)
    return c


def minimap_chest():
    c = Canvas(32, 32)
    body = rrect(8, 12, 24, 23, 1.5)
    lid = rrect(8, 9, 24, 14, 3)
    c.fill(body, (140, 88, 40, 255))
    c.fill(lid, (170, 110, 52, 255))
    c.fill(rrect(8, 14, 24, 15.5), GOLD)
    c.fill(rrect(14.5, 13, 17.5, 18, 0.8), GOLD_LIGHT)
    c.fill(outline(union(body, lid), 1.2), DARK)
    return c


def minimap(out):
    out.texture("gui/minimap.png", minimap_backing())
    out.texture("gui/minimap_shop.png", minimap_shop())
    out.texture("gui/minimap_stairs_up.png", minimap_stairs(True))
    out.texture("gui/minimap_stairs_down.png", minimap_stairs(False))
    out.texture("gui/minimap_hero.png", minimap_hero())
    out.texture("gui/minimap_teleport.png", minimap_teleport())
    out.texture("gui/minimap_key.png", minimap_key(GOLD))
    out.texture("gui/minimap_treasurechest.png", minimap_chest())
    for i, colour in enumerate(MINIMAP_KEY_COLOURS):
        out.texture("gui/minimap_key_%d.png" % (i + 1), minimap_key(colour))
