/*
 * Teaches a skill by name and words the book's description for a hero. An empty book settles on a
 * skill when describe_for meets a hero who still has one to learn, and stores the name in data,
 * where use and fill_prop find it later. Describing a book can therefore change it, and a book
 * that was never described teaches nothing.
 */
#include "game/rules/Book.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/Skill.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
namespace
{
constexpr const char* SKILL_LEARNED_SOUND = "ingame_skill_learned";

void show_book_alert(const std::string& text, int kind)
{
    RunEvents::get().show_alert(text, kind);
}

Skill* find_skill(const std::string& name)
{
    return Database::instance ? Database::instance->find_skill(name) : nullptr;
}
} // namespace

std::string book_kind_name(int)
{
    return "skill";
}

Book::Book() : Item(ItemType_Book)
{
    rarity = 1;
}

void Book::use(LiveObject* user, LiveObject* target)
{
    if (target == nullptr)
        return;
    if (data.empty())
    {
        show_book_alert(translated("There is nothing on this book you can learn"), Alert_Info);
    }
    else if (Skill* skill = find_skill(data.front()))
    {
        // learn_skill refuses a skill the target already knows, and that answer picks the alert.
        if (target->learn_skill(skill))
        {
            GameSound::play(SKILL_LEARNED_SOUND);
            show_book_alert(fill_text(TextId_LearnedSkill, {skill->get_label()}), Alert_Good);
        }
        else
        {
            show_book_alert(translated("You have learned this skill before"), Alert_Info);
        }
    }
    else
    {
        // Reached for a name the database does not know and also without a database. The player
        // gets no alert, only the log does.
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Can't find skill %s to learn from book", data.front().c_str()));
    }
    // Read or not, the book is spent like any item; this may release it.
    Item::use(user, target);
}

void Book::describe()
{
    describe_for(Run::current_hero());
}

void Book::describe_for(const Hero* hero)
{
    if (hero == nullptr)
        return;
    if (data.empty())
    {
        const std::vector<Skill*> unlearned =
            Database::instance ? Database::instance->unlearned_class_skills(hero) : std::vector<Skill*>();
        // Without a database the list is empty too. data stays empty in this case, so a later
        // description for another hero can still pick a skill.
        if (unlearned.empty())
        {
            description = translated("NOTHING_TO_LEARN");
            return;
        }
        // The upper bound counts, hence the - 1: three skills give an index from 0 to 2.
        Skill* skill = unlearned[Orvane::random_int(0, static_cast<int>(unlearned.size()) - 1)];
        // Stored at once, so later descriptions, the save and the reading all keep this pick
        // instead of rolling again.
        data.push_back(skill->get_name());
        description = fill_text(TextId_SkillToLearn, {skill->get_label()});
        return;
    }
    Skill* skill = find_skill(data.front());
    if (skill == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Unknown Skill found in book \"%s\"", data.front().c_str()));
        // The old description stays in place for a skill that cannot be found.
        return;
    }
    description =
        hero->has_skill(skill) ? translated("NOTHING_TO_LEARN") : fill_text(TextId_SkillToLearn, {skill->get_label()});
}

// The book part of the record; update_from_prop below reads it back.
void Book::fill_prop(DungeonProp& out)
{
    Item::fill_prop(out);
    out.add(BookPropKeys::TYPE_BOOK, book_kind_name(book_kind).c_str());
    // Two names are written as data_size 2, data_0 and data_1. The size is what update_from_prop
    // hands on to fetch the names again.
    out.add(BookPropKeys::DATA_SIZE, Orvane::int_to_string(static_cast<int>(data.size())).c_str());
    for (size_t i = 0; i < data.size(); ++i)
        out.add(Orvane::format_string(BookPropKeys::DATA, static_cast<int>(i)).c_str(), data[i].c_str());
}

void Book::update_from_prop(const DungeonProp& prop)
{
    Item::update_from_prop(prop);
    std::string kind;
    if (prop.get_string(BookPropKeys::TYPE_BOOK, kind))
        book_kind = 0;
    int size = 0;
    prop.get_int(BookPropKeys::DATA_SIZE, size);
    // Must come before describe: with names in place they are only described, while an empty list
    // makes describe pick a new skill for the current hero.
    data = indexed_values(prop, BookPropKeys::DATA_PREFIX, size);
    // Descriptions are not saved: the hero may have learnt the skill since, so it is worked out again.
    describe();
}
} // namespace Murkhollow
