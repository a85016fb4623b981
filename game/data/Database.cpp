#include "game/data/Database.h"

#include "game/rules/StatusEffect.h"

namespace Murkhollow
{
Database* Database::instance = nullptr;

Database::Database()
{
    instance = this;
}

Database::~Database()
{
    if (instance == this)
        instance = nullptr;
    clear_all();
}

void Database::clear_all()
{
    for (auto& entry : status_effects)
        delete entry.second;
    status_effects.clear();
}

StatusEffect* Database::find_status_effect(const std::string& name) const
{
    const auto found = status_effects.find(name);
    return found != status_effects.end() ? found->second : nullptr;
}

Item* Database::create_item_of_kind(int, const std::string&)
{
    return nullptr;
}
} // namespace Murkhollow
