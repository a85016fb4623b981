#pragma once
#include "game/rules/Item.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class Hero;

// Keys a book adds to its record after the Item part.
namespace BookPropKeys
{
constexpr const char* TYPE_BOOK = "type_book"; // book_kind_name; read back as kind 0 whatever it says
constexpr const char* DATA_SIZE = "data_size";
constexpr const char* DATA = "data_%i";
constexpr const char* DATA_PREFIX = "data_"; // DATA without its index
} // namespace BookPropKeys

// "skill" for every kind: skill books are the only kind.
std::string book_kind_name(int kind);

// A skill book: teaches the first skill its data names, or, when it names none yet, one of the hero's class skills
// that the hero has not learnt, picked when the book is described.
class Book : public Item
{
public:
    Book();
    ~Book() override = default;

    // Teaches the skill (with an alert either way) and is then used up like a plain item, also when the target
    // knew the skill already.
    void use(LiveObject* user, LiveObject* target) override;
    // Describes the book for the hero of the game on screen; without one the description stays as it was.
    void describe();
    // Sets the description for `hero` and, for an empty book, picks its skill; nothing for a null hero.
    void describe_for(const Hero* hero);

    void fill_prop(DungeonProp& out) override;
    // Takes the saved skill names back and describes the book again.
    void update_from_prop(const DungeonProp& prop) override;

    std::int32_t book_kind = 0;
    std::vector<std::string> data; // skill names; only the first is used
};
} // namespace Murkhollow
