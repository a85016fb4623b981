/*
 * Turns the use of an ability into changes to creatures, tiles and items. apply_at_tile handles
 * the kinds that act on the aimed tile and can refuse the use, apply_on_hit those that follow
 * damage; both pick their branch from damage_type and let other kinds pass. apply_effects ignores
 * that kind: it rolls the status effects, then runs the start operations. The work goes through
 * the shared Floor, Inventory, Database and TurnHandler, and messages go out through RunEvents. A
 * knockback also keeps its turn lock in push_finished until the animation ends.
 */
#include "game/rules/Ability.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Saturate.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "game/data/ContainerLoot.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/GameSound.h"
#include "game/data/Gold.h"
#include "game/data/Localization.h"
#include "game/data/ObjectDefinition.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Enemy.h"
#include "game/rules/Inventory.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/TurnHandler.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Effect.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Hazard.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Murkhollow
{
namespace
{
const Orvane::Color STATUS_FAILURE_COLOR(0, 100, 0, 255);
const Orvane::Color NEUTRAL_COLOR(255, 255, 255, 255);
constexpr float FLOATING_TEXT_MS = 1000.0f;
constexpr float KNOCKBACK_MS = 100.0f;
constexpr float TELEPORT_FLASH_MS = 700.0f;
constexpr float TELEPORT_FADE_MS = 450.0f;
constexpr float TELEPORT_FLASH_DEPTH = 0.1f;
constexpr const char* TRAP_OBJECT = "hazard_trap";
constexpr const char* SUMMONED_ENTITY = "pet_knight02";
constexpr const char* SUMMONED_STATS = "regular_boss";
constexpr const char* TAMED_SUFFIX = " [Tamed]";
// Rolled before either kind of theft. A thief that picks an empty inventory cell must also pass
// the gold roll, so it gets to the gold in 0.8 x 0.6 = 48% of such tries.
constexpr float STEAL_CHANCE = 0.8f;
constexpr float STEAL_GOLD_CHANCE = 0.6f;
constexpr float STOLEN_GOLD_SHARE = 0.05f;
// The one item no thief may take: the quest cannot be finished without it.
constexpr const char* UNSTEALABLE_ITEM = "key_item6";

void show_alert(const std::string& text, AlertKind kind)
{
    RunEvents::get().show_alert(translated(text), kind);
}

// The text is shown as given, so callers translate it first, unlike show_alert, which translates
// its own.
void show_floating_text(IndicationKind kind, GameObject* over, const std::string& text)
{
    RunEvents::get().show_floating_text(kind, over, text, FLOATING_TEXT_MS);
}

// An amount of hit points or mana as the operations count it: fractions round away from nothing, so a drain of
// 0.2 still costs one point.
int whole_points(float change)
{
    return Orvane::saturate_to_int(std::ceil(std::fabs(change)));
}

void report_failed_effect(const StatusEffect& effect, LiveObject* victim)
{
    show_floating_text(Indication_Notice, victim, effect.get_label() + " " + translated("FAILED"));
    if (!RunEvents::get().keeps_log())
        return;
    // The line's two slots are filled in order. Japanese names the victim first and other
    // languages the effect, so the arguments swap with the language; with no Localization the
    // effect leads.
    const bool victim_first =
        Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
    const std::string line = victim_first ? fill_text(TextId_FailedOn, {victim->get_label(), effect.get_label()})
                                          : fill_text(TextId_FailedOn, {effect.get_label(), victim->get_label()});
    if (!line.empty())
        RunEvents::get().add_log_line(line, STATUS_FAILURE_COLOR);
}

void run_start_operation(const StatusOperation& operation, LiveObject* creature)
{
    if (operation.stat == Stat_CurrentHp)
    {
        // A multiply operation is a share of the maximum, not of the current value: -0.1 on a
        // creature with 45 max hp gives -4.5, which whole_points turns into 5 damage. The sign has
        // to pick healing or harm here, since whole_points drops it.
        const float change = operation.kind == Modifier_Multiply
                                 ? operation.amount * static_cast<float>(creature->max_hp())
                                 : operation.amount;
        if (change > 0.0f)
            creature->restore_hp(whole_points(change), true);
        else
            creature->take_damage(whole_points(change));
    }
    else if (operation.stat == Stat_CurrentMana)
    {
        // The same share rule, taken from max mana. The subtraction below is done in 64 bits and
        // held at the lowest int, because the debt doesn't stop at zero and a huge drain would
        // otherwise overflow.
        const float change = operation.kind == Modifier_Multiply
                                 ? operation.amount * static_cast<float>(creature->max_mana())
                                 : operation.amount;
        // A drain may leave a creature in mana debt: it must regenerate past it before casting again.
        if (change > 0.0f)
            creature->restore_mana(whole_points(change), true);
        else
            creature->current_mana = static_cast<int>(
                std::max<std::int64_t>(static_cast<std::int64_t>(creature->current_mana) - whole_points(change),
                                       std::numeric_limits<int>::min()));
    }
    else
    {
        creature->add_modifier(operation.stat, operation.kind, operation.amount, operation.turns, false);
    }
}

// y grows downward, so up is y - 1. An unknown direction gives the starting tile back.
Orvane::Vector2<int> step_toward(const Orvane::Vector2<int>& from, int direction)
{
    switch (direction)
    {
    case Direction_Up:
        return Orvane::Vector2<int>(from.x, from.y - 1);
    case Direction_Down:
        return Orvane::Vector2<int>(from.x, from.y + 1);
    case Direction_Right:
        return Orvane::Vector2<int>(from.x + 1, from.y);
    case Direction_Left:
        return Orvane::Vector2<int>(from.x - 1, from.y);
    default:
        return from;
    }
}

// Null for an object that doesn't walk; the walkability test then treats it as a mover barred from
// pads and stairs.
AStarGridParams* movement_rules(GameObject* object)
{
    auto* walker = dynamic_cast<WalkableObject*>(object);
    return walker != nullptr ? walker->get_params() : nullptr;
}

// The creature standing on a tile the player can see, or null.
LiveObject* visible_occupant(int x, int y)
{
    Tile* tile = Floor::instance != nullptr ? Floor::instance->get_tile(x, y) : nullptr;
    if (tile == nullptr || !tile->explored || !tile->in_view)
        return nullptr;
    // The cast gives null for an empty tile and for an occupant that isn't a creature. A non-null
    // result also proves that Floor::instance is set, which the knockback relies on.
    return dynamic_cast<LiveObject*>(tile->occupant);
}

Orvane::ParticleSystemDefs* particle_definition(const std::string& name)
{
    if (Orvane::ResourceManager::instance == nullptr || name.empty())
        return nullptr;
    return dynamic_cast<Orvane::ParticleSystemDefs*>(Orvane::ResourceManager::instance->get_particle_defs(name));
}

// The hero robs a creature: whatever the creature would leave as a container goes into the inventory, or onto the
// creature's tile when the inventory is full.
void hero_steals(LiveObject* hero, LiveObject* victim)
{
    const std::string line = fill_text(TextId_UsedAbility, {translated("Steal")});
    if (!line.empty())
        RunEvents::get().add_log_line(line, NEUTRAL_COLOR);
    LootSettings settings;
    settings.min_count = 0;
    settings.max_count = -1;
    settings.gold = settings.equipment = settings.books = true;
    settings.rich = false;
    // Each item returned here must end up in one place: the inventory, the tile or, without a
    // floor, released. An empty list counts as a failed theft, though the log line above has
    // already gone out.
    const std::vector<Item*> loot = generate_container_loot(victim, &settings);
    if (loot.empty())
    {
        show_floating_text(Indication_Notice, hero, translated("Steal Failed"));
        return;
    }
    const Orvane::Vector2<int> at = victim->get_tile_position();
    for (Item* item : loot)
    {
        if (Inventory::current() != nullptr && Inventory::current()->add(item, false))
            show_floating_text(Indication_Notice, hero, fill_text(TextId_Stole, {item->label}));
        // The victim still stands on its tile, which a plain drop refuses: the loot joins the tile's stack instead
        // (released when that is full).
        else if (Floor::instance != nullptr)
            Floor::instance->drop_on_tile(item, at);
        else
            item->release();
    }
}

// A creature robs the hero: an item from a random cell of the inventory, or some gold when the cell is empty.
void thief_steals(LiveObject* thief)
{
    Inventory* inventory = Inventory::current();
    auto* enemy = dynamic_cast<Enemy*>(thief);
    // Also keeps the random index valid: with no cells the range below would be 0 to -1.
    if (inventory == nullptr || inventory->cell_count() == 0)
    {
        show_floating_text(Indication_Notice, thief, translated("Steal Failed"));
        return;
    }
    const int index = Orvane::random_int(0, inventory->cell_count() - 1);
    Item* item = inventory->at(index);
    if (item != nullptr)
    {
        // Only an enemy has a bag to keep the loot in until it dies.
        if (item->get_name() == UNSTEALABLE_ITEM || enemy == nullptr)
        {
            show_floating_text(Indication_Notice, thief, translated("Steal Failed"));
            return;
        }
        // Its listeners (the inventory cell among them) let go of it.
        item->notify_listeners();
        // Both refusals come before the listeners are told, so a failed theft leaves the item in
        // its cell. The cell must let go before the item enters the bag, or it would be held in
        // two places.
        enemy->stolen_items.push_back(item);
        enemy->destroy_countdown = Orvane::random_int(1, 5);
        show_floating_text(Indication_Notice, thief, fill_text(TextId_Stole, {item->label}));
        return;
    }
    if (!Orvane::random_chance(STEAL_GOLD_CHANCE))
    {
        show_floating_text(Indication_Notice, thief, translated("Steal Failed"));
        return;
    }
    // The share is cut to whole coins: 250 gold loses 12, and fewer than 20 loses none.
    const int taken = static_cast<int>(STOLEN_GOLD_SHARE * static_cast<float>(get_player_gold().amount));
    subtract_player_gold(Gold(taken));
    show_floating_text(Indication_Notice, thief, fill_text(TextId_LostGold, {taken}));
}

// The caller holds the new trap until a tile accepts it, and must release it if none does.
Hazard* make_trap(const ObjectDefinition& definition)
{
    auto* trap = new Hazard();
    trap->name = definition.name;
    trap->label = definition.label;
    trap->walkable = definition.walkable;
    trap->set_sprite(definition.sheet, definition.image);
    int flag = 0;
    // A flag is set only when the definition has the field, so a missing one keeps the Hazard's
    // default; a value other than 1 turns it off.
    if (definition.get_int("damage_percent", &flag))
        trap->damage_percent = flag == 1;
    definition.get_float("amount_damage", &trap->amount);
    definition.get_string("message_on_use", &trap->message_on_use);
    if (definition.get_int("can_be_disabled", &flag))
        trap->can_be_disabled = flag == 1;
    definition.get_string("sound_use", &trap->sound_use);
    if (definition.get_int("cast_shadow", &flag))
        trap->cast_shadow = flag == 1;
    return trap;
}
} // namespace

void Ability::apply_effects(LiveObject* user, LiveObject* target)
{
    for (const StatusEffectRef& entry : status_effects)
    {
        if (entry.effect == nullptr)
            continue;
        // Rolled before the checks below, so a random number is drawn even for an entry that is
        // then skipped.
        const bool succeeded = Orvane::random_chance(entry.chance);
        // An effect meant for the other side does not turn on its caster when the caster is its own target.
        if (entry.on_target && target == user)
            continue;
        LiveObject* victim = entry.on_target ? target : user;
        if (victim == nullptr)
            continue;
        if (succeeded)
            entry.effect->apply(victim);
        else
            report_failed_effect(*entry.effect, victim);
    }
    // Runs after the status effects and without a chance roll. Unlike them, an operation aimed at
    // the target still runs when the caster is its own target, so a heal cast on oneself works.
    for (const StatusOperation* operation : start_operations)
    {
        LiveObject* creature = operation->on_target ? target : user;
        if (creature != nullptr)
            run_start_operation(*operation, creature);
    }
}

bool Ability::apply_at_tile(GameObject* user, int x, int y)
{
    Floor* floor = Floor::instance;
    switch (damage_type)
    {
    case Damage_Teleport:
    {
        auto* creature = dynamic_cast<LiveObject*>(user);
        // The creature's own movement rules decide which tiles are allowed. A user that isn't a
        // LiveObject is refused with the same alert.
        if (floor == nullptr || creature == nullptr || !floor->is_walkable(x, y, creature->get_params()))
        {
            show_alert("You can't teleport to this position", Alert_Bad);
            return false;
        }
        floor->place_character(creature, x, y);
        RunEvents::get().reveal_around(Orvane::Vector2<int>(x, y));
        auto* flash = new Effect(TELEPORT_FLASH_MS, COMBAT_EFFECTS_SHEET, "big_circle");
        flash->position = creature->get_bounds().get_center();
        flash->depth = TELEPORT_FLASH_DEPTH;
        if (Orvane::AnimationManager::instance != nullptr)
            Orvane::AnimationManager::instance->start_color_lerp(flash, Orvane::Color(255, 255, 255, 40),
                                                                 TELEPORT_FADE_MS, false, nullptr, false);
        floor->add_effect_object(flash);
        GameSound::play("ability_teleport");
        return true;
    }
    case Damage_Trap:
    {
        if (floor == nullptr || user == nullptr)
            return false;
        const Orvane::Vector2<int> from = user->get_tile_position();
        const int dx = x - from.x;
        const int dy = y - from.y;
        // Only the four orthogonal neighbours pass: an offset of (1, 0) gives 1, a diagonal (1, 1)
        // gives 2 and the user's own tile 0.
        const bool beside = dx * dx + dy * dy == 1;
        ObjectDefinition* definition =
            Database::instance != nullptr ? Database::instance->find_object_def(TRAP_OBJECT) : nullptr;
        if (!beside || !floor->is_walkable(x, y, movement_rules(user)) || floor->has_hazard_at(x, y) ||
            definition == nullptr)
        {
            show_alert("Can't set trap here.", Alert_Bad);
            return false;
        }
        Hazard* trap = make_trap(*definition);
        trap->tile = Orvane::Vector2<int>(x, y);
        // The floor may still refuse. The trap then has no holder, so it is released here and the
        // use is cancelled.
        if (!floor->put_object_on_tile(trap, x, y))
        {
            trap->release();
            show_alert("Can't set trap here.", Alert_Bad);
            return false;
        }
        show_alert("Trap armed", Alert_Good);
        return true;
    }
    case Damage_Summon:
    {
        Database* database = Database::instance;
        EntityDefinition* entity = database != nullptr ? database->find_entity(SUMMONED_ENTITY) : nullptr;
        EntityStats* stats = database != nullptr ? database->find_entity_stats(SUMMONED_STATS) : nullptr;
        // The pet doesn't exist yet, so null params test the tile for a mover that may enter
        // neither pads nor stairs. All this is checked before create_pet, so a refusal leaves
        // nothing to undo.
        if (floor == nullptr || !floor->is_walkable(x, y, nullptr) || entity == nullptr || stats == nullptr)
        {
            show_alert("Can't summon here.", Alert_Bad);
            return false;
        }
        const FloorDescriptor* descriptor = floor->descriptor;
        // Without a floor entry the level comes from a default DungeonFloor. The pet is made one
        // level above the floor's monsters: 4 gives 5.
        const int monsters_level = descriptor != nullptr && descriptor->floor_entry != nullptr
                                       ? descriptor->floor_entry->monsters_level
                                       : DungeonFloor().monsters_level;
        LiveObject* pet = database->create_pet(entity, stats, nullptr, monsters_level + 1);
        if (pet == nullptr)
        {
            show_alert("Can't summon here.", Alert_Bad);
            return false;
        }
        pet->label += TAMED_SUFFIX;
        pet->set_tile_position(x, y);
        pet->set_direction(Direction_Down);
        floor->add_character(pet, x, y);
        if (TurnHandler::instance != nullptr)
            TurnHandler::instance->add_actor(pet);
        show_floating_text(Indication_Notice, user, translated("Summon"));
        return true;
    }
    default:
        return true;
    }
}

void Ability::apply_on_hit(LiveObject* user, int damage, int x, int y)
{
    if (user == nullptr)
        return;
    switch (damage_type)
    {
    case Damage_Knockback:
    {
        LiveObject* victim = visible_occupant(x, y);
        if (victim == nullptr)
            return;
        Floor* floor = Floor::instance;
        // The push follows the way the user faces, not the line between the two. A user facing
        // right sends a victim at (4, 7) to (5, 7); if that tile can't be entered, the victim
        // stays and no lock is taken.
        const Orvane::Vector2<int> to = step_toward(Orvane::Vector2<int>(x, y), user->get_direction());
        if (!floor->is_walkable(to.x, to.y, victim->get_params()))
            return;
        floor->set_occupant(victim, to.x, to.y, true);
        // The lock is held until on_push_finished runs. An ability has a single slot for it, and
        // without a handler the slot must be cleared, or the callback of an earlier push would be
        // called again.
        if (TurnHandler::instance != nullptr)
            push_finished = TurnHandler::instance->lock_action();
        else
            push_finished.clear();
        const Orvane::Vector2<float> destination = floor->tile_to_character_position(to.x, to.y);
        if (Orvane::AnimationManager::instance != nullptr)
        {
            const cb::Callback1<void, Orvane::Object2d*> ended(this, &Ability::on_push_finished);
            Orvane::AnimationManager::instance->start_move_to(victim, destination, KNOCKBACK_MS, false, &ended);
        }
        else
        {
            // Nothing would animate the push: it ends at once, or the lock would be held for ever.
            victim->position = destination;
            on_push_finished(victim);
        }
        show_floating_text(Indication_Damage, victim, translated("Knockback"));
        return;
    }
    case Damage_Steal:
    {
        LiveObject* victim = visible_occupant(x, y);
        if (victim == nullptr)
            return;
        // After a passed roll the victim decides the rules: the hero loses an item or gold through
        // thief_steals, while any other creature is looted through hero_steals.
        if (!Orvane::random_chance(STEAL_CHANCE))
            show_floating_text(Indication_Notice, user, translated("Steal Failed"));
        else if (victim->get_kind() != Creature_Hero)
            hero_steals(user, victim);
        else
            thief_steals(user);
        return;
    }
    case Damage_StealLife:
    {
        // One and a half times the damage goes to hit points first and the rest to mana: 10 damage
        // gives 15, so a user missing 6 regains 6 hp and 9 mana.
        const int gain = Orvane::saturate_to_int(static_cast<float>(damage) * 1.5f);
        if (gain <= 0)
            return;
        const int missing = std::max(user->max_hp() - user->current_hp, 0);
        int excess = gain;
        if (missing > 0)
        {
            user->restore_hp(std::min(gain, missing), true);
            excess = gain - missing;
        }
        if (excess >= 1)
            user->restore_mana(excess, true);
        return;
    }
    default:
        return;
    }
}

void Ability::on_push_finished(Orvane::Object2d*)
{
    // The slot is empty when the push began without a TurnHandler, and then there is no lock to
    // hand back.
    if (push_finished)
        push_finished();
}

Orvane::Rectangle<int> Castable::area_at(const Orvane::Vector2<int>& tile) const
{
    // Integer halves place the corner: aimed at x = 5, a width of 3 starts at 4 and covers 4 to 6,
    // while a width of 2 also starts at 4 and covers 4 and 5.
    return Orvane::Rectangle<int>(tile.x - area.x / 2, tile.y - area.y / 2, area.x, area.y);
}

Effect* Ability_Active::make_effect(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to) const
{
    Effect* effect = nullptr;
    switch (visual_kind)
    {
    case AbilityVisual_Particles:
    {
        auto* definition = particle_definition(visual_name);
        if (definition == nullptr)
            return nullptr;
        effect = new Effect(definition);
        break;
    }
    case AbilityVisual_SpriteAnim:
        effect = new Effect(visual_bank, visual_name, true);
        break;
    case AbilityVisual_Sprite:
        effect = new Effect(visual_bank, visual_name, false);
        break;
    default:
        return nullptr;
    }
    // A visual that isn't thrown appears straight on its tile, and `from` goes unused.
    if (thrown)
        effect->launch(from, to);
    else
        effect->position = to;
    effect->set_scale(scale);
    return effect;
}
} // namespace Murkhollow
