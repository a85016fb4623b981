#pragma once
#include "game/screens/Cutscene.h"
#include "game/screens/Page.h"

#include <vector>

namespace Orvane
{
class Font;
class INI_Reader;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// The controls shown over the floor, one page: a prepared picture of the keys and the mouse, or in game-pad mode
// the controller with the player's current bindings written beside its buttons. Which page it shows is decided
// when it is made, so an open tutorial keeps its page when the mode changes. Any advance input finishes it: the
// in-game screen plays again and the tutorial releases itself.
class Tutorial : public Cutscene
{
public:
    class Page1;
    class Page1_GamePad;

    // The layout section of the pad page's label offsets, taken from the screen centre.
    static constexpr const char* GAMEPAD_LAYOUT_SECTION = "Tutorial_Gamepad_XboxOne";
    // The layout section of the keyboard page's key labels, taken from the picture's top-left corner.
    static constexpr const char* KEYBOARD_LAYOUT_SECTION = "Tutorial_Keyboard";
    static constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";

    Tutorial(const Orvane::Vector2<float>& screen_size, float depth_value);
    ~Tutorial() override;
    void finish() override;
};

// The keyboard-and-mouse page: a veil and the controls picture, whose own pivot (its bottom-right corner) stands
// at the screen's bottom-right corner, with the player's keys written beside the picture's keys (a rebound key
// shows as bound) and the keys that have no picture, each with what it does. A label without a layout offset
// stands at the picture's top-left corner.
class Tutorial::Page1 : public Page
{
public:
    static constexpr int LABEL_COUNT = 11;

    Page1(float depth, const Orvane::Vector2<float>& size);
    void resize(int width, int height) override;

    // The key labels in layout order, each with its key in the layout section.
    Orvane::Font* label(int index) const;
    static const char* label_key(int index);

    Orvane::Sprite* backdrop = nullptr;
    Orvane::Sprite* picture = nullptr;
    std::vector<Orvane::Font*> key_labels; // drawables of the page
};

// The game-pad page: a veil, the controller picture at the centre and twelve labels at their layout offsets from
// it. A button that no labelled action is bound to gets an empty label.
class Tutorial::Page1_GamePad : public Page
{
public:
    static constexpr int LABEL_COUNT = 12;

    Page1_GamePad(float depth, const Orvane::Vector2<float>& size);
    void draw() override;
    void resize(int width, int height) override;

    // The labels in layout order, each with its key in the layout section.
    Orvane::Font* label(int index) const;
    static const char* label_key(int index);

    Orvane::Sprite* backdrop = nullptr;
    Orvane::Sprite* picture = nullptr;
    Orvane::Font* select_ability_label = nullptr;
    Orvane::Font* show_buffs_label = nullptr;
    Orvane::Font* previous_enemy_label = nullptr;
    Orvane::Font* next_enemy_label = nullptr;
    Orvane::Font* minimap_label = nullptr;
    Orvane::Font* ability_attack_label = nullptr;
    Orvane::Font* weapon_attack_label = nullptr;
    Orvane::Font* pick_label = nullptr;
    Orvane::Font* inventory_label = nullptr;
    Orvane::Font* pause_menu_label = nullptr;
    Orvane::Font* movement_label = nullptr;
    Orvane::Font* help_label = nullptr;
    Orvane::INI_Reader* layout = nullptr; // the layout cache's
};
} // namespace Murkhollow
