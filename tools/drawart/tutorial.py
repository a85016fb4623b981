"""The tutorial's keyboard-and-mouse page: one picture of the controls, drawn as key caps with pictures on them
(arrows for walking, the menus' own icons for the menus they open) and a mouse whose left button is lit. No
letters: the keys are told apart by their shapes and pictures. The game puts the picture by its pivot, the
bottom-right corner, at the screen's bottom-right corner."""

from atlas import Sheet
from canvas import Canvas, circle, ellipse, linear, outline, polygon, radial, rrect, segment, star, union
from gui import DARK, GOLD, GOLD_LIGHT, bag_icon, book_icon, map_icon, menu_icon, panel

WIDTH, HEIGHT = 600, 300
# Room left between the panel and the screen's edges.
MARGIN = 16
KEY_TOP = (92, 88, 100, 255)
KEY_BOTTOM = (52, 50, 60, 255)
KEY_LIT_TOP = (120, 104, 70, 255)
KEY_LIT_BOTTOM = (70, 58, 36, 255)
ICON = (236, 222, 190, 255)


def key(c, x0, y0, x1, y1, lit=False):
    """A key cap seen from above: a darker base with the cap's face on it."""
    c.fill(rrect(x0, y0 + 3, x1, y1 + 3, 7), (18, 16, 22, 255))
    face = rrect(x0, y0, x1, y1, 7)
    c.fill(face, linear(0, y0, 0, y1, KEY_LIT_TOP if lit else KEY_TOP, KEY_LIT_BOTTOM if lit else KEY_BOTTOM))
    c.fill(outline(face, 1.6), GOLD if lit else DARK)
    c.fill(segment(x0 + 8, y0 + 4, x1 - 8, y0 + 4, 1.2), (255, 255, 255, 45))


def arrow(c, cx, cy, direction, size=11):
    """A filled arrow pointing up, down, left or right."""
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    px, py = -dy, dx
    tip = (cx + dx * size, cy + dy * size)
    back = (cx - dx * size * 0.1, cy - dy * size * 0.1)
    head = polygon([tip, (back[0] + px * size * 0.8, back[1] + py * size * 0.8),
                    (back[0] - px * size * 0.8, back[1] - py * size * 0.8)])
    c.fill(union(head, segment(cx, cy, cx - dx * size, cy - dy * size, size * 0.5)), ICON)


def hourglass(c, cx, cy):
    glass = union(polygon([(cx - 8, cy - 11), (cx + 8, cy - 11), (cx + 1.5, cy), (cx - 1.5, cy)]),
                  polygon([(cx - 1.5, cy), (cx + 1.5, cy), (cx + 8, cy + 11), (cx - 8, cy + 11)]))
    c.fill(glass, (200, 220, 230, 200))
    c.fill(polygon([(cx - 6, cy + 10), (cx + 6, cy + 10), (cx, cy + 3)]), (230, 196, 110, 255))
    c.fill(outline(glass, 1.0), DARK)
    for y in (cy - 12, cy + 12):
        c.fill(rrect(cx - 10, y - 1.5, cx + 10, y + 1.5, 1), GOLD)


def sword(c, cx, cy, s=1.0):
    """A short sword pointing up and to the right."""
    c.fill(segment(cx - 7 * s, cy + 7 * s, cx + 9 * s, cy - 9 * s, 3.4 * s), (222, 226, 236, 255))
    c.fill(segment(cx - 9 * s, cy + 1 * s, cx - 1 * s, cy + 9 * s, 2.6 * s), GOLD)
    c.fill(segment(cx - 11 * s, cy + 11 * s, cx - 6 * s, cy + 6 * s, 2.6 * s), (120, 80, 50, 255))


def pick_up(c, cx, cy):
    """An arrow dropping into the bag: take what lies on the floor."""
    bag_icon(c, cx, cy + 6, 1.0, ICON)
    arrow(c, cx, cy - 9, "down", 7)


def footsteps(c, cx, cy):
    for dx, dy in ((-5, 6), (5, -6)):
        c.fill(ellipse(cx + dx, cy + dy, 3.6, 6), ICON)
        c.fill(circle(cx + dx, cy + dy - 8.5, 2.2), ICON)


def mouse(c, cx, cy):
    """A mouse seen from above, its left button lit, the wheel between the buttons and the cable going up."""
    c.fill(segment(cx, cy - 74, cx + 14, cy - 110, 3.0), (40, 38, 46, 255))
    body = ellipse(cx, cy, 44, 70)
    c.fill(body, linear(0, cy - 70, 0, cy + 70, (150, 148, 160, 255), (70, 68, 80, 255)))
    c.fill(polygon([(cx - 42, cy - 10), (cx - 30, cy - 52), (cx - 14, cy - 66), (cx - 3, cy - 67),
                    (cx - 3, cy - 10)]), radial(cx - 20, cy - 40, 40, (255, 220, 130, 255), (196, 140, 60, 255)))
    c.fill(segment(cx - 43, cy - 9, cx + 43, cy - 9, 2.0), DARK)
    c.fill(segment(cx, cy - 70, cx, cy - 9, 2.0), DARK)
    c.fill(rrect(cx - 5, cy - 52, cx + 5, cy - 30, 4), (36, 34, 40, 255))
    c.fill(outline(body, 2.0), DARK)


def page1():
    c = Canvas(WIDTH, HEIGHT)
    right, bottom = WIDTH - MARGIN, HEIGHT - MARGIN
    c.blit(panel(right, bottom, radius=16), 0, 0)

    # Walking: four arrow keys in an inverted T.
    k = 50
    x0, y0 = 40, 40
    for (col, row), direction in (((1, 0), "up"), ((0, 1), "left"), ((1, 1), "down"), ((2, 1), "right")):
        kx, ky = x0 + col * (k + 6), y0 + row * (k + 6)
        key(c, kx, ky, kx + k, ky + k)
        arrow(c, kx + k / 2, ky + k / 2, direction)
    footsteps(c, x0 + 3 * (k + 6) + 24, y0 + k + 6 + k / 2)

    # The menus, each on a key of its own: pause (the gear, a small key in the corner), inventory, quests, map,
    # picking up, waiting a turn, and the wide bar that switches between the weapon and the chosen ability.
    row_y = 186
    keys = (
        (40, 84, menu_icon, 1.6),
        (98, 148, bag_icon, 1.5),
        (156, 206, book_icon, 1.4),
        (214, 264, map_icon, 1.4),
        (272, 322, pick_up, None),
        (330, 392, hourglass, None),
    )
    for kx0, kx1, icon, scale in keys:
        key(c, kx0, row_y, kx1, row_y + 50)
        cx, cy = (kx0 + kx1) / 2, row_y + 25
        if scale is None:
            icon(c, cx, cy)
        else:
            icon(c, cx, cy, scale, ICON)
    bar_y = row_y + 58
    key(c, 98, bar_y, 392, bar_y + 12 + 10)
    sword(c, 225, bar_y + 11, 0.7)
    c.fill(star(265, bar_y + 11, 8, 3.5, 5), (250, 222, 150, 255))

    # The mouse: a click walks to a tile or strikes what stands on it.
    mx, my = 500, 150
    mouse(c, mx, my)
    sword(c, mx - 72, my - 84, 1.0)
    footsteps(c, mx - 72, my - 40)
    c.fill(segment(mx - 58, my - 62, mx - 30, my - 40, 2.0), GOLD_LIGHT)
    return c


def build(out):
    sheet = Sheet("tutorial", width=1024)
    sheet.add("page1", page1(), origin=(WIDTH, HEIGHT))
    out.sheet("gui", sheet)
