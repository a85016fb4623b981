/*
 * Turns loaded definitions into live objects: items, weapons, armor, enemies, pets, shopkeepers
 * and heroes. Items are looked up by name in the item table and then in the equipment table. A
 * creature is constructed and then gets its visuals, stats, abilities and weapon from its records
 * through equip_entity, with finish_monster adding the steps that enemies and pets share. The
 * order of those steps matters, because hit points and mana are filled from maxima that must be
 * settled first. The factories hand a newly allocated object to the caller, and several answer
 * null when no definition fits.
 */
#include "game/data/Database.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Difficulty.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/LevelScaling.h"
#include "game/data/Localization.h"
#include "game/data/RunRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/Armor.h"
#include "game/rules/Bait.h"
#include "game/rules/Book.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/Pet.h"
#include "game/rules/ShopKeeper.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "game/world/ItemGold.h"

namespace Murkhollow
{
namespace
{
constexpr int HERO_HP_REGEN_INTERVAL = 20;
constexpr int CASTER_MANA_REGEN_INTERVAL = 15;
// An offset of 12 gives a shadow scale of 0.6, one of 6 gives 0.3.
constexpr float SHADOW_SCALE_PER_OFFSET = 0.6f / 12.0f;
constexpr const char* TAME_CHANCE_PROPERTY = "tame_chance";
constexpr const char* HERO_ENTITY_PREFIX = "hero_";

// Outside a run there is no record to ask, so abilities are then chosen as for normal difficulty.
int current_difficulty()
{
    return RunRecord::current() != nullptr ? RunRecord::current()->difficulty : Difficulty_Normal;
}

// Name, sprite offset, the shadow that follows a raised sprite, and flight: shared by every creature made here.
void apply_entity_body(const EntityDefinition* definition, LiveObject* creature)
{
    creature->name = definition->name;
    creature->sprite_offset = definition->center_offset;
    // An offset of 0 must not reach the scaling: it would shrink the shadow to nothing.
    if (definition->center_offset.y != 0.0f && creature->shadow != nullptr)
    {
        const float scale = definition->center_offset.y * SHADOW_SCALE_PER_OFFSET;
        creature->shadow->set_scale(scale, scale);
    }
    creature->flying = definition->fly;
}

bool is_caster(int hero_class)
{
    return hero_class == HeroClass_Wizard || hero_class == HeroClass_Shaman;
}
} // namespace

// ---- Items

void Database::copy_item_operations(Item* item, const ItemDefinition* definition) const
{
    // Both lists end up in the item's single one, start operations ahead of turn operations.
    for (const auto* list : {&definition->operations.start_operations, &definition->operations.turn_operations})
    {
        for (const StatusOperation* source : *list)
        {
            // Each item gets operation objects of its own; pushing the source pointers would make
            // all items of this name share the definition's.
            auto* copy = new StatusOperation();
            copy->copy_from(*source);
            item->operations.push_back(copy);
        }
    }
    item->effects.insert(item->effects.end(), definition->effects.begin(), definition->effects.end());
}

// The kind picks the table to search. Equipment kinds give null for an unknown name, a custom kind
// needs no definition at all, and any other kind goes through create_item, which looks at the
// definition's own type.
Item* Database::create_item_of_kind(int kind, const std::string& name)
{
    if (kind == ItemType_Equipment || kind == 1)
        return create_equipment(name);
    if (kind == ItemType_Custom)
    {
        auto* item = new Item_Custom();
        item->name = name;
        return item;
    }
    return create_item(name);
}

// An unknown name does not give null: the equipment table is tried next, and after it a custom
// item carrying just the name is made. Null comes only from an item definition whose type is 1 or
// ItemType_Equipment.
Item* Database::create_item(const std::string& name)
{
    const ItemDefinition* definition = find_item_def(name);
    if (definition == nullptr)
    {
        if (Item* equipment_item = create_equipment(name))
            return equipment_item;
        auto* item = new Item_Custom();
        item->name = name;
        return item;
    }

    Item* item = nullptr;
    switch (definition->item_type)
    {
    case 1:
    case ItemType_Equipment:
        return nullptr;
    case ItemType_Money:
    {
        // Gold leaves early, so it takes no price, stack or throw flags and no operations from its
        // definition.
        auto* gold = new ItemGold();
        gold->name = name;
        gold->label = translated(definition->label);
        gold->description = translated(definition->description);
        set_definition_sprite(*gold, *definition);
        gold->cast_shadow = false;
        return gold;
    }
    case ItemType_Book:
    {
        auto* book = new Book();
        book->name = name;
        book->label = translated(definition->label);
        book->description = definition->description;
        set_definition_sprite(*book, *definition);
        book->stackable = definition->stackable;
        book->throw_able = definition->throw_able;
        // The ground flag counts only together with throw_able, so an item that cannot be thrown
        // never gets it.
        book->throw_ground = definition->throw_able && definition->throw_ground;
        book->price.set_amount(definition->cost.get_amount());
        book->book_kind = 0;
        book->describe();
        copy_item_operations(book, definition);
        return book;
    }
    case ItemType_Bait:
    {
        // Starts at the default, which stands unless get_float writes a chance from the
        // definition.
        float tame_chance = Bait::DEFAULT_TAME_CHANCE;
        definition->get_float(TAME_CHANCE_PROPERTY, &tame_chance);
        item = new Bait(tame_chance);
        break;
    }
    default:
        item = new Item(static_cast<ItemType>(definition->item_type));
        break;
    }

    item->name = name;
    item->label = translated(definition->label);
    item->description = translated(definition->description);
    set_definition_sprite(*item, *definition);
    item->stackable = definition->stackable;
    item->throw_able = definition->throw_able;
    item->throw_ground = definition->throw_able && definition->throw_ground;
    item->price.set_amount(definition->cost.get_amount());
    copy_item_operations(item, definition);
    return item;
}

// Null, for an unknown name or a kind that is neither weapon nor armor, is what lets create_item
// go on to its custom item.
Item* Database::create_equipment(const std::string& name)
{
    const EquipmentDefinition* definition = find_equipment_def(name);
    if (definition == nullptr)
        return nullptr;
    if (definition->kind == EquipmentKind_Weapon)
        return create_weapon(definition);
    if (definition->kind == EquipmentKind_Armor)
        return create_armor(definition);
    return nullptr;
}

Weapon* Database::create_weapon_by_name(const std::string& name)
{
    for (const EquipmentDefinition* definition : weapons)
    {
        if (definition->name == name)
            return create_weapon(definition);
    }
    return nullptr;
}

Weapon* Database::create_weapon(const EquipmentDefinition* definition)
{
    auto* weapon = new Weapon(static_cast<WeaponType>(definition->weapon_type),
                              static_cast<WeaponCategory>(definition->weapon_category));
    weapon->label = translated(definition->label);
    // The definitions carry no power; crafting gives it.
    weapon->power = static_cast<float>(Orvane::saturate_to_int(definition->power));
    weapon->name = definition->name;
    weapon->description = translated(definition->description);
    set_definition_sprite(*weapon, *definition);
    weapon->stackable = definition->stackable;
    weapon->price.set_amount(definition->cost.get_amount());
    return weapon;
}

Armor* Database::create_armor(const EquipmentDefinition* definition)
{
    auto* armor = new Armor(static_cast<ArmorType>(definition->armor_type));
    set_definition_sprite(*armor, *definition);
    armor->name = definition->name;
    armor->label = translated(definition->label);
    armor->description = translated(definition->description);
    // Passing the power through int leaves it a whole number, as for weapons.
    armor->power = static_cast<float>(Orvane::saturate_to_int(definition->power));
    // Armor is made unstackable whatever its definition says; weapons copy the flag.
    armor->stackable = false;
    armor->price.set_amount(definition->cost.get_amount());
    return armor;
}

// ---- Creatures

void Database::equip_entity(const EntityDefinition* definition, const EntityStats* stats,
                            const EntityEquipment* equipment, LiveObject* creature)
{
    for (const EntityAnim* anim : definition->anims)
    {
        auto* visual = new ActionVisual();
        visual->code = LiveObject::action_code_from_name(anim->action);
        visual->animated = anim->is_animation;
        visual->bank = anim->bank;
        visual->name = anim->image;
        creature->add_action(visual);
    }
    // Without a stats record the creature keeps the base stats it already has.
    if (stats != nullptr)
    {
        for (int stat = 0; stat < STAT_COUNT; ++stat)
            creature->set_base_stat(stat, stats->stats[stat]);
    }
    if (equipment != nullptr)
    {
        const int difficulty = current_difficulty();
        for (const EntityAbility& entry : equipment->abilities)
        {
            // The entry's difficulty is a minimum: an ability marked 2 is skipped at 1 and learned
            // at 2 and above.
            if (difficulty < entry.difficulty)
                continue;
            if (Ability* ability = find_ability(entry.name))
                creature->learn_ability(ability);
        }
        // Made only when there is a weapon to hold, and before the loop, which uses
        // creature->equipment without a check.
        if (!equipment->weapons.empty() && creature->equipment == nullptr)
            creature->equipment = new Equipment(creature);
        for (const EntityWeapon& entry : equipment->weapons)
        {
            Weapon* weapon = create_weapon_by_name(entry.name);
            if (weapon == nullptr)
                continue;
            // Both ends of the range are the entry's level, so the weapon is crafted for exactly
            // that level. With no crafter it keeps the definition's power.
            if (AssetsCrafter::instance != nullptr)
                AssetsCrafter::instance->randomize_weapon(*weapon, CraftRange{false, entry.level, entry.level});
            // Only the last weapon of the record is kept: one it displaces belongs to nobody any more.
            Equipment_Item* displaced = creature->equipment->equip(EquipmentSlot_Weapon, weapon, false);
            if (displaced != nullptr)
                displaced->release();
        }
    }
    // Filled last, so that stats, abilities and weapons that change the maxima are already
    // counted.
    creature->current_hp = creature->max_hp();
    creature->current_mana = creature->max_mana();
}

namespace
{
// The steps enemies and pets share once the creature exists and carries its label.
void finish_monster(Database& database, Enemy* creature, EntityDefinition* definition, EntityStats* stats,
                    EntityEquipment* equipment, int level)
{
    apply_entity_body(definition, creature);
    database.equip_entity(definition, stats, equipment, creature);
    if (stats != nullptr)
    {
        // Starts from the record's figure rather than the creature's, which equip_entity has set
        // unscaled. A record of 50 with a scale of 1.5 gives 75.
        const float scaled = static_cast<float>(stats->stats[Stat_Hp]) * database.config.enemies_hp_global_scale;
        creature->set_base_stat(Stat_Hp, Orvane::saturate_to_int(scaled));
    }
    // equip_entity filled the hit points from the unscaled maximum, so they are filled again.
    creature->current_hp = creature->max_hp();
    creature->set_direction(Direction_Down);
    creature->current_action = Action_Idle;
    // Level scaling comes last, so it works on the globally scaled hit points.
    scale_creature_to_level(creature, level);
}
} // namespace

Enemy* Database::create_enemy(EntityDefinition* definition, EntityStats* stats, EntityEquipment* equipment, int level)
{
    auto* enemy = new Enemy(definition->name);
    std::string label = translated(definition->label);
    // A label whose translation is empty shows its raw text rather than nothing.
    if (label.empty())
        label = definition->label;
    enemy->set_label(label);
    finish_monster(*this, enemy, definition, stats, equipment, level);
    return enemy;
}

// Null for a name no entity has; stats and equipment may be null, which skips their steps.
Enemy* Database::create_enemy_by_name(const std::string& name, EntityStats* stats, EntityEquipment* equipment,
                                      int level)
{
    EntityDefinition* definition = find_entity(name);
    return definition != nullptr ? create_enemy(definition, stats, equipment, level) : nullptr;
}

LiveObject* Database::create_pet(EntityDefinition* definition, EntityStats* stats, EntityEquipment* equipment,
                                 int level)
{
    auto* pet = new Pet(definition->name);
    pet->set_label(translated(definition->label));
    finish_monster(*this, pet, definition, stats, equipment, level);
    return pet;
}

LiveObject* Database::create_pet_by_name(const std::string& name, EntityStats* stats, EntityEquipment* equipment,
                                         int level)
{
    EntityDefinition* definition = find_entity(name);
    return definition != nullptr ? create_pet(definition, stats, equipment, level) : nullptr;
}

// Null for an unknown name or kind. Enemies and pets are made at level 1; a shopkeeper takes
// neither the stats nor the equipment passed in.
LiveObject* Database::create_creature(const std::string& name, EntityStats* stats, EntityEquipment* equipment)
{
    EntityDefinition* definition = find_entity(name);
    if (definition == nullptr)
        return nullptr;
    switch (definition->kind)
    {
    // A hero definition becomes an Enemy here; create_hero is what makes a Hero.
    case Creature_Hero:
    case Creature_Enemy:
        return create_enemy(definition, stats, equipment, 1);
    case Creature_Pet:
        return create_pet(definition, stats, equipment, 1);
    case Creature_NPC:
        return create_shopkeeper(definition);
    default:
        return nullptr;
    }
}

ShopKeeper* Database::create_shopkeeper(const EntityDefinition* definition)
{
    auto* keeper = new ShopKeeper();
    // Stats come from the fixed "shopkeeper" record, not from one matching the definition.
    equip_entity(definition, find_entity_stats("shopkeeper"), nullptr, keeper);
    const std::string given_name = AssetsCrafter::instance != nullptr ? AssetsCrafter::instance->random_name(2) : "";
    keeper->set_label(Orvane::format_string("%s %s", given_name.c_str(), translated("the Shopkeeper").c_str()));
    // apply_entity_body is not called for a shopkeeper, so the name is copied here.
    keeper->name = definition->name;
    keeper->current_action = Action_Idle;
    return keeper;
}

Hero* Database::create_hero(int hero_class)
{
    // One name, the prefix plus the class name, finds both the definition and the stats record, so
    // the two must be named alike.
    const std::string entity_name = HERO_ENTITY_PREFIX + hero_class_name(hero_class);
    const EntityDefinition* definition = find_entity(entity_name);
    if (definition == nullptr)
        return nullptr;
    auto* hero = new Hero(static_cast<HeroClass>(hero_class));
    hero->set_label(translated(definition->label));
    apply_entity_body(definition, hero);
    equip_entity(definition, find_entity_stats(entity_name), nullptr, hero);
    hero->set_direction(Direction_Down);
    hero->current_action = Action_Idle;
    hero->current_hp = hero->max_hp();
    hero->current_mana = hero->max_mana();
    hero->hp_regen_left = HERO_HP_REGEN_INTERVAL;
    hero->hp_regen_interval = HERO_HP_REGEN_INTERVAL;
    // Wizards and shamans restore mana on an interval of 15, the others on Hero's default.
    const int mana_interval = is_caster(hero_class) ? CASTER_MANA_REGEN_INTERVAL : Hero::DEFAULT_REGEN_INTERVAL;
    hero->mana_regen_left = mana_interval;
    hero->mana_regen_interval = mana_interval;
    return hero;
}
} // namespace Murkhollow
