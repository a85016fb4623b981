// The main menu. Sections: entry and building, pages, layout, the per-frame check of the Continue row, row actions
#include "game/gui/BackBuffer.h"
// and dialog answers, input, shutdown.
#include "game/screens/MainScreen.h"
#include "engine/core/Application.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/Accelerometer.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "engine/input/TouchManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/input/InputListening.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/GameCursor.h"
#include "game/gui/ImageButton.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/play/Profile.h"
#include "game/screens/ControlsOptions.h"
#include "game/screens/CreditsMenu.h"
#include "game/screens/Dynamic_Background.h"
#include "game/screens/GamePadOptions.h"
#include "game/screens/GraphicOptions.h"
#include "game/screens/LoadGameDialog.h"
#include "game/screens/MenuButtonList.h"
#include "game/screens/SoundOptions.h"
#include "game/screens/StatsTable.h"

namespace Murkhollow
{
namespace
{
constexpr const char* ROW_SHEET = "main_menu";
constexpr const char* ROW_IMAGE = "main_menu_selection_btn";
constexpr const char* ROW_IMAGE_OVER = "main_menu_selection_btn_hover";
constexpr const char* LOGO_IMAGE = "logo_2";
constexpr const char* CONTINUE_NAME = "load_game_button";
constexpr const char* VERSION_TEXT = "Mkh 3.0.8";
constexpr const char* MUSIC = "main_menu_sounds";
constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* COMPACT_LAYOUT_FILE = "gui/menu_positions_compact.gui";
// Keys of positions in the layout file. Where no layout was loaded, the code that reads them falls
// back to (0, 0).
constexpr const char* KEY_BUTTONS_START = "Main_Menu:Buttons_Start_Pos";
constexpr const char* KEY_WINDOWS = "Main_Menu:GraphicOptions_Menu_Pos";
constexpr const char* KEY_BACK_ROW = "Main_Menu:OpGoBackButton_Pos";
constexpr const char* KEY_GRAPHICS_ROW = "Main_Menu:GraphicsButton_Pos";
constexpr const char* KEY_SOUND_ROW = "Main_Menu:SoundButton_Pos";
constexpr const char* KEY_CONTROLS_ROW = "Main_Menu:ControlsButton_Pos";

// Lower depth is nearer: windows 0.4 over the dimming layer 0.45 over rows 0.5, version 0.6 and logo 0.7;
// dialogs 0.3 and the cursor 0.12 over everything.
constexpr float DIALOG_DEPTH = 0.3f;
constexpr float OPTIONS_WINDOW_DEPTH = 0.4f;
constexpr float DIM_DEPTH = 0.45f;
constexpr float VERSION_DEPTH = 0.6f;
constexpr float LOGO_DEPTH = 0.7f;
constexpr float CURSOR_DEPTH = 0.12f;
const Orvane::Color DIM_COLOUR(0, 0, 0, 180);
const Orvane::Color MAIN_NORMAL(151, 151, 151, 255);
const Orvane::Color MAIN_SELECTED(141, 141, 141, 255);
const Orvane::Color OPTIONS_NORMAL(191, 191, 191, 255);
const Orvane::Color OPTIONS_SELECTED(181, 181, 181, 255);
const Orvane::Color LABEL_WHITE(255, 255, 255, 255);

// Both offsets count from the start position in the layout file. With a start at y 300 the logo
// goes to 190 and the first row to 350; a compact interface puts the first row at 300 itself.
const Orvane::Vector2<float> LOGO_ABOVE_ROWS(0.0f, 110.0f);
const Orvane::Vector2<float> ROWS_BELOW_START(0.0f, 50.0f);
const Orvane::Vector2<float> BACKGROUND_BELOW_CENTRE(0.0f, 280.0f);
constexpr float EDGE_MARGIN = 10.0f;
constexpr float ROW_GAP = 10.0f;
constexpr float COMPACT_ROW_GAP = 5.0f;
constexpr float LOGO_SCALE = 2.0f;
constexpr float COMPACT_LOGO_SCALE = 0.8f;

// Time between two checks of whether Continue still matches the save list, counted only while the
// main page is shown.
constexpr float SAVE_CHECK_MS = 300.0f;
// One Continue in a hundred asks for a numbered floppy disk instead of showing the preview.
constexpr float JOKE_CHANCE = 0.01f;
constexpr int JOKE_DISK_MIN = 20;
constexpr int JOKE_DISK_MAX = 169;
// One exit in five asks first; the others quit at once.
constexpr float EXIT_QUESTION_CHANCE = 0.2f;

bool compact()
{
    return ConfigManager::compact_interface();
}

// Without a Localization the answer is no, which gives the larger font sizes.
bool japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}

void play_selected()
{
    if (GameSound::instance)
        GameSound::instance->play_effect("general_menu_selected", false);
}

Orvane::Vector2<float> centre_of(const Orvane::Rectangle<float>& r)
{
    return Orvane::Vector2<float>(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
}

// The camera shows (width, height) centred on its position.
void size_camera(Orvane::Camera2d* camera, const Orvane::Vector2<float>& size)
{
    // The size has to be set before the origin, which is half of it: a scaled size of 800 x 600
    // gives an origin of (400, 300).
    camera->set_size(size);
    camera->origin = camera->get_scaled_size() * 0.5f;
}
} // namespace

MainScreen* MainScreen::instance = nullptr;

MainScreen::MainScreen() : Orvane::Screen("MainScreen")
{
    instance = this;
}

MainScreen::~MainScreen()
{
    // shutdown deletes the lists too and leaves null behind, so after a normal exit this loop has
    // nothing to free.
    for (MenuButtonList*& list : page_lists)
    {
        delete list;
        list = nullptr;
    }
    // A newer screen may already have taken the pointer, and then it must stay.
    if (instance == this)
        instance = nullptr;
}

// Entry and building

bool MainScreen::enter()
{
    // Page changes are held back until the menus are built. The layout pass at the end of
    // build_menus asks for the main page, and that request must wait rather than show a half-built
    // screen.
    page_switch_ready = page_switch_pending = false;
    detached_continue = nullptr;
    // The scan comes before build_menus, which decides from the slot list whether Continue gets a
    // place among the rows.
    if (Profile::instance)
        Profile::instance->scan_save_slots();

    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    layout = GlobalIniReader::get(Orvane::join_path(root, compact() ? COMPACT_LAYOUT_FILE : LAYOUT_FILE));

    front_scene = new Orvane::Scene2d();
    front_scene->get_camera()->zoom = 1.0f;
    back_scene = new Orvane::Scene2d();
    if (Orvane::Gfx::instance)
    {
        // The menu works in real back buffer pixels. The earlier setting is kept here and put back
        // by shutdown.
        saved_virtual_resolution = Orvane::Gfx::instance->use_virtual_resolution;
        Orvane::Gfx::instance->use_virtual_resolution = false;
    }
    size_camera(front_scene->get_camera(), Orvane::Vector2<float>(static_cast<float>(back_buffer_width()),
                                                                  static_cast<float>(back_buffer_height())));
    // Both cameras get the same size, so the background and the menu cover the same area.
    size_camera(back_scene->get_camera(), front_scene->get_camera()->get_scaled_size());
    add_scene(back_scene);
    add_scene(front_scene);

    // Made before build_menus, whose layout pass already places this label.
    version_label = new Orvane::Font(ui_font_name(), japanese() ? 10 : 12);
    version_label->set_alignment(Orvane::TextAlignment_Right);
    version_label->set_text(Orvane::format_string("%s", VERSION_TEXT));
    version_label->refresh_layout();
    version_label->depth = VERSION_DEPTH;

    cursor = new GameCursor();
    cursor->depth = CURSOR_DEPTH;
    // Puts the cursor under the pointer from the first frame, without waiting for the mouse to
    // move.
    if (Orvane::Mouse::instance)
        cursor->position = Orvane::Mouse::instance->get_position();

    // A dialog or a declined exit from an earlier visit may have left these set, and a set
    // input_blocked would leave the new menu deaf.
    input_blocked = false;
    swallow_next_input = false;
    save_check_timer = 0.0f;
    build_menus();
    front_scene->add_object(version_label);
    front_scene->add_object(cursor);

    if (GameSound::instance)
        GameSound::instance->play_music(MUSIC);

    // From here on requests are served at once. The one queued during building is still pending,
    // so show_page runs its loop a second time and ends on the main page again.
    page_switch_ready = true;
    show_page(MainMenuPage_Main);
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_clear_color(Orvane::Color(0, 0, 0, 255));

    // Listening starts only after everything is built, so no event reaches a screen without rows
    // or windows. shutdown undoes all three registrations.
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
    return Screen::enter();
}

// Makes a row and gives it to the front scene. The caller must still put it in a list, which is
// what places, selects and finds it under the mouse.
ImageButton* MainScreen::make_row(const std::string& label, int label_size)
{
    auto* row = new ImageButton(ROW_SHEET, ROW_IMAGE, ROW_IMAGE_OVER);
    row->set_label(translated(label), ui_font_name(), label_size, LABEL_WHITE, 1.0f, Orvane::TextAlignment_Center);
    front_scene->add_object(row);
    row->set_scale(1.0f);
    return row;
}

// The Continue row is made even without a save, so that follow_save_games can put it in later
// without rebuilding the menu.
void MainScreen::build_main_rows(int label_size)
{
    auto* list = new MenuButtonList();
    list->set_colours(MAIN_NORMAL, MAIN_SELECTED);
    page_lists[MainMenuPage_Main] = list;
    ImageButton* continue_row = make_row("Continue", label_size);
    continue_row->name = CONTINUE_NAME;
    continue_row->set_visible(false);
    if (has_save_game())
    {
        list->add_button(continue_row);
        continue_row->set_visible(true);
    }
    else
    {
        // Kept out of the list, the row takes no space in the layout and cannot be selected. A
        // non-null detached_continue is the sign for that everywhere in this class.
        detached_continue = continue_row;
    }
    // activate_row acts on the row's index, so this order and the cases of its switch must change
    // together.
    for (const char* label : {"New Game", "STATS", "Options", "Credits", "Exit"})
        list->add_button(make_row(label, label_size));
    // With a save, Continue is selected from the start, so Enter or A leads straight to it.
    if (has_save_game())
        list->select(0);
}

void MainScreen::build_options_rows(int label_size)
{
    auto* list = new MenuButtonList();
    list->set_colours(OPTIONS_NORMAL, OPTIONS_SELECTED);
    page_lists[MainMenuPage_Options] = list;
    // Read once while building. A switch to the gamepad therefore enters the screen anew to get
    // the other label and window.
    const bool pad_mode = Profile::instance != nullptr && Profile::instance->gamepad_mode;
    // The index of a row here is what activate_row receives, so the order has to agree with its
    // options cases.
    const std::pair<const char*, const char*> rows[] = {
        {"Back", KEY_BACK_ROW},
        {"Game", KEY_GRAPHICS_ROW},
        {"Sound", KEY_SOUND_ROW},
        {"Graphics", KEY_GRAPHICS_ROW},
        {pad_mode ? "Controller" : "Key Binding", KEY_CONTROLS_ROW},
        {"Language", KEY_CONTROLS_ROW},
    };
    for (const auto& [label, key] : rows)
    {
        ImageButton* row = make_row(label, label_size);
        if (layout != nullptr)
            row->set_button_position(layout->get_vector2(key, Orvane::Vector2<float>(0.0f, 0.0f)));
        list->add_button(row);
    }
}

// Ties a window to its page: it is shown and hidden through page_objects, lives in the front scene
// and reports its closing to on_menu_closed.
void MainScreen::add_window(BaseMenu* window, int page_index)
{
    // The windows come with their own items; an absent one has no place on its page yet.
    if (window == nullptr)
        return;
    window->set_depth(OPTIONS_WINDOW_DEPTH);
    page_objects[page_index].push_back(window);
    front_scene->add_object(window);
    window->add_close_listener(BaseMenu::CloseCallback(this, &MainScreen::on_menu_closed));
}

// Builds the background, the dimming layer, the logo, the rows and the windows, hides all pages
// and lays everything out. The scenes and their cameras must exist by now, and the cameras need
// their size, since positions are taken from their bounds.
void MainScreen::build_menus()
{
    background = new Dynamic_Background();
    Orvane::Vector2<float> base = centre_of(front_scene->get_camera()->get_bounds());
    // On the full interface the background's base lies 280 below the centre of the view; the
    // compact one keeps it at the centre.
    if (!compact())
        base += BACKGROUND_BELOW_CENTRE;
    background->move_base(base);
    background->add_parallax(Orvane::Vector2<float>(0.0f, 0.0f));
    back_scene->add_object(background);

    // One dimming sprite serves several pages. It is made before their object lists are filled,
    // because they store its pointer, and starts hidden until such a page is shown.
    dim_overlay = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance)
        dim_overlay->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    dim_overlay->depth = DIM_DEPTH;
    dim_overlay->set_size(front_scene->get_camera()->get_scaled_size());
    dim_overlay->set_visible(false);
    dim_overlay->color = DIM_COLOUR;
    front_scene->add_object(dim_overlay);

    const int label_size = japanese() ? 14 : 16;
    if (compact())
    {
        front_scene->get_camera()->zoom = 1.0f;
        back_scene->get_camera()->zoom = 1.0f;
    }

    logo = new Orvane::Sprite(ROW_SHEET, LOGO_IMAGE);
    logo->depth = LOGO_DEPTH;
    front_scene->add_object(logo);
    if (compact())
    {
        // From a top-left origin, the logo's position is its corner.
        logo->origin = Orvane::Vector2<float>(0.0f, 0.0f);
        logo->set_scale(COMPACT_LOGO_SCALE);
    }
    else
    {
        logo->set_scale(LOGO_SCALE);
    }

    build_main_rows(label_size);

    page_objects[MainMenuPage_Credits].clear();
    credits = new CreditsMenu(Orvane::Vector2<float>(0.0f, 0.0f));
    add_window(credits, MainMenuPage_Credits);
    page_objects[MainMenuPage_Credits].push_back(dim_overlay);
    // Assigning replaces the whole list, so no pointer from an earlier build stays in it;
    // add_window then appends the window.
    page_objects[MainMenuPage_Stats] = {dim_overlay};
    stats_table = new StatsTable(Orvane::Vector2<float>(0.0f, 0.0f));
    add_window(stats_table, MainMenuPage_Stats);
    const Orvane::Vector2<float> windows_at = layout != nullptr
                                                  ? layout->get_vector2(KEY_WINDOWS, Orvane::Vector2<float>(0.0f, 0.0f))
                                                  : Orvane::Vector2<float>(0.0f, 0.0f);
    page_objects[MainMenuPage_Graphics] = {dim_overlay};
    graphic_options = new GraphicOptions(windows_at);
    add_window(graphic_options, MainMenuPage_Graphics);
    page_objects[MainMenuPage_Controls].clear();
    // The two kinds of window share one pointer. Code that needs to know which one it has asks
    // with dynamic_cast, as controls_idle and shutdown do.
    if (Profile::instance != nullptr && Profile::instance->gamepad_mode)
        controls_options = new GamePadOptions(windows_at);
    else
        controls_options = new ControlsOptions(windows_at);
    add_window(controls_options, MainMenuPage_Controls);
    page_objects[MainMenuPage_Game] = {dim_overlay};
    game_options = new inGameOptionsMenu(windows_at);
    add_window(game_options, MainMenuPage_Game);
    page_objects[MainMenuPage_Sound] = {dim_overlay};
    sound_options = new SoundOptions(Orvane::Vector2<float>(0.0f, 0.0f), OPTIONS_WINDOW_DEPTH);
    add_window(sound_options, MainMenuPage_Sound);

    build_options_rows(label_size);

    // Starts with nothing shown, so show_page only has to reveal the one page it is given.
    for (int p = 0; p < MainMenuPage_Count; ++p)
        set_page_visible(p, false);
    // Comes last because it places the rows and resizes windows made above. Its request for the
    // main page is queued, as enter has not opened page switching yet.
    on_resolution_changed(back_buffer_width(), back_buffer_height());
}

// Pages

void MainScreen::request_page(int wanted)
{
    // A number outside the pages is dropped without a change.
    if (wanted < 0 || wanted >= MainMenuPage_Count)
        return;
    if (page_switch_ready)
    {
        show_page(wanted);
        return;
    }
    // There is room for one waiting request: a later one replaces an earlier one, and the last
    // asked for wins.
    page_switch_pending = true;
    pending_page = wanted;
}

void MainScreen::show_page(int wanted)
{
    // A screen that is not entered has nothing to show; the request waits for the next entry's own page.
    if (front_scene == nullptr)
        return;
    int next = wanted;
    for (;;)
    {
        // Requests made during the switch must queue. Showing the main page can run
        // follow_save_games, whose layout pass calls request_page again; without this flag
        // show_page would enter itself halfway through.
        page_switch_ready = false;
        // The sound options change the settings as they go and never write them: leaving their page, whichever
        // way, is when they are kept.
        if (page == MainMenuPage_Sound && next != MainMenuPage_Sound)
            write_sound_settings();
        // The old page is hidden before the new one is shown. The other way round, two pages
        // sharing the dimming layer would end with it hidden.
        set_page_visible(page, false);
        page = next;
        Orvane::Camera2d* front = front_scene->get_camera();
        // The back camera takes the front one's position, so the background stays lined up with
        // the menu. The version label comes after that, since its place depends on the front
        // camera.
        front->position = centre_of(dim_overlay->get_bounds());
        back_scene->get_camera()->position = front->position;
        place_version_label();
        dim_overlay->position = front->position;
        set_page_visible(page, true);
        page_switch_ready = true;
        // Ends when the last pass raised no request. A change of the Continue row costs one extra
        // pass: the next one finds row and saves in agreement and asks for nothing.
        if (!page_switch_pending)
            return;
        page_switch_pending = false;
        next = pending_page;
    }
}

// Brings the Continue row into line with the save list. It returns early when they already agree,
// which is what lets show_page come to rest, since a real change lays the screen out and asks for
// the main page again.
void MainScreen::follow_save_games()
{
    MenuButtonList* list = page_lists[MainMenuPage_Main];
    if (list == nullptr)
        return;
    const bool saves = has_save_game();
    if (saves && detached_continue != nullptr)
    {
        // Always goes back to the top, because the row's index decides what it does.
        list->insert(0, detached_continue);
        detached_continue->set_visible(true);
        detached_continue = nullptr;
    }
    else if (!saves && detached_continue == nullptr && list->count() > 0)
    {
        // While Continue is in the list it is the first row, so the front button is the one to
        // take out.
        ImageButton* first = list->buttons.front();
        list->take_out(first);
        first->set_visible(false);
        detached_continue = first;
    }
    else
    {
        return;
    }
    // The other rows move by one place, so all are laid out again. This also closes an open
    // dialog.
    on_resolution_changed(back_buffer_width(), back_buffer_height());
    // The selection ends on the top row: Continue if it has just returned, New Game if it has
    // gone.
    list->select(list->selected + 1);
    list->select(0);
}

void MainScreen::set_page_visible(int page_index, bool visible)
{
    // Done before the visibility is set, so a row just put back follows its page, and one just
    // taken out is no longer reached and stays hidden. It runs when the main page is hidden as
    // well as when it is shown.
    if (page_index == MainMenuPage_Main)
        follow_save_games();
    if (MenuButtonList* list = page_lists[page_index])
        list->set_visible(visible);
    for (Orvane::Object2d* object : page_objects[page_index])
        object->set_visible(visible);
}

// Gives null both for a number outside the pages and for a page that has a window instead of rows.
MenuButtonList* MainScreen::get_page_list(int page_index) const
{
    if (page_index < 0 || page_index >= MainMenuPage_Count)
        return nullptr;
    return page_lists[page_index];
}

// The main and options pages are made of rows and fall to the default, so callers must expect
// null.
BaseMenu* MainScreen::page_window(int page_index) const
{
    switch (page_index)
    {
    case MainMenuPage_Credits:
        return credits;
    case MainMenuPage_Sound:
        return sound_options;
    case MainMenuPage_Stats:
        return stats_table;
    case MainMenuPage_Game:
        return game_options;
    case MainMenuPage_Graphics:
        return graphic_options;
    case MainMenuPage_Controls:
        return controls_options;
    default:
        return nullptr;
    }
}

// Called when the sound page is left and when the screen shuts down on it. Without a sound window
// there is nothing to keep.
void MainScreen::write_sound_settings()
{
    if (sound_options != nullptr && ConfigManager::instance)
        ConfigManager::instance->write_config();
}

// Tells whether Escape or B may leave the controls page. A window waiting for a key or button is
// not idle and gets the input itself. With no window at all the answer is yes.
bool MainScreen::controls_idle() const
{
    if (const auto* key_window = dynamic_cast<const ControlsOptions*>(controls_options))
        return key_window->is_idle();
    const auto* pad_window = dynamic_cast<const GamePadOptions*>(controls_options);
    return pad_window == nullptr || pad_window->is_idle();
}

// Any slot counts here, even one whose hero is dead; pick_continue makes that distinction.
bool MainScreen::has_save_game() const
{
    return Profile::instance != nullptr && !Profile::instance->save_slots.empty();
}

// Layout

void MainScreen::place_rows(MenuButtonList* list, const Orvane::Vector2<float>& start,
                            const Orvane::Rectangle<float>& view, float margin)
{
    if (list == nullptr)
        return;
    // Rows run downwards from here, each one its own height plus the margin below the last: from y
    // 350 with rows 40 high and a gap of 10 they stand at 350, 400 and 450.
    Orvane::Vector2<float> at = start + (compact() ? Orvane::Vector2<float>(0.0f, 0.0f) : ROWS_BELOW_START);
    for (ImageButton* row : list->buttons)
    {
        row->set_button_position(at);
        at.y += row->get_height() + margin;
        Orvane::Rectangle<float> r = row->get_bounds();
        const float view_right = view.x + view.width;
        if (compact())
        {
            // Pulls a row that runs off the right back to 10 inside the edge. With the edge at
            // 320, a width of 200 and an origin at 100, the position becomes 210 and the row spans
            // 110 to 310.
            if (r.x + r.width + EDGE_MARGIN > view_right)
                row->set_button_position(
                    Orvane::Vector2<float>(view_right - (r.width - row->origin.x + EDGE_MARGIN), row->position.y));
            continue;
        }
        if (r.x + r.width + EDGE_MARGIN > view_right)
            row->set_button_position(Orvane::Vector2<float>(view_right - (r.width + EDGE_MARGIN), row->position.y));
        // Read again, as the line above may have moved the row.
        r = row->get_bounds();
        if (view.x > r.x - EDGE_MARGIN)
            row->set_button_position(Orvane::Vector2<float>(view.x + r.width + EDGE_MARGIN, row->position.y));
    }
}

// Lays out the whole screen for a window size. It is also the way to refresh the rows after
// Continue comes or goes, and is then called with the current size. It ends on the main page with
// no dialog open.
void MainScreen::on_resolution_changed(int width, int height)
{
    if (front_scene == nullptr)
        return;
    Orvane::Camera2d* front = front_scene->get_camera();
    front->zoom = 1.0f;
    for (BaseMenu* window : {graphic_options, credits})
        if (window != nullptr)
            window->on_screen_resize(width, height);

    // The dimming layer takes the window's size first, and both cameras then take theirs from it.
    dim_overlay->set_size(static_cast<float>(width), static_cast<float>(height));
    size_camera(front, dim_overlay->get_scaled_size());
    size_camera(back_scene->get_camera(), dim_overlay->get_scaled_size());

    // Taken after the camera has its new size, since the logo and rows are kept inside this view.
    const Orvane::Rectangle<float> view = front->get_bounds();
    const float margin = compact() ? COMPACT_ROW_GAP : ROW_GAP;
    const Orvane::Vector2<float> start =
        layout != nullptr ? layout->get_vector2(KEY_BUTTONS_START, Orvane::Vector2<float>(0.0f, 0.0f))
                          : Orvane::Vector2<float>(0.0f, 0.0f);

    logo->position = start - LOGO_ABOVE_ROWS;
    Orvane::Rectangle<float> l = logo->get_bounds();
    // Moves the logo left by what sticks out plus 10: with a right edge at 830 in a view ending at
    // 800 it moves by 40 and ends at 790.
    if (l.x + l.width > view.x + view.width)
        logo->position.x -= (l.x + l.width - (view.x + view.width)) + EDGE_MARGIN;
    // A logo that would start above the view goes to the top-left corner instead, which changes x
    // as well as y.
    if (logo->position.y < view.y)
        logo->position = Orvane::Vector2<float>(view.x + EDGE_MARGIN, view.y + EDGE_MARGIN);
    // The logo may have moved, so its bounds are read again for the left edge. A left side 15
    // outside moves it by 25, to 10 inside.
    l = logo->get_bounds();
    if (view.x > l.x)
        logo->position.x += (view.x - l.x) + EDGE_MARGIN;

    place_rows(page_lists[MainMenuPage_Main], start, view, margin);
    place_rows(page_lists[MainMenuPage_Options], start, view, margin);

    close_dialogs();
    if (stats_table != nullptr)
        stats_table->on_screen_resize(width, height);
    place_version_label();
    // Whatever page was open, the player returns to the main one. During building or a page switch
    // the request only waits.
    request_page(MainMenuPage_Main);
}

void MainScreen::close_dialogs()
{
    // A display change drops an open question unanswered; the pending load slot stays as it was.
    if (GameDialogBox::instance != nullptr)
    {
        // No answer handler runs for a dropped question, so the block on the menu's input has to
        // be lifted here.
        GameDialogBox::instance->close();
        input_blocked = false;
    }
    if (LoadGameDialog::instance != nullptr)
    {
        LoadGameDialog::instance->close();
        input_blocked = false;
    }
}

void MainScreen::place_version_label()
{
    // The label is missing before enter makes it and after shutdown lets it go.
    if (version_label == nullptr || front_scene == nullptr)
        return;
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    const Orvane::Camera2d* front = front_scene->get_camera();
    const Orvane::Vector2<float> k = front->position + front->origin;
    version_label->position =
        Orvane::Vector2<float>(visible.x + visible.width - EDGE_MARGIN - k.x,
                               visible.y + visible.height - (version_label->get_height() - 10.0f) - k.y);
}

// Uses front_scene without a check, so call it only while the screen is entered.
Orvane::Vector2<float> MainScreen::front_centre() const
{
    return centre_of(front_scene->get_camera()->get_bounds());
}

Orvane::Vector2<float> MainScreen::mouse_world_position() const
{
    const Orvane::Vector2<float> pointer =
        Orvane::Mouse::instance ? Orvane::Mouse::instance->get_position() : Orvane::Vector2<float>(0.0f, 0.0f);
    if (front_scene == nullptr)
        return pointer;
    // The inverse of the view matrix takes the pointer from screen to scene coordinates, in which
    // the rows and windows have their bounds.
    return Orvane::Vector2<float>::transform(pointer, front_scene->get_camera()->get_view_matrix().invert());
}

// The per-frame check of the Continue row

void MainScreen::update(float& elapsed_ms)
{
    // The statistics table is updated only while its page is shown: a store that has not answered yet is asked
    // again then, not on every frame of every page.
    if (page == MainMenuPage_Stats && stats_table != nullptr)
        stats_table->update(elapsed_ms);
    if (page != MainMenuPage_Main)
        return;
    // The timer starts at zero, so the first frame of the main page already checks. After that,
    // frames of 16 ms pass the 300 ms on the nineteenth. It stands still on other pages.
    save_check_timer -= elapsed_ms;
    if (save_check_timer >= 0.0f)
        return;
    save_check_timer = SAVE_CHECK_MS;
    // The profile's list is compared, not rebuilt: the profile rescans the folder itself after every save, delete
    // and download, and a rescan here read every save header and the ghosts file three times a second.
    const bool saves = has_save_game();
    // Only a disagreement between saves and row asks for the page again; show_page then has
    // follow_save_games move the row. An open dialog is closed by the layout that follows.
    if ((saves && detached_continue != nullptr) || (!saves && detached_continue == nullptr))
        request_page(MainMenuPage_Main);
}

// Row actions and dialog answers

int MainScreen::main_action_of(int row) const
{
    // Without Continue the list begins at New Game, so row 0 becomes action 1 and Exit, at row 4,
    // action 5, the same numbers they have when Continue is in place.
    return row + (!has_save_game() && detached_continue != nullptr ? 1 : 0);
}

// Mouse, keyboard and gamepad all end up here, so a row does the same thing however it is chosen.
void MainScreen::activate_row(int page_index, int row)
{
    play_selected();
    if (page_index == MainMenuPage_Main)
    {
        switch (main_action_of(row))
        {
        case MainAction_Continue:
            // Continue offers the first slot of the profile's list.
            pick_continue(0);
            break;
        case MainAction_NewGame:
            // The question is asked only when there is progress to overwrite. Otherwise the answer
            // handler is called directly as if Load or Yes had been chosen, so both ways start the
            // game through the same code.
            if (has_save_game())
            {
                GameDialogBox* box = GameDialogBox::get_instance();
                box->show(front_centre(), DIALOG_DEPTH,
                          translated("Starting a new game will overwrite your current progress."),
                          GameDialogBox::AnswerCallback(this, &MainScreen::on_new_game_answer));
                show_dialog(box);
            }
            else
            {
                on_new_game_answer(DialogBox_Yes);
            }
            break;
        case MainAction_Stats:
            request_page(MainMenuPage_Stats);
            break;
        case MainAction_Options:
            request_page(MainMenuPage_Options);
            break;
        case MainAction_Credits:
            request_page(MainMenuPage_Credits);
            break;
        case MainAction_Exit:
            confirm_exit();
            break;
        default:
            break;
        }
        return;
    }
    if (page_index != MainMenuPage_Options)
        return;
    switch (row)
    {
    case OptionsAction_Back:
        request_page(MainMenuPage_Main);
        break;
    case OptionsAction_Game:
        request_page(MainMenuPage_Game);
        break;
    case OptionsAction_Sound:
        request_page(MainMenuPage_Sound);
        break;
    case OptionsAction_Graphics:
        request_page(MainMenuPage_Graphics);
        break;
    case OptionsAction_Controls:
        request_page(MainMenuPage_Controls);
        break;
    case OptionsAction_Language:
        if (Orvane::ScreenManager::instance)
            Orvane::ScreenManager::instance->go_to_screen("ChooseLanguageScreenName");
        break;
    default:
        break;
    }
}

// Every question goes through here. While input_blocked is set the menu ignores clicks, keys and
// buttons; the answer handlers or close_dialogs must clear it, or the menu stays dead.
void MainScreen::show_dialog(GameDialogBox* dialog)
{
    front_scene->add_object(dialog);
    input_blocked = true;
}

void MainScreen::on_new_game_answer(DialogBoxButton button)
{
    // Cleared for every answer, so declining brings the menu back to life.
    input_blocked = swallow_next_input = false;
    if (button != DialogBox_Yes)
        return;
    if (Profile::instance)
        Profile::instance->game_mode = 0;
    if (Orvane::ScreenManager::instance)
        Orvane::ScreenManager::instance->go_to_screen("CreateNewGameScreen");
}

void MainScreen::pick_continue(int slot)
{
    Profile* profile = Profile::instance;
    // A missing profile, a slot outside the list or a dead hero ends it quietly, with no dialog
    // and pending_load_slot unchanged.
    if (profile == nullptr || profile->save_slots.empty() || slot < 0 ||
        slot >= static_cast<int>(profile->save_slots.size()) || profile->save_slots[slot]->dead)
        return;
    // The answer callback carries only the button, so the slot has to be remembered here.
    pending_load_slot = slot;
    // The joke takes the preview's place but has the same answer handler, so Yes loads the game
    // just as well.
    if (Orvane::random_chance(JOKE_CHANCE))
    {
        GameDialogBox* box = GameDialogBox::get_instance();
        box->show(front_centre(), DIALOG_DEPTH,
                  Orvane::format_string("%s #%i!", translated("Please insert floppy disk").c_str(),
                                        Orvane::random_int(JOKE_DISK_MIN, JOKE_DISK_MAX)),
                  GameDialogBox::AnswerCallback(this, &MainScreen::on_load_answer));
        show_dialog(box);
        return;
    }
    LoadGameDialog* dialog = LoadGameDialog::get_load_instance();
    dialog->show_slot(front_centre(), DIALOG_DEPTH, *profile->save_slots[slot],
                      GameDialogBox::AnswerCallback(this, &MainScreen::on_load_answer));
    show_dialog(dialog);
}

void MainScreen::on_load_answer(DialogBoxButton button)
{
    if (button == DialogBox_Yes && pending_load_slot != -1)
    {
        input_blocked = false;
        Profile* profile = Profile::instance;
        // Checked again, because the slot list may have been scanned anew while the dialog was
        // open, leaving the index past its end or on a dead hero.
        const bool alive = profile != nullptr && pending_load_slot < static_cast<int>(profile->save_slots.size()) &&
                           !profile->save_slots[pending_load_slot]->dead;
        if (alive && load_slot(pending_load_slot))
        {
            input_blocked = swallow_next_input = false;
            // The menu track is stopped and its name forgotten together, so GameSound does not go
            // on naming music that no longer plays.
            if (Orvane::SoundManager::instance)
                Orvane::SoundManager::instance->stop_sound(MUSIC);
            if (GameSound::instance)
                GameSound::instance->current_music.clear();
            if (Orvane::ScreenManager::instance)
                Orvane::ScreenManager::instance->go_to_screen("GameScreen");
            return;
        }
    }
    // Reached on Cancel, on dismissal and when loading fails: the menu simply takes input again.
    input_blocked = swallow_next_input = false;
}

// Returns false for a slot that does not exist as well as for a failed load, so the caller has one
// case to handle.
bool MainScreen::load_slot(int slot)
{
    Profile* profile = Profile::instance;
    if (profile == nullptr || slot < 0 || slot >= static_cast<int>(profile->save_slots.size()))
        return false;
    return profile->load_game(profile->save_slots[slot]->path);
}

void MainScreen::confirm_exit()
{
    if (Orvane::random_chance(EXIT_QUESTION_CHANCE))
    {
        GameDialogBox* box = GameDialogBox::get_instance();
        box->show(front_centre(), DIALOG_DEPTH, translated("Already leaving? Are you sure??"),
                  GameDialogBox::AnswerCallback(this, &MainScreen::on_exit_answer));
        show_dialog(box);
        return;
    }
    if (Orvane::Application::instance)
        Orvane::Application::instance->quit();
}

void MainScreen::on_exit_answer(DialogBoxButton button)
{
    // While the application quits the menu stays blocked, so nothing else can be started on the
    // way out.
    if (button == DialogBox_Yes)
    {
        if (Orvane::Application::instance)
            Orvane::Application::instance->quit();
        return;
    }
    input_blocked = false;
    // The key or button that declined must not reach the menu too, where Exit is still selected
    // and would be chosen again. The next keyboard or gamepad event is dropped for that reason;
    // the mouse does not look at this flag.
    swallow_next_input = true;
}

// The window's pointer tells which page to return to: option windows lead back to the options,
// credits and statistics to the main page.
void MainScreen::on_menu_closed(Orvane::Object2d* menu)
{
    if (menu == nullptr)
        return;
    if (menu == sound_options)
    {
        // Leaving page Sound writes the settings.
        request_page(MainMenuPage_Options);
    }
    else if (menu == credits)
    {
        // The credits are the one window whose closing writes the settings right here; the sound
        // page leaves that to show_page.
        if (ConfigManager::instance)
            ConfigManager::instance->write_config();
        request_page(MainMenuPage_Main);
    }
    else if (menu == graphic_options || menu == controls_options || menu == game_options)
    {
        request_page(MainMenuPage_Options);
    }
    else if (menu == stats_table)
    {
        request_page(MainMenuPage_Main);
    }
}

// Input

void MainScreen::on_mouse_moved()
{
    if (front_scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    // The cursor follows the mouse even while a dialog blocks the menu, so the player can still
    // point at the answers.
    if (cursor != nullptr)
        cursor->position = at;
    if (input_blocked)
        return;
    if (MenuButtonList* list = page_lists[page])
    {
        const int hovered = list->index_at(at);
        // Between rows the last selection stays, so the keyboard can carry on from it.
        if (hovered >= 0)
            list->select(hovered);
    }
    if (BaseMenu* window = page_window(page))
        window->on_mouse_move(Orvane::Vector2<float>(0.0f, 0.0f), at);
    // The sizes are checked because they divide below. The background leans from -10 to 10 across
    // and from -5 to 5 down: a pointer at a quarter of the width gives -5, one in the middle gives
    // 0.
    if (background != nullptr && Orvane::Mouse::instance != nullptr && back_buffer_width() > 0 &&
        back_buffer_height() > 0 &&
        (page == MainMenuPage_Main || page == MainMenuPage_Options || page == MainMenuPage_Game))
    {
        const Orvane::Vector2<float> m = Orvane::Mouse::instance->get_position();
        // Cleared first, so the new lean replaces the old one instead of adding to it.
        background->reset_parallax();
        background->add_parallax(Orvane::Vector2<float>(m.x / static_cast<float>(back_buffer_width()) * 20.0f - 10.0f,
                                                        m.y / static_cast<float>(back_buffer_height()) * 10.0f - 5.0f));
    }
}

void MainScreen::on_mouse_pressed()
{
    if (input_blocked || front_scene == nullptr || Orvane::Mouse::instance == nullptr ||
        !Orvane::Mouse::instance->pressed_now[Orvane::Mouse::BUTTON_LEFT])
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    // Only these two windows act on the press itself; rows and the other windows wait for the
    // release.
    if (page == MainMenuPage_Sound && sound_options != nullptr)
        sound_options->on_mouse_down(at);
    else if (page == MainMenuPage_Stats && stats_table != nullptr)
        stats_table->on_mouse_down(at);
}

void MainScreen::on_mouse_released()
{
    if (input_blocked || front_scene == nullptr)
        return;
    const Orvane::Vector2<float> at = mouse_world_position();
    if (MenuButtonList* list = page_lists[page])
    {
        const int row = list->index_at(at);
        if (row >= 0)
        {
            // Returns at once because the row may have changed the page, and the same release
            // would otherwise go to the window that has just opened.
            activate_row(page, row);
            return;
        }
    }
    if (BaseMenu* window = page_window(page))
        window->on_mouse_up(at);
}

void MainScreen::on_key_down()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (input_blocked || keys == nullptr || front_scene == nullptr)
        return;
    if (swallow_next_input)
    {
        // Drops a single event, the one left over from declining to exit.
        swallow_next_input = false;
        return;
    }
    // While the statistics ask before a reset, Escape is the question's.
    const bool stats_asking =
        page == MainMenuPage_Stats && stats_table != nullptr && stats_table->holds_pad_focus(nullptr);
    if (keys->is_key_just_pressed(Orvane::KeyCode_Escape) && !stats_asking)
    {
        switch (page)
        {
        case MainMenuPage_Sound:
        case MainMenuPage_Graphics:
        case MainMenuPage_Game:
            // Returns after the change, so this Escape does nothing further on the options page.
            request_page(MainMenuPage_Options);
            return;
        case MainMenuPage_Controls:
            // While a row waits for a key or a button, Escape is the window's: it ends the keyboard window's wait in
            // this very frame, since a quick tap may be up again by the next one.
            if (controls_idle())
                request_page(MainMenuPage_Options);
            else
                controls_options->on_key_input();
            return;
        case MainMenuPage_Options:
        case MainMenuPage_Credits:
        case MainMenuPage_Stats:
            request_page(MainMenuPage_Main);
            break;
        default:
            break;
        }
    }
    // Read after the switch above: when Escape has led back to the main page, the rest of this
    // event is handled there.
    const int current = page;
    if (current == MainMenuPage_Main && background != nullptr && keys->is_key_just_pressed(Orvane::KeyCode_R))
        background->toggle_variant();
    if (MenuButtonList* list = page_lists[current])
    {
        // Moves before Enter is looked at, so Enter acts on the selection as it stands now. A
        // selection below zero means no row is chosen.
        list->navigate_keys();
        if (keys->is_key_just_pressed(Orvane::KeyCode_Enter) && list->selected >= 0)
            activate_row(current, list->selected);
        return;
    }
    // Of the windows, only these two are given keys from here.
    if ((current == MainMenuPage_Controls && controls_options != nullptr) ||
        (current == MainMenuPage_Sound && sound_options != nullptr))
        page_window(current)->on_key_input();
}

void MainScreen::on_button_pressed(Orvane::GamePad* pad)
{
    if (input_blocked || pad == nullptr || front_scene == nullptr)
        return;
    Profile* profile = Profile::instance;
    if (profile != nullptr && !profile->gamepad_mode)
    {
        // The first pad event rebuilds every row and window in pad mode, and does nothing else.
        profile->gamepad_mode = true;
        // The pad that sent the event becomes the player's; from then on events of other pads are
        // ignored.
        profile->gamepad_id = static_cast<int32_t>(pad->id);
        if (Orvane::ScreenManager::instance)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
        return;
    }
    // Comes after the change of mode, so the first pad event switches modes even when an input was
    // due to be dropped.
    if (swallow_next_input)
    {
        swallow_next_input = false;
        return;
    }
    if (profile != nullptr && pad->id != profile->gamepad_id)
        return;
    // While the statistics hold the pad for their question, B and Back belong to it and go on to
    // the window at the end.
    const bool stats_asking = page == MainMenuPage_Stats && stats_table != nullptr && stats_table->holds_pad_focus(pad);
    if ((pad->is_button_just_released(Orvane::PadButton_Back) || pad->is_button_just_released(Orvane::PadButton_B)) &&
        !stats_asking)
    {
        switch (page)
        {
        case MainMenuPage_Sound:
        case MainMenuPage_Graphics:
        case MainMenuPage_Game:
        case MainMenuPage_Controls:
            if (page == MainMenuPage_Controls && !controls_idle())
            {
                // While the controller window waits for a button, B is a binding.
                controls_options->on_pad_button_pressed(pad);
                return;
            }
            // The game options see the button before their page is left.
            if (page == MainMenuPage_Game && game_options != nullptr)
                game_options->on_pad_button_pressed(pad);
            request_page(MainMenuPage_Options);
            return;
        case MainMenuPage_Options:
        case MainMenuPage_Credits:
        case MainMenuPage_Stats:
            request_page(MainMenuPage_Main);
            break;
        default:
            break;
        }
    }
    // Taken after the switch, so once B has led back to the main page the remaining checks apply
    // to that page.
    const int current = page;
    if (current == MainMenuPage_Main && background != nullptr &&
        pad->is_button_just_released(Orvane::PadButton_LeftShoulder))
        background->toggle_variant();
    if (MenuButtonList* list = page_lists[current])
    {
        list->navigate_pad(pad);
        if (pad->is_button_just_released(Orvane::PadButton_A) && list->selected >= 0)
        {
            activate_row(current, list->selected);
            return;
        }
    }
    // Pages with rows have no window, so this reaches only the window pages, including a B or Back
    // that the statistics kept for themselves.
    if (BaseMenu* window = page_window(current))
        window->on_pad_button_pressed(pad);
}

void MainScreen::on_pad_update(Orvane::GamePad* pad)
{
    const Profile* profile = Profile::instance;
    // With a profile only its own pad moves the background; without one every pad does. Neither
    // the page nor an open dialog matters here.
    if (pad == nullptr || background == nullptr || (profile != nullptr && pad->id != profile->gamepad_id))
        return;
    background->reset_parallax();
    // The lean is ten times the stick: 0.5 to the right moves it by 5.
    background->add_parallax(Orvane::Vector2<float>(pad->left_stick.x * 10.0f, pad->left_stick.y * 10.0f));
}

// Shutdown

void MainScreen::shutdown()
{
    // The sound and controller windows keep their changes in the settings and write them when they are left;
    // the game closing on their page leaves them too.
    if (page == MainMenuPage_Sound)
        write_sound_settings();
    // Null for the keyboard window, which then has nothing to commit here.
    auto* pad_window = dynamic_cast<GamePadOptions*>(controls_options);
    if (page == MainMenuPage_Controls && pad_window != nullptr)
        pad_window->commit();
    // From now on a request only waits, and the next enter throws it away, so nothing can switch
    // pages while the screen is taken apart.
    page_switch_ready = false;
    // Has to come while the front scene still exists, as the dialogs were added to it.
    close_dialogs();
    // Only the pointers are cleared: these objects were given to the scenes.
    dim_overlay = nullptr;
    background = nullptr;
    cursor = nullptr;
    logo = nullptr;
    version_label = nullptr;
    for (MenuButtonList*& list : page_lists)
    {
        // The lists are not in a scene, so they are deleted by hand; their rows are scene objects.
        delete list;
        list = nullptr;
    }
    detached_continue = nullptr;
    // The scenes release the windows.
    controls_options = nullptr;
    for (std::vector<Orvane::Object2d*>& objects : page_objects)
        objects.clear();
    // Done before the scenes go, so no event can arrive for rows and windows that no longer exist.
    Orvane::stop_listening_to_input(this);
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->use_virtual_resolution = saved_virtual_resolution;
    Screen::shutdown();
    // The scenes took the windows with them.
    graphic_options = game_options = sound_options = stats_table = credits = nullptr;
    // A null front_scene is what the input handlers, show_page and on_resolution_changed test to
    // do nothing until the next enter.
    front_scene = back_scene = nullptr;
    layout = nullptr;
}
} // namespace Murkhollow
