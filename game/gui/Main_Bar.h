#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/SpriteProgressIndicator.h"

#include <array>
#include <cstdint>
#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
class Ability;
class AbilityMenu;
class Equipment;
class HealthIndicator;
class Hero;
class XPIndicator;

// A button of the main bar: a frame with an icon that carries a cooldown overlay, an optional label and a
// highlight. Owns its icon, label and highlight.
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

    static constexpr float ICON_IN_FRONT = 0.00000003f;
    static constexpr float HIGHLIGHT_IN_FRONT = 0.00000001f;
    static constexpr float LABEL_IN_FRONT = 0.0000001f;

    MainBar_IconButton();
    ~MainBar_IconButton() override;
    MainBar_IconButton(const MainBar_IconButton&) = delete;
    MainBar_IconButton& operator=(const MainBar_IconButton&) = delete;

    // The frame, the icon when visible, the label, and the highlight while highlighted.
    void draw() override;
    // An unchanged value does nothing.
    virtual void set_highlighted(bool value);
    // The icon, label and highlight to the button's position.
    virtual void place_children();
    // The button at that depth, its icon, highlight and label just in front of it; the overlay follows the icon.
    void set_button_depth(float value);

    Orvane::Font* get_label() const { return label; }
    Orvane::Sprite* get_highlight() const { return highlight; }

    bool highlighted = false;
    IconButtonProgress* icon = nullptr; // owned

protected:
    Orvane::Font* label = nullptr;       // owned; no text of its own
    Orvane::Sprite* highlight = nullptr; // owned
};

// The head-up bar of the mouse-and-keyboard layout, reached through Main_Bar::instance: the hero's hit-point and
// mana gauges and experience strip, two action containers stacked in the bottom-right corner (the weapon attack
// above the selected ability), the ability's mana cost, and the opener of the ability chooser beside them.
// It decides which of the two actions a click on the floor performs (selected_action), takes the number keys as
// hot keys for the chooser's rows, shows the selected ability's cooldown and makes a container glow for a second
// when its content changes. It covers the whole screen but contains only its buttons and the open chooser.
// It cannot be hidden. Owns its gauges, containers, texts, opener and chooser; the hero, abilities and items are
// not owned: the bar and its parts listen to what they show and stop listening when they go first.
class Main_Bar : public BaseMenu
{
public:
    // One of the two actions: its background, the icon of an ability or an item, and a glow for a change.
    class ActionContainer : public MainBar_IconButton
    {
    public:
        static constexpr float GLOW_MS = 1000.0f;
        static constexpr float GLOW_SCALE = 1.6f;

        ActionContainer();
        ~ActionContainer() override;

        // Null empties the container; the pointer itself is kept, as the saved selection relies on the flag.
        void set_ability(Ability* value);
        // The container listens to the item, so its release empties the container. Leaves has_ability as it was
        // (the save keeps "item" then).
        void set_item(Orvane::Reference* value);
        // The picture centred on the container at icon_size.
        void set_icon(const std::string& sheet, const std::string& area);
        // A yellow glow behind the icon that fades out over GLOW_MS.
        void pulse_glow();

        // The item going away empties the container.
        void unlink(Orvane::Reference* other) override;
        // The glow first while it shows.
        void draw() override;
        void place_children() override;

        Orvane::Sprite* get_glow() const { return glow; }

        bool has_ability = false;
        Ability* ability = nullptr;
        bool has_item = false;
        Orvane::Reference* item = nullptr; // an Item, listened to
        Orvane::Vector2<float> icon_size = Orvane::Vector2<float>(48.0f, 48.0f);

    private:
        Orvane::Sprite* glow = nullptr; // owned
    };

    // What the save game keeps of the ability container.
    struct SavedSelection
    {
        std::string kind; // SELECTION_NONE, SELECTION_ABILITY or SELECTION_ITEM
        std::string name; // the ability's or the item's name; "" for none
    };
    static constexpr const char* SELECTION_NONE = "none";
    static constexpr const char* SELECTION_ABILITY = "ability";
    static constexpr const char* SELECTION_ITEM = "item";

    static Main_Bar* instance;
    static constexpr int WEAPON_ACTION = 0;
    static constexpr int ABILITY_ACTION = 1;
    static constexpr int HOT_KEY_COUNT = 10;
    static constexpr float CHOOSER_DEPTH = 0.1599f;
    // Pictures of the sheet MENUS_SHEET that both bars show.
    static constexpr const char* MENUS_SHEET = "game_menus";
    static constexpr const char* OPENER_CLOSED = "ability_selection_opener";
    static constexpr const char* OPENER_OPEN = "ability_selection_opener_open";
    static constexpr const char* ACTION_SELECTED = "action_bkg_selected";

    // GameScreen passes the visible screen rectangle and the depth 0.25.
    Main_Bar(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& bar_size, float depth_value);
    ~Main_Bar() override;
    Main_Bar(const Main_Bar&) = delete;
    Main_Bar& operator=(const Main_Bar&) = delete;

    // Builds the gauges, containers and opener from the layout file and places everything.
    void load_layout();
    // Once per run: the gauges follow the hero, the weapon container its weapon slot, and every learned active
    // ability joins the chooser, the first becoming the selected one.
    void bind_hero(Hero* value);
    void on_equipment_changed(Equipment* equipment);
    // A passive ability is never listed.
    void on_ability_learned(Ability* ability);
    // The ability container's overlay follows the run's hero's (GameScreen::hero) cooldown of its ability (none
    // for an ability the hero has not learned), and the open chooser's rows theirs.
    void refresh_cooldowns();
    // The experience strip, the gauges, then the chooser.
    void update(float& elapsed_ms) override;

    // The save game's record of the ability container: "item" wins when both flags are set.
    SavedSelection saved_selection() const;
    // A loaded game that selected an item puts it back into the ability container (not owned, listened to).
    void restore_item(Orvane::Reference* item);

    virtual void select_ability(Ability* ability);
    // index is WEAPON_ACTION or ABILITY_ACTION; by_user is a click or key on the action already selected.
    virtual void select_action(int index, bool by_user);
    // The next or previous row of the chooser (while it is closed) becomes the selected ability, and the alert
    // says which. With no row (no active ability learned) nothing happens.
    virtual void select_next_ability();
    virtual void select_previous_ability();
    virtual void close_selection();
    virtual bool is_selection_open() const;

    // The bar stays visible whatever it is asked.
    void set_visible(bool value) override;
    void show(bool value, bool animate) override;
    void draw() override;
    // The containers, the opener and the open chooser; every other point falls through to the floor.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    // The experience strip, the opener and the chooser keep their depths.
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_press_elsewhere() override;
    // Hot key i selects the chooser's row i when there is one; the toggle key of the settings switches the action.
    bool on_key_input() override;
    void on_screen_resize(int width, int height) override;
    // Nothing: the bar is placed by on_screen_resize.
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // The bound hero going away is forgotten.
    void unlink(Orvane::Reference* other) override;

    HealthIndicator* hp_indicator = nullptr;             // owned
    HealthIndicator* mana_indicator = nullptr;           // owned
    XPIndicator* xp_indicator = nullptr;                 // owned
    std::array<ActionContainer*, 2> action_containers{}; // owned; WEAPON_ACTION, ABILITY_ACTION
    Orvane::Font* mana_cost_text = nullptr;              // owned
    // Owned. A subclass that shows a chooser of its own (the game-pad bar takes its general menu's) deletes this
    // one, puts its own here and clears the pointer in its destructor.
    AbilityMenu* ability_menu = nullptr;
    Orvane::Sprite* selection_opener = nullptr; // owned
    Orvane::Vector2<float> item_icon_size = Orvane::Vector2<float>(45.0f, 45.0f);
    std::int32_t selected_action = WEAPON_ACTION;
    std::array<std::int32_t, HOT_KEY_COUNT> hot_keys{}; // KeyCode of "1" to "9", then "0"

protected:
    // Container 1 in the bottom-right corner and container 0 above it, `gap` pixels apart.
    void stack_containers(float gap);
    // The close button, the gauges, the experience strip and both containers: what both bars draw first.
    void draw_gauges_and_containers();

private:
    void close_chooser();
    void open_chooser();
    // Selects the chooser row's ability and says so at the top of the screen.
    void select_row_and_tell(int row);
    void unbind_hero();

    // The experience strip's place from the layout file, from the bar's top-left corner. The file's places are
    // those of a 1280 x 720 screen: on a lower one the strip is held at the bar's bottom edge.
    Orvane::Vector2<float> xp_offset;
    Hero* hero = nullptr;                        // bound by bind_hero; listened to
    Orvane::Reference* hero_reference = nullptr; // the same hero, compared with what goes away
};
} // namespace Murkhollow
