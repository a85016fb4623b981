#pragma once
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
class Scene2d;
} // namespace Orvane

namespace Murkhollow
{
class CustomGameOptions;
class GameCursor;
class ImageButton;

// Where the player chooses the dungeon of a new game, after creating the hero: a column of cards (three dungeons
// and the custom game) with Start and Back. Start records the choice (profile, statistics) and goes to the intro;
// the custom-game card opens the custom window inside this screen instead; Back returns to the hero creation.
// Locked cards are drawn dark and cannot be selected, nor moved past with keys or the pad. It works in window
// pixels with the window centre as the world origin. Everything it shows belongs to its scene, built on entry
// and released on shut-down; the selection always starts on the first card. The touch listener of the other
// front-end screens is left out: this screen never registered it. A second scene holding nothing is left out too.
class DungeonSelectScreen : public Orvane::Screen,
                            public Orvane::KeyboardListener,
                            public Orvane::MouseListener,
                            public Orvane::GamePadListener
{
public:
    // One dungeon's card: a small looping picture of the place with its caption below, and a frame behind it
    // while selected. A locked card is drawn dark and cannot be selected. Owns its caption and frame.
    class DungeonSelection : public Orvane::Sprite
    {
    public:
        DungeonSelection(const std::string& caption, const std::string& bank, const std::string& animation_name);
        ~DungeonSelection() override;
        DungeonSelection(const DungeonSelection&) = delete;
        DungeonSelection& operator=(const DungeonSelection&) = delete;

        void set_enabled(bool value);
        // The frame behind the card (when shown), the card, then the caption below it, on whole pixels.
        void draw() override;

        Orvane::Font* label = nullptr; // owned
        bool highlighted = false;
        Orvane::Sprite* card_frame = nullptr; // owned
        bool enabled = true;
    };

    static constexpr const char* CUSTOM_CARD = "custom_game";

    DungeonSelectScreen();
    ~DungeonSelectScreen() override;
    DungeonSelectScreen(const DungeonSelectScreen&) = delete;
    DungeonSelectScreen& operator=(const DungeonSelectScreen&) = delete;

    bool enter() override;
    void shutdown() override;
    void draw() override;
    void on_resolution_changed(int width, int height) override;

    void on_key_down() override;
    void on_mouse_moved() override;
    void on_mouse_pressed() override;
    void on_mouse_released() override;
    void on_button_pressed(Orvane::GamePad* pad) override;

    // Clamps the index to the cards; a locked card changes nothing (and plays nothing). Otherwise the card is
    // selected, also when it already was, with the selection sound.
    void select_card(int index);
    // The custom-game card opens its window; any other card records the choice and goes to the intro ("rothar"
    // from its third page).
    void confirm();
    void go_back();

    // "mansion" is always open; "rackan" once the game was beaten; "rothar" and "custom_game" once achievement
    // 19 reached its target or a run finished in Rackan. Any other id is locked.
    static bool is_card_unlocked(const std::string& dungeon_id);
    // Adds one game and one game of the profile's hero class to the statistics (a custom game counts these too).
    static void count_new_game();

    // The pointer in the scene's world coordinates.
    Orvane::Vector2<float> mouse_world_position() const;

    Orvane::Scene2d* scene = nullptr;
    std::vector<DungeonSelection*> cards; // in the scene, top to bottom
    int selected_card = 0;
    GameCursor* cursor = nullptr;
    ImageButton* start_button = nullptr;
    ImageButton* back_button = nullptr;
    CustomGameOptions* custom_options = nullptr; // in the scene, hidden until opened

private:
    ImageButton* make_button(const std::string& text, int pad_button);
    bool custom_window_open() const;
    void follow_pointer();
    void release_retired_scenes();

    // The custom window starts the game from its draw, which shuts this screen down while its scene is being
    // drawn: the scenes are then kept here until that draw is over.
    bool drawing = false;
    std::vector<Orvane::Scene2d*> retired_scenes;
};
} // namespace Murkhollow
