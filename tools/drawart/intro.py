"""The dungeons' buildings of the intro's last page: one looping animation bank per dungeon, named like the dungeon,
each a few frames of the same building with its lights flickering. And the cards of the dungeon selection: the bank
"intro" with one looping animation per card, a small night scene of each place (the custom game a swirling
portal)."""

from atlas import AnimBank, Sheet
from canvas import Canvas, circle, ellipse, linear, outline, polygon, radial, rrect, union

W, H = 72, 56
FRAMES = 3
# Window glow per frame: the lights breathe a little.
GLOW = [(255, 196, 90, 255), (255, 176, 70, 255), (250, 210, 120, 255)]


def ground(c):
    c.fill(rrect(2, H - 8, W - 2, H - 1, 3), linear(0, H - 8, 0, H, (58, 52, 44, 255), (30, 26, 22, 255)))


def windows(c, spots, frame, w=4, h=5):
    for k, (x, y) in enumerate(spots):
        lit = GLOW[(frame + k) % len(GLOW)]
        c.fill(rrect(x, y, x + w, y + h, 0.8), lit)
        c.fill(circle(x + w / 2.0, y + h / 2.0, 5), radial(x + w / 2.0, y + h / 2.0, 5,
                                                            (lit[0], lit[1], lit[2], 70), (lit[0], lit[1], 0, 0)))


def mansion(frame):
    c = Canvas(W, H)
    ground(c)
    c.fill(rrect(12, 22, 60, H - 7), linear(0, 22, 0, H, (92, 80, 96, 255), (58, 50, 62, 255)))
    c.fill(polygon([(8, 23), (36, 6), (64, 23)]), linear(0, 6, 0, 23, (70, 44, 48, 255), (48, 30, 34, 255)))
    c.fill(rrect(48, 6, 53, 16), (60, 54, 60, 255))
    c.fill(rrect(32, 36, 40, H - 7, 1.5), (40, 28, 24, 255))
    windows(c, [(17, 27), (26, 27), (44, 27), (53, 27), (17, 38), (53, 38)], frame)
    c.fill(circle(36, 16, 2.5), GLOW[frame])
    return c


def fortress(frame):
    c = Canvas(W, H)
    ground(c)
    stone = linear(0, 10, 0, H, (104, 100, 92, 255), (62, 60, 56, 255))
    c.fill(rrect(16, 20, 56, H - 7), stone)
    c.fill(union(rrect(6, 8, 20, H - 7), rrect(52, 8, 66, H - 7)), stone)
    for x0 in (6, 52):
        for k in range(3):
            c.fill(rrect(x0 + k * 5, 4, x0 + k * 5 + 3, 9), stone)
    for k in range(7):
        c.fill(rrect(18 + k * 5.5, 16, 21 + k * 5.5, 21), stone)
    c.fill(rrect(31, 34, 41, H - 7, 4), (28, 24, 22, 255))
    windows(c, [(11, 16), (57, 16), (11, 30), (57, 30), (26, 26), (44, 26)], frame, 3, 5)
    return c


def crypt(frame):
    c = Canvas(W, H)
    ground(c)
    rock = linear(0, 6, 0, H, (84, 92, 80, 255), (44, 50, 42, 255))
    c.fill(polygon([(4, H - 7), (14, 14), (30, 6), (46, 9), (60, 18), (68, H - 7)]), rock)
    c.fill(polygon([(24, H - 7), (26, 28), (36, 20), (46, 28), (48, H - 7)]), (20, 18, 24, 255))
    c.fill(rrect(22, 26, 25, H - 7), (120, 116, 104, 255))
    c.fill(rrect(47, 26, 50, H - 7), (120, 116, 104, 255))
    glow = GLOW[frame]
    c.fill(circle(36, 40, 8), radial(36, 40, 8, (glow[0], glow[1] - 60, 40, 150), (glow[0], 40, 0, 0)))
    windows(c, [(20, 22), (50, 22)], frame, 3, 3)
    return c


DUNGEONS = [("mansion", mansion), ("rackan", fortress), ("rothar", crypt)]

CW, CH = 48, 32


def card_backdrop(c, sky_top, sky_bottom, frame):
    c.fill(rrect(0, 0, CW, CH, 2), linear(0, 0, 0, CH, sky_top, sky_bottom))
    for k, (x, y) in enumerate([(6, 4), (15, 8), (27, 3), (40, 6), (33, 10)]):
        twinkle = 150 + 60 * ((frame + k) % 3) // 2
        c.fill(circle(x, y, 0.7), (255, 250, 230, twinkle))
    c.fill(rrect(0, CH - 6, CW, CH, 2), linear(0, CH - 6, 0, CH, (54, 48, 40, 255), (28, 24, 20, 255)))


def mansion_card(frame):
    c = Canvas(CW, CH)
    card_backdrop(c, (18, 20, 44, 255), (52, 44, 70, 255), frame)
    c.fill(circle(39, 7, 3.5), (236, 232, 204, 255))
    c.fill(rrect(11, 14, 37, CH - 5), linear(0, 14, 0, CH, (92, 80, 96, 255), (58, 50, 62, 255)))
    c.fill(polygon([(8, 15), (24, 5), (40, 15)]), (70, 44, 48, 255))
    c.fill(rrect(22, 21, 26, CH - 5, 1), (40, 28, 24, 255))
    windows(c, [(14, 17), (30, 17), (14, 23), (30, 23)], frame, 3, 3)
    return c


def rackan_card(frame):
    c = Canvas(CW, CH)
    card_backdrop(c, (16, 26, 36, 255), (40, 56, 60, 255), frame)
    stone = linear(0, 6, 0, CH, (104, 100, 92, 255), (62, 60, 56, 255))
    c.fill(union(rrect(8, 7, 16, CH - 5), rrect(32, 7, 40, CH - 5), rrect(14, 13, 34, CH - 5)), stone)
    for x0 in (8, 32):
        c.fill(union(rrect(x0, 4, x0 + 2, 8), rrect(x0 + 3, 4, x0 + 5, 8), rrect(x0 + 6, 4, x0 + 8, 8)), stone)
    c.fill(rrect(21, 20, 27, CH - 5, 3), (28, 24, 22, 255))
    windows(c, [(11, 11), (35, 11), (11, 18), (35, 18)], frame, 2, 3)
    return c


def rothar_card(frame):
    c = Canvas(CW, CH)
    glow = GLOW[frame]
    card_backdrop(c, (30, 10, 14, 255), (92, 34, 24, 255), frame)
    rock = linear(0, 4, 0, CH, (84, 72, 70, 255), (44, 34, 32, 255))
    c.fill(polygon([(3, CH - 5), (11, 10), (22, 5), (33, 7), (42, 13), (46, CH - 5)]), rock)
    c.fill(polygon([(16, CH - 5), (18, 17), (24, 12), (30, 17), (32, CH - 5)]), (20, 14, 16, 255))
    c.fill(circle(24, 22, 6), radial(24, 22, 6, (glow[0], glow[1] - 90, 30, 190), (glow[0], 30, 0, 0)))
    return c


def custom_card(frame):
    c = Canvas(CW, CH)
    card_backdrop(c, (22, 16, 40, 255), (40, 30, 64, 255), frame)
    c.fill(rrect(15, 6, 33, CH - 5, 3), (70, 64, 80, 255))
    c.fill(rrect(17, 8, 31, CH - 5, 2), (14, 10, 24, 255))
    rings = [(110, 200, 255), (190, 120, 255), (120, 255, 190)]
    for k in range(3):
        r, g, b = rings[(frame + k) % 3]
        c.fill(outline(ellipse(24, 17, 5.5 - k * 1.6, 7.5 - k * 2.0), 0.7), (r, g, b, 230))
    c.fill(circle(24, 17, 1.2), (255, 255, 255, 255))
    return c


CARDS = [("mansion", mansion_card), ("rackan", rackan_card), ("rothar", rothar_card),
         ("custom_game", custom_card)]


def build(out):
    for dungeon, draw in DUNGEONS:
        sheet = Sheet("%s_building" % dungeon, width=256)
        bank = AnimBank()
        frames = []
        for frame in range(FRAMES):
            name = "%s_building_%d" % (dungeon, frame)
            sheet.add_centred(name, draw(frame))
            frames.append(name)
        bank.add("intro", sheet.name, frames, speed=260, loop=True)
        out.sheet("intro", sheet)
        out.text("intro/%s.anim" % dungeon, bank.text())

    sheet = Sheet("dungeon_cards", width=256)
    bank = AnimBank()
    for card, draw in CARDS:
        frames = []
        for frame in range(FRAMES):
            name = "%s_card_%d" % (card, frame)
            sheet.add_centred(name, draw(frame))
            frames.append(name)
        bank.add(card, sheet.name, frames, speed=260, loop=True)
    out.sheet("intro", sheet)
    out.text("intro/intro.anim", bank.text())
