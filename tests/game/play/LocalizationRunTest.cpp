/*
 * Checks that a language change reloads the database with translated labels, and that it is
 * refused while a game screen is up; the label of one ability, translated differently in two small
 * language files, shows which language was loaded last.
 */
#include "game/data/Database.h"
#include "game/data/Localization.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "tests/game/data/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Murkhollow;

namespace
{
// The localization of a small resource root while the game screen comes and goes.
class LocalizationRunTest : public TestSupport::LocalizationFixture
{
};
} // namespace

TEST_F(LocalizationRunTest, ChangesReloadTheDatabaseButNotWhileARunIsOnScreen)
{
    write_language("test", "<lines><line original=\"Bash\">Hieb</line></lines>");
    write_language("other", "<lines><line original=\"Bash\">Coup</line></lines>");
    std::ofstream(temp / "database/abilities_db.xml")
        << "<abilities><ability name=\"bash\" type=\"attack\" label=\"Bash\"/></abilities>";
    // The database starts empty, so finding the ability below proves that the language change
    // loaded it.
    Database database{Database::EMPTY};
    localization.set_language("test");
    ASSERT_NE(database.find_ability("bash"), nullptr);
    EXPECT_EQ(database.find_ability("bash")->label, "Hieb");

    {
        GameScreen screen;
        screen.enter_scenes();
        logger.lines.clear();
        localization.set_language("other");
        EXPECT_EQ(localization.current_language(), "test");
        EXPECT_TRUE(logger.has("1:Not changing the language to other while a game is running, keeping test"));
        EXPECT_EQ(database.find_ability("bash")->label, "Hieb");
        // The run has to end before the next change, or that one would be refused as well and the
        // label would stay Hieb.
        screen.shutdown();
    }
    localization.set_language("other");
    EXPECT_EQ(localization.current_language(), "other");
    EXPECT_EQ(database.find_ability("bash")->label, "Coup");
}
