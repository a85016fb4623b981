// The hero creation screen. Sections: the hero row's arithmetic, entry and building, layout, selection and
// difficulty, starting and leaving, input, shutdown.
#include "game/screens/CreateNewGameScreen.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/AnimBatchLinearMoveTo.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Texture.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/InputListening.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchManager.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Difficulty.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GameCursor.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/screens/GamepadMode.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr const char* SHEET = "select_class";
constexpr const char* BOX_IMAGE = "class_selection_box";
constexpr const char* BUTTON_IMAGE = "new_game_btn_inactive";
constexpr const char* BUTTON_IMAGE_OVER = "new_game_btn_hover";
constexpr const char* HERO_BANK = "heroes";
constexpr const char* MUSIC = "main_menu_sounds";
constexpr const char* NEW_GAME_DUNGEON = "mansion";
constexpr const char* NEW_GAME_SLOT = "savefile_01";
constexpr const char* CHOICE_SOUND = "save_slot_toggle";
constexpr const char* PRESS_SOUND = "general_menu_selected";
// Indexed by the hero class number, which is also the hero's place in hero_sprites; select_class
// reads it with no check of its own, so the order must follow the class numbers.
constexpr const char* DESCRIPTION_KEYS[HERO_CLASS_COUNT] = {"WARRIOR_DESCRIPTION", "WIZARD_DESCRIPTION",
                                                            "ASSASSIN_DESCRIPTION", "SHAMAN_DESCRIPTION",
                                                            "TOMBSTEPPER_DESCRIPTION"};
// Indexed by the difficulty number that difficulty_of_name gives, so a new difficulty needs an
// entry here as well as a higher DIFFICULTY_COUNT.
const Orvane::Color DIFFICULTY_COLOURS[] = {
    Orvane::Color(0, 255, 0, 255),     // Easy
    Orvane::Color(255, 255, 255, 255), // Normal
    Orvane::Color(255, 151, 2, 255),   // Hard
    Orvane::Color(255, 0, 0, 255),     // Hell
};
constexpr int DIFFICULTY_COUNT = 4;
const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color CLEAR_COLOUR(16, 16, 16, 255);

// Lower depth is nearer: the cursor over the selected hero and the labels over the buttons over the box over the
// other heroes.
constexpr float CURSOR_DEPTH = 0.2f;
constexpr float SELECTED_HERO_DEPTH = 0.4f;
constexpr float LABEL_DEPTH = 0.4f;
constexpr float BUTTON_DEPTH = 0.5f;
constexpr float BOX_DEPTH = 0.6f;
constexpr float OTHER_HERO_DEPTH = 0.7f;

// Set on both cameras in the compact interface. build_ui divides the hero scale by it, so a change
// here also changes how large the heroes come out.
constexpr float COMPACT_ZOOM = 0.7f;
constexpr float NEW_GAME_HERO_SCALE = 5.0f;
constexpr float COMPACT_HERO_SCALE = 4.0f;
constexpr float SMALL_HERO_SCALE = 3.0f;
constexpr float COMPACT_BOX_SCALE = 0.7f;
constexpr float SMALL_BOX_SCALE = 0.6f;
constexpr float BUILD_BOX_SCALE = 0.86f;
constexpr float SMALL_WINDOW = 640.0f;
constexpr float CLASS_NAME_SCALE = 2.0f;

constexpr float BUTTON_LINE_ABOVE_BOTTOM = 50.0f;
constexpr float BUTTON_MARGIN = 110.0f;
constexpr float COMPACT_BUTTON_LINE_BELOW_BOTTOM = 30.0f;
constexpr float COMPACT_BUTTON_MARGIN = 20.0f;
constexpr float HERO_LINE_ABOVE_CENTRE = 90.0f;
constexpr float COMPACT_HERO_LINE_ABOVE_CENTRE = 50.0f;
// The gap the row starts with; fit_hero_row only ever narrows it.
constexpr float HERO_GAP = 50.0f;
constexpr float ROW_SHARE_OF_WINDOW = 0.8f;
constexpr float BUTTONS_OVERFLOW = 10.0f;

constexpr float WRAP_WIDTH = 250.0f;
constexpr float CENTRED_WRAP_WIDTH = 370.0f;
constexpr float CLASS_NAME_ABOVE_BASE = 45.0f;
constexpr float DESCRIPTION_ABOVE_BASE = 15.0f;
constexpr float MOVE_MS = 80.0f;

bool compact()
{
    return ConfigManager::compact_interface();
}

// Gives 0 without a graphics instance. In the compact interface build_ui then takes the scales for
// small windows.
float window_width()
{
    return Orvane::Gfx::instance ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width()) : 0.0f;
}

float window_height()
{
    return Orvane::Gfx::instance ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height()) : 0.0f;
}

Orvane::Vector2<float> centre_of(const Orvane::Rectangle<float>& r)
{
    return Orvane::Vector2<float>(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
}

void play_effect(const char* name, bool only_if_not_playing)
{
    if (GameSound::instance)
        GameSound::instance->play_effect(name, only_if_not_playing);
}

void go_to(const char* screen)
{
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen(screen);
}

// Upper-cases the first letter of the translated name: class names are written in lower case.
std::string shown_class_name(int hero_class)
{
    return Orvane::capitalize_first(translated(hero_class_name(hero_class)));
}

// The difficulty a name shows; any name other than the four gives Normal.
int difficulty_of_name(const std::string& name)
{
    // The button keeps its difficulty name with a capital, so the name is lowered before the
    // lookup.
    return difficulty_from_name(Orvane::to_lower(name));
}
} // namespace

// The hero row's arithmetic

CreateNewGameScreen::HeroRow CreateNewGameScreen::fit_hero_row(const std::vector<float>& widths, float window_width)
{
    // Works on plain numbers, without sprites or cameras. With fewer than two heroes there is no
    // gap to fit and the row is returned with its starting span.
    HeroRow row;
    row.gap = HERO_GAP;
    if (widths.size() < 2)
        return row;
    // The last width is left out because span runs from the first hero's position to the last
    // hero's, not to the far edge of the picture. Four heroes 100 wide give 3 * (100 + 50) = 450.
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        row.span += widths[i] + HERO_GAP;
    // Each step takes a pixel from each of the n - 1 gaps.
    const float step = static_cast<float>(widths.size() - 1);
    // With the span of 450 above and a window 500 wide the limit is 400: 17 steps of 3 leave a
    // span of 399 and a gap of 33. The step is at least 1, so the loop ends; heroes too wide for
    // the limit drive the gap below zero and overlap.
    while (row.span > ROW_SHARE_OF_WINDOW * window_width)
    {
        row.span -= step;
        row.gap -= 1.0f;
    }
    return row;
}

// Entry and building

CreateNewGameScreen::CreateNewGameScreen() : Orvane::Screen("CreateNewGameScreen")
{
}

CreateNewGameScreen::~CreateNewGameScreen()
{
    // shutdown clears this pointer too, so the batch is released here only when shutdown has not
    // done it, and never twice.
    if (move_tweens != nullptr)
        move_tweens->release();
    move_tweens = nullptr;
}

// The order matters: the scenes and cameras come first, then the cursor and the controls, and
// listening to input starts last. The input handlers check main_scene but not the buttons, so an
// event arriving before build_ui had finished would reach null pointers.
bool CreateNewGameScreen::enter()
{
    const float zoom = compact() ? COMPACT_ZOOM : 1.0f;
    main_scene = new Orvane::Scene2d();
    main_scene->name = "Main";
    main_scene->get_camera()->zoom = zoom;
    add_scene(main_scene);
    bottom_scene = new Orvane::Scene2d();
    bottom_scene->name = "Bottom";
    bottom_scene->get_camera()->zoom = zoom;
    add_scene(bottom_scene);
    // Kept before build_ui turns the flag off; taken any later it would be false, and shutdown
    // would restore the wrong value.
    if (Orvane::Gfx::instance)
        saved_virtual_resolution = Orvane::Gfx::instance->use_virtual_resolution;
    // The cursor's first position is worked out through the main camera, so the camera needs its
    // size and origin before that.
    fit_cameras();

    cursor = new GameCursor();
    cursor->depth = CURSOR_DEPTH;
    cursor->position = mouse_world_position();
    bottom_scene->add_object(cursor);

    build_ui();

    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_clear_color(CLEAR_COLOUR);
    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::TouchManager::instance)
        Orvane::TouchManager::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
    return Screen::enter();
}

// Centres both cameras on the middle of the virtual screen, whatever the real size. With a virtual
// size of 1280 by 720 and a window of 1920 by 1080 in window pixels, the origin is (960, 540) and
// the position (640, 360).
void CreateNewGameScreen::fit_cameras()
{
    if (main_scene == nullptr || bottom_scene == nullptr)
        return;
    Orvane::Vector2<float> size(window_width(), window_height());
    Orvane::Vector2<float> virtual_size = size;
    if (const Orvane::Gfx* gfx = Orvane::Gfx::instance)
    {
        virtual_size =
            Orvane::Vector2<float>(static_cast<float>(gfx->virtual_width), static_cast<float>(gfx->virtual_height));
        if (gfx->use_virtual_resolution)
            size = virtual_size;
    }
    Orvane::Camera2d* main_camera = main_scene->get_camera();
    main_camera->set_size(size);
    main_camera->origin = size * 0.5f;
    main_camera->position = virtual_size * 0.5f;
    // The two cameras must stay alike: buttons live in the bottom scene and heroes in the main
    // one, yet the pointer is converted through the main camera for both.
    Orvane::Camera2d* bottom_camera = bottom_scene->get_camera();
    bottom_camera->set_size(size);
    bottom_camera->origin = main_camera->origin;
    bottom_camera->position = main_camera->position;
}

// The kind of button is settled here, by the gamepad mode at the time of building. A null label
// leaves the text to the caller, as for the difficulty button, whose text set_difficulty supplies.
ImageButton* CreateNewGameScreen::make_button(int pad_button, const char* label)
{
    ImageButton* button = nullptr;
    if (gamepad_mode_on())
    {
        auto* glyph = new ImageButtonGamePadButton();
        glyph->bind_button(pad_button, false);
        glyph->set_visible(true);
        button = glyph;
    }
    else
    {
        button = new ImageButton(SHEET, BUTTON_IMAGE, BUTTON_IMAGE_OVER);
    }
    if (label != nullptr)
        button->set_label(translated(label), ui_font_name(), ui_font_size(), WHITE, 1.0f,
                          gamepad_mode_on() ? Orvane::TextAlignment_Left : Orvane::TextAlignment_Center);
    button->set_scale(1.0f);
    button->set_button_depth(BUTTON_DEPTH);
    bottom_scene->add_object(button);
    return button;
}

// Creates the controls first and places them last: layout uses the three buttons, the box and the
// heroes without checking the buttons for null.
void CreateNewGameScreen::build_ui()
{
    if (GameSound::instance)
        GameSound::instance->play_music(MUSIC);
    // This screen works in window pixels.
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->use_virtual_resolution = false;
    // Repeated because the flag has just changed: the cameras now take the window's size instead
    // of the virtual one.
    fit_cameras();

    select_button = make_button(Orvane::PadButton_A, "Select");
    cancel_button = make_button(Orvane::PadButton_B, "Cancel");

    selected_class = 0;
    // A batch that is already there is kept, so a second build does not lose track of the first
    // one.
    if (move_tweens == nullptr)
        move_tweens = new Orvane::AnimBatchLinearMoveTo();
    selection_box = new Orvane::Sprite(SHEET, BOX_IMAGE);
    selection_box->depth = BOX_DEPTH;
    if (compact())
        selection_box->set_scale(BUILD_BOX_SCALE);
    main_scene->add_object(selection_box);

    class_name_label = new Orvane::Font(ui_font_name(), ui_font_size());
    class_name_label->set_alignment(Orvane::TextAlignment_Center);
    class_name_label->set_scale(CLASS_NAME_SCALE);
    class_name_label->depth = LABEL_DEPTH;
    main_scene->add_object(class_name_label);
    description_label = new Orvane::Font(ui_font_name(), ui_font_size());
    description_label->set_alignment(Orvane::TextAlignment_Center);
    description_label->set_scale(1.0f);
    description_label->depth = LABEL_DEPTH;
    bottom_scene->add_object(description_label);

    float hero_scale = NEW_GAME_HERO_SCALE;
    if (compact())
    {
        selection_box->set_scale(COMPACT_BOX_SCALE);
        hero_scale = COMPACT_HERO_SCALE;
        // One short side is enough: a compact window of 1200 by 600 also takes the small scales.
        if (window_width() <= SMALL_WINDOW || window_height() <= SMALL_WINDOW)
        {
            selection_box->set_scale(SMALL_BOX_SCALE);
            hero_scale = SMALL_HERO_SCALE;
        }
    }

    // Pixel art stays sharp only at a whole number of screen pixels per picture pixel, sampled nearest: the
    // compact camera's zoom is made up for.
    const float zoom = compact() ? COMPACT_ZOOM : 1.0f;
    // Compact example: 4 * 0.7 = 2.8 rounds to 3, and 3 / 0.7 is about 4.29, which the camera
    // shows as exactly 3. The small scale gives 2.1, so 2 on screen. The lower bound of 1 keeps a
    // tiny scale from rounding to zero and hiding the hero.
    hero_scale = std::max(1.0f, std::round(hero_scale * zoom)) / zoom;
    // The last class is offered only once the game has been beaten. Because it is the last one,
    // leaving it out keeps every other hero's index equal to its class number.
    const int heroes = Profile::has_beaten_game() ? HERO_CLASS_COUNT : HERO_CLASS_COUNT - 1;
    hero_sprites.clear();
    for (int i = 0; i < heroes; ++i)
    {
        auto* hero = new Orvane::Sprite();
        // The sprite is made without a picture, so the animation is started before the texture is
        // asked for. select_class then stops it on the heroes that are not chosen.
        hero->play_animation(HERO_BANK, hero_class_name(i) + "_idle", true);
        hero->set_scale(hero_scale);
        if (Orvane::Texture* picture = hero->get_texture())
            picture->set_filters(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
        hero_sprites.push_back(hero);
    }
    // Chooses the opening hero at random. The heroes have no places in the row yet, so the box and
    // labels get their final positions when layout selects the same class again.
    select_class(Orvane::random_int(0, heroes - 1), false);

    difficulty_button = make_button(Orvane::PadButton_Y, nullptr);
    // Starts from the difficulty of the last game started, which start_game saves.
    set_difficulty(ConfigManager::instance ? ConfigManager::instance->last_difficulty : Difficulty_Normal);
    layout();
}

// Layout

void CreateNewGameScreen::layout()
{
    if (main_scene == nullptr)
        return;
    fit_cameras();
    Orvane::Camera2d* camera = main_scene->get_camera();
    Orvane::Rectangle<float> area;
    visible_screen_rectangle(&area, 1.0f);
    // Moves the rectangle from screen pixels to world coordinates. With a camera position of 640
    // and an origin of 960, an area starting at x = 0 starts at -320.
    area.x += camera->position.x - camera->origin.x;
    area.y += camera->position.y - camera->origin.y;
    // On a large window the controls keep to a centred block instead of drifting to the far edges.
    // An area 300 wider than LAYOUT_WIDTH moves right by 150 and is then cut to that width.
    if (!compact())
    {
        if (area.width > LAYOUT_WIDTH)
        {
            area.x += (area.width - LAYOUT_WIDTH) / 2.0f;
            area.width = LAYOUT_WIDTH;
        }
        if (area.height > LAYOUT_HEIGHT)
        {
            area.y += (area.height - LAYOUT_HEIGHT) / 2.0f;
            area.height = LAYOUT_HEIGHT;
        }
    }

    // The compact line lies below the area's bottom edge. The zoom of 0.7 shows about 1.4 times as
    // much world as there are pixels, so that line can still be on screen.
    const float button_line = compact() ? area.y + area.height + COMPACT_BUTTON_LINE_BELOW_BOTTOM
                                        : area.y + area.height - BUTTON_LINE_ABOVE_BOTTOM;
    const float margin = compact() ? COMPACT_BUTTON_MARGIN : BUTTON_MARGIN;
    select_button->set_button_position(Orvane::Vector2<float>(area.x + area.width - margin, button_line));
    cancel_button->set_button_position(Orvane::Vector2<float>(area.x + margin, select_button->position.y));

    const Orvane::Vector2<float> centre = centre_of(camera->get_bounds());
    const float hero_line = centre.y - (compact() ? COMPACT_HERO_LINE_ABOVE_CENTRE : HERO_LINE_ABOVE_CENTRE);
    std::vector<float> widths;
    for (Orvane::Sprite* hero : hero_sprites)
    {
        hero->position.y = hero_line;
        main_scene->add_object(hero);
        widths.push_back(hero->get_width());
    }
    const HeroRow row = fit_hero_row(widths, window_width());
    // The first and last positions end up equally far from the centre. With a centre of 640, a
    // span of 450 and steps of 150 the heroes stand at 415, 565, 715 and 865.
    float x = centre.x - row.span / 2.0f;
    for (Orvane::Sprite* hero : hero_sprites)
    {
        hero->position.x = x;
        x += hero->get_width() + row.gap;
    }

    difficulty_button->set_button_position(Orvane::Vector2<float>(area.x + area.width / 2.0f, button_line));
    // When three buttons side by side would be too wide, the difficulty button moves up to sit on
    // top of the line of the other two. Widths of 130 each make 390, which is over the 370 allowed
    // in a window of 360.
    if (compact() && select_button->get_width() + cancel_button->get_width() + difficulty_button->get_width() >
                         window_width() + BUTTONS_OVERFLOW)
        difficulty_button->set_button_position(Orvane::Vector2<float>(
            difficulty_button->position.x, select_button->get_bounds().y - difficulty_button->origin.y));

    if (selected_class >= 0 && selected_class < static_cast<int>(hero_sprites.size()))
        selection_box->position = hero_sprites[static_cast<size_t>(selected_class)]->position;
    // Selecting the same class again, without animation, puts the labels at the new positions and
    // ends any move still heading for the old ones.
    select_class(selected_class, false);
}

void CreateNewGameScreen::on_resolution_changed(int width, int height)
{
    // There is nothing to resize before enter or after shutdown.
    if (main_scene == nullptr)
        return;
    const float zoom = compact() ? COMPACT_ZOOM : 1.0f;
    Orvane::Camera2d* main_camera = main_scene->get_camera();
    Orvane::Camera2d* bottom_camera = bottom_scene->get_camera();
    // Set here because neither layout nor fit_cameras touches the zoom.
    main_camera->zoom = bottom_camera->zoom = zoom;
    const Orvane::Vector2<float> size(static_cast<float>(width), static_cast<float>(height));
    main_camera->set_size(size);
    main_camera->origin = size * 0.5f;
    bottom_camera->set_size(size);
    bottom_camera->origin = main_camera->origin;
    layout();
}

// Selection and difficulty

void CreateNewGameScreen::move(Orvane::Object2d* object, const Orvane::Vector2<float>& to, bool animate)
{
    if (move_tweens != nullptr)
    {
        // A running move ends where it is: two choices in one frame (Left and Right together) would otherwise
        // end their moves in the same frame in no set order, and the box could stay on the first hero.
        move_tweens->unlink(object);
        object->remove_listener(move_tweens);
        if (animate)
        {
            move_tweens->add(object, to, MOVE_MS, false, nullptr);
            return;
        }
    }
    // Reached when no animation is wanted or there is no batch: the object jumps straight to its
    // place.
    object->position = to;
}

void CreateNewGameScreen::select_class(int index, bool animate)
{
    // An index out of range leaves the current selection as it was. This also covers an empty hero
    // list, so callers need not check for one.
    if (index < 0 || index >= static_cast<int>(hero_sprites.size()) || selection_box == nullptr)
        return;
    for (size_t i = 0; i < hero_sprites.size(); ++i)
    {
        Orvane::Sprite* hero = hero_sprites[i];
        if (static_cast<int>(i) == index)
        {
            hero->play_animation(HERO_BANK, hero_class_name(index) + "_idle", true);
            hero->depth = SELECTED_HERO_DEPTH;
        }
        else
        {
            // The other heroes stand still and lie behind the selection box, while the chosen one
            // is drawn in front of it.
            hero->stop_animation();
            hero->depth = OTHER_HERO_DEPTH;
        }
    }
    selected_class = index;
    const Orvane::Sprite* hero = hero_sprites[static_cast<size_t>(index)];
    move(selection_box, hero->position, animate);

    float label_x = hero->position.x;
    float wrap_width = WRAP_WIDTH;
    Orvane::Camera2d* camera = main_scene->get_camera();
    // In a narrow view the text is centred on the screen, not on the hero: a column 250 wide
    // reaches about 125 to each side and could run off the edge beside an outer hero. The centred
    // column can also be wider.
    if (compact() || camera->get_scaled_size().x <= SMALL_WINDOW)
    {
        label_x = centre_of(camera->get_bounds()).x;
        wrap_width = CENTRED_WRAP_WIDTH;
    }
    // Measured from the hero, not from the box, which may still be on its way there. The name goes
    // 45 above this line and the description 15 above it, so they start 30 apart.
    const float base_y = hero->position.y + selection_box->origin.y;

    class_name_label->set_text(shown_class_name(index));
    class_name_label->refresh_layout();
    description_label->set_text(translated(DESCRIPTION_KEYS[index]));
    // Wrapping depends on both the new text and the column width chosen above, so it is done again
    // at every selection.
    description_label->wrap_to_width(wrap_width);
    description_label->refresh_layout();
    move(class_name_label, Orvane::Vector2<float>(label_x, base_y - CLASS_NAME_ABOVE_BASE), animate);
    move(description_label, Orvane::Vector2<float>(label_x, base_y - DESCRIPTION_ABOVE_BASE), animate);
}

void CreateNewGameScreen::select_previous_class()
{
    const int count = static_cast<int>(hero_sprites.size());
    // Wraps round: with four heroes, going left from 0 gives 3. An empty list gives -1, which
    // select_class ignores.
    select_class(selected_class - 1 < 0 ? count - 1 : selected_class - 1, true);
}

void CreateNewGameScreen::select_next_class()
{
    const int count = static_cast<int>(hero_sprites.size());
    // Wraps round: with four heroes, going right from 3 gives 0. With an empty list the 0 is out
    // of range and is ignored.
    select_class(selected_class + 1 >= count ? 0 : selected_class + 1, true);
}

void CreateNewGameScreen::set_difficulty(int value)
{
    if (difficulty_button == nullptr)
        return;
    const std::string name = Orvane::capitalize_first(difficulty_name(value));
    // Taken back from the name rather than from value, so the colour always agrees with what
    // get_difficulty will read later.
    const int shown = difficulty_of_name(name);
    // The button's name is the only place where this screen keeps the difficulty. It has to be the
    // untranslated name: a translated one would not be recognised and would read as Normal.
    difficulty_button->name = name;
    const Orvane::Font* label = difficulty_button->get_label();
    // Beside its pad glyph, as Select's and Cancel's are: centred, the word would hide under the glyph.
    const int first_alignment = gamepad_mode_on() ? Orvane::TextAlignment_Left : Orvane::TextAlignment_Center;
    // A later change keeps the scale and alignment the label already has; the first alignment is
    // used only while there is no label.
    difficulty_button->set_label(translated(name), ui_font_name(), ui_font_size(), DIFFICULTY_COLOURS[shown],
                                 difficulty_button->get_scale().x,
                                 label != nullptr ? label->get_alignment() : first_alignment);
}

int CreateNewGameScreen::get_difficulty() const
{
    return difficulty_button != nullptr ? difficulty_of_name(difficulty_button->name) : Difficulty_Normal;
}

void CreateNewGameScreen::cycle_difficulty()
{
    // After the last difficulty comes the first again: (3 + 1) % 4 = 0, from Hell to Easy.
    set_difficulty((get_difficulty() + 1) % DIFFICULTY_COUNT);
    play_effect(CHOICE_SOUND, true);
}

// Starting and leaving

void CreateNewGameScreen::cancel()
{
    // The difficulty picked here is not saved on this way out; only start_game stores it.
    play_effect(PRESS_SOUND, false);
    go_to("MainScreen");
}

void CreateNewGameScreen::start_game()
{
    play_effect(PRESS_SOUND, false);
    // The hero is named after the translated class, without the capital that the label on this
    // screen adds.
    const std::string hero_name = translated(hero_class_name(selected_class));
    const int difficulty = get_difficulty();
    Profile* profile = Profile::instance;
    if (profile != nullptr)
        profile->new_game(selected_class, NEW_GAME_DUNGEON, difficulty, hero_name, NEW_GAME_SLOT);
    // The difficulty is remembered even when there is no profile to start a game with.
    if (ConfigManager::instance)
    {
        ConfigManager::instance->last_difficulty = difficulty;
        ConfigManager::instance->write_config();
    }
    if (profile != nullptr)
    {
        profile->named_by_player = true;
        // Read only after new_game has run, so the name and the full health and mana go to the new
        // game's hero.
        if (Hero* hero = profile->hero)
        {
            hero->name = hero_name;
            hero->set_label(hero_name);
            hero->current_hp = hero->max_hp();
            hero->current_mana = hero->max_mana();
        }
    }
    if (Orvane::SoundManager::instance)
        Orvane::SoundManager::instance->stop_sound(MUSIC);
    // The record of the current music is cleared along with the sound itself, so it does not go on
    // naming a track that has been stopped.
    if (GameSound::instance)
        GameSound::instance->current_music.clear();
    // In any other game mode this method leaves the screen as it is.
    if (profile == nullptr || profile->game_mode == 0)
        go_to("DungeonSelectScreen");
}

// Input

Orvane::Vector2<float> CreateNewGameScreen::mouse_world_position() const
{
    const Orvane::Vector2<float> pointer =
        Orvane::Mouse::instance ? Orvane::Mouse::instance->get_position() : Orvane::Vector2<float>(0.0f, 0.0f);
    if (main_scene == nullptr)
        return pointer;
    // Undoes the camera's offset and zoom, so the result can be compared directly with the
    // positions of buttons and heroes. Without a mouse the point (0, 0) is converted.
    return Orvane::Vector2<float>::transform(pointer, main_scene->get_camera()->get_view_matrix().invert());
}

void CreateNewGameScreen::on_mouse_moved()
{
    if (main_scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    cursor->position = at;
    // Each button is set on every move, so the one the pointer has left loses its highlight in the
    // same pass.
    for (ImageButton* button : {difficulty_button, select_button, cancel_button})
        button->set_highlighted(button->contains(at));
}

void CreateNewGameScreen::on_mouse_pressed()
{
    // The difficulty changes on the press, while the other buttons and the heroes wait for the
    // release; one click therefore cannot change it twice.
    if (main_scene != nullptr && difficulty_button->contains(mouse_world_position()))
        cycle_difficulty();
}

void CreateNewGameScreen::on_mouse_released()
{
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (main_scene == nullptr || mouse == nullptr || !mouse->released_now[Orvane::Mouse::BUTTON_LEFT])
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    // Buttons are tested before heroes, so a click where they overlap goes to the button. Each hit
    // returns at once, so a single release does one thing only.
    if (select_button->contains(at))
    {
        start_game();
        return;
    }
    if (cancel_button->contains(at))
    {
        cancel();
        return;
    }
    // The first hero containing the point wins, so where two overlap in a tight row the lower
    // index is chosen.
    for (size_t i = 0; i < hero_sprites.size(); ++i)
    {
        if (!hero_sprites[i]->contains(at))
            continue;
        select_class(static_cast<int>(i), true);
        // Clicking plays the choice sound here because select_class is silent; layout and build_ui
        // call it too.
        play_effect(CHOICE_SOUND, false);
        return;
    }
}

void CreateNewGameScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (main_scene == nullptr || keys == nullptr)
        return;
    // Escape comes first and returns, so pressing it together with Enter leaves without starting a
    // game.
    if (keys->is_key_just_pressed(Orvane::KeyCode_Escape))
    {
        cancel();
        return;
    }
    if (keys->is_key_just_pressed(Orvane::KeyCode_Left))
        select_previous_class();
    if (keys->is_key_just_pressed(Orvane::KeyCode_Right))
        select_next_class();
    // Comes after the arrows, so a choice made in the same frame is the one the game starts with.
    if (keys->is_key_just_pressed(Orvane::KeyCode_Enter))
        start_game();
}

void CreateNewGameScreen::on_touches_began(std::vector<Orvane::Touch*>& touches)
{
    Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse == nullptr || touches.empty())
        return;
    // Touch is turned into mouse input, using the first finger only. The position is set before
    // the button, because the press is tested against wherever the mouse is.
    mouse->set_position(touches.front()->position.x, touches.front()->position.y);
    mouse->set_button(SDL_BUTTON_LEFT, true);
}

void CreateNewGameScreen::on_touches_moved(std::vector<Orvane::Touch*>& touches)
{
    if (Orvane::Mouse::instance != nullptr && !touches.empty())
        Orvane::Mouse::instance->set_position(touches.front()->position.x, touches.front()->position.y);
}

void CreateNewGameScreen::on_touches_ended(std::vector<Orvane::Touch*>&)
{
    // The position is left alone, so the release is tested at the last place the finger was
    // reported.
    if (Orvane::Mouse::instance != nullptr)
        Orvane::Mouse::instance->set_button(SDL_BUTTON_LEFT, false);
}

void CreateNewGameScreen::on_button_pressed(Orvane::GamePad* pad)
{
    // Only the profile's own pad is heard; without a profile any pad is.
    if (main_scene == nullptr || pad == nullptr || (Profile::instance && pad->id != Profile::instance->gamepad_id))
        return;
    // One action for each call, in this order: if B and A are let go together, B wins and the
    // screen is left.
    if (pad->is_button_just_released(Orvane::PadButton_DPadLeft))
        select_previous_class();
    else if (pad->is_button_just_released(Orvane::PadButton_DPadRight))
        select_next_class();
    else if (pad->is_button_just_released(Orvane::PadButton_B))
        cancel();
    else if (pad->is_button_just_released(Orvane::PadButton_A))
        start_game();
    else if (pad->is_button_just_released(Orvane::PadButton_Y))
        cycle_difficulty();
}

void CreateNewGameScreen::on_pad_update(Orvane::GamePad* pad)
{
    if (main_scene == nullptr || pad == nullptr || (Profile::instance && pad->id != Profile::instance->gamepad_id))
        return;
    // The stick chooses heroes just as the directional pad does, one step for each call and
    // wrapping at both ends.
    if (pad->is_left_stick_pushed(Orvane::StickDirection_Left))
        select_previous_class();
    else if (pad->is_left_stick_pushed(Orvane::StickDirection_Right))
        select_next_class();
}

// Shutdown

void CreateNewGameScreen::shutdown()
{
    // Comes first, so that no handler is called while the pointers below are being cleared.
    Orvane::stop_listening_to_input(this);
    // The tweens let go of the objects the scenes are about to release.
    if (move_tweens != nullptr)
        move_tweens->release();
    move_tweens = nullptr;
    // The list and the members below only point at objects held by the scenes, so they are
    // cleared, not deleted, before the base class shuts the scenes down.
    hero_sprites.clear();
    main_scene = bottom_scene = nullptr;
    select_button = cancel_button = difficulty_button = nullptr;
    selection_box = nullptr;
    class_name_label = description_label = nullptr;
    cursor = nullptr;
    // Gives back the setting found on entry, since build_ui turned it off for every screen, not
    // just this one.
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->use_virtual_resolution = saved_virtual_resolution;
    Screen::shutdown();
}
} // namespace Murkhollow
