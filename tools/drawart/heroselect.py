"""Pictures of the hero creation screen (sheet select_class): the box under the chosen hero and the screen's
buttons. The box's origin is the point the hero stands on, so the box and the hero share one position."""

from atlas import Sheet
from canvas import Canvas, ellipse, linear, outline, radial, rrect, segment, union
from gui import DARK, GOLD, GOLD_LIGHT, button

BOX_W, BOX_H = 160, 150
# Where the hero's feet are: the heroes stand 20 px above the box's bottom edge.
FEET_X, FEET_Y = BOX_W / 2.0, 130


def selection_box():
    """A dim frame with gold corner brackets around the hero and a lit disc under its feet."""
    c = Canvas(BOX_W, BOX_H)
    c.fill(rrect(2, 2, BOX_W - 2, BOX_H - 2, 10), linear(0, 0, 0, BOX_H, (40, 34, 52, 90), (60, 50, 74, 170)))
    c.fill(outline(rrect(3, 3, BOX_W - 3, BOX_H - 3, 10), 1.2), (206, 168, 92, 120))
    arm = 22
    brackets = []
    for x, dx in ((4, 1), (BOX_W - 4, -1)):
        for y, dy in ((4, 1), (BOX_H - 4, -1)):
            brackets.append(segment(x, y, x + dx * arm, y, 3.0))
            brackets.append(segment(x, y, x, y + dy * arm, 3.0))
    c.fill(union(*brackets), GOLD_LIGHT)
    c.fill(ellipse(FEET_X, FEET_Y, 56, 12), radial(FEET_X, FEET_Y, 56, (255, 214, 130, 200), (255, 190, 90, 0)))
    c.fill(outline(ellipse(FEET_X, FEET_Y, 44, 8), 1.6), GOLD)
    return c


def new_game_button(over):
    """The three buttons under the heroes. The difficulty button's label takes the difficulty's colour, down to pure
    red for the hardest, so the body is darker than the other windows' buttons for that red to read on it."""
    c = button(170, 44, over=over, radius=8)
    top = (40, 34, 46, 255) if over else (24, 20, 28, 255)
    bottom = (22, 18, 26, 255) if over else (10, 8, 12, 255)
    c.fill(rrect(4, 4, 166, 40, 5), linear(0, 4, 0, 40, top, bottom))
    if over:
        c.fill(outline(rrect(4, 4, 166, 40, 6), 1.0), (255, 240, 200, 90))
    else:
        c.fill(segment(12, 38, 158, 38, 1.0), (0, 0, 0, 60))
    c.fill(outline(rrect(0.8, 0.8, 169.2, 43.2, 8), 0.8), DARK)
    return c


def select_class():
    sheet = Sheet("select_class", width=512)
    sheet.add("class_selection_box", selection_box(), origin=(FEET_X, FEET_Y))
    sheet.add_centred("new_game_btn_inactive", new_game_button(False))
    sheet.add_centred("new_game_btn_hover", new_game_button(True))
    return sheet


def build(out):
    out.sheet("gui", select_class())
