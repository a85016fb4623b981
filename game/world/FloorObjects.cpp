// The second half of the floor build: every stored record of the descriptor becomes the live object it describes,
// on its tile, from the content's definitions and the record's own keys; at the end the teleport pads generated
// without a target are paired.
#include "game/world/Floor.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/LevelScaling.h"
#include "game/data/ObjectDefinition.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatIndex.h"
#include "game/world/Door.h"
#include "game/world/DungeonLight.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject_Custom.h"
#include "game/world/Hazard.h"
#include "game/world/ItemContainer.h"
#include "game/world/QuestArtifact.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Teleport_Pad.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Murkhollow
{
namespace
{
using Orvane::format_string;
using Orvane::log_message;

// Range of the factor drawn separately for each stat of a boss, so two bosses with the same look
// differ in their strong sides.
constexpr float BOSS_STAT_FACTOR_MIN = 1.9f;
constexpr float BOSS_STAT_FACTOR_MAX = 2.6f;
constexpr float BOSS_SCALE = 1.3f;
constexpr int GHOST_ALPHA = 100;
constexpr int GHOST_EXTRA_LEVELS = 2;
constexpr const char* DEFAULT_BOSS_STATS = "regular_boss";
constexpr float GROUND_OBJECT_DEPTH = 0.97998f;
// Greater than the ground depth by about 0.00002, a gap small on screen but still well within what
// a float can tell apart at this size.
constexpr float LOOSE_TILE_DEPTH = 0.9799981f;
constexpr int LOOSE_TILE_LOOT_MIN = 2;
constexpr int LOOSE_TILE_LOOT_MAX = 4;
constexpr const char* LOOSE_TILE_LABEL = "Loose floor tile";
constexpr const char* OBJECT_LIGHT_TEXTURE = "light2.png";
constexpr float OBJECT_LIGHT_SIZE = 1.0f;

// The three definition readers work alike: the value starts as the fallback and stays so unless
// the definition writes over it, which makes a missing key an ordinary case and not an error.
std::string definition_string(const ObjectDefinition& definition, const char* key, const std::string& fallback)
{
    std::string value = fallback;
    definition.get_string(key, &value);
    return value;
}

int definition_int(const ObjectDefinition& definition, const char* key, int fallback)
{
    int value = fallback;
    definition.get_int(key, &value);
    return value;
}

float definition_float(const ObjectDefinition& definition, const char* key, float fallback)
{
    float value = fallback;
    definition.get_float(key, &value);
    return value;
}

// Reads the leading whole number and ignores what follows: "12px" gives 12. Text without a number,
// empty text and a number too large for an int all give 0.
int text_to_int(const std::string& text)
{
    std::istringstream stream(text);
    int value = 0;
    stream >> value;
    return stream.fail() ? 0 : value;
}

// An animated definition plays its image as a looping animation of the bank named by its sheet.
void show_definition_image(Orvane::Sprite* sprite, const ObjectDefinition& definition)
{
    if (definition.anim)
        sprite->play_animation(definition.sheet, definition.image, true);
    else
        sprite->set_sprite(definition.sheet, definition.image);
}

// What one build needs besides the record: the floor and the level its monsters are made at.
class ObjectBuilder
{
public:
    ObjectBuilder(Floor& live_floor, FloorDescriptor& source) : floor(live_floor), descriptor(source)
    {
        // A descriptor without a floor entry still builds, with its monsters made at level 1.
        monster_level = source.floor_entry != nullptr ? source.floor_entry->monsters_level : 1;
    }

    void build(DungeonProp& prop);
    void pair_teleport_pads();

private:
    // True when the whole rectangle starting at the given tile lies on the grid. A size below 1
    // counts as 1, the same rule the stacking loops follow.
    bool tile_inside(const Orvane::Vector2<int>& at, const Orvane::Vector2<int>& size) const;
    // The footprint must lie on the grid; false, logged, when it does not.
    bool footprint_fits(const DungeonProp& prop, const Orvane::Vector2<int>& size) const;
    // Pushes the object on every tile of its footprint, rows outer and columns inner, skipping full stacks;
    // false when it landed on none.
    bool stack_on_footprint(GameObject* object, const Orvane::Vector2<int>& at, const Orvane::Vector2<int>& size,
                            bool set_depth);
    // Floor and object listen to each other. Most builders link before they know whether the
    // object found room, so the failure path has to undo both directions.
    void link(GameObject* object);
    // Releases an object that found no room on the floor: nothing would own or store it.
    void drop_unplaced(GameObject* object, const DungeonProp& prop);
    // Null both without a database and for an unknown name. The flag decides only whether the
    // unknown name is logged; the caller must handle null either way.
    const ObjectDefinition* definition_of(const DungeonProp& prop, bool log_missing) const;

    // The record is not const here because a creature made from a visual renames it.
    void build_creature(DungeonProp& prop);
    LiveObject* make_enemy_from_visual(DungeonProp& prop);
    void build_door(const DungeonProp& prop);
    void build_item(const DungeonProp& prop);
    void build_hazard(const DungeonProp& prop);
    void build_item_container(const DungeonProp& prop);
    void build_loose_tile(const DungeonProp& prop);
    void build_decoration(const DungeonProp& prop);
    void build_teleport_pad(const DungeonProp& prop);
    void build_treasure_chest(const DungeonProp& prop);
    void build_fountain(const DungeonProp& prop);
    void build_shrine(const DungeonProp& prop);
    void build_custom(const DungeonProp& prop);
    void build_quest_stone(const DungeonProp& prop);
    void build_generic(const DungeonProp& prop);
    void attach_light(GameObject* object, const ObjectDefinition& definition, const Orvane::Vector2<int>& at);

    Floor& floor;
    FloorDescriptor& descriptor;
    // The level enemies are created at and scaled to, fixed for the whole build.
    int monster_level = 1;
    // Pads that landed but have no target yet, in creation order. The pointers are borrowed, and
    // pairing empties the list.
    std::vector<Teleport_Pad*> unpaired_pads;
};

bool ObjectBuilder::tile_inside(const Orvane::Vector2<int>& at, const Orvane::Vector2<int>& size) const
{
    const Orvane::Vector2<int> grid = floor.get_grid_size();
    const int columns = std::max(size.x, 1);
    const int rows = std::max(size.y, 1);
    // The size is compared with the room left and not added to the position, so a huge size from
    // the content can't overflow. On a grid 80 wide, a 3-tile object at column 78 has 2 columns
    // left and is refused.
    return at.x >= 0 && at.y >= 0 && at.x < grid.x && at.y < grid.y && columns <= grid.x - at.x &&
           rows <= grid.y - at.y;
}

bool ObjectBuilder::footprint_fits(const DungeonProp& prop, const Orvane::Vector2<int>& size) const
{
    if (tile_inside(prop.tile, size))
        return true;
    log_message(Orvane::LogLevel_Warning,
                format_string("Record %s at %i, %i does not fit on the floor (%i x %i tiles) and is skipped",
                              prop.name.c_str(), prop.tile.x, prop.tile.y, size.x, size.y));
    return false;
}

bool ObjectBuilder::stack_on_footprint(GameObject* object, const Orvane::Vector2<int>& at,
                                       const Orvane::Vector2<int>& size, bool set_depth)
{
    bool landed = false;
    // Each tile of the footprint receives the same pointer, so a 2 x 2 object sits in up to four
    // stacks while being one object.
    for (int y = at.y; y < at.y + std::max(size.y, 1); ++y)
    {
        for (int x = at.x; x < at.x + std::max(size.x, 1); ++x)
        {
            Tile* tile = floor.get_tile(x, y);
            if (tile != nullptr && static_cast<int>(tile->objects.size()) < TileSlot::MAX_OBJECTS)
                landed = tile->push(object, set_depth) || landed;
        }
    }
    return landed;
}

void ObjectBuilder::link(GameObject* object)
{
    object->add_listener(&floor);
    floor.add_listener(object);
}

void ObjectBuilder::drop_unplaced(GameObject* object, const DungeonProp& prop)
{
    log_message(Orvane::LogLevel_Warning, format_string("Record %s at %i, %i has no room on the floor and is dropped",
                                                        prop.name.c_str(), prop.tile.x, prop.tile.y));
    // Both links are cut before the release, so that the floor is not left listening to, or
    // notifying, an object that may be gone.
    object->remove_listener(&floor);
    floor.remove_listener(object);
    object->release();
}

const ObjectDefinition* ObjectBuilder::definition_of(const DungeonProp& prop, bool log_missing) const
{
    const ObjectDefinition* definition =
        Database::instance != nullptr ? Database::instance->find_object_def(prop.name) : nullptr;
    if (definition == nullptr && log_missing)
        log_message(Orvane::LogLevel_Error,
                    format_string("Can't find object properties for \"%s\"", prop.name.c_str()));
    return definition;
}

void ObjectBuilder::build(DungeonProp& prop)
{
    // Templates and saves may put a record anywhere; only the door of a tile outside the grid is simply absent.
    if (prop.type != Object_Door && !tile_inside(prop.tile, Orvane::Vector2<int>(1, 1)))
    {
        log_message(Orvane::LogLevel_Warning, format_string("Record %s at %i, %i lies outside the floor and is skipped",
                                                            prop.name.c_str(), prop.tile.x, prop.tile.y));
        return;
    }
    switch (prop.type)
    {
    case Object_Entity:
        build_creature(prop);
        break;
    case Object_Door:
        build_door(prop);
        break;
    case Object_Item:
        build_item(prop);
        break;
    case Object_Hazard:
        build_hazard(prop);
        break;
    case Object_ItemContainer:
        build_item_container(prop);
        break;
    case Object_LooseTile:
        build_loose_tile(prop);
        break;
    case Object_Decor:
        build_decoration(prop);
        break;
    case Object_TeleportPad:
        build_teleport_pad(prop);
        break;
    case Object_TreasureChest:
        build_treasure_chest(prop);
        break;
    case Object_Fountain:
        build_fountain(prop);
        break;
    case Object_Shrine:
        build_shrine(prop);
        break;
    case Object_Custom:
        build_custom(prop);
        break;
    case Object_QuestStone:
        build_quest_stone(prop);
        break;
    // A type without a case above is still built, as a plain object that keeps the record's type.
    default:
        build_generic(prop);
        break;
    }
}

// ---- Creatures

void ObjectBuilder::build_creature(DungeonProp& prop)
{
    Database* database = Database::instance;
    if (database == nullptr)
        return;
    // A second creature on the tile would leave the first one standing nowhere, owned by nobody.
    if (floor.get_tile(prop.tile.x, prop.tile.y)->occupant != nullptr)
    {
        log_message(Orvane::LogLevel_Warning,
                    format_string("Record %s at %i, %i stands on an occupied tile and is skipped", prop.name.c_str(),
                                  prop.tile.x, prop.tile.y));
        return;
    }
    FloorTheme* theme = database->find_floor_theme(floor.floor_name);
    // The record's name is tried as a real creature first. The three special names are looked at
    // only when that yields nothing, so content that defines a creature called "boss" takes
    // precedence over the random visual.
    LiveObject* creature = database->create_creature(prop.name, find_monster_stats(prop.name, theme),
                                                     find_monster_equipment(prop.name, theme));
    // A ghost has read its record already: a second read would put back the dead hero's stats without the levels
    // it was raised by, and leave its hit points above their maximum.
    bool record_read = false;
    if (creature == nullptr && (prop.name == "boss" || prop.name == "enemy" || prop.name == "hero_ghost"))
    {
        record_read = prop.name == "hero_ghost";
        creature = make_enemy_from_visual(prop);
        if (creature == nullptr)
            return;
    }
    if (creature == nullptr)
    {
        log_message(Orvane::LogLevel_Error, format_string("Unable to find Entity with name %s", prop.name.c_str()));
        return;
    }

    // Scaling comes before the record is read, so that the values a record carries are applied
    // last and are not scaled over.
    if (creature->get_kind() == Creature_Enemy)
        scale_creature_to_level(creature, monster_level);
    else if (creature->get_kind() == Creature_NPC)
        floor.get_tile(prop.tile.x, prop.tile.y)->animated_objects.push_back(creature);
    if (!record_read)
        creature->update_from_prop(prop);
    creature->play_action(Action_Idle);
    // add_character sets the row's depth, links the creature and makes it the tile's occupant.
    floor.add_character(creature, prop.tile.x, prop.tile.y);
}

// "boss", "enemy" and "hero_ghost" name no creature of their own: they take a look from the record or from the
// content's enemy visuals, and their record is renamed after it, so that the floor stores the creature it made.
LiveObject* ObjectBuilder::make_enemy_from_visual(DungeonProp& prop)
{
    Database* database = Database::instance;
    std::string visual;
    // A visual named by the record is used as it is; otherwise one is drawn at random. The count
    // is tested first because the draw needs at least one entry: with 5 visuals the index lies
    // between 0 and 4.
    if (!prop.get_string("enemy_custom_visual", visual))
    {
        const int visuals = database->enemy_visual_count();
        if (visuals <= 0)
        {
            log_message(Orvane::LogLevel_Error,
                        format_string("Record %s at %i, %i names no visual and the content has no enemy visuals: "
                                      "skipped",
                                      prop.name.c_str(), prop.tile.x, prop.tile.y));
            return nullptr;
        }
        visual = database->enemy_visual_name(Orvane::random_int(0, visuals - 1));
    }
    const bool ghost = prop.name == "hero_ghost";
    // A ghost takes the stats named after its visual. A boss or plain enemy starts from the
    // default stats name, which the record's "stats_name" replaces when it has one; a ghost's
    // record is not asked for it.
    std::string stats_name = ghost ? visual : DEFAULT_BOSS_STATS;
    if (!ghost)
        prop.get_string("stats_name", stats_name);
    EntityStats* stats = database->find_entity_stats(stats_name);
    std::string equipment_name;
    // Without the "stats_equipment" key no lookup is made and null is passed on.
    EntityEquipment* equipment =
        prop.get_string("stats_equipment", equipment_name) ? database->find_entity_equipment(equipment_name) : nullptr;
    Enemy* enemy = database->create_enemy_by_name(visual, stats, equipment, monster_level);
    if (enemy == nullptr)
    {
        log_message(Orvane::LogLevel_Error, format_string("Unable to find Entity with name %s", visual.c_str()));
        return nullptr;
    }

    // The order matters here. Hit points and mana are filled first, so they are full wherever the
    // record is silent; the record is read next; the extra levels come last because they are
    // counted from the level the enemy has after that. An enemy at level 7 by then is scaled to 9.
    if (ghost)
    {
        enemy->is_ghost = true;
        prop.name = visual;
        enemy->color.a = GHOST_ALPHA;
        enemy->play_action(Action_Idle);
        enemy->restore_hp(enemy->max_hp(), false);
        enemy->restore_mana(enemy->max_mana(), false);
        enemy->update_from_prop(prop);
        scale_creature_to_level(enemy, enemy->level + GHOST_EXTRA_LEVELS);
        return enemy;
    }

    // Must be asked before the record is renamed below, since the name is the only thing that
    // tells a boss from a plain enemy.
    const bool boss = prop.name == "boss";
    if (boss)
    {
        enemy->is_boss = true;
        // One factor per stat, read from the effective value before it is replaced.
        for (int stat = 0; stat < STAT_COUNT; ++stat)
        {
            const float factor = Orvane::random_float(BOSS_STAT_FACTOR_MIN, BOSS_STAT_FACTOR_MAX);
            // A stat of 20 ends up between about 38 and 52. The conversion saturates, so a very
            // large product stops at the int limits where a plain cast would be undefined.
            enemy->set_base_stat(stat, Orvane::saturate_to_int(static_cast<float>(enemy->get_stat(stat)) * factor));
        }
    }
    prop.name = visual;
    enemy->play_action(Action_Idle);
    if (boss)
        enemy->set_scale(BOSS_SCALE, BOSS_SCALE);
    // The maximums are read after the boss factors have been applied, so a boss starts full by its
    // raised stats and not by its original ones.
    enemy->restore_hp(enemy->max_hp(), false);
    enemy->restore_mana(enemy->max_mana(), false);
    return enemy;
}

// ---- Doors, items, hazards, containers, decorations

void ObjectBuilder::build_door(const DungeonProp& prop)
{
    // No door is created here: the record only updates one that already stands on the tile. A
    // record that finds no tile or no door is ignored without a message, which is why the bounds
    // check in build() can let doors through.
    Tile* tile = floor.get_tile(prop.tile.x, prop.tile.y);
    if (tile != nullptr && tile->door != nullptr)
        tile->door->update_from_prop(prop);
}

void ObjectBuilder::build_item(const DungeonProp& prop)
{
    Item* item = Database::instance != nullptr ? Database::instance->create_item(prop.name) : nullptr;
    if (item == nullptr)
    {
        log_message(Orvane::LogLevel_Error, format_string("Unable to create item %s", prop.name.c_str()));
        return;
    }
    link(item);
    if (item->type == ItemType_Money)
    {
        // A money record without an amount is worth 1. The amount is set before the general record
        // read, which therefore has the last word.
        int amount = 1;
        prop.get_int("amount", amount);
        if (auto* gold = dynamic_cast<Gold*>(item))
            gold->set_amount(amount);
    }
    item->update_from_prop(prop);
    // push alone decides whether the item fits. Positioning waits for its answer, and a refused
    // item is unlinked and released.
    if (!floor.get_tile(prop.tile.x, prop.tile.y)->push(item, true))
    {
        drop_unplaced(item, prop);
        return;
    }
    floor.place_object_at_tile(item, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_hazard(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, false);
    if (definition == nullptr)
        return;
    // Checked before the pool is touched: returning after a hazard had been popped would lose it,
    // as nothing else would hold it.
    if (!footprint_fits(prop, definition->tile_size))
        return;
    Hazard* hazard = nullptr;
    if (!floor.hazard_pool.empty())
    {
        hazard = floor.hazard_pool.front();
        floor.hazard_pool.pop_front();
        // What the last floor's hazard restored from its record must not carry over to one whose record is silent.
        const Hazard fresh;
        hazard->amount = fresh.amount;
        hazard->damage_percent = fresh.damage_percent;
        hazard->message_on_use = fresh.message_on_use;
        hazard->can_be_disabled = fresh.can_be_disabled;
        hazard->cast_shadow = fresh.cast_shadow;
    }
    else
    {
        hazard = new Hazard();
    }
    hazard->name = prop.name;
    hazard->label = definition->label;
    hazard->walkable = definition->walkable;
    hazard->set_sprite(definition->sheet, definition->image);
    int flag = 0;
    // The definition overrides the value only when it has the key. For a new hazard as for a
    // pooled one, a definition without it leaves the class default in place.
    if (definition->get_int("can_be_disabled", &flag))
        hazard->can_be_disabled = flag == 1;
    // The result is kept and acted on only after linking, so the failure path always has a
    // complete pair of links to undo.
    const bool landed = stack_on_footprint(hazard, prop.tile, definition->tile_size, true);
    if (definition->get_int("cast_shadow", &flag))
        hazard->cast_shadow = flag == 1;
    hazard->set_tile_size(definition->tile_size);
    hazard->sound_use = definition_string(*definition, "sound_use", "");
    // Read after all the definition's values, so that a saved or templated record overrides the
    // general definition.
    hazard->update_from_prop(prop);
    link(hazard);
    if (!landed)
    {
        drop_unplaced(hazard, prop);
        return;
    }
    floor.place_object_at_tile(hazard, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_item_container(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, true);
    if (definition == nullptr)
        return;
    // Needed ahead of update_from_prop because the constructor takes the broken state together
    // with both pictures. A missing key leaves the text different from "1", which means intact.
    // Without a "broken_img" the intact picture serves for both states.
    std::string destroyed;
    prop.get_string("destroyed", destroyed);
    auto* container =
        new ItemContainer(definition->sheet, definition->image,
                          definition_string(*definition, "broken_img", definition->image), destroyed == "1");
    // The defaults differ from flag to flag: a definition that says nothing gives a container that
    // can be walked over once broken and needs a weapon, but is neither trap_or_loot nor deleted
    // on use.
    container->walkable_after = definition_string(*definition, "walkable_after", "1") == "1";
    container->walkable = definition->walkable;
    container->require_weapons = definition_string(*definition, "require_weapons", "1") == "1";
    container->trap_or_loot = definition_int(*definition, "trap_or_loot", 0) == 1;
    container->delete_on_use = definition_int(*definition, "delete_on_use", 0) == 1;
    int flag = 0;
    if (definition->get_int("cast_shadow", &flag))
        container->cast_shadow = flag == 1;
    container->break_sound = definition_string(*definition, "break_sound", "");
    container->name = definition->name;
    container->label = definition->label;
    link(container);
    container->update_from_prop(prop);
    Tile* tile = floor.get_tile(prop.tile.x, prop.tile.y);
    // Containers take the anchor tile alone, so there is no footprint check. The count is tested
    // first, and a full stack is never pushed to.
    if (static_cast<int>(tile->objects.size()) >= TileSlot::MAX_OBJECTS || !tile->push(container, true))
    {
        drop_unplaced(container, prop);
        return;
    }
    floor.place_object_at_tile(container, prop.tile.x, prop.tile.y);
}

// The floor tile itself becomes something to break open: it keeps the tile's picture and lies flat at the tile's
// top-left corner rather than centred on it.
void ObjectBuilder::build_loose_tile(const DungeonProp& prop)
{
    Tile* tile = floor.get_tile(prop.tile.x, prop.tile.y);
    // The tile's own picture is given for both states, so the object looks like the floor before
    // and after it is broken; the last argument marks it as not yet broken.
    auto* loose = new ItemContainer(tile->sheet_name, tile->area_name, tile->area_name, false);
    loose->type = Object_LooseTile;
    loose->delete_on_use = true;
    loose->walkable_after = true;
    loose->loot_min = LOOSE_TILE_LOOT_MIN;
    loose->loot_max = LOOSE_TILE_LOOT_MAX;
    // Position and tile are set by hand because place_object_at_tile is not called for this
    // object.
    loose->position = tile->position;
    loose->tile = prop.tile;
    loose->walkable = true;
    loose->require_weapons = false;
    loose->break_sound = "";
    loose->name = prop.name;
    loose->label = LOOSE_TILE_LABEL;
    link(loose);
    loose->update_from_prop(prop);
    // The push is told not to set a depth, and the fixed one is assigned after it and after the
    // record read, so neither can replace it.
    if (static_cast<int>(tile->objects.size()) >= TileSlot::MAX_OBJECTS || !tile->push(loose, false))
    {
        drop_unplaced(loose, prop);
        return;
    }
    loose->depth = LOOSE_TILE_DEPTH;
}

void ObjectBuilder::build_decoration(const DungeonProp& prop)
{
    FloorDecoration* decoration =
        Database::instance != nullptr ? Database::instance->find_decoration(prop.name) : nullptr;
    if (decoration == nullptr)
        return;
    GameObject* object = nullptr;
    // A pooled decoration may still carry its previous use, so the flags, name, picture and tile
    // below are assigned for new and reused objects alike. A property added here must be reset in
    // the same way.
    if (!floor.decor_pool.empty())
    {
        object = floor.decor_pool.front();
        floor.decor_pool.pop_front();
    }
    else
    {
        object = new GameObject(Object_Decor);
    }
    object->interactive = false;
    object->cast_shadow = false;
    object->walkable = true;
    object->name = decoration->image;
    object->set_sprite(decoration->sheet, decoration->image);
    object->tile = prop.tile;
    if (!floor.get_tile(prop.tile.x, prop.tile.y)->insert(object))
    {
        // Unused, it goes back for the next decoration.
        floor.decor_pool.push_back(object);
        return;
    }
    // Only a decoration that was inserted reads the record, so one handed back to the pool takes
    // nothing from it. Decorations are not linked with the floor.
    object->update_from_prop(prop);
    floor.place_object_at_tile(object, prop.tile.x, prop.tile.y);
}

// ---- Map objects of their own class

void ObjectBuilder::build_teleport_pad(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, true);
    if (definition == nullptr || !footprint_fits(prop, definition->tile_size))
        return;
    auto* pad = new Teleport_Pad();
    pad->name = prop.name;
    pad->label = definition->label;
    show_definition_image(pad, *definition);
    pad->walkable = definition->walkable;
    // Has to come before the target is tested below, because the record may bring a target of its
    // own.
    pad->update_from_prop(prop);
    // Not linked with the floor: a pad leaves only with the floor.
    if (!stack_on_footprint(pad, prop.tile, definition->tile_size, true))
    {
        drop_unplaced(pad, prop);
        return;
    }
    // An x of -1 means no target. Only pads that landed are noted, so pairing can't reach one that
    // has been released.
    if (pad->get_target_tile().x == -1)
        unpaired_pads.push_back(pad);
    floor.place_object_at_tile(pad, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_treasure_chest(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, true);
    if (definition == nullptr)
        return;
    std::string closed_image;
    // A definition without a closed picture makes no chest at all, and this skip is not logged.
    if (!definition->get_string("closed_image", &closed_image))
        return;
    auto* chest =
        new Treasure_Chest(definition_int(*definition, "treasure_slots", 1), definition->sheet, closed_image);
    chest->name = definition->name;
    chest->label = definition->label;
    link(chest);
    chest->walkable = definition->walkable;
    chest->update_from_prop(prop);
    // The chest takes one tile, and push alone decides whether there is room.
    if (!floor.get_tile(prop.tile.x, prop.tile.y)->push(chest, true))
    {
        drop_unplaced(chest, prop);
        return;
    }
    floor.place_object_at_tile(chest, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_fountain(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, false);
    if (definition == nullptr || !footprint_fits(prop, definition->tile_size))
        return;
    // A definition without a type makes a hit point fountain, and any text other than "hp" makes a
    // mana fountain, misspelled ones included.
    const bool heals = definition_string(*definition, "type", "hp") == "hp";
    auto* fountain = new ResourceFountain(heals ? ResourceFountain::KIND_HP : ResourceFountain::KIND_MANA);
    fountain->name = prop.name;
    fountain->label = definition->label;
    show_definition_image(fountain, *definition);
    fountain->set_images(definition->sheet, definition_string(*definition, "depleted_img", ""), definition->image);
    const bool landed = stack_on_footprint(fountain, prop.tile, definition->tile_size, true);
    fountain->set_tile_size(definition->tile_size);
    fountain->update_from_prop(prop);
    link(fountain);
    if (!landed)
    {
        drop_unplaced(fountain, prop);
        return;
    }
    floor.place_object_at_tile(fountain, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_shrine(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, false);
    if (definition == nullptr || !footprint_fits(prop, definition->tile_size))
        return;
    auto* shrine =
        new Shrine(floor.tile_to_pixel_center(prop.tile.x, prop.tile.y), definition->sheet, definition->image);
    shrine->name = prop.name;
    shrine->label = definition->label;
    shrine->walkable = definition->walkable;
    const bool landed = stack_on_footprint(shrine, prop.tile, definition->tile_size, true);
    shrine->set_tile_size(definition->tile_size);
    shrine->update_from_prop(prop);
    link(shrine);
    if (!landed)
    {
        drop_unplaced(shrine, prop);
        return;
    }
    // Listed once, on the anchor tile, however many tiles the shrine covers, and only after it has
    // landed: an earlier entry would outlive a shrine that had to be released.
    floor.get_tile(prop.tile.x, prop.tile.y)->animated_objects.push_back(shrine);
    floor.place_object_at_tile(shrine, prop.tile.x, prop.tile.y);
}

// Everything a custom object is comes from its record, its footprint too; only the first tile it lands on gives
// it a depth, and one lying flat keeps the ground's.
void ObjectBuilder::build_custom(const DungeonProp& prop)
{
    auto* custom = new GameObject_Custom();
    // The record is read before anything else, because the footprint tested below and the
    // flat-lying flag come from it.
    custom->update_from_prop(prop);
    link(custom);
    if (!footprint_fits(prop, custom->get_tile_size()))
    {
        // The cleanup is written out here because footprint_fits has already logged the skip, and
        // drop_unplaced would log a second message for the same record.
        custom->remove_listener(&floor);
        floor.remove_listener(custom);
        custom->release();
        return;
    }
    // The fixed depth is set before the pushes, which are then all told to leave it alone.
    if (custom->z_on_ground)
        custom->depth = GROUND_OBJECT_DEPTH;
    bool landed = false;
    const Orvane::Vector2<int> size = custom->get_tile_size();
    for (int y = prop.tile.y; y < prop.tile.y + std::max(size.y, 1); ++y)
    {
        for (int x = prop.tile.x; x < prop.tile.x + std::max(size.x, 1); ++x)
        {
            Tile* tile = floor.get_tile(x, y);
            if (static_cast<int>(tile->objects.size()) >= TileSlot::MAX_OBJECTS)
                continue;
            // An upright object asks for a depth until one push succeeds. If the first tile of a 2
            // x 1 object is full, the second tile sets it; if the first accepts, the second leaves
            // it unchanged. As in stack_on_footprint, the push stands first so that it runs for
            // every tile.
            landed = tile->push(custom, !landed && !custom->z_on_ground) || landed;
        }
    }
    if (!landed)
    {
        drop_unplaced(custom, prop);
        return;
    }
    floor.place_object_at_tile(custom, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::build_quest_stone(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, false);
    if (definition == nullptr || !footprint_fits(prop, definition->tile_size))
        return;
    // A definition without a "disabled" picture shows its normal one in both states.
    auto* stone = new QuestArtifact(definition->sheet, definition->image,
                                    definition_string(*definition, "disabled", definition->image));
    stone->name = prop.name;
    stone->label = definition->label;
    stone->walkable = definition->walkable;
    const bool landed = stack_on_footprint(stone, prop.tile, definition->tile_size, true);
    stone->set_tile_size(definition->tile_size);
    stone->update_from_prop(prop);
    link(stone);
    if (!landed)
    {
        drop_unplaced(stone, prop);
        return;
    }
    floor.place_object_at_tile(stone, prop.tile.x, prop.tile.y);
}

// ---- Objects without a class of their own

void ObjectBuilder::build_generic(const DungeonProp& prop)
{
    const ObjectDefinition* definition = definition_of(prop, true);
    if (definition == nullptr)
        return;
    if (!footprint_fits(prop, definition->tile_size))
        return;
    auto* object = new GameObject(prop.type);
    show_definition_image(object, *definition);
    object->label = definition->label;
    // The name is taken from the definition here, while fountains, shrines and quest stones take
    // theirs from the record.
    object->name = definition->name;
    object->walkable = definition->walkable;
    link(object);
    if (!stack_on_footprint(object, prop.tile, definition->tile_size, true))
    {
        drop_unplaced(object, prop);
        return;
    }
    // Unlike in most builders above, the record is read only once the object has landed, so its
    // values are applied after the push has set the depth.
    object->update_from_prop(prop);
    object->set_tile_size(definition->tile_size);
    // A null destination makes this a mere test for the key: what "light" says is not used. The
    // light is attached after landing because it keeps company with the object, and a dropped
    // object must not leave one behind.
    if (definition->get_string("light", nullptr))
        attach_light(object, *definition, prop.tile);
    floor.place_object_at_tile(object, prop.tile.x, prop.tile.y);
}

void ObjectBuilder::attach_light(GameObject* object, const ObjectDefinition& definition, const Orvane::Vector2<int>& at)
{
    const float offset_x = definition_float(definition, "light_x", 0.0f);
    const float offset_y = definition_float(definition, "light_y", 0.0f);
    const float radius = definition_float(definition, "light_radius", 0.0f);
    const float pulse_ms = definition_float(definition, "light_anim", 0.0f);
    const Orvane::Vector2<float> position =
        floor.tile_to_pixel_center(at.x, at.y) + Orvane::Vector2<float>(offset_x, offset_y);

    // Full white is kept unless the text splits into exactly four parts. "255;180;90;200" is taken
    // as written, "255;180;90" stays white, and a part that is no number counts as 0.
    Orvane::Color colour(255, 255, 255, 255);
    std::string colour_text;
    if (definition.get_string("light_color", &colour_text))
    {
        Orvane::StringTokenizer tokens;
        tokens.clear_delimiters();
        tokens.add_delimiter(';');
        if (tokens.tokenize(colour_text, 0) == 4)
            colour = Orvane::Color(text_to_int(tokens.get_token(0)), text_to_int(tokens.get_token(1)),
                                   text_to_int(tokens.get_token(2)), text_to_int(tokens.get_token(3)));
    }
    // Without a resource manager the light is still created, only with a null texture.
    Orvane::Texture* glow = Orvane::ResourceManager::instance != nullptr
                                ? Orvane::ResourceManager::instance->get_texture(OBJECT_LIGHT_TEXTURE)
                                : nullptr;
    auto* light = new DungeonLight(object, position, colour, radius, OBJECT_LIGHT_SIZE, glow);
    // A "light_anim" of 0, or none, leaves the light steady. Otherwise the radius swings around
    // its base value: radius 3 with a difference of 0.5 runs from 2.5 to 3.5.
    if (pulse_ms > 0.0f)
    {
        const float spread = definition_float(definition, "light_radius_dif", 0.0f);
        light->set_pulse(pulse_ms, radius - spread, radius + spread);
    }
    // The same pointer goes into the floor's list and the anchor tile's, so code that removes a
    // light has to deal with both.
    floor.lights.push_back(light);
    floor.get_tile(at.x, at.y)->animated_objects.push_back(light);
}

// ---- Teleport pads

// Pads made without a target are linked two by two at random, in creation order; an odd one stays without.
void ObjectBuilder::pair_teleport_pads()
{
    std::vector<Teleport_Pad*> pads = std::move(unpaired_pads);
    // A moved-from vector is valid but its content is unspecified, so it is cleared to be surely
    // empty.
    unpaired_pads.clear();
    while (!pads.empty())
    {
        Teleport_Pad* first = pads.front();
        pads.erase(pads.begin());
        // The pad just taken out has no partner left, and its target stays unset. Of three pads,
        // if the first draws the third, the second ends here.
        if (pads.empty())
            break;
        // The first pad has already left the list and can't draw itself; with one candidate the
        // range is 0 to 0.
        const int pick = Orvane::random_int(0, static_cast<int>(pads.size()) - 1);
        Teleport_Pad* second = pads[static_cast<size_t>(pick)];
        pads.erase(pads.begin() + pick);
        // Both ends are set, so the way works in either direction, and both stay on the floor
        // being built.
        first->target_tile = second->tile;
        first->t_floor = descriptor.floor_number;
        second->target_tile = first->tile;
        second->t_floor = descriptor.floor_number;
    }
}
} // namespace

// Builds the records in their stored order and does nothing for a null descriptor. Pairing has to
// wait for the end of the loop: a pad can only draw partners that already exist. Records may come
// back renamed, so the descriptor is not left exactly as it was given.
void Floor::build_objects(FloorDescriptor* source)
{
    if (source == nullptr)
        return;
    ObjectBuilder builder(*this, *source);
    for (DungeonProp* prop : source->props)
    {
        if (prop != nullptr)
            builder.build(*prop);
    }
    builder.pair_teleport_pads();
}
} // namespace Murkhollow
