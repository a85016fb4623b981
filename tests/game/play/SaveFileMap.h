/*
 * Reads a save once from front to back and records where its fields start, so that a test can
 * overwrite a chosen field in a copy. The constructor runs the whole walk; after it, find() and
 * first_of_each() only search the marks. The small readers share one position and each moves it
 * past what it reads, so their calls must follow the file's order and sizes exactly: one wrong
 * skip shifts every later mark. The complete flag tells whether the walk came out exactly at the
 * end.
 */
#pragma once
// A second, independent reading of a version-109 save file that only notes where things are: the offset of every
// section, of every list count, string length, stat and counter index, floor side and a few single fields, so that
// damaged copies can be made at exactly those places. It trusts the file (it is only run on saves the game wrote).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ProfileTesting
{
enum class SaveField
{
    Section,      // the first byte of a section (or the end of the file)
    Count,        // a list count
    StringLength, // the length of a string
    StatIndex,
    CounterIndex,
    EquipmentCount,
    FloorSide,
    HeaderFloor,
    Version,
};

struct SaveMark
{
    SaveField field;
    std::string what; // "hero", "objects", "a record's key" ...
    // Where the field's first byte lies. For a string this is its four-byte length, not the text
    // behind it.
    size_t offset = 0;
};

class SaveFileMap
{
public:
    explicit SaveFileMap(const std::vector<uint8_t>& file_bytes) : bytes(file_bytes) { walk(); }

    std::vector<SaveMark> marks;
    bool complete = false; // the walk reached the end of the file exactly

    // The first mark of a kind and name; offset 0 when there is none.
    const SaveMark* find(SaveField field, const std::string& what) const
    {
        // Kind and name must both match, since "effects" names a section as well as a count. The
        // pointer leads into marks and is nullptr when nothing fits.
        for (const SaveMark& mark : marks)
            if (mark.field == field && mark.what == what)
                return &mark;
        return nullptr;
    }
    // The first mark of each distinct name of a kind.
    std::vector<SaveMark> first_of_each(SaveField field) const
    {
        // Keeps the file's order. A save with two floors has two "floor" sections, and only the
        // first is returned.
        std::vector<SaveMark> found;
        for (const SaveMark& mark : marks)
        {
            bool seen = false;
            for (const SaveMark& earlier : found)
                seen = seen || earlier.what == mark.what;
            if (mark.field == field && !seen)
                found.push_back(mark);
        }
        return found;
    }

private:
    // Without a name no mark is made and field is ignored. The bytes are copied out because
    // position need not be a multiple of four.
    int32_t int32(SaveField field = SaveField::Section, const char* what = nullptr)
    {
        if (what != nullptr)
            marks.push_back({field, what, position});
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + position, 4);
        position += 4;
        return value;
    }
    void skip(size_t count) { position += count; }
    std::string text(const char* what)
    {
        // Four bytes of length, then the text with no end byte: a date of 19 characters moves
        // position by 23.
        const int32_t length = int32(SaveField::StringLength, what);
        std::string value(reinterpret_cast<const char*>(bytes.data() + position), static_cast<size_t>(length));
        position += static_cast<size_t>(length);
        return value;
    }
    int32_t count(const char* what) { return int32(SaveField::Count, what); }
    void section(const char* what) { marks.push_back({SaveField::Section, what, position}); }
    void pairs()
    {
        const int32_t n = count("pairs");
        for (int32_t i = 0; i < n; ++i)
        {
            text("a key");
            text("a value");
        }
    }

    void walk()
    {
        section("header");
        int32(SaveField::Version, "version");
        text("date");
        text("hero name");
        skip(4 * 5); // level, play time, dead, named, difficulty
        skip(4);     // game mode
        int32(SaveField::HeaderFloor, "header floor");
        skip(4 * 3); // tile, class

        section("hero");
        skip(4 * 7);
        int32_t n = count("base stats");
        for (int32_t i = 0; i < n; ++i)
        {
            int32(SaveField::StatIndex, "base stat");
            skip(4);
        }
        n = count("modifier groups");
        for (int32_t i = 0; i < n; ++i)
        {
            int32(SaveField::StatIndex, "modified stat");
            const int32_t m = count("modifiers");
            skip(static_cast<size_t>(m) * 16);
        }
        section("effects");
        n = count("effects");
        for (int32_t i = 0; i < n; ++i)
        {
            text("effect name");
            // The argument is worked out before skip runs, so the count itself is already passed:
            // 3 counters mean 4 bytes for the count, then 16 more.
            skip(static_cast<size_t>(count("effect counters")) * 4 + 4);
        }
        section("skills");
        n = count("skills");
        for (int32_t i = 0; i < n; ++i)
            text("skill name");
        section("abilities");
        n = count("abilities");
        for (int32_t i = 0; i < n; ++i)
        {
            text("ability name");
            skip(4);
        }

        section("dungeon");
        // Stored ahead of the dungeon's name but needed only after the custom part, which reuses
        // n, so it has its own variable.
        const int32_t floors = count("floors");
        if (text("dungeon name") == "custom")
        {
            for (const char* what : {"custom name", "custom label", "custom story", "custom boss image",
                                     "custom boss label", "custom room"})
                text(what);
            n = count("custom floors");
            for (int32_t i = 0; i < n; ++i)
            {
                skip(8);
                text("custom theme");
            }
            skip(4);
        }
        for (int32_t f = 0; f < floors; ++f)
        {
            section("floor");
            skip(8);
            const int32_t width = int32(SaveField::FloorSide, "width");
            const int32_t height = int32(SaveField::FloorSide, "height");
            skip(4);
            text("floor name");
            skip(1);
            // Five bytes for each cell: a floor of 110 by 110 takes 60500. The casts make the
            // product a size_t.
            skip(static_cast<size_t>(width) * static_cast<size_t>(height) * 5);
            n = count("stairs");
            skip(static_cast<size_t>(n) * 24);
            // An optional table with no fixed size: the number 1 announces it, then each cell is
            // one byte, with a second byte only after the character '1'. Four cells with two of
            // them '1' take 6 bytes.
            if (int32() == 1)
            {
                for (int32_t i = 0; i < width * height; ++i)
                {
                    if (bytes[position++] == '1')
                        skip(1);
                }
            }
            n = count("objects");
            for (int32_t i = 0; i < n; ++i)
            {
                skip(3);
                text("object name");
                pairs();
            }
        }

        section("interface");
        skip(12);
        n = count("inventory");
        for (int32_t i = 0; i < n; ++i)
        {
            text("inventory item");
            skip(16);
            pairs();
        }
        // "none" stands alone; any other kind is followed by a name.
        if (text("selection kind") != "none")
            text("selection name");

        section("equipment");
        n = int32(SaveField::EquipmentCount, "equipment count");
        for (int32_t i = 0; i < n; ++i)
        {
            // An empty place is this number alone; only a 1 is followed by a name and its pairs.
            if (int32() == 1)
            {
                text("equipment name");
                pairs();
            }
        }

        section("statistics");
        n = count("counters");
        for (int32_t i = 0; i < n; ++i)
        {
            int32(SaveField::CounterIndex, "counter");
            skip(4);
        }
        n = count("named counters");
        for (int32_t i = 0; i < n; ++i)
        {
            text("named counter");
            skip(4);
        }

        section("quests");
        n = count("quests");
        for (int32_t i = 0; i < n; ++i)
        {
            text("quest id");
            text("quest title");
            text("quest description");
            skip(16);
            const int32_t extras = count("quest values");
            for (int32_t e = 0; e < extras; ++e)
            {
                text("quest value name");
                skip(4);
            }
            const int32_t objectives = count("objectives");
            for (int32_t o = 0; o < objectives; ++o)
            {
                skip(4);
                const int32_t entries = count("entries");
                for (int32_t e = 0; e < entries; ++e)
                {
                    text("entry key");
                    for (int side = 0; side < 2; ++side)
                    {
                        // The tag decides the size of what follows: four bytes for 0 and 1, a
                        // string with its length for any other.
                        const int32_t tag = int32();
                        if (tag == 0 || tag == 1)
                            skip(4);
                        else
                            text("entry text");
                    }
                }
            }
        }
        section("end");
        // False when bytes are left over, and also when the skips carried position past the end.
        complete = position == bytes.size();
    }

    // Read only while the constructor walks. The marks are plain offsets, so they fit an equal
    // copy of the file as well.
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};
} // namespace ProfileTesting
