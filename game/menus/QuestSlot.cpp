/*
 * Draws one quest as a bar with title, reward and abandon button over a wrapped description, and
 * asks before the quest is given up. The constructor makes the parts, set_quest fills and sizes
 * them, and layout derives each position from the row's own, so a move needs only another layout.
 * Abandoning runs from confirm_abandon through the shared dialog box to on_abandon_answer and the
 * QuestManager. The static asking pointer ties that box to the row it would call back, so it must
 * be kept right for as long as the question is open.
 */
#include "game/menus/QuestSlot.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/GameScreen.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"

#include <cmath>

namespace Murkhollow
{
QuestSlot* QuestSlot::asking = nullptr;

namespace
{
const Orvane::Color TEXT_COLOUR(255, 255, 255, 255);
const Orvane::Color BACKGROUND_COLOUR(33, 33, 33, 255);
const Orvane::Color DETAILS_COLOUR(66, 66, 66, 255);
const Orvane::Color SELECTION_COLOUR(89, 89, 44, 255);
const Orvane::Color REWARD_COLOUR(255, 151, 2, 255);
constexpr float DIALOG_DEPTH = 0.121f;

const Orvane::Vector2<float> BACKGROUND_INDENT(10.0f, 0.0f);
const Orvane::Vector2<float> QUEST_TITLE_INSET(10.0f, 25.0f);
const Orvane::Vector2<float> DESCRIPTION_INSET(10.0f, 30.0f);
constexpr float BUTTON_RIGHT_INSET = 20.0f;
// The description panel starts this far above the bar's lower edge: with a bar 55 high, 50 below
// the bar's top.
constexpr float PANEL_OVERLAP = 5.0f;
constexpr float PANEL_EXTRA_HEIGHT = 25.0f;
// The text starts 10 inside the panel, so this leaves 25 free on its right: a panel 300 wide wraps
// at 265, and the text ends by 275.
constexpr float DESCRIPTION_WRAP_MARGIN = 35.0f;

Orvane::Font* make_text(int size, const Orvane::Color& colour)
{
    auto* text = new Orvane::Font(ui_font_name(), size);
    text->color = colour;
    return text;
}

Orvane::Sprite* make_white_sprite(const Orvane::Color& colour)
{
    auto* sprite = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        sprite->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    // With the origin in the corner, the positions set in layout are top-left corners.
    sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    sprite->color = colour;
    return sprite;
}

// Halves go to the even neighbour, as the current rounding mode does by default.
Orvane::Vector2<float> round_to_pixels(const Orvane::Vector2<float>& at)
{
    return Orvane::Vector2<float>(std::nearbyint(at.x), std::nearbyint(at.y));
}
} // namespace

QuestSlot::QuestSlot(float row_width, bool gamepad_row) : gamepad(gamepad_row)
{
    size.x = row_width;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    title = make_text(ui_font_size(), TEXT_COLOUR);
    description = make_text(ui_font_size(), TEXT_COLOUR);
    background = make_white_sprite(BACKGROUND_COLOUR);
    background->set_size(row_width, BACKGROUND_HEIGHT);
    details_panel = make_white_sprite(DETAILS_COLOUR);
    // No height until set_quest has measured a wrapped description.
    details_panel->set_size(row_width, 0.0f);
    selection = make_white_sprite(SELECTION_COLOUR);
    reward = make_text(ui_font_size(), REWARD_COLOUR);
    reward->set_scale(1.0f);
    reward->set_alignment(Orvane::TextAlignment_Left);
    if (gamepad)
    {
        auto* glyph = new ImageButtonGamePadButton();
        glyph->bind_button(Orvane::PadButton_X, false);
        glyph->set_label(translated("Abandon"), ui_font_name(), ui_font_size(), TEXT_COLOUR, 1.0f,
                         Orvane::TextAlignment_Right);
        abandon_button = glyph;
    }
    else
    {
        abandon_button = new ImageButton("game_menus", "abandon_btn", "abandon_btn");
    }
}

QuestSlot::~QuestSlot()
{
    // The callback in the box holds a bare pointer to this row. When another row is asking, the
    // box is that row's and stays open.
    if (asking == this)
    {
        asking = nullptr;
        if (GameDialogBox::instance != nullptr)
            GameDialogBox::instance->close();
    }
    abandon_button->release();
    delete reward;
    delete selection;
    delete details_panel;
    delete background;
    delete description;
    delete title;
}

void QuestSlot::set_quest(Quest* value)
{
    // A null quest leaves the old texts and panel height in place; the pointer is still stored and
    // the row laid out.
    if (value != nullptr)
    {
        title->set_text(value->title);
        description->set_text(value->description);
        // Wrapping must come before the height is read, since the number of lines decides how tall
        // the panel gets.
        description->wrap_to_width(details_panel->get_width() - DESCRIPTION_WRAP_MARGIN);
        details_panel->set_height(description->get_height() + PANEL_EXTRA_HEIGHT);
        reward->set_text(Orvane::format_string("%i XP + %s %s", value->xp_reward,
                                               value->gold_reward.to_string().c_str(), translated("Gold").c_str()));
    }
    details_panel->depth = depth;
    quest = value;
    layout();
}

void QuestSlot::layout()
{
    const Orvane::Vector2<float> p = position;
    background->position = p + BACKGROUND_INDENT;
    const Orvane::Vector2<float> bar = background->position;
    // Puts the button's right edge 20 inside the bar's; origin.x turns the wanted left edge into
    // the point the button is placed by. Bar 300, button 40, origin 20: the offset is 260, and the
    // button spans 240 to 280.
    abandon_button->set_button_position(bar +
                                        Orvane::Vector2<float>(background->get_width() - abandon_button->get_width() +
                                                                   abandon_button->origin.x - BUTTON_RIGHT_INSET,
                                                               background->get_height() * 0.5f));
    title->position = round_to_pixels(bar + QUEST_TITLE_INSET);
    Orvane::Vector2<float> panel = bar + Orvane::Vector2<float>(0.0f, background->get_height() - PANEL_OVERLAP);
    // Centres the panel under the bar; the shift is zero while both have the constructor's row
    // width.
    panel.x += (background->get_width() - details_panel->get_width()) * 0.5f;
    details_panel->position = round_to_pixels(panel);
    description->position = details_panel->position + DESCRIPTION_INSET;
    reward->position = title->position + Orvane::Vector2<float>(0.0f, title->get_height());
    // Measured from the row's top, not the sum of both heights, because bar and panel overlap. A
    // description 60 high gives a panel of 85 and a row of 50 + 85 = 135.
    size = Orvane::Vector2<float>(details_panel->get_width(),
                                  details_panel->position.y + details_panel->get_height() - p.y);
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    selection->position = background->position;
    // Needs the size and scale just set, so that the highlight spans bar and panel together.
    selection->set_size(get_scaled_size());
}

void QuestSlot::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    // Working from the position instead of adding delta keeps rounding errors from piling up over
    // many moves.
    layout();
}

void QuestSlot::draw()
{
    // The base goes first, so that a row moved since the last draw has its parts placed before
    // they are drawn.
    GuiElement::draw();
    if (selected)
        selection->draw();
    title->draw();
    abandon_button->draw();
    background->draw();
    reward->draw();
    if (details_shown)
    {
        description->draw();
        details_panel->draw();
    }
}

void QuestSlot::confirm_abandon()
{
    if (gamepad)
        abandon_button->set_highlighted(false);
    GameDialogBox* box = GameDialogBox::get_instance();
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    const Orvane::Vector2<float> centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f);
    // Set before the box is shown, so that the destructor can find the open question from the
    // start.
    asking = this;
    box->show(centre, DIALOG_DEPTH, translated("Giving up already?"),
              GameDialogBox::AnswerCallback(this, &QuestSlot::on_abandon_answer));
    if (GameScreen::instance != nullptr && GameScreen::instance->gui_scene != nullptr)
        GameScreen::instance->gui_scene->add_object(box);
}

void QuestSlot::on_abandon_answer(DialogBoxButton answer)
{
    // Cleared for either answer, and before remove_quest: the destructor it leads to then finds no
    // open question and leaves the box alone.
    if (asking == this)
        asking = nullptr;
    if (answer != DialogBox_Yes || QuestManager::instance == nullptr)
        return;
    // Releases this row through the quest list: nothing of it may be touched after this call.
    QuestManager::instance->remove_quest(quest);
}
} // namespace Murkhollow
