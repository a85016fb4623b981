#include "game/world/TileType.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace Murkhollow;

TEST(TileTypeTest, LettersOfTheTableReadAndWriteBack)
{
    struct LetterCase
    {
        char letter;
        TileType type;
    };
    const LetterCase CASES[] = {
        {'-', Tile_Empty}, {'#', Tile_Wall},  {'.', Tile_Walkable}, {'s', Tile_StairsDown}, {'S', Tile_StairsUp},
        {'d', Tile_Door},  {'w', Tile_Water}, {'a', Tile_Acid},     {'l', Tile_Lava},       {'m', Tile_Swamp},
    };
    for (const LetterCase& c : CASES)
    {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(tile_type_from_letter(c.letter), c.type);
        EXPECT_EQ(tile_type_to_letter(c.type), c.letter);
    }
}

TEST(TileTypeTest, UnknownLettersReadAsWallAndUnknownTypesWriteAsWall)
{
    // Letter case matters ('D' is not a door), and nothing reads as the unused type 5.
    for (char letter : {'x', 'D', 'M', ' ', '\0', '5', '\x7f'})
    {
        SCOPED_TRACE(static_cast<int>(letter));
        EXPECT_EQ(tile_type_from_letter(letter), Tile_Wall);
    }
    for (int type : {5, 11, 12, -1, 1000})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(tile_type_to_letter(static_cast<TileType>(type)), '#');
    }
    // Every character survives a read and a write either as itself or as '#'.
    for (int c = -128; c < 128; ++c)
    {
        char written = tile_type_to_letter(tile_type_from_letter(static_cast<char>(c)));
        EXPECT_TRUE(written == static_cast<char>(c) || written == '#') << c;
    }
}

TEST(TileTypeTest, TheByteTableReadsEveryByteAsItsLetterDoes)
{
    // The readers index the table with the byte as unsigned; bytes above 127 are negative chars.
    const auto& types = tile_types_by_letter();
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(types[static_cast<std::size_t>(byte)], tile_type_from_letter(static_cast<char>(byte))) << byte;
    EXPECT_EQ(types[static_cast<unsigned char>('S')], Tile_StairsUp);
    EXPECT_EQ(types[0xE9], Tile_Wall);
}
