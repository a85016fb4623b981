#pragma once
#include "game/data/DatabaseConfig.h"
#include "game/rules/StatusEffectRef.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Murkhollow
{
class Ability;
class Armor;
class Enemy;
class DungeonDefinition;
class DungeonFloor;
class EntityDefinition;
class EquipmentDefinition;
class FloorRoomDescriptor;
class Hero;
class Item;
class ItemDefinition;
class LiveObject;
class ObjectDefinition;
class ShopKeeper;
class Skill;
class Weapon;
class StatusEffect;
class StatusOperations;
struct EntityEquipment;
struct EntityStats;
struct FloorDecoration;
struct FloorMonster;
struct FloorTheme;

// Every game definition the content files describe, owned here and looked up by exact, case-sensitive name.
// Exactly one exists while the game runs, reached through Database::instance; the load-content hook creates it
// (which reads every content file at once) and the shut-down hook deletes it. Pointers handed out stay valid until
// clear_all, load_all or the destructor; vectors are handed out as copies.
//
// Content files refer to each other by name and are read in a fixed order, so that a later file finds the records
// of an earlier one. A file that cannot be read logs one line and leaves its tables empty; the others still load.
// An element that lacks a required attribute is skipped with one warning naming the file, the element and the
// attribute.
class Database
{
public:
    static Database* instance;

    // Selects the constructor that loads nothing and registers no console command. Rules tests fill the tables of
    // such a bare database by hand; a tag (rather than a flag) keeps the loading constructor the plain one the game
    // uses, and makes the empty one impossible to pick by accident.
    struct EmptyTag
    {
    };
    static constexpr EmptyTag EMPTY{};

    // Empties all tables, becomes the instance, loads every file and registers the console command "db".
    Database();
    explicit Database(EmptyTag);
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // clear_all, then every loader in the fixed order; their results are ignored.
    void load_all();
    // Deletes every owned definition and empties the tables; config keeps its values.
    void clear_all();

    // Loaders, each for one file under the resource root; false (logged) when the file could not be used.
    // The difficulty settings of one Difficulty; a file without that difficulty's section changes nothing.
    bool load_config(int difficulty);
    bool load_entity_stats();
    bool load_enemies(); // each enemy followed by its "pet_" twin
    bool load_npcs();
    bool load_heroes();
    // Dungeon floors: themes (with monsters and decorations), then dungeons. Needs the stats file read before.
    bool load_floors();
    // Room templates by RoomType; a file without its root loads nothing and succeeds.
    bool load_rooms();
    bool load_status_effects();
    bool load_abilities(); // after the status effects they name
    bool load_skills();
    bool load_items();
    bool load_objects();
    bool load_equipment();
    // The current language's sentences, kept or left out by the platform filters of each one.
    bool load_dictionary();

    // Readers of the elements several content files share.
    // A new definition owned by the caller; null for a null element or one without a name (warned). Records the
    // name in the boss list when the element's boss attribute is 1. The caller sets the kind.
    EntityDefinition* parse_entity(const tinyxml2::XMLElement* element);
    // Appends one entry per "status_effect" child whose effect is known; others are logged and left out.
    void parse_status_effect_refs(const tinyxml2::XMLElement* element, std::vector<StatusEffectRef>& out);
    // Appends one operation per "operation" child to the list its timing names.
    void parse_operations(const tinyxml2::XMLElement* element, StatusOperations& out);

    // Lookups: a pointer result is null when nothing matches; lists are searched from the front.
    EntityDefinition* find_entity(const std::string& name) const;
    EntityStats* find_entity_stats(std::string_view name) const;
    EntityEquipment* find_entity_equipment(std::string_view name) const;
    // Null when no floor theme has the name.
    std::vector<FloorMonster>* floor_monsters(const std::string& theme_name) const;
    int boss_count() const;
    std::string boss_name(int index) const; // "" outside the list
    // The creature visuals a hero ghost may take when it names none: the bosses.
    int enemy_visual_count() const;
    std::string enemy_visual_name(int index) const;
    ItemDefinition* find_item_def(const std::string& name) const;
    // Every item whose level is at most level + 1, in file order.
    std::vector<ItemDefinition*> item_defs_up_to_level(int level) const;
    std::vector<ItemDefinition*> quest_item_defs() const;
    // The weapons a HeroClass may use, by weapon type.
    std::vector<EquipmentDefinition*> weapon_defs_for_class(int hero_class) const;
    EquipmentDefinition* find_equipment_def(const std::string& name) const; // weapons before armours
    ObjectDefinition* find_object_def(const std::string& name) const;
    // Takes the object into `objects` (owned), its group and the name index; the first object of a name is the one
    // found by it.
    void add_object(ObjectDefinition* object, const std::string& group);
    // The group's objects followed by the "common" ones: an unknown group gives only the commons, and "common"
    // itself gives them twice.
    std::vector<ObjectDefinition*> object_defs_for_group(const std::string& group) const;
    // Asking for a RoomType without templates files an empty list for it.
    FloorRoomDescriptor* find_room(int room_type, const std::string& name);
    // Every dungeon but "custom", "arena" and "debug_final_boss", in file order.
    std::vector<DungeonDefinition*> selectable_dungeons() const;
    DungeonDefinition* find_dungeon(const std::string& name) const;
    DungeonFloor* find_dungeon_floor(const std::string& dungeon_name, int floor) const;
    std::vector<FloorDecoration*> decorations_for_theme(const std::string& theme_name) const;
    FloorDecoration* find_decoration(const std::string& name) const;
    FloorTheme* find_floor_theme(const std::string& name) const;
    // One of the sentence's variants at random; "" for an unknown id or one without variants.
    std::string random_sentence(const std::string& id) const;
    StatusEffect* find_status_effect(std::string_view name) const;
    Ability* find_ability(std::string_view name) const;
    // The first of the five class tables, in HeroClass order, that has the name.
    Skill* find_skill(const std::string& name) const;
    // The skills of the hero's class, in name order, that the hero has not learnt.
    std::vector<Skill*> unlearned_class_skills(const Hero* hero) const;

    // Factories: each answers a new object owned by the caller, or null.
    // Kind 1 or 2: equipment by name; 99: a bare custom item of that name; else create_item. Virtual so that tests
    // can hand out their own items (the reader of saved item lists calls this).
    virtual Item* create_item_of_kind(int kind, const std::string& name);
    // From the item definition of that name; a name without one falls back to equipment, then to a bare custom item
    // of that name without a sprite. Null for a definition of equipment type (1 or 2).
    virtual Item* create_item(const std::string& name);
    // The definition's start and turn operations copied into the item; its effects are shared, not copied.
    void copy_item_operations(Item* item, const ItemDefinition* definition) const;
    // A weapon or an armour by equipment name; null when unknown.
    Item* create_equipment(const std::string& name);
    Weapon* create_weapon_by_name(const std::string& name); // only the weapon definitions are searched
    Weapon* create_weapon(const EquipmentDefinition* definition);
    Armor* create_armor(const EquipmentDefinition* definition);

    // Visuals, stats (when given), abilities the current difficulty allows and weapons (when given), then full
    // hit points and mana. Of several weapon entries the last one stays in the slot; the others are released.
    void equip_entity(const EntityDefinition* definition, const EntityStats* stats, const EntityEquipment* equipment,
                      LiveObject* creature);
    // By the entity's kind: hero and enemy make an enemy of level 1, pet a pet of level 1; others null.
    LiveObject* create_creature(const std::string& name, EntityStats* stats, EntityEquipment* equipment);
    // A shopkeeper of the entity, with the "shopkeeper" stats when there are any, labelled with a generated name
    // followed by the translated "the Shopkeeper". Its stock comes with its first round.
    ShopKeeper* create_shopkeeper(const EntityDefinition* definition);
    Enemy* create_enemy_by_name(const std::string& name, EntityStats* stats, EntityEquipment* equipment, int level);
    // Hit points from the stats are scaled by the global factor before the creature is raised to the level.
    Enemy* create_enemy(EntityDefinition* definition, EntityStats* stats, EntityEquipment* equipment, int level);
    // Null for an unknown name. Virtual so that tests can hand out their own creatures.
    virtual LiveObject* create_pet_by_name(const std::string& name, EntityStats* stats, EntityEquipment* equipment,
                                           int level);
    // The same from the entity itself (which must not be null). Unlike an enemy, a pet whose label has no
    // translation shows an empty label.
    virtual LiveObject* create_pet(EntityDefinition* definition, EntityStats* stats, EntityEquipment* equipment,
                                   int level);
    // From the entity "hero_<class name>" and its stats; null when there is none.
    Hero* create_hero(int hero_class);

    // The console command "db": "help" and "list"; no word logs how to use it; other words do nothing.
    void on_console_command(std::vector<std::string>& words);

    DatabaseConfig config;
    std::vector<EntityDefinition*> entities; // owned: enemies each with its pet twin, then NPCs, then heroes
    std::vector<std::string> bosses;
    std::vector<EntityStats*> entity_stats;                                  // owned
    std::vector<EntityEquipment*> entity_equipment;                          // owned
    std::map<std::int32_t, std::vector<FloorRoomDescriptor*>> rooms_by_type; // owned, by RoomType
    std::vector<FloorTheme*> floor_themes;                                   // owned
    std::vector<DungeonDefinition*> dungeons;                                // owned
    // The maps compare their keys byte by byte; in the name-keyed ones the first definition of a name wins. The
    // definitions' maps are searched by any text (std::less<>), with no string made for the name.
    std::map<std::string, StatusEffect*, std::less<>> status_effects;          // owned
    std::map<std::string, Ability*, std::less<>> abilities;                    // owned
    std::array<std::map<std::string, Skill*, std::less<>>, 5> class_skills;    // owned, by HeroClass
    std::vector<ItemDefinition*> items;                                        // owned
    std::vector<ObjectDefinition*> objects;                                    // owned
    std::map<std::string, std::vector<ObjectDefinition*>> objects_by_group;    // the same objects, not owned
    std::vector<EquipmentDefinition*> weapons;                                 // not owned
    std::vector<EquipmentDefinition*> armors;                                  // not owned
    std::vector<EquipmentDefinition*> equipment;                               // owned: the weapons, then the armours
    std::map<std::string, std::vector<FloorDecoration*>> decorations_by_theme; // not owned
    std::vector<FloorDecoration*> decorations;                                 // owned
    std::map<std::string, std::vector<std::string>, std::less<>> dictionary;   // sentence id -> variants
    // The first object of each name, not owned: the generator asks for one by name for every record of a floor.
    std::unordered_map<std::string, ObjectDefinition*> objects_by_name;

private:
    // Parses resource root + relative path into document; false (logged) when it does not parse. The path is kept
    // for the warnings of the readers until the next file.
    bool open_file(tinyxml2::XMLDocument& document, const char* relative_path);
    // The attribute's text, or null after one warning naming the file, the element and the attribute.
    const char* required_attribute(const tinyxml2::XMLElement* element, const char* attribute) const;
    bool load_entity_file(const char* relative_path, int kind, const char* error_line, bool every_sibling);
    Ability* parse_ability(const tinyxml2::XMLElement* element);
    Skill* parse_skill(const tinyxml2::XMLElement* element, int hero_class);
    EquipmentDefinition* parse_equipment(const tinyxml2::XMLElement* element, int kind);
    void parse_props(const tinyxml2::XMLElement* element, const char* child_name, ObjectDefinition& out);
    // The first stats and equipment record of each name, as find_entity_stats and find_entity_equipment answer, for
    // the floor themes' monsters: hundreds of lookups among hundreds of records. Views of the records' own names.
    struct CreatureRecordIndex
    {
        std::unordered_map<std::string_view, EntityStats*> stats;
        std::unordered_map<std::string_view, EntityEquipment*> equipment;
    };
    CreatureRecordIndex index_creature_records() const;
    FloorTheme* parse_floor_theme(const tinyxml2::XMLElement* element, const CreatureRecordIndex& records);
    DungeonDefinition* parse_dungeon(const tinyxml2::XMLElement* element) const;
    FloorRoomDescriptor* parse_room(const tinyxml2::XMLElement* element);
    // A room's <data> row (row counts the rows read) and <object>.
    void read_room_row(const tinyxml2::XMLElement* data, FloorRoomDescriptor& room, int& row);
    void read_room_object(const tinyxml2::XMLElement* child, FloorRoomDescriptor& room);
    void list_tables() const;

    std::string reading_path; // the file being read, for warnings
};

// The value of the element's first child node when that node is text; "" otherwise (or for a null element).
std::string xml_element_text(const tinyxml2::XMLElement* element);
// The stats and equipment records of the theme's first monster entry of that name; null when there is none.
EntityStats* find_monster_stats(const std::string& name, const FloorTheme* theme);
EntityEquipment* find_monster_equipment(const std::string& name, const FloorTheme* theme);
} // namespace Murkhollow
