#pragma once
#include "game/data/DatabaseConfig.h"

#include <map>
#include <string>

namespace Murkhollow
{
class Item;
class StatusEffect;

// Every game definition the content files describe, owned here and looked up by name. Exactly one exists while
// the game runs, reached through Database::instance; its start-up hook creates it and its shut-down hook deletes it.
// So far it holds the difficulty settings and the status-effect table; the other tables and their loaders join it
// later. Pointers handed out stay valid until clear_all or the destructor.
class Database
{
public:
    static Database* instance;

    Database();
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Deletes every owned definition and empties the tables; config keeps its values.
    void clear_all();
    // Null when no status effect of that (case-sensitive) name was loaded.
    StatusEffect* find_status_effect(const std::string& name) const;
    // A new item, owned by the caller, of the given ItemType code and name (the reader of saved item lists calls
    // this). Answers null for now: item definitions and their factories are not loaded yet. Virtual so that tests
    // can hand out their own items.
    virtual Item* create_item_of_kind(int kind, const std::string& name);

    DatabaseConfig config;
    // Owned; keyed by name in byte order, and the first definition of a name wins.
    std::map<std::string, StatusEffect*> status_effects;
};
} // namespace Murkhollow
