/*
 * Lets the player choose dungeon size, difficulty and floor count, then builds a dungeon with that
 * many floors, records the choices and goes to the game. Starting takes two passes through start:
 * the first puts up a message and sets generating, and draw counts down and makes the second call,
 * which does the work. While generating is set, mouse, pad and focus handling return at once, so
 * the choices can't change before the build. The build takes its themes, boss and last room from
 * the selectable dungeons in the database.
 */
#include "game/screens/CustomGameOptions.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/DungeonSize.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/screens/DungeonSelectScreen.h"
#include "game/screens/GamepadMode.h"
#include "game/screens/OptionSelector.h"

#include <cstdlib>

namespace Murkhollow
{
namespace
{
const Orvane::Color CUSTOM_OPTIONS_WHITE(255, 255, 255, 255);
const Orvane::Color FOCUS_YELLOW(255, 255, 0, 255);
const Orvane::Color OVERLAY_COLOUR(0, 0, 0, 230);
constexpr float COMPACT_OVERLAY_SCALE = 1.4f;
constexpr float BUTTON_INSET = 35.0f;
constexpr float LABEL_MARGIN = 10.0f;
constexpr float WIDENED_LABEL_MARGIN = 20.0f;
const Orvane::Vector2<float> COMPACT_CLOSE_SHIFT(-30.0f, 20.0f);
// The rows start 40 px below the panel's top; each value is centred 150 px right of its left edge, 30 px below
// its title, between arrows 100 px to either side; a row takes 85 px.
constexpr float ROWS_TOP = 40.0f;
constexpr float VALUE_X = 150.0f;
constexpr float VALUE_BELOW_TITLE = 30.0f;
constexpr float CUSTOM_OPTIONS_ROW_GAP = 55.0f;
const Orvane::Vector2<float> LEFT_ARROW_OFFSET(-100.0f, -5.0f);
const Orvane::Vector2<float> RIGHT_ARROW_OFFSET(100.0f, -5.0f);
constexpr float OVERLAY_BEHIND = 0.0001f;
constexpr float CUSTOM_OPTIONS_CLOSE_IN_FRONT = 0.00001f;
constexpr float PARTS_IN_FRONT = 0.001f;
constexpr int CHOICES = 3;
constexpr int DEFAULT_CHOICE = 1;
// The build parses the chosen label back into the number of floors, so these must stay plain
// decimal numbers.
const char* const FLOOR_COUNT_LABELS[CHOICES] = {"5", "7", "10"};

// A hand-edited config.ini may hold any number: one outside the three choices takes the default.
int stored_choice(int value)
{
    return value >= 0 && value < CHOICES ? value : DEFAULT_CHOICE;
}

// values holds untranslated names for a row whose labels are translated; rows that are read by
// label pass an empty list. The caller owns the returned row. A stored 2 is kept, while -1 or 3
// becomes 1.
OptionSelector* make_row(int id, const std::string& title, std::vector<std::string> labels,
                         std::vector<std::string> values, int stored)
{
    auto* row = new OptionSelector(translated(title));
    row->id = id;
    row->labels = std::move(labels);
    row->values = std::move(values);
    row->index = stored_choice(stored);
    return row;
}
} // namespace

CustomGameOptions::CustomGameOptions(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    panel = new Orvane::Sprite();
    panel->set_sprite("main_menu", "sub_menu");
    panel->position = position;

    font = new Orvane::Font(ui_font_name(), ui_font_size());
    font->set_alignment(Orvane::TextAlignment_Center);

    if (gamepad_mode_on())
    {
        auto* pad_button = new ImageButtonGamePadButton();
        pad_button->bind_button(Orvane::PadButton_A, false);
        start_button = pad_button;
    }
    else
    {
        start_button = new ImageButton("main_menu", "resolution_apply_btn", "resolution_apply_btn_hover");
    }
    start_button->set_label(translated("Start"), ui_font_name(), ui_font_size(), CUSTOM_OPTIONS_WHITE, 1.0f,
                            gamepad_mode_on() ? Orvane::TextAlignment_Right : Orvane::TextAlignment_Center);
    if (!gamepad_mode_on() && start_button->get_label() != nullptr)
    {
        const float label_width = start_button->get_label()->get_width();
        const float button_width = start_button->get_width();
        // Stretches the button only when the label leaves less than 10 pixels to spare, and then
        // leaves 20. A label of 95 on a button of 100 gives 105 > 100, so the scale is 115 / 100 =
        // 1.15. A button width of zero is skipped because it is the divisor.
        if (button_width > 0.0f && label_width + LABEL_MARGIN > button_width)
            start_button->set_scale((label_width + WIDENED_LABEL_MARGIN) / button_width, 1.0f);
    }

    overlay = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        overlay->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    overlay->color = OVERLAY_COLOUR;
    size_overlay();

    const ConfigManager* config = ConfigManager::instance;
    selectors.push_back(make_row(ROW_DUNGEON_SIZE,
                                 "Dungeon Size:", {dungeon_size_name(0), dungeon_size_name(1), dungeon_size_name(2)},
                                 {}, config ? config->last_custom_dungeon_size : DEFAULT_CHOICE));
    // The config keeps the row's index, not the difficulty's number: index 0 is difficulty_name(1)
    // and index 2 is difficulty_name(3). The names are kept beside their translations so that
    // start can look the choice up whatever the language.
    selectors.push_back(make_row(
        ROW_DIFFICULTY,
        "Difficulty:", {translated(difficulty_name(1)), translated(difficulty_name(2)), translated(difficulty_name(3))},
        {difficulty_name(1), difficulty_name(2), difficulty_name(3)},
        config ? config->last_custom_difficulty : DEFAULT_CHOICE));
    selectors.push_back(make_row(ROW_FLOORS,
                                 "Floors:", {FLOOR_COUNT_LABELS[0], FLOOR_COUNT_LABELS[1], FLOOR_COUNT_LABELS[2]}, {},
                                 config ? config->last_custom_floor_count : DEFAULT_CHOICE));

    focus = 0;
    // Needs the panel, the overlay and the start button, so it comes after all three are made.
    place_buttons();
    generating = false;
    countdown = 1;
}

CustomGameOptions::~CustomGameOptions()
{
    for (OptionSelector* row : selectors)
        delete row;
    selectors.clear();
    start_button->release();
    overlay->release();
    panel->release();
    font->release();
}

// Without a graphics device the overlay gets a zero size. The compact interface enlarges it by
// 1.4, so a back buffer of 1000 x 600 gives 1400 x 840.
void CustomGameOptions::size_overlay()
{
    float width = 0.0f;
    float height = 0.0f;
    if (Orvane::Gfx::instance != nullptr)
    {
        width = static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width());
        height = static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height());
    }
    if (ConfigManager::compact_interface())
    {
        width *= COMPACT_OVERLAY_SCALE;
        height *= COMPACT_OVERLAY_SCALE;
    }
    overlay->set_size(width, height);
}

void CustomGameOptions::place_buttons()
{
    const float panel_width = panel->get_width();
    const float panel_height = panel->get_height();
    add_close_button("main_menu", "close_volume_btn", "close_volume_btn_over",
                     Orvane::Vector2<float>(panel_width * 0.5f, -panel_height * 0.5f));
    if (ConfigManager::compact_interface())
    {
        close_button_offset = close_button_offset + COMPACT_CLOSE_SHIFT;
        close_button->set_button_position(position + close_button_offset);
    }
    overlay->position = position;
    if (gamepad_mode_on())
        start_button->set_button_position(
            Orvane::Vector2<float>(panel_width * 0.5f - BUTTON_INSET, panel_height * 0.5f - BUTTON_INSET));
    else
        start_button->set_button_position(Orvane::Vector2<float>(0.0f, panel_height * 0.5f - BUTTON_INSET));
}

void CustomGameOptions::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    if (gamepad_mode_on())
        set_focus(0);
}

void CustomGameOptions::draw()
{
    if (!visible)
        return;
    if (!generating)
        BaseMenu::draw();
    overlay->draw();
    panel->draw();
    if (generating)
    {
        font->draw_text(Orvane::Vector2<float>(0.0f, 0.0f), font->get_text());
        // The build runs inside a draw, so the message has to be drawn in an earlier one to be
        // seen. countdown starts at 1: the first draw takes it to 0, and the second takes it to -1
        // and starts the build.
        --countdown;
        if (countdown < 0)
            start(false);
        return;
    }
    draw_rows();
    start_button->draw();
}

// Places the arrows as well as drawing them, so mouse hits are tested against where the last draw
// put them. With the panel's top at 100 the first title is at y 140, its value at 170 and its
// arrows at 165; the next title is at 225.
void CustomGameOptions::draw_rows()
{
    const Orvane::Rectangle<float> bounds = panel->get_bounds();
    Orvane::Vector2<float> anchor(bounds.x + VALUE_X, bounds.y + ROWS_TOP);
    for (OptionSelector* row : selectors)
    {
        font->set_alignment(Orvane::TextAlignment_Left);
        font->draw_text(Orvane::Vector2<float>(anchor.x - VALUE_X, anchor.y), row->title);
        anchor.y += VALUE_BELOW_TITLE;
        font->set_alignment(Orvane::TextAlignment_Center);
        font->draw_text_colored(anchor, row->selected_label(), row->color, 0.0f);
        row->left_arrow->set_button_position(anchor + LEFT_ARROW_OFFSET);
        row->left_arrow->draw();
        row->right_arrow->set_button_position(anchor + RIGHT_ARROW_OFFSET);
        row->right_arrow->draw();
        anchor.y += CUSTOM_OPTIONS_ROW_GAP;
    }
}

// Smaller depths are in front. For a value of 0.5 the overlay is at 0.5001, the panel at 0.5, the
// close button at 0.49999, and the font, arrows and start button at 0.499. The close button is set
// after the base call so that this depth is the one that stays.
void CustomGameOptions::set_depth(float value)
{
    overlay->depth = value + OVERLAY_BEHIND;
    BaseMenu::set_depth(value);
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - CUSTOM_OPTIONS_CLOSE_IN_FRONT);
    panel->depth = value;
    const float front = value - PARTS_IN_FRONT;
    font->depth = front;
    for (OptionSelector* row : selectors)
    {
        row->left_arrow->set_button_depth(front);
        row->right_arrow->set_button_depth(front);
    }
    start_button->set_button_depth(front);
}

void CustomGameOptions::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    if (generating)
        return;
    BaseMenu::on_mouse_move(delta, at);
    start_button->set_highlighted(start_button->contains(at));
    for (OptionSelector* row : selectors)
    {
        row->left_arrow->set_highlighted(row->left_arrow->contains(at));
        row->right_arrow->set_highlighted(row->right_arrow->contains(at));
    }
}

void CustomGameOptions::on_mouse_up(const Orvane::Vector2<float>& at)
{
    if (generating)
        return;
    BaseMenu::on_mouse_up(at);
    for (OptionSelector* row : selectors)
        row->click_at(at);
    if (start_button->contains(at))
        start(true);
}

bool CustomGameOptions::on_pad_button_pressed(Orvane::GamePad* pad)
{
    // True is returned on every path, so the caller sees each pad event as handled, used or not.
    // The tests below form one chain, so one event does one thing, and up wins when several match.
    if (generating || pad == nullptr)
        return true;
    OptionSelector* focused =
        focus >= 0 && focus < static_cast<int>(selectors.size()) ? selectors[static_cast<size_t>(focus)] : nullptr;
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        set_focus(focus - 1);
    else if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        set_focus(focus + 1);
    else if (pad->is_button_just_released(Orvane::PadButton_DPadLeft) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Left))
    {
        if (focused != nullptr)
            focused->step(-1);
    }
    else if (pad->is_button_just_released(Orvane::PadButton_DPadRight) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Right))
    {
        if (focused != nullptr)
            focused->step(1);
    }
    else if (pad->is_button_just_released(Orvane::PadButton_A))
        start(true);
    else if (pad->is_button_just_released(Orvane::PadButton_B))
    {
        BaseMenu::set_visible(false);
        close();
    }
    return true;
}

// Stepping past either end wraps: with three rows, -1 goes to 2 and 3 goes to 0.
void CustomGameOptions::set_focus(int row)
{
    if (generating)
        return;
    const int count = static_cast<int>(selectors.size());
    focus = row;
    if (focus < 0)
        focus = count - 1;
    else if (focus >= count)
        focus = 0;
    for (int i = 0; i < count; ++i)
        selectors[static_cast<size_t>(i)]->color = i == focus ? FOCUS_YELLOW : CUSTOM_OPTIONS_WHITE;
}

void CustomGameOptions::on_screen_resize(int, int)
{
    size_overlay();
}

// start and build_custom_dungeon use the result without a null test, so the constructor must go on
// adding a row for each of the three ids.
OptionSelector* CustomGameOptions::find_selector(int id) const
{
    for (OptionSelector* row : selectors)
        if (row->id == id)
            return row;
    return nullptr;
}

// Called with true by input and with false by draw once the message has been shown. Only the
// second call builds, counts, saves and changes screen.
void CustomGameOptions::start(bool show_message)
{
    if (show_message)
    {
        font->set_text(translated("Generating Dungeon") + "...");
        font->refresh_layout();
        countdown = 1;
        generating = true;
        return;
    }
    // Built before anything is counted or saved, so a start that fails leaves the statistics, the
    // profile and the config alone.
    if (!build_custom_dungeon())
    {
        // The window stays open and takes input again, so the player can close it.
        generating = false;
        countdown = 1;
        return;
    }

    Profile* profile = Profile::instance;
    LeaderboardsAPI::count_statistic("ChooseCustom");
    DungeonSelectScreen::count_new_game();

    const OptionSelector* size_row = find_selector(ROW_DUNGEON_SIZE);
    const OptionSelector* floors_row = find_selector(ROW_FLOORS);
    const OptionSelector* difficulty_row = find_selector(ROW_DIFFICULTY);
    if (profile != nullptr)
    {
        // Difficulty is read by its untranslated value, size by the label shown, so the size
        // labels have to be names that dungeon_size_from_name knows.
        profile->difficulty = difficulty_from_name(difficulty_row->selected_value());
        profile->dungeon_size = dungeon_size_from_name(size_row->selected_label());
        profile->game_mode = 0;
    }
    if (ConfigManager::instance != nullptr)
    {
        ConfigManager::instance->last_custom_difficulty = difficulty_row->index;
        ConfigManager::instance->last_custom_dungeon_size = size_row->index;
        ConfigManager::instance->last_custom_floor_count = floors_row->index;
        ConfigManager::instance->write_config();
    }
    if (Orvane::ScreenManager::instance != nullptr)
        Orvane::ScreenManager::instance->go_to_screen("GameScreen");
}

bool CustomGameOptions::build_custom_dungeon()
{
    const OptionSelector* floors_row = find_selector(ROW_FLOORS);
    return fill_custom_dungeon(static_cast<int>(std::strtoul(floors_row->selected_label().c_str(), nullptr, 10)));
}

int CustomGameOptions::default_floor_count()
{
    return static_cast<int>(std::strtoul(FLOOR_COUNT_LABELS[DEFAULT_CHOICE], nullptr, 10));
}

// Refills one definition named "custom" rather than adding another for each game. Returns false,
// with an error logged, when there is no database or no theme to draw from; a count of zero gives
// a definition with no floors and still returns true.
bool CustomGameOptions::fill_custom_dungeon(int count)
{
    Database* database = Database::instance;
    if (database == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Custom game: no content database");
        return false;
    }
    const std::vector<DungeonDefinition*> sources = database->selectable_dungeons();
    std::vector<FloorTheme*> themes;
    for (const DungeonDefinition* source : sources)
        for (const DungeonFloor* floor : source->floors)
            themes.push_back(floor->theme);
    // Checked before anything changes, so a refused start leaves the definitions as they were.
    if (sources.empty() || themes.empty())
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            "Custom game: no selectable dungeon with floors to draw themes from; not started");
        return false;
    }

    DungeonDefinition* custom = database->find_dungeon("custom");
    if (custom == nullptr)
    {
        custom = new DungeonDefinition("custom");
        database->dungeons.push_back(custom);
    }
    custom->label = "Mansion";
    custom->story = translated("OMPHAR_PLOT");
    // The definition owns its floors, so those of the last custom game are deleted before the new
    // ones are added.
    for (DungeonFloor* floor : custom->floors)
        delete floor;
    custom->floors.clear();

    const DungeonDefinition* source =
        sources[static_cast<size_t>(Orvane::random_int(0, static_cast<int>(sources.size()) - 1))];
    // The boss's image, its label and the last room come from the same dungeon, so they belong
    // together; the themes below are drawn from all the selectable ones.
    custom->final_boss_img = source->final_boss_img;
    custom->final_boss_label = source->final_boss_label;
    custom->final_room = source->final_room;
    if (Profile::instance != nullptr)
        Profile::instance->dungeon_name = "custom";

    for (int i = 0; i < count; ++i)
    {
        auto* floor = new DungeonFloor();
        floor->floor = i;
        // Rises by two a floor: 1, 3, 5, 7, 9 for five floors, and up to 19 on the last of ten.
        floor->monsters_level = 2 * i + 1;
        // Themes can repeat, and the pointer is shared with the source floor, not cloned.
        floor->theme = themes[static_cast<size_t>(Orvane::random_int(0, static_cast<int>(themes.size()) - 1))];
        custom->floors.push_back(floor);
    }
    return true;
}
} // namespace Murkhollow
