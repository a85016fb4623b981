#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "game/gui/GuiElement.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class Ability;
class ImageButtonGamePadButton;

// One row of the ability lists (the chooser, the game-pad menu's chooser and the game-pad bar's sliding list): the
// ability's icon at twice its size and its name and, in the detailed form, its description, effect lines,
// cooldown and mana cost. While the hero waits for the ability a dark shade covers the row and the turns left are
// written over the icon. The texts are built once when the ability is given and laid out again whenever the row
// has moved by the time it is drawn. Owns its sprites, texts and glyph; the ability belongs to the Database.
class AbilitySlot : public GuiElement
{
public:
    static constexpr float ICON_SCALE = 2.0f;

    // A row built for game-pad mode shows the pad's A glyph labelled "CHOOSE" while selected.
    AbilitySlot(float row_width, bool gamepad);
    ~AbilitySlot() override;
    AbilitySlot(const AbilitySlot&) = delete;
    AbilitySlot& operator=(const AbilitySlot&) = delete;

    // The picture and every text of the ability (null shows nothing new), then a layout.
    void set_ability(Ability* value);
    // Places every part from the row's position; sets the row's size (the background's height + 10).
    void layout();
    void on_moved(const Orvane::Vector2<float>& delta) override;
    virtual void set_selected(bool value);
    virtual bool is_selected() const;
    // The texts and the icon lie just in front of the background, the turns left in front of everything.
    void set_depth(float value);
    // Shows the hero's turns left of the ability, with the shade, while there are any.
    void refresh_cooldown();
    // Lays the row out again when it moved since it was last drawn, then its parts; depths decide what covers what.
    void draw() override;

    Orvane::Font* get_name_text() const { return name_text; }
    Orvane::Font* get_description_text() const { return description_text; }
    Orvane::Font* get_effects_text() const { return effects_text; }
    Orvane::Font* get_cooldown_number() const { return cooldown_number; }
    Orvane::Font* get_cooldown_line() const { return cooldown_line; }
    Orvane::Font* get_mana_line() const { return mana_line; }
    Orvane::Sprite* get_icon() const { return icon; }
    Orvane::Sprite* get_background() const { return background; }
    Orvane::Sprite* get_cooldown_shade() const { return cooldown_shade; }
    ImageButtonGamePadButton* get_choose_glyph() const { return choose_glyph; }
    bool is_cooling_down() const;

    Orvane::Vector2<float> indent = Orvane::Vector2<float>(15.0f, 0.0f); // of the background from the position
    bool selected = false;
    bool detailed = true; // the description, effect, cooldown and mana lines are shown and counted in the height
    Ability* ability = nullptr;
    Orvane::Color selected_colour = Orvane::Color(33, 33, 33, 255);

private:
    Orvane::Font* name_text = nullptr;                // owned
    Orvane::Font* description_text = nullptr;         // owned
    Orvane::Font* effects_text = nullptr;             // owned
    Orvane::Font* cooldown_number = nullptr;          // owned
    Orvane::Sprite* icon = nullptr;                   // owned
    Orvane::Sprite* background = nullptr;             // owned
    Orvane::Sprite* cooldown_shade = nullptr;         // owned
    Orvane::Font* cooldown_line = nullptr;            // owned
    Orvane::Font* mana_line = nullptr;                // owned
    ImageButtonGamePadButton* choose_glyph = nullptr; // owned; game-pad rows only
};

// The mana an ability's use costs, as the rows and the main bar show it: an attack's or a spell's cost, 0 for any
// other ability.
int ability_mana_cost(const Ability& ability);

// The effect lines of an ability, joined by "\n": each status effect it casts with its side and, unless certain,
// its chance; then each start operation that changes a stat (not the current hit points or mana) as a signed
// amount or percentage and the stat's display name.
std::string ability_effect_lines(const Ability& ability);
} // namespace Murkhollow
