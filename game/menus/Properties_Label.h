#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/StackList.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
class Object2d;
} // namespace Orvane

namespace Murkhollow
{
class Equipment_Item;
class GameObject;
class Hero;
class ImageButton;
class Item;
class StatusEffect;

// The framed panel that tells the player what a thing is: an item of a grid (title, description, what it restores,
// its power against what the hero wears, its status effects, its price, and a row of action buttons), a status
// effect of the HUD's effect row, or a creature (its effects in force). One panel, Properties_Label::instance,
// serves the mouse interface; the game-pad windows and the effect row's icons own panels of their own.
// The panel listens to no input: the in-game screen hands it clicks and pointer moves (click_at, hover_at).
// It owns its fonts, icon, rows and buttons (shown and pooled); it does not own its target, to which it is linked
// both ways while shown, so a released target hides the panel.
class Properties_Label : public Orvane::Sprite
{
public:
    // One line of text, with an optional icon left of it.
    struct Property
    {
        Property();
        ~Property();
        Property(const Property&) = delete;
        Property& operator=(const Property&) = delete;

        Orvane::Color colour = Orvane::Color(255, 255, 255, 255);
        std::string text;
        Orvane::Vector2<float> text_position; // screen pixels
        Orvane::Sprite* icon = nullptr;       // owned; hidden until a row gives it a picture
    };
    // Gets the untranslated action name and the target of the panel.
    using ActionCallback = cb::Callback2<void, const std::string&, GameObject*>;

    static Properties_Label* instance;
    static constexpr const char* SHEET = "game_menus";
    static constexpr const char* BACKGROUND = "props_label_bkg";
    static constexpr const char* ACTION_BUTTON = "props_label_action_btn";
    static constexpr const char* ACTION_BUTTON_HOVER = "props_label_action_btn_hover";
    // The background lies this far behind everything the panel draws over it.
    static constexpr float BACKGROUND_BEHIND = 0.000001f;
    // What stays free between the panel and the screen's edges.
    static constexpr float SCREEN_GAP = 5.0f;

    // The line that says what an eat or drink item restores: "+20 Mana" for a flat amount, "+50% Mana" for a share
    // of the maximum. "" when the item restores nothing.
    static std::string restore_line(const Item* item);
    // The figure of a weapon's "Power" or an armour's "Defense" line: how much the stats panel's attack or
    // defence rises when the hero puts it into its slot, that slot empty before.
    static int stated_figure(const Equipment_Item* gear, const Hero* hero);

    // With owns_instance the panel becomes Properties_Label::instance until it goes. The creator calls clear to
    // hide it.
    Properties_Label(bool owns_instance, float depth_value);
    ~Properties_Label() override;
    Properties_Label(const Properties_Label&) = delete;
    Properties_Label& operator=(const Properties_Label&) = delete;

    // The target going away hides the panel.
    void unlink(Orvane::Reference* other) override;
    // Nothing while hidden; else the background, the texts and icons, the rows and the buttons.
    void draw() override;
    // Hides and empties the panel: rows and buttons go back to their pools, the target and the callback are
    // forgotten.
    virtual void clear();
    // Keeps the panel 5 pixels inside the screen, on whole pixels.
    virtual void keep_on_screen();
    // One button per "|"-separated action, in one row under the cursor, which moves below them; max_right
    // grows to the row's right end (relative to the panel).
    virtual void add_action_buttons(Orvane::Vector2<float>* cursor, const std::string& actions, float gap,
                                    float* max_right);
    virtual ImageButton* add_action_button(const std::string& action);

    // Shows the panel for a floor object (in practice an item) with its top-left corner near `at`: 10 pixels left
    // of and above it when it fits on the screen. actions is a "|"-separated list of action names, "" for none;
    // buying shows the store's buy price instead of the sell price. Showing the current target again only makes
    // the panel visible. Callers set action_callback afterwards.
    void add_item_rows(GameObject* object, const Orvane::Vector2<float>& at, const std::string& actions, bool buying);
    // Shows the panel for a status effect: its turns left on the hero and what it does.
    void add_status_effect_rows(StatusEffect* effect, const Orvane::Vector2<float>& at);
    // Moves the shown panel, with everything drawn over it, the least it takes to stay inside `area` (the part of
    // its window that nothing else needs, above the window's gold line): up until its bottom edge is the area's,
    // left until its right edge is, never above or left of the area; then it is kept on the screen. The pop-up
    // then never covers the window's gold or the screen's menu buttons under the window.
    void keep_inside(const Orvane::Rectangle<float>& area);
    // Everything at d, the background just behind it.
    void set_depth(float d);
    // Highlights the button under the point, and only that one.
    void hover_at(const Orvane::Vector2<float>& point);
    // Runs the action of the button under the point, then hides the panel: any click inside it closes it.
    void click_at(const Orvane::Vector2<float>& point);

    std::vector<Orvane::Object2d*> parts; // price, title, description, stats fonts and the icon, drawn in order
    GameObject* target = nullptr;         // linked both ways while set
    Orvane::Font* title_font = nullptr;
    Orvane::Font* description_font = nullptr;
    Orvane::Font* price_font = nullptr;
    Orvane::Sprite* icon = nullptr;
    float max_text_width = 250.0f;
    Orvane::Font* stats_font = nullptr;
    std::vector<Property*> rows;
    std::vector<ImageButton*> buttons;
    Orvane::Font* row_font = nullptr;
    Orvane::StackList<Property*> row_pool;
    Orvane::StackList<ImageButton*> button_pool;
    ActionCallback action_callback;
    bool keep_width = false;  // the layout leaves the width alone (the pad panel)
    bool keep_height = false; // and the height
    bool owns_instance = false;
    float spacing = 20.0f;  // vertical gap between blocks, and between action buttons
    float icon_box = 48.0f; // the object's picture is fitted into a square of this side
    float margin = 15.0f;

protected:
    // A row from the pool (or a new one) with its icon emptied and hidden, appended to rows.
    Property* take_row();
    // The first steps of both show operations: empties the panel and puts it at the rounded point.
    void begin_at(const Orvane::Vector2<float>& at);
    // The object's picture in the icon box and the title beside it; returns the needed width, and the cursor
    // where the next block goes.
    float lay_header(const std::string& sheet_name, const std::string& image, const std::string& title, bool wrap_title,
                     Orvane::Vector2<float>* cursor);
    // Sizes the background to the content (unless kept), settles on the screen and shows the panel.
    void finish_layout(float needed_width, const Orvane::Vector2<float>& cursor);
    // keep_on_screen, and everything drawn over the background moved along with the panel.
    void settle_on_screen();
    // Everything drawn over the background moved by the panel's move from `before` to where it stands now.
    void follow_panel_from(const Orvane::Vector2<float>& before);

private:
    // The steps of add_item_rows for what only items have; both move the cursor and grow the width.
    void add_restore_line(const Item* item, Orvane::Vector2<float>* cursor, float* width);
    void add_effect_rows(const Item* item, Orvane::Vector2<float>* cursor, float* width);
    void add_equipment_lines(const Item* item, Orvane::Vector2<float>* cursor, float* width);
    void add_price_line(const Item* item, bool buying, Orvane::Vector2<float>* cursor, float* width);
    void add_creature_rows(GameObject* creature, Orvane::Vector2<float>* cursor);
    // A row for a status effect: its picture fitted into 30 x 30 near `at`, the text right of it.
    Property* take_effect_row(const StatusEffect* effect, const Orvane::Vector2<float>& at, bool creature);
    // The title's depth: what every text and row of the panel is drawn at.
    float text_depth() const;
};
} // namespace Murkhollow
