/*
 * Lays out and draws a pop-up panel describing a game object or a status effect, with a picture,
 * title, description, coloured stat rows, price and action buttons. Both show operations start
 * with begin_at, which clears the old content, then lay_header places the picture and title. The
 * helpers after that pass along a cursor in screen coordinates and a width measured from the
 * panel's left edge, each moving the cursor down and widening the panel as needed. finish_layout
 * turns the two into the panel's size, shifts the whole layout onto the screen and shows it. Rows
 * and buttons are recycled through pools, and a two-way listener link lets the panel drop its
 * target.
 */
#include "game/menus/Properties_Label.h"

#include "engine/core/Saturate.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/PresentationParameters.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/StoreMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "game/rules/Weapon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Sections: the row record; construction and the pointer; the layout shared by both show operations; items;
// status effects; buttons; drawing.

namespace Murkhollow
{
namespace
{
// The size until the first finish_layout. begin_at also clamps with whatever size the panel had
// before, so the final place is settled only once the new size is known.
const Orvane::Vector2<float> START_SIZE(170.0f, 60.0f);
const Orvane::Color TITLE_COLOUR(160, 188, 200, 255);
const Orvane::Color RARE_TITLE_COLOUR(255, 186, 0, 255);
const Orvane::Color STATS_COLOUR(254, 174, 61, 255);
const Orvane::Color PRICE_COLOUR(255, 255, 0, 255);
const Orvane::Color BETTER_COLOUR(0, 255, 0, 255);
const Orvane::Color WORSE_COLOUR(255, 0, 0, 255);
const Orvane::Color SAME_COLOUR(117, 113, 113, 255);
const Orvane::Color PROPERTY_WHITE(255, 255, 255, 255);
// Subtracted from the panel's depth, so a smaller depth is nearer to the viewer. The title takes
// the picture's depth, and text_depth hands that value on to the other texts.
constexpr float ICON_IN_FRONT = 0.0001f;      // the object's picture, and the buttons, before the background
constexpr float ROW_ICON_IN_FRONT = 0.00001f; // the rows' pictures
constexpr float ROW_ICON_BOX = 30.0f;
constexpr float ROW_GAP = 6.0f;     // under each effect row, and above the first
constexpr float TAG_GAP = 5.0f;     // under the treasure or bait tag
constexpr float TITLE_GAP = 5.0f;   // between the picture's box and the title
constexpr float COMPARE_GAP = 5.0f; // between the power line and its comparison
// A fixed allowance added to the panel's width for the comparison figure, whose text is not
// measured.
constexpr float COMPARE_WIDTH = 30.0f;
constexpr float BUTTONS_DROP = 15.0f;  // between the last block and the buttons
constexpr float BUTTONS_BELOW = 20.0f; // under the buttons, clear of the frame's rim
constexpr float CREATURE_ICON_SHIFT = 7.0f;
constexpr float COMPACT_TEXT_BORDER = 30.0f;
constexpr int TEXT_ALIGN_LEFT = 0;
constexpr int TEXT_ALIGN_CENTRE = 1;

// Selects the word order of the stat lines: Japanese puts the name before the figure, other
// languages after it. Without a Localization instance the answer is false.
bool japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}

// Null while no GameScreen exists, so callers must cope without a hero.
Hero* current_hero()
{
    return GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
}

// The caller owns the font. Left alignment matters to the layout, which treats a font's position
// as the left end of its text and adds widths to it.
Orvane::Font* make_font()
{
    auto* font = new Orvane::Font(ui_font_name(), ui_font_size());
    font->set_scale(1.0f);
    font->set_alignment(TEXT_ALIGN_LEFT);
    return font;
}

// Brings a point to whole pixels, always towards larger values: (10.2, 7.0) becomes (11, 7).
Orvane::Vector2<float> round_up(const Orvane::Vector2<float>& value)
{
    return Orvane::Vector2<float>(std::ceil(value.x), std::ceil(value.y));
}

// Tells operations on the present health or mana from those on lasting stats. A multiplier on a
// present value is a share with 0 as its neutral point, while on other stats 1 means no change.
bool changes_current(const StatusOperation* operation)
{
    return operation->stat == Stat_CurrentHp || operation->stat == Stat_CurrentMana;
}

// Green above the threshold, red below, grey on it.
Orvane::Color sign_colour(float value, float threshold)
{
    if (value > threshold)
        return BETTER_COLOUR;
    if (value < threshold)
        return WORSE_COLOUR;
    return SAME_COLOUR;
}

// A screen coordinate, so callers subtract the panel's position.x to get a width.
float right_edge(const Orvane::Object2d* object)
{
    return object->get_bounds().get_right();
}

// What one operation of a status effect does, as its row reads: "+20.0% Melee Power", "-2.0 Current HP each turn".
std::string operation_text(const StatusOperation* operation, bool each_turn)
{
    const bool current = changes_current(operation);
    // Health and mana as lasting stats are marked "Max", which sets them apart from the current
    // values handled by changes_current.
    const std::string prefix =
        !current && (operation->stat == Stat_Hp || operation->stat == Stat_Mana) ? translated("Max") + " " : "";
    const std::string suffix = each_turn ? translated("each turn") : "";
    const std::string name = stat_display_name(operation->stat);
    const float a = operation->amount;
    if (operation->kind == Modifier_Multiply)
    {
        // The sign turns at the neutral factor: a factor of 1.2 on an ordinary stat is above 1 and
        // gets a plus, and 0.25 on current health is above 0 and gets one too.
        const float threshold = current ? 0.0f : 1.0f;
        // A factor of 1.2 gives 1.2 * 100 - 100 = 20, shown as "+20.0%". A factor of 0 on an
        // ordinary stat takes everything away and shows as "-100.0%". A share of 0.25 of current
        // mana shows as "+25.0%".
        const double value = a == 0.0f ? 100.0 : a >= 1.0f ? a * 100.0 - 100.0 : std::fabs(a * 100.0);
        const char* sign = a >= threshold ? "+" : "-";
        if (japanese())
            return Orvane::format_string("%s%s %s%.1f%% %s", prefix.c_str(), name.c_str(), sign, value, suffix.c_str());
        return Orvane::format_string("%s%.1f%% %s%s %s", sign, value, prefix.c_str(), name.c_str(), suffix.c_str());
    }
    // The sign is written separately and the figure made absolute, so -2 reads "-2.0" without a
    // doubled minus.
    const char* sign = a >= 0.0f ? "+" : "-";
    const double amount = std::fabs(static_cast<double>(a));
    if (japanese())
        return Orvane::format_string("%s%s %s%.1f %s", prefix.c_str(), name.c_str(), sign, amount, suffix.c_str());
    return Orvane::format_string("%s%.1f %s%s %s", sign, amount, prefix.c_str(), name.c_str(), suffix.c_str());
}
} // namespace

Properties_Label* Properties_Label::instance = nullptr;

// A row owns its picture but not a font: text, colour and position are plain data drawn through
// the shared row_font. The picture stays hidden until take_effect_row gives it a sprite.
Properties_Label::Property::Property() : icon(new Orvane::Sprite())
{
    icon->set_visible(false);
}

Properties_Label::Property::~Property()
{
    delete icon;
}

// The depth given here is that of the background, unlike set_depth, which takes the depth of the
// content. Only a panel built with owns set publishes itself as the shared instance.
Properties_Label::Properties_Label(bool owns, float depth_value)
    : Orvane::Sprite(SHEET, BACKGROUND), owns_instance(owns)
{
    // With the origin at the top-left corner, position is that corner, and the layout code counts
    // on it when it adds margins to position.
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    set_size(START_SIZE);
    depth = depth_value;
    title_font = make_font();
    title_font->color = TITLE_COLOUR;
    description_font = make_font();
    price_font = make_font();
    price_font->color = PRICE_COLOUR;
    icon = new Orvane::Sprite();
    stats_font = make_font();
    stats_font->color = STATS_COLOUR;
    // Kept out of parts because it has no place of its own: draw passes it a position, text and
    // colour for each row.
    row_font = make_font();
    // A list of borrowed pointers for moving, setting depth and drawing together. The destructor
    // deletes these objects through their own members, not through this list.
    parts.reserve(20);
    parts.push_back(price_font);
    parts.push_back(title_font);
    parts.push_back(description_font);
    parts.push_back(stats_font);
    parts.push_back(icon);
    if (owns_instance)
        instance = this;
}

Properties_Label::~Properties_Label()
{
    // Both directions of the link must go before the panel does, or the target would keep a
    // listener that no longer exists.
    if (target != nullptr)
    {
        target->remove_listener(this);
        remove_listener(target);
        target = nullptr;
    }
    // Rows and buttons sit either in use or in a pool, never in both, so deleting the two lists of
    // each kind frees each object once.
    for (Property* row : rows)
        delete row;
    for (Property* row : row_pool)
        delete row;
    for (ImageButton* button : buttons)
        delete button;
    for (ImageButton* button : button_pool)
        delete button;
    delete title_font;
    delete description_font;
    delete price_font;
    delete stats_font;
    delete row_font;
    delete icon;
    // The check against this keeps a panel that has since been replaced as the shared instance
    // from clearing its successor's pointer.
    if (owns_instance && instance == this)
        instance = nullptr;
}

// Reacts to a linked object letting go: if it is the target, the panel forgets it and hides, so no
// later click passes a stale pointer. Rows and buttons stay in place until the next clear.
void Properties_Label::unlink(Orvane::Reference* other)
{
    // The null test matters when there is no target: a null argument would otherwise match it.
    if (other != nullptr && other == target)
    {
        remove_listener(other);
        target = nullptr;
        set_visible(false);
    }
    Orvane::Sprite::unlink(other);
}

// Returns the panel to its hidden, empty state and is also the first step of each show. Rows and
// buttons go to the pools instead of being deleted. The description's text and visibility are left
// alone, so both show operations must set its text again, even to an empty one.
void Properties_Label::clear()
{
    if (target != nullptr)
    {
        target->remove_listener(this);
        remove_listener(target);
        target = nullptr;
    }
    // Dropping the callback here means that whoever shows the panel has to set it after the show
    // call, not before. An empty callback is also what stops the loop in click_at.
    action_callback.clear();
    title_font->set_visible(true);
    set_visible(false);
    stats_font->set_visible(false);
    icon->set_visible(false);
    price_font->set_visible(false);
    for (Property* row : rows)
        row_pool.push_back(row);
    rows.clear();
    for (ImageButton* button : buttons)
        button_pool.push_back(button);
    buttons.clear();
    // add_item_rows recolours the title of a rare item, so the plain colour has to come back
    // before the next one.
    title_font->color = TITLE_COLOUR;
    stats_font->color = STATS_COLOUR;
    const Orvane::PresentationParameters* presentation =
        Orvane::Gfx::instance != nullptr ? Orvane::Gfx::instance->get_presentation() : nullptr;
    // In the compact interface text may fill the screen except for a border: a back buffer 800
    // wide gives 770. Otherwise max_text_width keeps the value it had.
    if (ConfigManager::compact_interface() && presentation != nullptr)
        max_text_width = static_cast<float>(presentation->back_buffer_width) - COMPACT_TEXT_BORDER;
}

// Steps the panel up and left by the gap, without passing the top or left gap, then pulls it back
// by whatever sticks out at the right or bottom. It moves the panel alone; the content follows
// through follow_panel_from.
void Properties_Label::keep_on_screen()
{
    position.x = std::max(SCREEN_GAP, position.x - SCREEN_GAP);
    position.y = std::max(SCREEN_GAP, position.y - SCREEN_GAP);
    const Orvane::PresentationParameters* presentation =
        Orvane::Gfx::instance != nullptr ? Orvane::Gfx::instance->get_presentation() : nullptr;
    if (presentation != nullptr)
    {
        // Taken after the step up and left, so the excess is measured from the new place. A panel
        // whose right edge is at 810 on a screen 800 wide, with a gap of 5, moves left by 15.
        const Orvane::Rectangle<float> bounds = get_bounds();
        const float right_excess =
            bounds.get_right() - (static_cast<float>(presentation->back_buffer_width) - SCREEN_GAP);
        if (right_excess > 0.0f)
            position.x -= right_excess;
        const float bottom_excess =
            bounds.get_bottom() - (static_cast<float>(presentation->back_buffer_height) - SCREEN_GAP);
        if (bottom_excess > 0.0f)
            position.y -= bottom_excess;
    }
    position = round_up(position);
}

// Needed once content has been placed: it moves the panel and then carries the content by the same
// shift. begin_at can call keep_on_screen directly because nothing is laid out yet at that point.
void Properties_Label::settle_on_screen()
{
    const Orvane::Vector2<float> before = position;
    keep_on_screen();
    follow_panel_from(before);
}

// Moves a visible panel back from the right and bottom edges of an area, then applies the screen
// limits, and carries the content along by the total shift.
void Properties_Label::keep_inside(const Orvane::Rectangle<float>& area)
{
    if (!is_visible())
        return;
    const Orvane::Vector2<float> before = position;
    const Orvane::Rectangle<float> bounds = get_bounds();
    // Lines the bottom up with the area's, but does not lift the top above the area's top. In an
    // area from 0 to 600, a panel 200 high with its top at 450 moves to 400; one 700 high would
    // start at 0.
    if (bounds.get_bottom() > area.get_bottom())
        position.y += std::max(area.y, area.get_bottom() - bounds.height) - bounds.y;
    if (bounds.get_right() > area.get_right())
        position.x += std::max(area.x, area.get_right() - bounds.width) - bounds.x;
    // keep_on_screen first steps 5 pixels up and left, the gap it leaves to the requested point.
    position += Orvane::Vector2<float>(SCREEN_GAP, SCREEN_GAP);
    keep_on_screen();
    follow_panel_from(before);
}

// Content is stored in screen coordinates, not relative to the panel, so any move of the panel
// after layout must pass through here with the position it had before.
void Properties_Label::follow_panel_from(const Orvane::Vector2<float>& before)
{
    const Orvane::Vector2<float> shift = round_up(position - before);
    if (shift.x == 0.0f && shift.y == 0.0f)
        return;
    for (Orvane::Object2d* part : parts)
        part->position = part->position + shift;
    for (Property* row : rows)
    {
        row->text_position = row->text_position + shift;
        row->icon->position = row->icon->position + shift;
    }
    // Moved by its own method, as a button carries a label that has to stay with it.
    for (ImageButton* button : buttons)
        button->set_button_position(button->position + shift);
}

// Takes the depth of the content and puts the background behind it. It holds until the next show,
// when lay_header derives the content's depth from the panel's again.
void Properties_Label::set_depth(float d)
{
    depth = d + BACKGROUND_BEHIND;
    title_font->depth = d;
    description_font->depth = d;
    price_font->depth = d;
    icon->depth = d;
    for (Orvane::Object2d* part : parts)
        part->depth = d;
    for (Property* row : rows)
        row->icon->depth = d;
    // Pooled rows are included here, while pooled buttons are left out because add_action_button
    // sets their depth when they are taken out again.
    for (Property* row : row_pool)
        row->icon->depth = d;
    for (ImageButton* button : buttons)
        button->set_button_depth(d);
}

// Highlights at most one button, the first in order under the point, and turns the others off. A
// point outside them clears the highlight.
void Properties_Label::hover_at(const Orvane::Vector2<float>& point)
{
    bool found = false;
    for (ImageButton* button : buttons)
    {
        const bool under = !found && button->contains(point);
        found = found || under;
        button->set_highlighted(under);
    }
}

// Runs the actions under the point and then closes the panel, even if no button was hit. Unlike
// the highlight, it collects each button that contains the point.
void Properties_Label::click_at(const Orvane::Vector2<float>& point)
{
    hover_at(point);
    // The names first: an action may hide the panel or show it anew, which hands the buttons back to the pool.
    std::vector<std::string> chosen;
    for (const ImageButton* button : buttons)
    {
        if (button->contains(point))
            chosen.push_back(button->name);
    }
    for (const std::string& action : chosen)
    {
        // An action that cleared the panel (or released the target, which the link forgets) ends the walk.
        if (action_callback.is_empty())
            break;
        // A copy, because the action may call clear, which empties the member while it is still
        // being run.
        const ActionCallback callback = action_callback;
        callback(action, target);
    }
    clear();
}

// Hands out a blank row, recycled if possible, and adds it to the rows in use. The caller must set
// text_position, which still holds the old value on a recycled row.
Properties_Label::Property* Properties_Label::take_row()
{
    Property* row = row_pool.take_back();
    if (row == nullptr)
        row = new Property();
    row->icon->clear_texture();
    row->icon->set_visible(false);
    // The effect rows move the cursor by the picture's height, so a size left from earlier use
    // would open a gap in a row that has no picture.
    row->icon->set_size(0.0f, 0.0f);
    row->text.clear();
    row->colour = PROPERTY_WHITE;
    rows.push_back(row);
    return row;
}

// Valid for the current show only after lay_header, which sets the title's depth.
float Properties_Label::text_depth() const
{
    return title_font->depth;
}

// Fixes the corner from which the layout is measured. Clearing comes first so that nothing of the
// previous content is left when the panel moves.
void Properties_Label::begin_at(const Orvane::Vector2<float>& at)
{
    clear();
    position = round_up(at);
    keep_on_screen();
}

// Places picture and title, sets the cursor to where the next block starts, and returns the width
// needed so far, counted from the panel's left edge with the right margin included.
float Properties_Label::lay_header(const std::string& sheet_name, const std::string& image, const std::string& title,
                                   bool wrap_title, Orvane::Vector2<float>* cursor)
{
    const Orvane::Vector2<float> panel = position;
    icon->set_scale(1.0f);
    icon->set_visible(!sheet_name.empty());
    if (!sheet_name.empty())
    {
        icon->set_sprite(sheet_name, image);
        icon->scale_to_fit(Orvane::Vector2<float>(icon_box, icon_box));
    }
    icon->depth = depth - ICON_IN_FRONT;
    // The picture's top-left corner at half a margin into the panel, then centred in its box.
    const Orvane::Rectangle<float> placed = icon->get_bounds();
    // Subtracting the bounds' corner from the position leaves just the offset of the picture's
    // origin, so its old place has no effect. The last term centres it: a picture of 40 by 20 in a
    // box of 50 moves by 5 and 15.
    icon->position =
        panel + (icon->position - Orvane::Vector2<float>(placed.x, placed.y)) +
        Orvane::Vector2<float>(margin / 2.0f, margin / 2.0f) +
        Orvane::Vector2<float>((icon_box - icon->get_width()) / 2.0f, (icon_box - icon->get_height()) / 2.0f);
    const float icon_middle = panel.y + margin / 2.0f + icon_box / 2.0f;

    title_font->set_text(title);
    title_font->depth = icon->depth;
    title_font->position = panel + Orvane::Vector2<float>(icon_box + TITLE_GAP + margin, margin + spacing);
    const Orvane::Rectangle<float> title_bounds = title_font->get_bounds();
    // The text's bounds need not start at its position, so it is placed first, measured, and then
    // moved until its middle is level with the middle of the picture's box.
    title_font->position.y += icon_middle - (title_bounds.y + title_bounds.height / 2.0f);
    float width = margin + right_edge(title_font) - panel.x;
    if (width > max_text_width && wrap_title)
    {
        // The room left is the widest text less the title's own indent: with 300 allowed and the
        // title starting 70 in, lines wrap at 230. The title is then raised by a third of its new
        // height to make up for the added lines.
        title_font->wrap_to_width(max_text_width - (title_font->position.x - panel.x));
        title_font->position.y -= title_font->get_height() / 3.0f;
        width = margin + right_edge(title_font) - panel.x;
    }
    // Below the picture the text starts at the margin. Without a picture it starts under the title
    // and keeps the title's indent.
    if (icon->is_visible())
        *cursor = panel + Orvane::Vector2<float>(margin, spacing * 1.5f + icon_box);
    else
        *cursor = title_font->position + Orvane::Vector2<float>(0.0f, title_font->get_height());
    return width;
}

// Must come last and in this order: the height is the cursor less the position, which holds only
// before the panel moves, and the screen limits need the final size.
void Properties_Label::finish_layout(float needed_width, const Orvane::Vector2<float>& cursor)
{
    if (!keep_width)
        set_width(needed_width);
    if (!keep_height)
        set_height(cursor.y - position.y);
    settle_on_screen();
    set_visible(true);
}

void Properties_Label::add_item_rows(GameObject* object, const Orvane::Vector2<float>& at, const std::string& actions,
                                     bool buying)
{
    // Showing the same object again only makes the panel visible. The position, actions, prices
    // and counts stay as they were first laid out, so call clear first to rebuild them.
    if (object != nullptr && object == target)
    {
        set_visible(true);
        return;
    }
    begin_at(at);
    if (object == nullptr)
        return;
    target = object;
    // Linked both ways so that unlink can forget the object. clear, already run by begin_at, has
    // undone the link to the previous one.
    object->add_listener(this);
    add_listener(object);

    Item* item = object->get_type() == Object_Item ? dynamic_cast<Item*>(object) : nullptr;
    std::string title = object->label;
    // A stack shows its count, as in "Arrow (12)"; a single piece shows the plain label.
    if (item != nullptr && item->stackable && item->stack_count > 1)
        title = Orvane::format_string("%s (%i)", object->label.c_str(), item->stack_count);
    const bool gamepad = Profile::instance != nullptr && Profile::instance->gamepad_mode;
    const bool wrap = ConfigManager::compact_interface() || (item != nullptr && gamepad);
    Orvane::Vector2<float> cursor;
    float width = lay_header(object->get_sheet_name(), object->get_area_name(), title, wrap, &cursor);
    if (item != nullptr && item->rarity > 0)
        title_font->color =
            Orvane::Color(RARE_TITLE_COLOUR.r, RARE_TITLE_COLOUR.g, RARE_TITLE_COLOUR.b, title_font->color.a);

    // Set even when there is nothing to say, since clear leaves the last description in place. An
    // empty text takes no height below.
    description_font->set_text(item != nullptr ? item->description : "");
    description_font->wrap_to_width(std::max(max_text_width, width));
    description_font->position = cursor;
    description_font->depth = text_depth();
    width = std::max(width, description_font->get_width() + 2.0f * margin);
    if (!description_font->get_text().empty())
        cursor.y += description_font->get_height() + spacing;

    if (item != nullptr)
    {
        // The restore line and the equipment lines share stats_font. They cannot collide, because
        // the first needs an item to eat or drink and the second a piece of equipment.
        add_restore_line(item, &cursor, &width);
        add_effect_rows(item, &cursor, &width);
        if (item->type == ItemType_Treasure || item->type == ItemType_Bait)
        {
            Property* tag = take_row();
            tag->text = translated(item->type == ItemType_Treasure ? "Treasure" : "Bait");
            tag->colour = STATS_COLOUR;
            tag->text_position = title_font->position + Orvane::Vector2<float>(0.0f, title_font->get_height());
            const Orvane::Vector2<float> measured = row_font->measure_text(tag->text);
            width = std::max(width, tag->text_position.x + measured.x + margin - position.x);
            // The tag goes directly under the title, where the description may already lie, so the
            // description and the cursor both move down by its height plus the gap.
            description_font->position.y += measured.y + TAG_GAP;
            cursor.y += measured.y + TAG_GAP;
        }
        add_equipment_lines(item, &cursor, &width);
        add_price_line(item, buying, &cursor, &width);
    }
    else if (object->get_type() == Object_Entity)
    {
        add_creature_rows(object, &cursor);
    }
    if (!actions.empty())
        add_action_buttons(&cursor, actions, spacing, &width);
    finish_layout(width, cursor);
}

// Describes the first operation that raises current health or mana; later ones are not mentioned.
// Other item types, or items without such an operation, give an empty string, which callers read
// as no line.
std::string Properties_Label::restore_line(const Item* item)
{
    if (item == nullptr || (item->type != ItemType_Eat && item->type != ItemType_Drink))
        return std::string();
    const auto found = std::find_if(item->operations.begin(), item->operations.end(),
                                    [](const StatusOperation* operation)
                                    { return changes_current(operation) && operation->amount > 0.0f; });
    if (found == item->operations.end())
        return std::string();
    const StatusOperation* operation = *found;
    const std::string name = translated(operation->stat == Stat_CurrentHp ? "HP" : "Mana");
    // A multiplying operation restores that share of the maximum: its amount truncated read "+0 Mana" for half.
    if (operation->kind == Modifier_Multiply)
    {
        // Rounded to the nearest percent: 0.5 gives 50 and reads "+50% Mana", while 0.125 gives
        // 12.5 and reads 13.
        const int percent = Orvane::saturate_to_int(std::round(operation->amount * 100.0));
        return japanese() ? Orvane::format_string("%s +%i%% ", name.c_str(), percent)
                          : Orvane::format_string("+%i%% %s", percent, name.c_str());
    }
    const int amount = Orvane::saturate_to_int(operation->amount);
    return japanese() ? Orvane::format_string("%s +%i ", name.c_str(), amount)
                      : Orvane::format_string("+%i %s", amount, name.c_str());
}

void Properties_Label::add_restore_line(const Item* item, Orvane::Vector2<float>* cursor, float* width)
{
    const std::string line = restore_line(item);
    if (line.empty())
        return;
    stats_font->set_text(line);
    stats_font->set_visible(true);
    stats_font->position = *cursor;
    stats_font->depth = description_font->depth;
    *width = std::max(*width, margin + right_edge(stats_font) - position.x);
    cursor->y = stats_font->position.y + spacing;
}

// Builds the picture and text position of one effect row and leaves the text to the caller. A null
// effect, or one without a sheet, gives a row whose text starts 2 pixels right of the given point.
Properties_Label::Property* Properties_Label::take_effect_row(const StatusEffect* effect,
                                                              const Orvane::Vector2<float>& at, bool creature)
{
    Property* row = take_row();
    Orvane::Sprite* picture = row->icon;
    picture->position = at;
    if (effect != nullptr && !effect->get_sheet().empty())
    {
        picture->set_sprite(effect->get_sheet(), effect->get_image());
        picture->set_scale(1.0f);
        // With the origin in the middle, position means the picture's centre from here on, so the
        // shifts below move that centre. Half the unscaled width is used, as the fitting comes
        // later.
        picture->origin = picture->size * 0.5f;
        // An item's effect pictures hang a little to the left of the text column; a creature's a little right.
        picture->position.x += creature ? CREATURE_ICON_SHIFT : picture->origin.x - spacing;
        // Has to come before the edge check, which needs the final bounds.
        picture->scale_to_fit(Orvane::Vector2<float>(ROW_ICON_BOX, ROW_ICON_BOX));
        // A small picture grown to the box would reach past the frame's left edge: it stays inside the margin.
        const float inside = position.x + margin / 2.0f - picture->get_bounds().x;
        if (inside > 0.0f)
            picture->position.x += inside;
        picture->depth = depth - ROW_ICON_IN_FRONT;
        picture->set_visible(true);
    }
    row->text_position =
        picture->position + Orvane::Vector2<float>(picture->get_width() + 2.0f, picture->get_height() / 4.0f);
    row->colour = STATS_COLOUR;
    return row;
}

// Adds a row per effect with its label, a "(Self)" mark when it does not fall on the target, and
// the chance unless that is certain: 0.25 reads "25%". The panel widens only if the widest row
// exceeds it.
void Properties_Label::add_effect_rows(const Item* item, Orvane::Vector2<float>* cursor, float* width)
{
    if (item->effects.empty())
        return;
    cursor->y += ROW_GAP;
    float widest = 0.0f;
    for (const StatusEffectRef& entry : item->effects)
    {
        Property* row = take_effect_row(entry.effect, *cursor, false);
        const std::string label = entry.effect != nullptr ? entry.effect->get_label() : "";
        const std::string self = entry.on_target ? "" : translated("(Self)");
        const std::string chance =
            entry.chance != 1.0f ? Orvane::format_string("%i%%", Orvane::saturate_to_int(entry.chance * 100.0f)) : "";
        row->text = Orvane::format_string("%s%s %s", label.c_str(), self.c_str(), chance.c_str());
        cursor->y += row->icon->get_height() + ROW_GAP;
        widest = std::max(widest, row->text_position.x + row_font->measure_text(row->text).x - position.x);
    }
    if (widest > *width)
        *width = widest + spacing;
}

// Gives the gain as two whole ratings subtracted, so it agrees with figures already rounded: 30
// with the piece and 22 with the slot empty give 8. The subtraction is done in double, where two
// ints cannot overflow, and then brought into int range.
int Properties_Label::stated_figure(const Equipment_Item* gear, const Hero* hero)
{
    // Without a hero there is no panel to read: the power's whole part is what it adds before rounding.
    if (hero == nullptr)
        return Orvane::saturate_to_int(gear->power);
    // What the stats panel gains when the piece goes into its slot, empty before.
    const Equipment_Item* worn = hero->equipment != nullptr ? hero->equipment->equipped_for(gear) : nullptr;
    return Orvane::saturate_to_int(static_cast<double>(hero->rating_with(*gear, gear, worn)) -
                                   static_cast<double>(hero->rating_with(*gear, nullptr, worn)));
}

// Shows the power or defence, the change against what is worn, and a row for each lasting bonus. A
// hero who lacks the handling sees the requirement instead, and no comparison.
void Properties_Label::add_equipment_lines(const Item* item, Orvane::Vector2<float>* cursor, float* width)
{
    const auto* gear = item->type == ItemType_Equipment ? dynamic_cast<const Equipment_Item*>(item) : nullptr;
    if (gear == nullptr)
        return;
    const bool weapon = gear->kind == EquipmentKind_Weapon;
    const auto* weapon_item = weapon ? dynamic_cast<const Weapon*>(gear) : nullptr;
    const Hero* hero = current_hero();
    // Without a hero nobody lacks a handling; armour never needs one.
    bool handled = true;
    // handled can become false only here, where weapon_item is known to be set. The requirement
    // text below relies on that when it reads the weapon's type.
    if (weapon_item != nullptr && hero != nullptr)
        handled = hero->has_ability(weapon_item->handling_ability());
    const Equipment_Item* worn =
        hero != nullptr && hero->equipment != nullptr ? hero->equipment->equipped_for(item) : nullptr;
    const std::string line =
        handled ? Orvane::format_string("%s: %i", translated(weapon ? "Power" : "Defense").c_str(),
                                        stated_figure(gear, hero))
                : fill_text(TextId_RequiresHandling, {translated(weapon_type_name(weapon_item->weapon_type))});
    stats_font->set_text(line);
    stats_font->wrap_to_width(max_text_width);
    stats_font->set_visible(true);
    stats_font->position = *cursor;
    stats_font->depth = description_font->depth;
    float needed = right_edge(stats_font) + margin - position.x;

    // worn is set only when there is a hero, so hero can be used without a further test. A piece
    // already worn is not compared with itself.
    if (worn != nullptr && worn != gear && handled)
    {
        Property* compare = take_row();
        compare->text_position =
            stats_font->position + Orvane::Vector2<float>(stats_font->get_width() + COMPARE_GAP, 0.0f);
        // What the stats panel's figure would gain or lose by wearing this instead.
        const int with_this = hero->rating_with(*gear, gear, worn);
        const int now = hero->rating_with(*gear, worn, worn);
        // Widened to 64 bits first, since the difference of two ints may not fit in an int.
        // Ratings of 30 against 34 read "(-4)" in red, equal ones "(+0)" in grey.
        const std::int64_t difference = std::llabs(static_cast<std::int64_t>(with_this) - now);
        compare->text =
            Orvane::format_string("(%s%lld)", with_this >= now ? "+" : "-", static_cast<long long>(difference));
        compare->colour = sign_colour(static_cast<float>(with_this), static_cast<float>(now));
        needed += COMPARE_WIDTH;
    }
    *width = std::max(*width, needed);
    cursor->y = stats_font->position.y + stats_font->get_height() + spacing / 2.0f;

    // One letter sets the height for all bonus rows, so they are evenly spaced whatever their
    // text.
    const float row_height = row_font->measure_text("I").y;
    for (const StatusOperation* operation : gear->operations)
    {
        // Current health and mana are not bonuses from wearing the piece, so they get no row here.
        if (changes_current(operation))
            continue;
        Property* bonus = take_row();
        bonus->text_position = *cursor;
        cursor->y += row_height;
        const float a = operation->amount;
        const char* sign = a >= 0.0f ? "+" : "-";
        const std::string name = stat_display_name(operation->stat);
        const double amount = std::fabs(static_cast<double>(a));
        bonus->text = japanese() ? Orvane::format_string("%s %s %.1f", name.c_str(), sign, amount)
                                 : Orvane::format_string("%s %.1f %s", sign, amount, name.c_str());
        bonus->colour = sign_colour(a, 0.0f);
        needed = std::max(needed, bonus->text_position.x + row_font->measure_text(bonus->text).x + margin - position.x);
        *width = std::max(*width, needed);
    }
}

// Shows the buying or selling price from StoreMenu. At a price of zero there is no line: the font
// stays hidden from clear, and cursor and width are unchanged.
void Properties_Label::add_price_line(const Item* item, bool buying, Orvane::Vector2<float>* cursor, float* width)
{
    price_font->depth = text_depth();
    const int price = (buying ? StoreMenu::buy_price(item) : StoreMenu::sell_price(item)).get_amount();
    if (price == 0)
        return;
    price_font->set_visible(true);
    price_font->set_text(
        Orvane::format_string("%s: %i", translated(buying ? "Buy Value" : "Sell Value").c_str(), price));
    price_font->position = *cursor;
    // The text's lower edge decides where the next block starts, but the cursor is not allowed to
    // move up.
    cursor->y = std::max(cursor->y, price_font->get_bounds().get_bottom());
    *width = std::max(*width, margin + cursor->x + price_font->get_width() - position.x);
}

// Lists the effects now on a living creature. An object that is not a LiveObject gets no rows.
void Properties_Label::add_creature_rows(GameObject* creature, Orvane::Vector2<float>* cursor)
{
    const auto* live = dynamic_cast<const LiveObject*>(creature);
    if (live == nullptr)
        return;
    for (const StatusEffectsStack* stack : live->status_effects)
    {
        if (stack == nullptr)
            continue;
        const StatusEffect* effect = stack->definition;
        Property* row = take_effect_row(effect, *cursor, true);
        // A stack without a definition still gets a row, named by the stack itself and without a
        // picture.
        row->text = effect != nullptr ? effect->get_label() : stack->name;
        cursor->y += row->icon->get_height() + ROW_GAP;
    }
}

// Shows an effect on its own. No target is set, so unlike add_item_rows a repeated call builds the
// panel again, which also refreshes the turns left. A null effect leaves the panel cleared and
// hidden.
void Properties_Label::add_status_effect_rows(StatusEffect* effect, const Orvane::Vector2<float>& at)
{
    begin_at(at);
    if (effect == nullptr)
        return;
    Orvane::Vector2<float> cursor;
    float width = lay_header(effect->get_sheet(), effect->get_image(), effect->get_label(),
                             ConfigManager::compact_interface(), &cursor);
    price_font->position = title_font->position + Orvane::Vector2<float>(title_font->get_width() + margin, 0.0f);
    price_font->depth = text_depth();

    description_font->set_text(effect->get_description());
    description_font->wrap_to_width(std::max(max_text_width, width));
    description_font->position = cursor;
    description_font->depth = text_depth();
    width = std::max(width, description_font->get_width() + 2.0f * margin);
    if (!description_font->get_text().empty())
        cursor.y += description_font->get_height() + spacing / 2.0f;

    // Only an effect that runs out gets this line. It is placed under the title, so the
    // description and the cursor move down by its height before the operation rows are laid.
    // Without a hero the count reads 0.
    if (!effect->permanent && effect->turns > 0)
    {
        const Hero* hero = current_hero();
        Property* turns = take_row();
        turns->text = fill_text(TextId_TurnsLeft, {hero != nullptr ? hero->status_effect_turns_left(effect) : 0});
        turns->colour = STATS_COLOUR;
        turns->text_position = title_font->position + Orvane::Vector2<float>(0.0f, title_font->get_height());
        const Orvane::Vector2<float> measured = row_font->measure_text(turns->text);
        width = std::max(width, turns->text_position.x + measured.x + margin - position.x);
        description_font->position.y += measured.y;
        cursor.y += measured.y;
    }
    stats_font->set_visible(false);

    const float row_height = row_font->measure_text("I").y;
    // Takes cursor and width by reference, so the second call goes on directly below the rows of
    // the first.
    const auto add_operations = [&](const std::vector<StatusOperation*>& operations, bool each_turn)
    {
        for (const StatusOperation* operation : operations)
        {
            Property* row = take_row();
            row->text_position = cursor;
            cursor.y += row_height;
            row->text = operation_text(operation, each_turn);
            const float a = operation->amount;
            // Uses the same neutral points as operation_text, so colour and sign agree: a factor
            // of 1.2 on a stat is green, and a factor of exactly 1 is grey.
            if (operation->kind == Modifier_Multiply)
                row->colour = sign_colour(a, changes_current(operation) ? 0.0f : 1.0f);
            else
                row->colour = sign_colour(a, 0.0f);
            const float measured = row_font->measure_text(row->text).x;
            if (measured > width)
                width = measured + spacing;
        }
    };
    add_operations(effect->start_operations, false);
    add_operations(effect->turn_operations, true);
    finish_layout(width, cursor);
}

// Lays a row of buttons from a list split at '|', so "Use|Drop" gives two. Each name is both the
// label, once translated, and the action that click_at reports.
void Properties_Label::add_action_buttons(Orvane::Vector2<float>* cursor, const std::string& actions, float gap,
                                          float* max_right)
{
    cursor->y += BUTTONS_DROP;
    Orvane::StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter('|');
    tokenizer.tokenize(actions, 0);
    float x = cursor->x;
    ImageButton* last = nullptr;
    for (const std::string& action : tokenizer.get_tokens())
    {
        ImageButton* button = add_action_button(action);
        // A recycled button may still be stretched for a longer label, and the width read below
        // depends on the scale.
        button->set_scale(1.0f);
        buttons.push_back(button);
        // A button is placed by its origin, so the first one moves right by that much to bring its
        // left edge to the cursor.
        if (last == nullptr)
            x += button->origin.x;
        // Hung from its top edge at the cursor: hung from its middle it ran into the line above.
        button->set_button_position(Orvane::Vector2<float>(x, cursor->y + button->origin.y * button->get_scale().y));
        const float label_width = button->get_label() != nullptr ? button->get_label()->get_width() : 0.0f;
        // A label needs 10 pixels to spare, or the button grows to the label plus 20. For a width
        // of 80 and a label of 90, the button grows by 30 to 110 and moves right by 15, which
        // keeps its left edge in place.
        if (label_width + 10.0f > button->get_width() && button->size.x > 0.0f)
        {
            const float grown = label_width + 20.0f - button->get_width();
            button->set_scale((label_width + 20.0f) / button->size.x, 1.0f);
            button->set_button_position(button->position + Orvane::Vector2<float>(grown / 2.0f, 0.0f));
            x += grown / 2.0f;
        }
        x += button->get_width() + gap;
        last = button;
    }
    // A list without any names adds no buttons, though the drop already added to the cursor stays.
    if (last == nullptr)
        return;
    *max_right = std::max(*max_right, x - gap - position.x);
    cursor->y += last->get_height() + BUTTONS_BELOW;
}

// Takes a button from the pool or makes one, and resets its pictures, name, label, highlight and
// depth. The caller sets the scale and the position and adds it to buttons, which then takes care
// of its lifetime.
ImageButton* Properties_Label::add_action_button(const std::string& action)
{
    ImageButton* button = button_pool.take_back();
    if (button != nullptr)
    {
        button->sheet = SHEET;
        button->image = ACTION_BUTTON;
        button->image_over = ACTION_BUTTON_HOVER;
        button->set_sprite(SHEET, button->highlighted ? ACTION_BUTTON_HOVER : ACTION_BUTTON);
    }
    else
    {
        button = new ImageButton(SHEET, ACTION_BUTTON, ACTION_BUTTON_HOVER);
        button->set_scale(1.0f);
    }
    button->name = action;
    button->set_label(translated(action), ui_font_name(), ui_font_size(), PROPERTY_WHITE, 1.0f, TEXT_ALIGN_CENTRE);
    // The label's middle on the button's middle: a text's pen line is under its letters.
    if (Orvane::Font* label = button->get_label())
    {
        const Orvane::Rectangle<float> letters = label->get_bounds();
        // With the button at 50 and letters from 30 to 46, their middle is 38 and the offset 12.
        // Setting the same position again makes the label take up the new offset.
        button->label_offset.y = button->position.y - (letters.y + letters.height / 2.0f);
        button->set_button_position(button->position);
    }
    // A button goes back to the pool with the highlight it had when clicked, so it is turned off
    // before reuse.
    button->set_highlighted(false);
    button->set_button_depth(depth - ICON_IN_FRONT);
    return button;
}

// Draws the background first, then the shared parts, the rows and the buttons. Parts and row
// pictures are checked for visibility one by one, since clear and the show operations hide them
// separately.
void Properties_Label::draw()
{
    if (!is_visible())
        return;
    Orvane::Sprite::draw();
    for (Orvane::Object2d* part : parts)
    {
        if (part->is_visible())
            part->draw();
    }
    for (const Property* row : rows)
    {
        if (row->icon->is_visible())
            row->icon->draw();
        row_font->draw_text_full(row->text_position, row->text, row->colour, 0.0f, text_depth());
    }
    for (ImageButton* button : buttons)
        button->draw();
}
} // namespace Murkhollow
