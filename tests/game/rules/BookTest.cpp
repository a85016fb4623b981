/*
 * Checks the life of a skill book: made from content, described, saved, restored and read. A book
 * carries the name of its skill in its data, and that name is looked up among the class skills in
 * the database. Reading acts on the creature passed in, while the description is written for the
 * hero of the current run, so the fixture sets up both a database and a run. Texts come from a
 * small language file, which lets the tests compare whole sentences.
 */
#include "game/rules/Book.h"

#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/rules/Hero.h"
#include "game/rules/RunEvents.h"
#include "game/rules/Skill.h"
#include "game/world/DungeonProp.h"
#include "support/RecordingRunEvents.h"
#include "support/ResourceFakes.h"
#include "support/TestRun.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Murkhollow;

namespace
{
// A warrior who knows "stone_skin" of the two warrior skills, the hero of the run, and a language that fills the
// book texts.
class BookTest : public ItemFixture
{
protected:
    // Order matters: the skills must exist before the hero learns one, and the language file is
    // written by a temporary stream that closes at the end of its statement, so it is complete
    // when it is loaded. The log is cleared last so that tests see only their own lines.
    BookTest()
    {
        stone_skin = add_skill("stone_skin", "Stone Skin");
        war_cry = add_skill("war_cry", "War Cry");
        hero.learn_skill(stone_skin);
        const std::string path = temp / "test.lang";
        std::ofstream(path) << "<lines><line original=\"SKILL_TO_LEARN\">Teaches %s</line>"
                            << "<line original=\"NOTHING_TO_LEARN\">Nothing new</line>"
                            << "<line original=\"Learned skill\">Learned %s</line>"
                            << "<line original=\"There is nothing on this book you can learn\">Empty</line>"
                            << "<line original=\"You have learned this skill before\">Known</line></lines>";
        localization.load_translation_file(path);
        test_run.run.hero = &hero;
        logger.lines.clear();
    }

    Skill* add_skill(const char* name, const char* label)
    {
        auto* skill = new Skill(name, HeroClass_Warrior);
        skill->label = label;
        // Books find a skill by class and name, so both keys must match the skill's own values.
        database.class_skills[HeroClass_Warrior][name] = skill;
        return skill;
    }

    // Rooted in the temporary folder before the translator is built: it would otherwise load the game's own
    // language and, with it, reload the real database's skills over the two above.
    const bool rooted = (resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1)), true);
    // Must stay below `rooted`: members are built in the order they are declared, and the root
    // folder has to be set first.
    Localization localization;
    Hero hero{HeroClass_Warrior};
    TestSupport::TestRun test_run;
    TestSupport::RecordingRunEvents events;
    Skill* stone_skin = nullptr;
    Skill* war_cry = nullptr;
};
} // namespace

TEST_F(BookTest, ABookIsUsedUpWhateverItTeaches)
{
    struct ReadCase
    {
        const char* what;
        std::vector<std::string> data;
        const char* alert; // null: none
        int kind;          // an AlertKind
        size_t skills_after;
    };
    const ReadCase CASES[] = {
        {"a new skill", {"war_cry"}, "Learned War Cry", Alert_Good, 2},
        {"a known skill", {"stone_skin"}, "Known", Alert_Info, 1},
        {"an empty book", {}, "Empty", Alert_Info, 1},
        {"an unknown skill", {"nope"}, nullptr, Alert_Info, 1},
    };
    for (const ReadCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // A new reader who knows one skill, so a count of 2 afterwards means the book taught its
        // skill. It is not the run's hero, which shows that use() teaches whoever is passed in.
        Hero reader(HeroClass_Warrior);
        reader.learn_skill(stone_skin);
        events.clear();
        // The test does not delete the book. The single message to the watcher is the sign that it
        // was used up, so the book is not touched after use().
        auto* book = new Book();
        book->data = c.data;
        WatchingReference watch;
        book->add_listener(&watch);
        logger.lines.clear();

        book->use(&reader, &reader);
        EXPECT_EQ(watch.told.size(), 1u);
        EXPECT_EQ(reader.skills.size(), c.skills_after);
        // A row without an alert expects an empty text; the null pointer itself must not reach the
        // string comparison.
        EXPECT_EQ(events.alert_text(), c.alert ? c.alert : "");
        if (c.alert)
        {
            ASSERT_EQ(events.alerts.size(), 1u);
            EXPECT_EQ(events.alerts.back().kind, c.kind);
        }
        else
        {
            EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Can't find skill nope to learn from book"});
        }
    }
}

// The hero already knows stone_skin, so war_cry is the one skill an empty book can pick and the
// outcome is certain. The pick is stored in the data, and the text uses the skill's label, not its
// name.
TEST_F(BookTest, TheDescriptionIsForTheHeroOfTheGame)
{
    struct DescribeCase
    {
        const char* what;
        std::vector<std::string> data;
        std::vector<std::string> data_after;
        const char* description;
    };
    const DescribeCase CASES[] = {
        {"an empty book picks a skill the hero lacks", {}, {"war_cry"}, "Teaches War Cry"},
        {"a skill the hero lacks", {"war_cry"}, {"war_cry"}, "Teaches War Cry"},
        {"a skill the hero knows", {"stone_skin"}, {"stone_skin"}, "Nothing new"},
        {"an unknown skill leaves it as it was", {"nope"}, {"nope"}, "old"},
    };
    for (const DescribeCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Book book;
        book.data = c.data;
        book.description = "old";
        book.describe();
        EXPECT_EQ(book.data, c.data_after);
        EXPECT_EQ(book.description, c.description);
    }
    EXPECT_TRUE(logger.has("0:Unknown Skill found in book \"nope\""));

    // Now the hero knows both skills, so there is nothing to pick and the data stays empty.
    hero.learn_skill(war_cry);
    Book nothing_left;
    nothing_left.describe();
    EXPECT_TRUE(nothing_left.data.empty());
    EXPECT_EQ(nothing_left.description, "Nothing new");

    test_run.run.hero = nullptr; // no hero in the run
    Book unread;
    unread.description = "old";
    unread.describe();
    EXPECT_EQ(unread.description, "old");
    EXPECT_TRUE(unread.data.empty());
}

// The prop stores strings: a count in data_size and one data_N entry per name. The description is
// not taken from the save but written anew, so it follows what the hero knows at loading time.
TEST_F(BookTest, ARestoredBookKeepsItsSkillAndIsDescribedAgain)
{
    Book book;
    book.data = {"war_cry"};
    book.describe();
    DungeonProp prop(Object_Item, "");
    book.fill_prop(prop);
    std::string text;
    ASSERT_TRUE(prop.get_string("type_book", text));
    EXPECT_EQ(text, "skill");
    ASSERT_TRUE(prop.get_string("data_size", text));
    EXPECT_EQ(text, "1");
    ASSERT_TRUE(prop.get_string("data_0", text));
    EXPECT_EQ(text, "war_cry");

    hero.learn_skill(war_cry); // learnt since the save
    Book restored;
    restored.data = {"stone_skin"}; // the definition's own data goes
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.data, std::vector<std::string>{"war_cry"});
    EXPECT_EQ(restored.description, "Nothing new");
}

TEST_F(BookTest, ABookFromTheContentNamesASkillTheHeroHasNotLearnt)
{
    auto* tome = new ItemDefinition();
    tome->name = "tome";
    tome->label = "Tome";
    tome->description = "Dusty pages";
    tome->item_type = ItemType_Book;
    tome->cost = Gold(40);
    database.items.push_back(tome);

    // The caller owns the item that create_item returns.
    std::unique_ptr<Item> item(database.create_item("tome"));
    auto* book = dynamic_cast<Book*>(item.get());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->data, std::vector<std::string>{"war_cry"}); // stone_skin is known already
    EXPECT_EQ(book->description, "Teaches War Cry");
    EXPECT_EQ(book->price.get_amount(), 40);

    test_run.run.hero = nullptr; // no hero: the book keeps the content's own words until it is read
    std::unique_ptr<Item> unread(database.create_item("tome"));
    EXPECT_TRUE(static_cast<Book*>(unread.get())->data.empty());
    EXPECT_EQ(unread->description, "Dusty pages");
}
