#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "engine/input/AccelerometerListener.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"
#include "game/gui/GameDialogBox.h"

#include <vector>

namespace Orvane
{
class Font;
class INI_Reader;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class BaseMenu;
class Dynamic_Background;
class GameCursor;
class ImageButton;
class MenuButtonList;

// The main menu's pages; every change goes through MainScreen::request_page.
enum MainMenuPage : int
{
    MainMenuPage_Main = 0,
    MainMenuPage_Options = 1,
    MainMenuPage_Credits = 2,
    MainMenuPage_Sound = 3,
    MainMenuPage_Stats = 4,
    MainMenuPage_Game = 5,
    MainMenuPage_Graphics = 6,
    MainMenuPage_Controls = 7,
    MainMenuPage_Count = 8,
};

// The title screen and main menu ("MainScreen"): the logo, the main rows (Continue while a save exists, New Game,
// STATS, Options, Credits, Exit), the options rows, and one page per window (credits, sound, statistics, game,
// graphics, controls), over the animated background of its back scene. It works in window pixels with the window
// centre as the origin of its scenes. The game, graphics, sound and controls windows (the keyboard's, or the
// controller's in pad mode), statistics and credits windows are built at every entry.
// The sound window changes the settings as they go, and the menu writes config.ini whenever page Sound is left.
// Everything it shows belongs to its two scenes, released at shutdown; it owns the two row lists.
class MainScreen : public Orvane::Screen,
                   public Orvane::MouseListener,
                   public Orvane::KeyboardListener,
                   public Orvane::TouchListener,
                   public Orvane::AccelerometerListener,
                   public Orvane::GamePadListener
{
public:
    static MainScreen* instance;

    // Actions of the main rows, counted with the Continue row.
    enum MainAction
    {
        MainAction_Continue = 0,
        MainAction_NewGame,
        MainAction_Stats,
        MainAction_Options,
        MainAction_Credits,
        MainAction_Exit,
    };
    enum OptionsAction
    {
        OptionsAction_Back = 0,
        OptionsAction_Game,
        OptionsAction_Sound,
        OptionsAction_Graphics,
        OptionsAction_Controls,
        OptionsAction_Language,
    };

    MainScreen();
    ~MainScreen() override;
    MainScreen(const MainScreen&) = delete;
    MainScreen& operator=(const MainScreen&) = delete;

    bool enter() override;
    void shutdown() override;
    void on_resolution_changed(int width, int height) override;
    void update(float& elapsed_ms) override;

    void on_mouse_moved() override;
    void on_mouse_pressed() override;
    void on_mouse_released() override;
    void on_key_down() override;
    void on_button_pressed(Orvane::GamePad* pad) override;
    void on_pad_update(Orvane::GamePad* pad) override;

    // Shows the page now, or after the page switch that is running (the latest request wins).
    void request_page(int page);
    void activate_row(int page, int row);
    void pick_continue(int slot);
    void confirm_exit();
    void on_new_game_answer(DialogBoxButton button);
    void on_load_answer(DialogBoxButton button);
    void on_exit_answer(DialogBoxButton button);
    void on_menu_closed(Orvane::Object2d* menu);
    bool load_slot(int slot);

    int get_page() const { return page; }
    MenuButtonList* get_page_list(int page) const;
    bool is_input_blocked() const { return input_blocked; }
    bool is_swallowing_next_input() const { return swallow_next_input; }
    ImageButton* get_detached_continue() const { return detached_continue; }
    Orvane::Sprite* get_logo() const { return logo; }
    Orvane::Sprite* get_dim_overlay() const { return dim_overlay; }
    Dynamic_Background* get_background() const { return background; }
    Orvane::Scene2d* get_front_scene() const { return front_scene; }
    // The action of a row of the main list, counted with the Continue row.
    int main_action_of(int row) const;

private:
    void show_page(int page);
    void set_page_visible(int page, bool visible);
    void build_menus();
    void build_main_rows(int label_size);
    void build_options_rows(int label_size);
    ImageButton* make_row(const std::string& label, int label_size);
    void follow_save_games();
    void place_version_label();
    void place_rows(MenuButtonList* list, const Orvane::Vector2<float>& start, const Orvane::Rectangle<float>& view,
                    float margin);
    Orvane::Vector2<float> mouse_world_position() const;
    Orvane::Vector2<float> front_centre() const;
    // The page's window, or null (also while that window is not built yet).
    BaseMenu* page_window(int page) const;
    void add_window(BaseMenu* window, int page);
    void show_dialog(GameDialogBox* dialog);
    bool has_save_game() const;
    void write_sound_settings();
    // False while the controls window waits for a key or button to bind: Escape, B and Back are then its own.
    bool controls_idle() const;
    void close_dialogs();

    Orvane::Scene2d* back_scene = nullptr;
    Orvane::Scene2d* front_scene = nullptr;
    Dynamic_Background* background = nullptr;
    int page = MainMenuPage_Main;
    bool input_blocked = false;
    bool swallow_next_input = false;
    MenuButtonList* page_lists[MainMenuPage_Count] = {};
    std::vector<Orvane::Object2d*> page_objects[MainMenuPage_Count];
    Orvane::Sprite* logo = nullptr;
    BaseMenu* graphic_options = nullptr;
    BaseMenu* controls_options = nullptr; // the keyboard window, or the controller window in pad mode
    BaseMenu* game_options = nullptr;
    BaseMenu* stats_table = nullptr;
    BaseMenu* sound_options = nullptr;
    BaseMenu* credits = nullptr;
    GameCursor* cursor = nullptr;
    Orvane::Sprite* dim_overlay = nullptr;
    Orvane::Font* version_label = nullptr;
    int pending_load_slot = -1;
    Orvane::INI_Reader* layout = nullptr;
    ImageButton* detached_continue = nullptr;
    bool page_switch_ready = false;
    bool page_switch_pending = false;
    int pending_page = MainMenuPage_Main;
    float save_check_timer = 0.0f;
    bool saved_virtual_resolution = true;
};
} // namespace Murkhollow
