#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Vector2.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"
#include "engine/input/TouchListener.h"

#include <vector>

namespace Orvane
{
class AnimBatchLinearMoveTo;
class Font;
class Object2d;
class Scene2d;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GameCursor;
class ImageButton;

// Where a new run starts ("CreateNewGameScreen"): a row of idle heroes, one per playable class (the tombstepper
// only once the game was beaten), a box under the chosen one with its name and description, a difficulty button
// that cycles Easy, Normal, Hard, Hell, and Select and Cancel. Select makes the hero in the save slot
// "savefile_01" and the dungeon "mansion" (the dungeon selection replaces it), remembers the difficulty in
// config.ini and goes to "DungeonSelectScreen"; Cancel goes back to "MainScreen". The first class shown is drawn
// at random. The screen works in window pixels; everything it shows belongs to its two scenes, built at each entry
// and released at shutdown; it owns its tween pool.
// The compact interface (nothing sets it yet) shrinks the heroes and lets the buttons use the whole window.
class CreateNewGameScreen : public Orvane::Screen,
                            public Orvane::MouseListener,
                            public Orvane::KeyboardListener,
                            public Orvane::TouchListener,
                            public Orvane::GamePadListener
{
public:
    // The layout works on the window's centre 1024 x 800 when the window is larger.
    static constexpr float LAYOUT_WIDTH = 1024.0f;
    static constexpr float LAYOUT_HEIGHT = 800.0f;

    // The gap between heroes and the distance from the first hero to the last for heroes of these scaled widths
    // on a window this wide: the gap starts at 50 and shrinks a pixel a step until the row spans at most 80 % of
    // the window; it may become negative.
    struct HeroRow
    {
        float gap = 0.0f;
        float span = 0.0f;
    };
    static HeroRow fit_hero_row(const std::vector<float>& widths, float window_width);

    CreateNewGameScreen();
    ~CreateNewGameScreen() override;
    CreateNewGameScreen(const CreateNewGameScreen&) = delete;
    CreateNewGameScreen& operator=(const CreateNewGameScreen&) = delete;

    bool enter() override;
    void shutdown() override;
    void on_resolution_changed(int width, int height) override;

    void on_mouse_moved() override;
    void on_mouse_pressed() override;
    void on_mouse_released() override;
    void on_key_down() override;
    void on_touches_began(std::vector<Orvane::Touch*>& touches) override;
    void on_touches_ended(std::vector<Orvane::Touch*>& touches) override;
    void on_touches_moved(std::vector<Orvane::Touch*>& touches) override;
    void on_button_pressed(Orvane::GamePad* pad) override;
    void on_pad_update(Orvane::GamePad* pad) override;

    // Shows the hero at `index` as chosen: it alone animates, the box and the texts go to it, in 80 ms when
    // animated. An index outside the row is ignored.
    void select_class(int index, bool animate);
    // The neighbours, wrapping at both ends; animated, silent.
    void select_previous_class();
    void select_next_class();
    // Any number; one outside 0..3 shows Normal.
    void set_difficulty(int value);
    // Easy, Normal, Hard, Hell, Easy ...
    void cycle_difficulty();
    void start_game();
    void cancel();
    // Places everything in the window (or its centre 1024 x 800).
    void layout();

    int get_selected_class() const { return selected_class; }
    // The difficulty the button shows.
    int get_difficulty() const;
    const std::vector<Orvane::Sprite*>& get_hero_sprites() const { return hero_sprites; }
    ImageButton* get_select_button() const { return select_button; }
    ImageButton* get_cancel_button() const { return cancel_button; }
    ImageButton* get_difficulty_button() const { return difficulty_button; }
    Orvane::Sprite* get_selection_box() const { return selection_box; }
    Orvane::Font* get_class_name_label() const { return class_name_label; }
    Orvane::Font* get_description_label() const { return description_label; }
    Orvane::Scene2d* get_main_scene() const { return main_scene; }

private:
    void fit_cameras();
    void build_ui();
    ImageButton* make_button(int pad_button, const char* label);
    Orvane::Vector2<float> mouse_world_position() const;
    void move(Orvane::Object2d* object, const Orvane::Vector2<float>& to, bool animate);

    Orvane::Scene2d* main_scene = nullptr;   // the heroes, the box and the class name
    Orvane::Scene2d* bottom_scene = nullptr; // the buttons, the description and the cursor
    ImageButton* cancel_button = nullptr;
    ImageButton* select_button = nullptr;
    // Its object name holds the difficulty shown ("Easy", "Normal", "Hard", "Hell").
    ImageButton* difficulty_button = nullptr;
    std::vector<Orvane::Sprite*> hero_sprites; // index i shows hero class i
    int selected_class = 0;
    Orvane::Sprite* selection_box = nullptr;
    Orvane::Font* class_name_label = nullptr;
    Orvane::Font* description_label = nullptr;
    Orvane::AnimBatchLinearMoveTo* move_tweens = nullptr; // owned
    GameCursor* cursor = nullptr;
    bool saved_virtual_resolution = true;
};
} // namespace Murkhollow
