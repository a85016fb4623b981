/*
 * Lists the translation files as rows, lets the player pick one by key, pointer or pad, and hands
 * the choice to the localization and the config file. enter() builds the scene and cursor, fills
 * the list and then makes one text per row, in that order, because each step reads what an earlier
 * one left. languages and row_fonts are matched by index, with selected_language pointing into
 * both, and draw() turns that index into the highlight colour. Before enter() and after shutdown()
 * the scene pointer is null, which layout, drawing and the input handlers take as the sign to do
 * nothing.
 */
#include "game/screens/ChooseLanguageScreen.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovFileBrowser.h"
#include "engine/graphics/Camera2d.h"
#include "engine/core/Color.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/InputListening.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GameCursor.h"
#include "game/play/Profile.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr const char* LANGUAGE_FOLDER = "database/lang/";
constexpr const char* LANGUAGE_EXTENSION = "lang";
constexpr const char* NEXT_SCREEN = "MainScreen";
constexpr float FONT_SCALE = 1.5f;
constexpr float ROW_GAP = 10.0f;
const Orvane::Color SELECTED_COLOUR(255, 255, 0, 255);
const Orvane::Color ROW_COLOUR(255, 255, 255, 255);
const Orvane::Color HINT_COLOUR(191, 191, 191, 255);
// The main menu's window frame, behind the title, the rows and the hint.
constexpr const char* FRAME_SHEET = "main_menu";
constexpr const char* FRAME_IMAGE = "sub_menu";
constexpr float FRAME_DEPTH = 0.9f;
constexpr float FRAME_SIDE = 60.0f;
constexpr float FRAME_TOP_BOTTOM = 30.0f;
constexpr float FRAME_MIN_WIDTH = 360.0f;
constexpr float TITLE_SCALE = 2.0f;
constexpr float TITLE_ABOVE_ROWS = 30.0f;
constexpr float HINT_BELOW_ROWS = 40.0f;
constexpr const char* TITLE_TEXT = "Language";
constexpr const char* HINT_TEXT = "Escape: Back";

// Without a localization the name is empty, so callers can compare the result without a check of
// their own.
std::string current_language()
{
    return Localization::instance != nullptr ? Localization::instance->current_language() : std::string();
}

// The name a language calls itself, from the dictionary (the same line in every language's file), else its file
// name capitalised.
std::string own_name(const std::string& language)
{
    std::string name;
    // The file's base name is itself the key looked up in the dictionaries. A missing or empty
    // entry falls through to the capitalised name, so "english" would show as "English".
    if (Localization::instance != nullptr && Localization::instance->find_translation(language, name) && !name.empty())
        return name;
    return Orvane::capitalize_first(language);
}

// The caller owns the returned text and must release it. The layout is refreshed last, once scale,
// alignment and string are set, because layout() sizes the frame from the text's width and height.
Orvane::Font* make_text(const std::string& font_name, int size, float scale, const std::string& text)
{
    auto* made = new Orvane::Font(font_name, size);
    made->set_scale(scale);
    made->set_alignment(Orvane::TextAlignment_Center);
    made->set_text(text);
    made->refresh_layout();
    return made;
}

// Takes the pointer by reference so that the owner's own member becomes null. A second call then
// does nothing, which lets shutdown() and the destructor both run release_font().
template <typename Owned> void release_owned(Owned*& owned)
{
    if (owned != nullptr)
        owned->release();
    owned = nullptr;
}

void go_to_main_menu()
{
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen(NEXT_SCREEN);
}
} // namespace

ChooseLanguageScreen::ChooseLanguageScreen() : Orvane::Screen("ChooseLanguageScreenName")
{
}

// Covers a screen destroyed without shutdown(); after shutdown() the text pointers are already
// null and row_fonts is empty.
ChooseLanguageScreen::~ChooseLanguageScreen()
{
    release_font();
    Orvane::stop_listening_to_input(this);
}

bool ChooseLanguageScreen::enter()
{
    scene = new Orvane::Scene2d();
    add_scene(scene);
    // The cursor listens to the mouse before the screen does, so a release that leaves the screen has reached it.
    cursor = new GameCursor();
    scene->add_object(cursor);
    set_enabled(true);
    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);

    selected_language = 0;
    build_language_list();
    // Besides making the texts this sizes the camera, through on_resolution_changed(). The
    // pointer's world position below depends on that camera, so it has to be taken afterwards.
    create_font();
    // Where the pointer is, not at the corner until it moves.
    cursor->position = mouse_world_position();
    return Screen::enter();
}

void ChooseLanguageScreen::build_language_list()
{
    languages.clear();
    selected_language = 0;
    Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance;
    if (system == nullptr)
        return;
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : ".";
    Orvane::ovFileBrowser* browser = system->get_file_browser();
    if (browser->find_first(root + "/" + LANGUAGE_FOLDER + "/*." + LANGUAGE_EXTENSION))
    {
        // find_first() already stands on the first match, so its name is read separately, and
        // find_next() writes the later names into the same variable. Testing find_next() before
        // the body would skip the first file.
        std::string name = browser->get_name();
        do
        {
            // The extension is compared again, exactly, so that a looser match of the pattern does
            // not become a row.
            if (!name.empty() && Orvane::file_extension(name) == LANGUAGE_EXTENSION)
                languages.push_back({Orvane::file_base_name(name), Orvane::Vector2<float>(0.0f, 0.0f)});
        } while (browser->find_next(name));
    }
    // Reached whether or not a file was found, so the browser goes back to the pool on both paths.
    browser->return_to_pool();

    // In name order, whatever the folder gives. The screen was first written for a system whose folder listings
    // come sorted by name; Linux promises no order (readdir returns files in the order the file system keeps
    // them), and the rows would change places from one machine or copy to the next.
    std::sort(languages.begin(), languages.end(),
              [](const LanguageEntry& a, const LanguageEntry& b) { return a.name < b.name; });
    // Searched by name after the sort, since sorting changes the indices. With no match, row 0
    // stays selected.
    const std::string current = current_language();
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i].name == current)
            selected_language = static_cast<int>(i);
}

void ChooseLanguageScreen::create_font()
{
    // Releasing first makes a repeated call replace the texts instead of leaking them or appending
    // a second set of rows.
    release_font();
    // Used for measuring, not drawing: layout() takes the row height from it and on_mouse_moved()
    // the pointer's band. A null here also tells those methods and draw() that the texts are not
    // made yet.
    font = new Orvane::Font(ui_font_name(), current_language() == "japanese" ? 14 : 15);
    font->set_scale(FONT_SCALE);
    font->set_alignment(Orvane::TextAlignment_Center);
    for (const LanguageEntry& entry : languages)
        row_fonts.push_back(
            make_text(ui_font_name_for(entry.name), ui_font_size_for(entry.name), FONT_SCALE, own_name(entry.name)));
    const bool japanese = current_language() == "japanese";
    title = make_text(ui_font_name(), ui_font_size(), japanese ? 1.0f : TITLE_SCALE, translated(TITLE_TEXT));
    const Profile* profile = Profile::instance;
    // In game-pad mode the hint stays null, and layout() and draw() pass over it. Without a
    // profile the hint is made.
    if (profile == nullptr || !profile->gamepad_mode)
    {
        hint = make_text(ui_font_name(), ui_font_size(), 1.0f, translated(HINT_TEXT));
        hint->color = HINT_COLOUR;
    }
    frame = new Orvane::Sprite(FRAME_SHEET, FRAME_IMAGE);
    frame->depth = FRAME_DEPTH;
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // Goes through the resolution handler so that the camera has its size before layout() reads
    // its bounds. It stays the last step because layout() places the title, hint and frame made
    // above.
    on_resolution_changed(gfx ? gfx->get_back_buffer_width() : 0, gfx ? gfx->get_back_buffer_height() : 0);
}

void ChooseLanguageScreen::release_font()
{
    if (font != nullptr)
        font->release();
    font = nullptr;
    for (Orvane::Font* row : row_fonts)
        row->release();
    row_fonts.clear();
    release_owned(title);
    release_owned(hint);
    release_owned(frame);
}

void ChooseLanguageScreen::layout()
{
    if (scene == nullptr || font == nullptr)
        return;
    const Orvane::Rectangle<float> bounds = scene->get_camera()->get_bounds();
    const Orvane::Vector2<float> centre(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    const float height = font->measure_text("T").y;
    const float count = static_cast<float>(languages.size());
    // The narrowest content allowed, 360 - 2 * 60 = 240, so that short names still give a frame
    // 360 wide once both sides are added back.
    float widest = FRAME_MIN_WIDTH - 2.0f * FRAME_SIDE;
    for (size_t i = 0; i < languages.size(); ++i)
    {
        // Three rows of height 20 with the gap of 10 start at centre - (3 * 0.5 * 10 + 20) =
        // centre - 35, followed by centre - 5 and centre + 25: each step is height plus gap.
        const float y = centre.y - (count * 0.5f * ROW_GAP + height) + static_cast<float>(i) * (height + ROW_GAP);
        languages[i].position = Orvane::Vector2<float>(centre.x, y);
        // build_language_list() can be called alone and leaves row_fonts as it was, so the two
        // vectors may differ in length until create_font() runs.
        if (i < row_fonts.size())
        {
            row_fonts[i]->position = languages[i].position;
            widest = std::max(widest, row_fonts[i]->get_width());
        }
    }
    // A text stands on its y: the title's line ends a gap above the first row's, the hint's a gap below the last.
    const float first_row = languages.empty() ? centre.y : languages.front().position.y;
    const float last_row = languages.empty() ? centre.y : languages.back().position.y;
    // top and bottom start as the extent of the rows alone; the title and the hint push them
    // outwards if they exist, and the frame encloses the result.
    float top = first_row - height;
    float bottom = last_row;
    if (title != nullptr)
    {
        // With the first row at 265 and a height of 20 the title stands at 265 - 20 - 30 = 215; a
        // title 40 high then puts top at 175.
        title->position = Orvane::Vector2<float>(centre.x, std::round(first_row - height - TITLE_ABOVE_ROWS));
        top = title->position.y - title->get_height();
        widest = std::max(widest, title->get_width());
    }
    if (hint != nullptr)
    {
        hint->position = Orvane::Vector2<float>(centre.x, std::round(last_row + HINT_BELOW_ROWS));
        bottom = hint->position.y;
        widest = std::max(widest, hint->get_width());
    }
    if (frame != nullptr)
    {
        // With top 175, bottom 365 and widest 240 the frame is 240 + 120 = 360 wide and 190 + 60 =
        // 250 high, centred at y 270.
        frame->set_size(widest + 2.0f * FRAME_SIDE, bottom - top + 2.0f * FRAME_TOP_BOTTOM);
        frame->position = Orvane::Vector2<float>(centre.x, (top + bottom) / 2.0f);
    }
}

void ChooseLanguageScreen::on_resolution_changed(int width, int height)
{
    if (scene == nullptr)
        return;
    Orvane::Camera2d* camera = scene->get_camera();
    camera->set_size(static_cast<float>(width), static_cast<float>(height));
    // The origin is half the scaled size, so it is computed after set_size(); layout() reads the
    // camera's bounds and therefore comes last.
    camera->origin = camera->get_scaled_size() * 0.5f;
    layout();
}

void ChooseLanguageScreen::draw()
{
    if (scene == nullptr)
        return;
    begin_draw();
    Orvane::Camera2d* camera = scene->get_camera();
    if (Orvane::Gfx::instance != nullptr)
        Orvane::Gfx::instance->current_camera = camera;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    if (batch != nullptr && font != nullptr)
    {
        // Drawn through the scene's camera because the positions set by layout() are in its world
        // coordinates, the same ones mouse_world_position() returns.
        batch->begin_sorted(scene->blend_mode, scene->sort_mode, camera->get_view_matrix());
        for (Orvane::Object2d* part : {static_cast<Orvane::Object2d*>(frame), static_cast<Orvane::Object2d*>(title),
                                       static_cast<Orvane::Object2d*>(hint)})
            if (part != nullptr)
                part->draw();
        for (size_t i = 0; i < languages.size() && i < row_fonts.size(); ++i)
        {
            // The colour is set again on each draw, so code that changes selected_language has
            // nothing else to update.
            const bool selected = static_cast<int>(i) == selected_language;
            row_fonts[i]->color = selected ? SELECTED_COLOUR : ROW_COLOUR;
            row_fonts[i]->draw();
        }
        batch->end(0.0f);
    }
    // The scene holds the cursor; it is drawn after the batch has ended, so the cursor comes after
    // the rows.
    scene->draw(true);
    end_draw();
}

void ChooseLanguageScreen::select_next()
{
    if (languages.empty())
        return;
    // Wraps at the end: with three rows, 2 goes to (2 + 1) % 3 = 0. The empty check above also
    // keeps the modulo from dividing by zero.
    selected_language = (selected_language + 1) % static_cast<int>(languages.size());
}

void ChooseLanguageScreen::select_previous()
{
    if (languages.empty())
        return;
    // Zero is handled apart because -1 % 3 is -1 in C++, not 2; with three rows, 0 goes to 2.
    selected_language = selected_language > 0 ? selected_language - 1 : static_cast<int>(languages.size()) - 1;
}

void ChooseLanguageScreen::choose()
{
    if (languages.empty())
        return;
    if (Localization::instance != nullptr)
        Localization::instance->set_language(languages[static_cast<size_t>(selected_language)].name);
    if (ConfigManager::instance != nullptr)
    {
        // Read back from the localization instead of copied from the row, so the config stores the
        // language in force. set_language() has to run before this.
        ConfigManager::instance->language = current_language();
        ConfigManager::instance->write_config();
    }
    go_to_main_menu();
}

void ChooseLanguageScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (keys == nullptr || scene == nullptr)
        return;
    // One event leads to one action at most; Escape is tested first and wins when several keys go
    // down together.
    if (keys->is_key_just_pressed(Orvane::KeyCode_Escape))
        go_to_main_menu();
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Down))
        select_next();
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Up))
        select_previous();
    else if (keys->is_key_just_pressed(Orvane::KeyCode_Enter))
        choose();
}

Orvane::Vector2<float> ChooseLanguageScreen::mouse_world_position() const
{
    const Orvane::Vector2<float> pointer =
        Orvane::Mouse::instance ? Orvane::Mouse::instance->get_position() : Orvane::Vector2<float>(0.0f, 0.0f);
    if (scene == nullptr)
        return pointer;
    // The pointer is in window coordinates; inverting the view matrix undoes the camera, so the
    // result can be compared with row positions.
    return Orvane::Vector2<float>::transform(pointer, scene->get_camera()->get_view_matrix().invert());
}

void ChooseLanguageScreen::on_mouse_moved()
{
    if (scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    if (cursor != nullptr)
        cursor->position = at;
    if (font == nullptr)
        return;
    const float band = font->measure_text("I").y;
    for (size_t i = 0; i < languages.size(); ++i)
    {
        const float y = languages[i].position.y;
        // Both ends count. A row at y 265 with a band of 20 is hit from 245 to 265; the next, at
        // 295, from 275. Between the bands nothing matches and the earlier selection stays.
        if (at.y >= y - band && at.y <= y)
        {
            selected_language = static_cast<int>(i);
            return;
        }
    }
}

void ChooseLanguageScreen::on_mouse_released()
{
    // Takes the highlighted row, not the one under the pointer: on_mouse_moved() leaves the last
    // row it touched selected.
    if (scene != nullptr)
        choose();
}

void ChooseLanguageScreen::on_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr || scene == nullptr)
        return;
    // Only the active pad counts, in game-pad mode or not: outside it that is the first pad (id 0).
    const Profile* profile = Profile::instance;
    // Without a profile there is no active pad to compare with, and a pad of any id is accepted.
    if (profile != nullptr && pad->id != profile->gamepad_id)
        return;
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        select_previous();
    else if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        select_next();
    else if (pad->is_button_just_released(Orvane::PadButton_A))
        choose();
}

void ChooseLanguageScreen::shutdown()
{
    release_font();
    set_enabled(false);
    // The base releases the scene with the cursor.
    scene = nullptr;
    cursor = nullptr;
    // Listening ends before the base class releases the scene, so no input event reaches this
    // screen while it is being taken apart.
    Orvane::stop_listening_to_input(this);
    Screen::shutdown();
}
} // namespace Murkhollow
