/*
 * Runs the in-game bar: hit-point, mana and experience gauges, a weapon and an ability container,
 * and a chooser opened from a small sprite beside them. bind_hero hooks the bar to a hero, whose
 * equipment and learned-ability callbacks then fill the containers and the chooser's list. Clicks
 * and keys pass through select_action, which picks the active container, and select_ability, which
 * fills the ability one and refreshes its cooldown. Construction has a fixed order: load_layout
 * builds the parts, on_screen_resize places them, and only then can the chooser be created at the
 * opener's corner.
 */
#include "game/gui/Main_Bar.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/XPIndicator.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"

#include <algorithm>

// Sections: helpers; icon buttons; action containers; construction and layout; the hero; cooldowns and the save;
// selection; showing, drawing and depths; input; screen layout.

namespace Murkhollow
{
namespace
{
constexpr const char* LAYOUT_FILE = "/gui/menu_positions.gui";
constexpr const char* KEY_SHEET = "Main_Bar:sheet";
constexpr const char* KEY_HP_BACKGROUND = "Main_Bar:HP_Bkg";
constexpr const char* KEY_HP_FILL = "Main_Bar:HP_Foreground";
constexpr const char* KEY_MANA_BACKGROUND = "Main_Bar:Mana_Bkg";
constexpr const char* KEY_MANA_FILL = "Main_Bar:Mana_Foreground";
constexpr const char* KEY_XP_POSITION = "Main_Bar:XP_Pos";
constexpr const char* KEY_ACTION_BACKGROUND = "Main_Bar:ActionBkgUnselected";

constexpr const char* ACTION_UNSELECTED = "action_bkg_unselected";
constexpr const char* GLOW_TEXTURE = "glow";

constexpr const char* SOUND_ACTION_CHANGED = "mainbar_action_type_changed";
constexpr const char* SOUND_ABILITY_SELECTED = "save_slot_toggle";
constexpr const char* TEXT_TARGET_TO_USE = "Target an enemy to use";
// The compact interface has no room for the whole sentence; the short form has no translation.
constexpr const char* TEXT_TARGET_COMPACT = "Target an enemy";

const Orvane::Color MANA_COST_COLOUR(50, 64, 253, 255);
const Orvane::Color HIGHLIGHT_COLOUR(168, 113, 65, 90);
const Orvane::Color GLOW_START(255, 255, 0, 190);
const Orvane::Color GLOW_END(238, 221, 130, 0);
const Orvane::Color OPENER_COLOUR(255, 255, 255, 255);
constexpr float MANA_COST_SCALE = 2.0f;

// A smaller depth lies nearer the viewer, so the IN_FRONT offsets are subtracted and the glow's is
// added. With the bar at 0.5, load_layout puts the containers at 0.498 and the opener at 0.4998.
constexpr float CHILD_IN_FRONT = 0.00001f;
constexpr float CONTAINER_IN_FRONT = 0.002f;
constexpr float OPENER_IN_FRONT = 0.0002f;
constexpr float MANA_COST_IN_FRONT = 0.001f;
constexpr float MANA_COST_NEAR_CONTAINER = 0.0002f;
constexpr float GLOW_BEHIND_ICON = 0.000000001f;

constexpr float GAUGE_LEFT = 30.0f;
constexpr float GAUGE_DROP = 8.0f;
constexpr float GAUGE_GAP = 27.0f;
constexpr float XP_HEIGHT = 7.0f;
constexpr float CONTAINER_INSET = 0.9f;
constexpr float COMPACT_CONTAINER_INSET = 0.6f;
constexpr float CONTAINER_GAP = 10.0f;
constexpr float MANA_COST_DROP = 7.0f;
const Orvane::Vector2<float> COMPACT_MANA_COST_SHIFT(-14.0f, -4.0f);
constexpr float LABEL_DROP = 33.0f;
const Orvane::Vector2<float> HIGHLIGHT_SIZE(40.0f, 42.0f);

// Does nothing while there is no sound object, so callers need no check of their own; show_alert
// follows the same rule.
void play_sound(const char* name, bool only_if_not_playing)
{
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(name, only_if_not_playing);
}

void show_alert(const std::string& text, int kind)
{
    if (Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->show_alert(text, kind);
}

// Cooldowns and self-casts ask the game screen for its hero through this, not the hero the bar is
// bound to. A non-null result also proves that GameScreen::instance exists.
Hero* run_hero()
{
    return GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
}

// Finds the entry by value, so a freshly built listener with the same object and method removes
// the registered one. All equal entries go, and a listener that is not in the list is no error.
template <typename List, typename Listener>
void remove_listener_from(List& listeners, const Listener& listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
} // namespace

Main_Bar* Main_Bar::instance = nullptr;

// The overlay is placed after the base class has done its part, so this position is the one that
// stands. An icon at (100, 100) with an offset of (23, 23) gets its overlay at (77, 77).
void MainBar_IconButton::IconButtonProgress::on_changed()
{
    SpriteProgressIndicator::on_changed();
    get_overlay()->position = position - overlay_offset;
}

MainBar_IconButton::MainBar_IconButton()
{
    icon = new IconButtonProgress();
    icon->position = position;
    highlight = new Orvane::Sprite();
    // A white texture takes on the highlight colour unchanged, and that colour's alpha of 90 lets
    // the icon show through.
    if (Orvane::ResourceManager::instance != nullptr)
        highlight->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    highlight->color = HIGHLIGHT_COLOUR;
    label = new Orvane::Font(ui_font_name(), ui_font_size());
    label->set_alignment(Orvane::TextAlignment_Center);
    label->set_scale(1.0f);
    // Comes last because it dereferences the icon, the highlight and the label.
    set_button_depth(depth);
}

MainBar_IconButton::~MainBar_IconButton()
{
    delete label;
    delete highlight;
    delete icon;
}

// The icon, highlight and label hold depths of their own, so assigning depth directly would leave
// them behind at the old one.
void MainBar_IconButton::set_button_depth(float value)
{
    depth = value;
    icon->depth = value - ICON_IN_FRONT;
    highlight->depth = value - HIGHLIGHT_IN_FRONT;
    label->depth = value - LABEL_IN_FRONT;
    icon->on_changed();
}

void MainBar_IconButton::draw()
{
    Orvane::Sprite::draw();
    if (icon->is_visible())
        icon->draw();
    label->draw();
    if (highlighted)
        highlight->draw();
}

// The highlight is placed only when it is switched on, since draw skips it otherwise;
// place_children keeps it in position if the button moves while lit.
void MainBar_IconButton::set_highlighted(bool value)
{
    if (value == highlighted)
        return;
    highlighted = value;
    if (!value)
        return;
    highlight->position = position;
    highlight->depth = depth - HIGHLIGHT_IN_FRONT;
    highlight->set_size(HIGHLIGHT_SIZE);
}

// The children hold absolute positions and do not follow the button by themselves, so this has to
// run after each change of position.
void MainBar_IconButton::place_children()
{
    icon->position = position;
    icon->on_changed();
    label->position = position + Orvane::Vector2<float>(0.0f, LABEL_DROP);
    highlight->position = position;
}

Main_Bar::ActionContainer::ActionContainer()
{
    icon->overlay_offset = Orvane::Vector2<float>(23.0f, 23.0f);
    icon->overlay_size = Orvane::Vector2<float>(48.0f, 48.0f);
    icon->full_overlay = true;
    icon->show_count = true;
    glow = new Orvane::Sprite(std::string(GLOW_TEXTURE));
    // Alpha 0 keeps draw from showing the glow until pulse_glow has given it a colour.
    glow->color.a = 0;
}

Main_Bar::ActionContainer::~ActionContainer()
{
    // Otherwise the item would go on holding a pointer to a deleted container.
    if (item != nullptr)
        item->remove_listener(this);
    item = nullptr;
    delete glow;
}

// A null ability clears the picture, the range and has_ability but leaves the ability pointer as
// it was, which is why readers test has_ability before they use it.
void Main_Bar::ActionContainer::set_ability(Ability* value)
{
    if (value == nullptr)
    {
        icon->min = 0.0f;
        icon->max = 0.0f;
        has_ability = false;
        icon->clear_texture();
        icon->on_changed();
        return;
    }
    has_ability = true;
    // Has to come before the assignment below: set_item resets ability to null, along with letting
    // go of the item shown so far.
    set_item(nullptr);
    ability = value;
    set_icon(value->get_sheet(), value->get_image());
    icon->min = 0.0f;
    // The range runs from 0 to the full cooldown in turns; refresh_cooldowns later scales the
    // remaining turns into it.
    icon->max = static_cast<float>(value->cooldown);
    icon->on_changed();
    pulse_glow();
}

// Lets go of the previous item before taking the new one, so that the container listens to one
// item at a time. It also drops the ability pointer and the cooldown range, as an item has neither
// here.
void Main_Bar::ActionContainer::set_item(Orvane::Reference* value)
{
    if (item != nullptr)
        item->remove_listener(this);
    item = value;
    ability = nullptr;
    icon->min = 0.0f;
    icon->max = 0.0f;
    if (value == nullptr)
    {
        has_item = false;
        icon->clear_texture();
        icon->on_changed();
        return;
    }
    has_item = true;
    value->add_listener(this);
    // A Reference has no picture of its own; only an item that is also a Sprite can name a sheet
    // and an area.
    if (const auto* picture = dynamic_cast<const Orvane::Sprite*>(value))
        set_icon(picture->get_sheet_name(), picture->get_area_name());
    icon->on_changed();
    pulse_glow();
}

void Main_Bar::ActionContainer::set_icon(const std::string& sheet, const std::string& area)
{
    icon->set_sprite(sheet, area);
    icon->position = position;
    icon->set_scale(1.0f);
    // Centred on the container, measured in the picture's own pixels before it takes the container's size.
    icon->origin = icon->size * 0.5f;
    icon->set_size(icon_size);
    // Ends in the icon's on_changed, so the overlay is brought up to date with the new position
    // and size.
    set_button_depth(depth);
}

// Restarts the glow at full strength and lets the animation manager fade it to GLOW_END, whose
// alpha of 0 makes draw skip it again.
void Main_Bar::ActionContainer::pulse_glow()
{
    glow->color = GLOW_START;
    glow->position = position;
    glow->depth = icon->depth + GLOW_BEHIND_ICON;
    glow->set_size(get_scaled_size() * GLOW_SCALE);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_color_lerp(glow, GLOW_END, GLOW_MS, false, nullptr, false);
}

// Forgets an item that is going away. Without this the destructor or the next set_item would call
// remove_listener on an object that no longer exists.
void Main_Bar::ActionContainer::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == item)
    {
        icon->clear_texture();
        item = nullptr;
        has_item = false;
    }
    Orvane::Sprite::unlink(other);
}

void Main_Bar::ActionContainer::draw()
{
    if (glow->color.a != 0)
        glow->draw();
    MainBar_IconButton::draw();
}

void Main_Bar::ActionContainer::place_children()
{
    MainBar_IconButton::place_children();
    // Copies of the names, so that set_sprite is not handed strings belonging to the very icon it
    // is changing.
    const std::string sheet = icon->get_sheet_name();
    const std::string area = icon->get_area_name();
    // Empty names mean there is no picture to place. Otherwise set_icon runs again, because it is
    // what works out the icon's origin and size.
    if (!sheet.empty() && !area.empty())
        set_icon(sheet, area);
}

Main_Bar::Main_Bar(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& bar_size, float depth_value)
    : BaseMenu(bar_size)
{
    depth = depth_value;
    position = at;
    home_position = at;
    instance = this;
    // Must exist before load_layout, which ends in on_screen_resize and positions this text.
    mana_cost_text = new Orvane::Font(ui_font_name(), ui_font_size());
    mana_cost_text->color = MANA_COST_COLOUR;
    mana_cost_text->set_scale(MANA_COST_SCALE);
    mana_cost_text->set_alignment(Orvane::TextAlignment_Center);
    mana_cost_text->set_visible(false);
    load_layout();

    // The chooser grows from the opener's corner, so it can be created only after load_layout has
    // built and placed the opener.
    const Orvane::Rectangle<float> opener = selection_opener->get_bounds();
    const float corner_x = ConfigManager::compact_interface() ? opener.x + opener.width : opener.x;
    ability_menu = new AbilityMenu(Orvane::Vector2<float>(corner_x, opener.y));
    ability_menu->show(false, false);
    ability_menu->set_depth(CHOOSER_DEPTH);
    // Index 0 is key 1, index 1 is key 2 and so on, with key 0 last, as on the number row. The
    // index is also the row of the chooser's list that the key selects.
    for (int i = 0; i < HOT_KEY_COUNT - 1; ++i)
        hot_keys[static_cast<size_t>(i)] = Orvane::KeyCode_D1 + i;
    hot_keys[HOT_KEY_COUNT - 1] = Orvane::KeyCode_D0;
    fixed_depth = true;
}

Main_Bar::~Main_Bar()
{
    // First of all, so that no callback from the hero can reach a bar whose parts are already
    // deleted.
    unbind_hero();
    delete ability_menu;
    delete selection_opener;
    for (ActionContainer*& container : action_containers)
    {
        delete container;
        container = nullptr;
    }
    delete xp_indicator;
    delete mana_indicator;
    delete hp_indicator;
    delete mana_cost_text;
    // If another bar has been created since, instance points to that one and must stay.
    if (instance == this)
        instance = nullptr;
}

void Main_Bar::load_layout()
{
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    const Orvane::INI_Reader* layout = GlobalIniReader::get(root + LAYOUT_FILE);
    const std::string sheet = layout->get_string(KEY_SHEET);
    const float child_depth = depth - CHILD_IN_FRONT;

    delete hp_indicator;
    hp_indicator = new HealthIndicator(position, sheet, layout->get_string(KEY_HP_BACKGROUND),
                                       layout->get_string(KEY_HP_FILL), true);
    // The hit-point gauge comes first because its size sets the place of the mana gauge. At 200 by
    // 16 px both drop by 16 + 8 = 24, and the mana gauge starts at x 30 + 200 + 27 = 257 from the
    // bar's left edge.
    const Orvane::Vector2<float> gauge_drop(0.0f, hp_indicator->get_height() + GAUGE_DROP);
    hp_indicator->set_position(position + Orvane::Vector2<float>(GAUGE_LEFT, 0.0f) + gauge_drop);
    hp_indicator->depth = child_depth;

    delete mana_indicator;
    const Orvane::Vector2<float> mana_at =
        position + Orvane::Vector2<float>(GAUGE_LEFT + hp_indicator->get_width() + GAUGE_GAP, 0.0f) + gauge_drop;
    mana_indicator = new HealthIndicator(mana_at, sheet, layout->get_string(KEY_MANA_BACKGROUND),
                                         layout->get_string(KEY_MANA_FILL), false);
    mana_indicator->depth = child_depth;

    delete xp_indicator;
    const float screen_width =
        Orvane::Gfx::instance != nullptr ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width()) : 0.0f;
    xp_offset = layout->get_vector2(KEY_XP_POSITION, Orvane::Vector2<float>(0.0f, 0.0f));
    xp_indicator = new XPIndicator(position + xp_offset, Orvane::Vector2<float>(screen_width, XP_HEIGHT));
    xp_indicator->depth = child_depth;

    for (int i : {ABILITY_ACTION, WEAPON_ACTION})
    {
        ActionContainer*& container = action_containers[static_cast<size_t>(i)];
        delete container;
        container = new ActionContainer();
        container->set_sprite(sheet, layout->get_string(KEY_ACTION_BACKGROUND));
        container->set_scale(1.0f);
        container->set_button_depth(depth - CONTAINER_IN_FRONT);
    }

    delete selection_opener;
    selection_opener = new Orvane::Sprite(MENUS_SHEET, OPENER_CLOSED);
    selection_opener->set_scale(1.0f);
    selection_opener->depth = depth - OPENER_IN_FRONT;

    // Gives both containers their sprites before the resize below measures them for stacking.
    select_action(WEAPON_ACTION, false);
    // From here on the visible screen rectangle replaces the position and size the bar was
    // constructed with.
    on_screen_resize(static_cast<int>(get_width()), static_cast<int>(get_height()));
}

void Main_Bar::bind_hero(Hero* value)
{
    // Binding the same hero again would otherwise register every listener twice.
    unbind_hero();
    if (value == nullptr)
        return;
    hero = value;
    // The same object seen as a Reference, which is the type unlink receives and compares against.
    hero_reference = value;
    hero_reference->add_listener(this);
    if (hero->equipment != nullptr)
        hero->equipment->listeners.push_back(Equipment::Listener(this, &Main_Bar::on_equipment_changed));
    hero->ability_learned_listeners.push_back(CharStats::AbilityListener(this, &Main_Bar::on_ability_learned));
    hp_indicator->bind(Stat_Hp, hero);
    mana_indicator->bind(Stat_Mana, hero);
    xp_indicator->bind(hero);
    // A copy: selecting may not change what the hero knows, but the list is the hero's.
    const std::vector<CharStats::LearnedAbility> learned = hero->abilities;
    // Replays what the hero already knows as if it were learned now, which fills the chooser's
    // list and, if the ability container is empty, selects an ability.
    for (const CharStats::LearnedAbility& entry : learned)
        on_ability_learned(entry.ability);
}

// Undoes the registrations of bind_hero for a hero that is still alive; a dying one goes through
// unlink instead. Calling it with no hero bound does nothing.
void Main_Bar::unbind_hero()
{
    if (hero_reference == nullptr)
        return;
    hero_reference->remove_listener(this);
    if (hero->equipment != nullptr)
        remove_listener_from(hero->equipment->listeners, Equipment::Listener(this, &Main_Bar::on_equipment_changed));
    remove_listener_from(hero->ability_learned_listeners,
                         CharStats::AbilityListener(this, &Main_Bar::on_ability_learned));
    hero = nullptr;
    hero_reference = nullptr;
}

void Main_Bar::unlink(Orvane::Reference* other)
{
    // The hero is going away with its listener lists; there is nothing left to remove the bar from.
    if (other != nullptr && other == hero_reference)
    {
        hero = nullptr;
        hero_reference = nullptr;
    }
    BaseMenu::unlink(other);
}

// Sets the weapon anew on each call, even if it is the same one, so its glow pulses again. No
// equipment or an empty weapon slot empties the container.
void Main_Bar::on_equipment_changed(Equipment* equipment)
{
    action_containers[WEAPON_ACTION]->set_item(equipment != nullptr ? equipment->get_slot(EquipmentSlot_Weapon)
                                                                    : nullptr);
}

// Passive abilities cannot be chosen and stay out of the list. The first other one fills an empty
// container: learning a passive, then two spells selects the first spell and only lists the
// second.
void Main_Bar::on_ability_learned(Ability* ability)
{
    if (ability == nullptr || ability->kind == AbilityKind_Passive)
        return;
    ability_menu->get_list()->add_ability(ability);
    if (!action_containers[ABILITY_ACTION]->has_ability)
        select_ability(ability);
}

void Main_Bar::refresh_cooldowns()
{
    ActionContainer* container = action_containers[ABILITY_ACTION];
    const Hero* owner = run_hero();
    if (container->has_ability && container->ability != nullptr && owner != nullptr)
    {
        MainBar_IconButton::IconButtonProgress* progress = container->icon;
        const int turns = owner->ability_cooldown(container->ability);
        if (turns == -1)
        {
            progress->min = 0.0f;
            progress->max = 0.0f;
            progress->value = 0.0f;
        }
        else
        {
            const float low = progress->min;
            const float high = progress->max;
            // The share of the cooldown still to run: 2 turns left in a range of 0 to 8 give 0.25,
            // and so a value of 2. An empty range gives 0 instead of a division by zero.
            const float ratio = high > 0.0f ? static_cast<float>(turns) / high : 0.0f;
            // std::clamp requires that its upper bound is not below the lower one, hence the
            // std::max.
            progress->value = std::clamp((high - low) * ratio + low, low, std::max(low, high));
        }
        progress->on_changed();
    }
    if (ability_menu != nullptr && ability_menu->is_visible())
        ability_menu->get_list()->refresh_cooldowns();
}

void Main_Bar::update(float& elapsed_ms)
{
    xp_indicator->update(elapsed_ms);
    hp_indicator->update(elapsed_ms);
    mana_indicator->update(elapsed_ms);
    ability_menu->update(elapsed_ms);
}

// Records the ability container's content as a kind and a name. The item is tested last and so
// wins over an ability; an empty container gives SELECTION_NONE with an empty name.
Main_Bar::SavedSelection Main_Bar::saved_selection() const
{
    const ActionContainer* container = action_containers[ABILITY_ACTION];
    SavedSelection saved{SELECTION_NONE, ""};
    const Ability* ability = container->has_ability ? container->ability : nullptr;
    const Orvane::Reference* item = container->has_item ? container->item : nullptr;
    if (ability != nullptr)
        saved = SavedSelection{SELECTION_ABILITY, ability->get_name()};
    if (item != nullptr)
        saved = SavedSelection{SELECTION_ITEM, item->get_name()};
    return saved;
}

// Puts an item into the ability container, the case saved_selection records as SELECTION_ITEM.
void Main_Bar::restore_item(Orvane::Reference* item)
{
    ActionContainer* container = action_containers[ABILITY_ACTION];
    container->set_item(item);
    container->icon->overlay_size.x = item_icon_size.x;
    container->icon->on_changed();
    refresh_cooldowns();
}

void Main_Bar::select_ability(Ability* ability)
{
    ActionContainer* container = action_containers[ABILITY_ACTION];
    container->set_ability(ability);
    ability_menu->get_list()->select_ability(ability);
    play_sound(SOUND_ABILITY_SELECTED, true);
    // Hidden first and shown again only for a cost above zero, so a free ability or a null one
    // does not keep the number of the one before.
    mana_cost_text->set_visible(false);
    const int mana_cost = ability != nullptr ? ability_mana_cost(*ability) : 0;
    if (mana_cost > 0)
    {
        mana_cost_text->set_text(Orvane::format_string("%i", mana_cost));
        mana_cost_text->set_visible(true);
        mana_cost_text->depth = container->depth - MANA_COST_NEAR_CONTAINER;
    }
    // set_ability has just reset the range to the full cooldown, so the turns left have to be read
    // again.
    refresh_cooldowns();
}

// The first press on a container only selects it; pressing the selected one again acts. The weapon
// then asks for a target, a spell cast on oneself goes off at once, any other spell asks for a
// target, and an ability that is no spell does nothing. Calls with by_user false stop after the
// selection.
void Main_Bar::select_action(int index, bool by_user)
{
    if (index != WEAPON_ACTION && index != ABILITY_ACTION)
        return;
    action_containers[static_cast<size_t>(index)]->set_sprite(MENUS_SHEET, ACTION_SELECTED);
    // Relies on the two action indices being 0 and 1, so that 1 - index is the other container.
    action_containers[static_cast<size_t>(1 - index)]->set_sprite(MENUS_SHEET, ACTION_UNSELECTED);
    // Has to be worked out before selected_action is overwritten.
    const bool changed = selected_action != index;
    selected_action = index;
    if (changed)
    {
        play_sound(SOUND_ACTION_CHANGED, false);
        return;
    }
    if (!by_user)
        return;
    if (index == WEAPON_ACTION)
    {
        show_alert(translated(TEXT_TARGET_TO_USE), Alert_Bad);
        return;
    }
    const ActionContainer* container = action_containers[ABILITY_ACTION];
    Ability* ability = container->has_ability ? container->ability : nullptr;
    if (ability == nullptr || ability->kind != AbilityKind_Spell)
        return;
    const auto* castable = dynamic_cast<const Castable*>(ability);
    // Needs no target, so the second press casts it on the hero's own tile.
    if (castable != nullptr && castable->cast_rule == CastRule_Self)
    {
        const Hero* owner = run_hero();
        if (owner != nullptr)
        {
            const Orvane::Vector2<int> tile = owner->get_tile_position();
            GameScreen::instance->use_ability(tile.x, tile.y, ability);
        }
        return;
    }
    show_alert(ConfigManager::compact_interface() ? std::string(TEXT_TARGET_COMPACT) : translated(TEXT_TARGET_TO_USE),
               Alert_Bad);
}

// A row without a slot or an ability is ignored, and the present selection stays.
void Main_Bar::select_row_and_tell(int row)
{
    const AbilitySlot* slot = ability_menu->get_list()->row_at(row);
    if (slot == nullptr || slot->ability == nullptr)
        return;
    select_ability(slot->ability);
    show_alert("Selected [" + slot->ability->get_label() + "]", Alert_Info);
}

// Moves the list's cursor and selects the row it lands on, as select_previous_ability does the
// other way. Both do nothing while the chooser is open or the list is empty.
void Main_Bar::select_next_ability()
{
    AbilityTab* list = ability_menu->get_list();
    if (is_selection_open() || list->row_count() == 0)
        return;
    list->cursor_next();
    select_row_and_tell(list->cursor);
}

void Main_Bar::select_previous_ability()
{
    AbilityTab* list = ability_menu->get_list();
    if (is_selection_open() || list->row_count() == 0)
        return;
    list->cursor_previous();
    select_row_and_tell(list->cursor);
}

void Main_Bar::close_selection()
{
}

bool Main_Bar::is_selection_open() const
{
    return ability_menu->is_visible();
}

// The bar cannot be hidden: the argument is ignored here and in show, and visible ends up true
// either way.
void Main_Bar::set_visible(bool value)
{
    (void)value;
    visible = true;
}

void Main_Bar::show(bool value, bool animate)
{
    (void)value;
    (void)animate;
    visible = true;
}

void Main_Bar::draw_gauges_and_containers()
{
    BaseMenu::draw();
    hp_indicator->draw();
    mana_indicator->draw();
    xp_indicator->draw();
    action_containers[WEAPON_ACTION]->draw();
    action_containers[ABILITY_ACTION]->draw();
}

void Main_Bar::draw()
{
    draw_gauges_and_containers();
    if (mana_cost_text->is_visible())
        mana_cost_text->draw();
    ability_menu->draw();
    selection_opener->draw();
}

bool Main_Bar::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

// Tests the parts and not the bar's rectangle. on_screen_resize makes that rectangle as large as
// the visible screen, so it would claim every point on it.
bool Main_Bar::contains(float x, float y) const
{
    if (!visible)
        return false;
    for (const ActionContainer* container : action_containers)
    {
        if (container->contains(x, y))
            return true;
    }
    return (ability_menu->is_visible() && ability_menu->contains(x, y)) || selection_opener->contains(x, y);
}

void Main_Bar::set_depth(float value)
{
    BaseMenu::set_depth(value);
    hp_indicator->depth = value;
    mana_indicator->depth = value;
    for (ActionContainer* container : action_containers)
        container->set_button_depth(value);
    mana_cost_text->depth = value - MANA_COST_IN_FRONT;
}

void Main_Bar::open_chooser()
{
    ability_menu->bring_cursor_row_to_front();
    ability_menu->set_visible(true);
    selection_opener->set_sprite(MENUS_SHEET, OPENER_OPEN);
    play_sound(SOUND_ACTION_CHANGED, false);
    if (GameScreen::instance != nullptr)
        GameScreen::instance->close_menus();
}

void Main_Bar::close_chooser()
{
    ability_menu->set_visible(false);
    selection_opener->set_sprite(MENUS_SHEET, OPENER_CLOSED);
}

void Main_Bar::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (visible && !dragging && ability_menu->is_visible())
        ability_menu->on_mouse_move(delta, at);
}

// Only an open chooser takes the press; the containers and the opener act on release, in
// on_mouse_up.
void Main_Bar::on_mouse_down(const Orvane::Vector2<float>& at)
{
    if (!dragging && ability_menu->is_visible() && ability_menu->contains(at))
        ability_menu->on_mouse_down(at);
}

void Main_Bar::on_mouse_up(const Orvane::Vector2<float>& at)
{
    if (dragging)
        return;
    // Releasing any other button, or having no mouse object at all, counts as a cancel and closes
    // the chooser.
    const bool left =
        Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT];
    if (!left)
    {
        close_chooser();
        return;
    }
    // An open chooser takes every left release. One outside it only closes it and does not also
    // press a container or the opener under the pointer.
    if (ability_menu->is_visible())
    {
        if (ability_menu->contains(at))
            ability_menu->on_mouse_up(at);
        else
            close_chooser();
        return;
    }
    for (int i : {WEAPON_ACTION, ABILITY_ACTION})
    {
        if (action_containers[static_cast<size_t>(i)]->contains(at))
        {
            select_action(i, true);
            return;
        }
    }
    if (selection_opener->contains(at))
    {
        open_chooser();
        return;
    }
    close_chooser();
}

void Main_Bar::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    if (ability_menu->is_visible())
        close_chooser();
    selection_opener->color = OPENER_COLOUR;
}

// Returns true for a key that was acted on. The number keys are tried before the toggle key, and
// at most one action is taken per call.
bool Main_Bar::on_key_input()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (!visible || keyboard == nullptr)
        return false;
    const int rows = ability_menu->get_list()->row_count();
    for (int i = 0; i < HOT_KEY_COUNT; ++i)
    {
        // A hot key beyond the list is skipped, and the next one is tried.
        if (keyboard->is_key_just_pressed(hot_keys[static_cast<size_t>(i)]) && rows > i)
        {
            select_row_and_tell(i);
            return true;
        }
    }
    if (ConfigManager::instance != nullptr &&
        keyboard->is_key_just_pressed(ConfigManager::instance->keys[KeyAction_ToggleAttack]))
    {
        // Always asks for the action that is not selected, so select_action stops after the switch
        // and no spell is cast, even though by_user is true.
        select_action(selected_action == WEAPON_ACTION ? ABILITY_ACTION : WEAPON_ACTION, true);
        return true;
    }
    return false;
}

void Main_Bar::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
}

void Main_Bar::stack_containers(float gap)
{
    // The ability container sits in the corner and the weapon container above it.
    Orvane::Vector2<float> corner = position + get_scaled_size();
    const float inset = ConfigManager::compact_interface() ? COMPACT_CONTAINER_INSET : CONTAINER_INSET;
    for (int i : {ABILITY_ACTION, WEAPON_ACTION})
    {
        ActionContainer* container = action_containers[static_cast<size_t>(i)];
        // The inset is the share of the container's size taken back from the corner. With the
        // corner at (1280, 720) and 80 px containers, 0.9 puts the ability at (1208, 648); the
        // corner then rises by 80 + 10 to 630, and the weapon lands at (1208, 558). The compact
        // 0.6 leaves them closer to the edge.
        container->position = corner - container->get_scaled_size() * inset;
        corner.y -= container->get_height() + gap;
        container->place_children();
    }
}

// Each step uses the one before: the screen rectangle gives the bar's size, the size places the
// containers, the ability container places the mana cost and the opener, and the opener places the
// chooser. The width passed in serves only the experience strip.
void Main_Bar::on_screen_resize(int width, int height)
{
    (void)height;
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    position = Orvane::Vector2<float>(screen.x, screen.y);
    home_position = position;
    size = Orvane::Vector2<float>(screen.width, screen.height);
    menu_size = size;

    const Orvane::Vector2<float> gauge_drop(0.0f, hp_indicator->get_height() + GAUGE_DROP);
    hp_indicator->set_position(position + Orvane::Vector2<float>(GAUGE_LEFT, 0.0f) + gauge_drop);
    mana_indicator->set_position(
        position + Orvane::Vector2<float>(GAUGE_LEFT + hp_indicator->get_width() + GAUGE_GAP, 0.0f) + gauge_drop);

    stack_containers(CONTAINER_GAP);
    const ActionContainer* ability_container = action_containers[ABILITY_ACTION];
    const Orvane::Rectangle<float> bounds = ability_container->get_bounds();
    mana_cost_text->position =
        Orvane::Vector2<float>(bounds.x + bounds.width, bounds.y + bounds.height + MANA_COST_DROP);
    if (ConfigManager::compact_interface())
        mana_cost_text->position += COMPACT_MANA_COST_SHIFT;
    selection_opener->position =
        ability_container->position - Orvane::Vector2<float>(ability_container->get_width(), 0.0f);

    // The first call comes from load_layout during construction, before the chooser has been
    // created.
    if (ability_menu != nullptr)
    {
        ability_menu->show(false, false);
        // Back to the closed picture before the opener is measured, to match the chooser that was
        // just hidden.
        selection_opener->set_sprite(MENUS_SHEET, OPENER_CLOSED);
        const Orvane::Rectangle<float> opener = selection_opener->get_bounds();
        const Orvane::Vector2<float> chooser_at(ConfigManager::compact_interface() ? opener.x + opener.width : opener.x,
                                                opener.y);
        ability_menu->position = chooser_at;
        ability_menu->home_position = chooser_at;
        // The room between the top of the screen and the opener: with the screen at y 0 and the
        // opener at y 600, the chooser gets 600 px.
        if (ConfigManager::compact_interface())
            ability_menu->fit_height(opener.y - screen.y);
        // The position was assigned directly, so the chooser is told by hand that it has moved.
        ability_menu->on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    }

    // A strip placed for a taller screen would fall below this one's bottom edge, out of sight.
    const float xp_height = xp_indicator->get_height();
    // With an offset of 1070, a screen 720 high and a strip of 7, the strip goes to 713. The inner
    // std::max keeps the limit from turning negative on a screen shorter than the strip.
    xp_indicator->position =
        position + Orvane::Vector2<float>(xp_offset.x, std::min(xp_offset.y, std::max(0.0f, size.y - xp_height)));
    xp_indicator->full_size = Orvane::Vector2<float>(static_cast<float>(width), xp_height);
    xp_indicator->on_changed();
    refresh_cooldowns();
}
} // namespace Murkhollow
