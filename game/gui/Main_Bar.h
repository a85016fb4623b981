#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/SpriteProgressIndicator.h"

#include <array>
#include <cstdint>

namespace Murkhollow
{
class Ability;

// A button of the main bar: a frame with an icon that carries a cooldown overlay.
class MainBar_IconButton : public Orvane::Sprite
{
public:
    // The icon is drawn centred on its position and its overlay from the top-left corner, hence the offset.
    class IconButtonProgress : public SpriteProgressIndicator
    {
    public:
        void on_changed() override;

        Orvane::Vector2<float> overlay_offset = Orvane::Vector2<float>(20.0f, 20.0f);
    };

    MainBar_IconButton();
    ~MainBar_IconButton() override;
    MainBar_IconButton(const MainBar_IconButton&) = delete;
    MainBar_IconButton& operator=(const MainBar_IconButton&) = delete;

    bool highlighted = false;
    IconButtonProgress* icon = nullptr; // owned
};

// The head-up bar of the mouse-and-keyboard layout, reached through Main_Bar::instance. So far it holds the two
// action containers (the weapon attack and the selected ability) and shows the selected ability's cooldown; the
// indicators, the chooser, the layout and the input join later.
class Main_Bar : public BaseMenu
{
public:
    class ActionContainer : public MainBar_IconButton
    {
    public:
        ActionContainer();

        // Null empties the container; the pointer itself is kept, as the saved selection relies on the flag.
        void set_ability(Ability* value);

        bool has_ability = false;
        Ability* ability = nullptr;
        bool has_item = false;
    };

    static Main_Bar* instance;
    static constexpr int WEAPON_ACTION = 0;
    static constexpr int ABILITY_ACTION = 1;

    Main_Bar(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& size, float depth_value);
    ~Main_Bar() override;
    Main_Bar(const Main_Bar&) = delete;
    Main_Bar& operator=(const Main_Bar&) = delete;

    // The ability container's overlay follows the hero's cooldown of its ability; an ability the hero has not
    // learnt shows none.
    void refresh_cooldowns();

    std::array<ActionContainer*, 2> action_containers{}; // owned
    std::int32_t selected_action = WEAPON_ACTION;
};
} // namespace Murkhollow
