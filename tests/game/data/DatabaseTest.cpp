#include "game/data/Database.h"
#include "game/rules/StatusEffect.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(DatabaseTest, InstanceLivesAsLongAsTheDatabase)
{
    EXPECT_EQ(Database::instance, nullptr);
    {
        Database database;
        EXPECT_EQ(Database::instance, &database);
    }
    EXPECT_EQ(Database::instance, nullptr);
}

TEST(DatabaseTest, StatusEffectsAreFoundByExactNameAndClearingKeepsTheSettings)
{
    Database database;
    StatusEffect* poison = new StatusEffect();
    poison->name = "poison";
    database.status_effects["poison"] = poison;
    database.config.gold_per_floor = 2.5f;

    EXPECT_EQ(database.find_status_effect("poison"), poison);
    EXPECT_EQ(database.find_status_effect("Poison"), nullptr);
    EXPECT_EQ(database.find_status_effect(""), nullptr);

    database.clear_all(); // deletes the effect (checked by the sanitizers)
    EXPECT_EQ(database.find_status_effect("poison"), nullptr);
    EXPECT_FLOAT_EQ(database.config.gold_per_floor, 2.5f);
}

TEST(DatabaseTest, SettingsStartPlayableBeforeAnyFileIsRead)
{
    DatabaseConfig config;
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
    EXPECT_FLOAT_EQ(config.exp_required_percentage_increment_per_level, 1.0f);
    const float ALL[] = {config.max_levels,           config.enemies_hp_global_scale, config.items_sell_value_mult,
                         config.items_buy_value_mult, config.gold_per_floor,          config.booby_trapped_chance};
    for (float value : ALL)
        EXPECT_GT(value, 0.0f);
    EXPECT_LE(config.booby_trapped_chance, 1.0f);

    config.experience_to_level_up = 0.0f;
    config.set_defaults();
    EXPECT_FLOAT_EQ(config.experience_to_level_up, 100.0f);
}
