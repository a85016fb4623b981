#include "game/play/SavedCells.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define MKH_CELLS_AVX2 1
#endif

namespace Murkhollow
{
namespace
{
// Every way here reads and writes a cell as its bytes in this layout.
static_assert(std::is_standard_layout_v<FloorCell> && sizeof(FloorCell) == 16 && offsetof(FloorCell, type) == 0 &&
                  sizeof(TileType) == 4 && offsetof(FloorCell, frame) == 4 && offsetof(FloorCell, room) == 8 &&
                  offsetof(FloorCell, explored) == 12 && offsetof(FloorCell, reserved) == 13 &&
                  offsetof(FloorCell, room_revealed) == 14,
              "a cell is its type, frame, room, three flags and a byte of padding");

// The five bytes of a cell in the low 40 bits of a word, in file order once the word is stored little-endian. The
// flags are turned into characters all three at once: each byte below 0x80 plus 0x7f reaches 0x80 exactly when it
// is not 0, and a byte of 0x80 or more has that bit already, so no sum carries into the next byte.
inline uint64_t encode_cell(const FloorCell& cell)
{
    // The room's top byte and the three flags, so that no padding is read.
    uint32_t flags = 0;
    std::memcpy(&flags, reinterpret_cast<const unsigned char*>(&cell) + offsetof(FloorCell, room) + 3, sizeof(flags));
    flags &= 0xffffff00u;
    const uint32_t set = (((flags & 0x7f7f7f00u) + 0x7f7f7f00u) | flags) & 0x80808000u;
    const uint32_t characters = (set >> 7) | 0x30303000u;
    return static_cast<uint64_t>(static_cast<uint8_t>(tile_type_to_letter(cell.type))) | characters |
           static_cast<uint64_t>(static_cast<uint8_t>(cell.room)) << 32;
}

// The cells of columns [x, end) of a grid of `rows` rows, each in one store of eight bytes (see encode_with), or
// with `exact` in five stores of a byte: for the last column, where a store of eight would land on the next row,
// already written, and on processors that store a word's bytes the other way round.
template <bool exact>
void encode_columns(const FloorCell* grid, size_t rows, int x, int end, size_t row_bytes, uint8_t* block)
{
    for (; x < end; ++x)
    {
        const FloorCell* column = grid + static_cast<size_t>(x) * rows;
        uint8_t* out = block + static_cast<size_t>(x) * SAVED_CELL_BYTES;
        for (size_t y = 0; y < rows; ++y, out += row_bytes)
        {
            const uint64_t bytes = encode_cell(column[y]);
            if constexpr (exact)
            {
                for (size_t i = 0; i < SAVED_CELL_BYTES; ++i)
                    out[i] = static_cast<uint8_t>(bytes >> (8 * i));
            }
            else
            {
                std::memcpy(out, &bytes, sizeof(bytes));
            }
        }
    }
}

#if defined(MKH_CELLS_AVX2)
// encode_columns eight cells of a column at a time, on processors with AVX2. Their types, rooms and flags are gathered
// into one register each (the even cells in the low halves, the odd ones in the high), the letters looked up all
// at once (a byte shuffle by type, the type clamped by one unsigned minimum so that anything outside the table
// finds the '#' past it) and the flags turned into characters by one compare (a flag's padding byte is left in:
// the shift that places the flags drops it). A third of the time of four cells at a time with SSSE3, and a sixth
// of one cell at a time; the cells are most of a save's own work.
__attribute__((target("avx2"))) void encode_columns_avx2(const FloorCell* grid, size_t rows, int x, int end,
                                                         size_t row_bytes, uint8_t* block)
{
    static_assert(TILE_TYPE_COUNT < 16, "the letters fit one register");
    // The table in both halves: a byte shuffle looks up within its own half.
    alignas(32) uint8_t letters[32] = {};
    for (int type = 0; type <= TILE_TYPE_COUNT; ++type)
    {
        const auto letter = static_cast<uint8_t>(tile_type_to_letter(static_cast<TileType>(type)));
        letters[type] = letter;
        letters[16 + type] = letter;
    }
    const __m256i table = _mm256_load_si256(reinterpret_cast<const __m256i*>(letters));
    const __m256i no_letter = _mm256_set1_epi32(TILE_TYPE_COUNT);
    const __m256i low_byte = _mm256_set1_epi32(0xff);
    const __m256i set_flags = _mm256_set1_epi32(0x00313131);
    constexpr size_t GRID_AHEAD_BYTES = 2048;
    for (; x < end; ++x)
    {
        const FloorCell* column = grid + static_cast<size_t>(x) * rows;
        uint8_t* out = block + static_cast<size_t>(x) * SAVED_CELL_BYTES;
        size_t y = 0;
        for (; y + 8 <= rows; y += 8)
        {
            const auto* cells = reinterpret_cast<const __m256i*>(column + y);
            const char* ahead = reinterpret_cast<const char*>(column + y) + GRID_AHEAD_BYTES;
            _mm_prefetch(ahead, _MM_HINT_T0);
            _mm_prefetch(ahead + 64, _MM_HINT_T0);
            // Cells 0 and 1 in p0's halves, 2 and 3 in p1's, and so on: the low halves carry 0, 2, 4, 6.
            const __m256i p0 = _mm256_loadu_si256(cells);
            const __m256i p1 = _mm256_loadu_si256(cells + 1);
            const __m256i p2 = _mm256_loadu_si256(cells + 2);
            const __m256i p3 = _mm256_loadu_si256(cells + 3);
            const __m256i heads01 = _mm256_unpacklo_epi32(p0, p1);
            const __m256i heads23 = _mm256_unpacklo_epi32(p2, p3);
            const __m256i tails01 = _mm256_unpackhi_epi32(p0, p1);
            const __m256i tails23 = _mm256_unpackhi_epi32(p2, p3);
            const __m256i types = _mm256_unpacklo_epi64(heads01, heads23);
            const __m256i rooms = _mm256_and_si256(_mm256_unpacklo_epi64(tails01, tails23), low_byte);
            const __m256i flags = _mm256_unpackhi_epi64(tails01, tails23);
            // A negative type is a large unsigned one: both ends of the range land on the '#' past the table.
            const __m256i index = _mm256_min_epu32(types, no_letter);
            const __m256i letter = _mm256_and_si256(_mm256_shuffle_epi8(table, index), low_byte);
            const __m256i unset = _mm256_cmpeq_epi8(flags, _mm256_setzero_si256());
            const __m256i characters = _mm256_add_epi8(set_flags, unset);
            const __m256i words = _mm256_or_si256(letter, _mm256_slli_epi32(characters, 8));
            const __m256i low = _mm256_unpacklo_epi32(words, rooms);
            const __m256i high = _mm256_unpackhi_epi32(words, rooms);
            const __m128i cells02 = _mm256_castsi256_si128(low);
            const __m128i cells13 = _mm256_extracti128_si256(low, 1);
            const __m128i cells46 = _mm256_castsi256_si128(high);
            const __m128i cells57 = _mm256_extracti128_si256(high, 1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), cells02);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + row_bytes), cells13);
            _mm_storeh_pi(reinterpret_cast<__m64*>(out + 2 * row_bytes), _mm_castsi128_ps(cells02));
            _mm_storeh_pi(reinterpret_cast<__m64*>(out + 3 * row_bytes), _mm_castsi128_ps(cells13));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * row_bytes), cells46);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 5 * row_bytes), cells57);
            _mm_storeh_pi(reinterpret_cast<__m64*>(out + 6 * row_bytes), _mm_castsi128_ps(cells46));
            _mm_storeh_pi(reinterpret_cast<__m64*>(out + 7 * row_bytes), _mm_castsi128_ps(cells57));
            out += 8 * row_bytes;
        }
        for (; y < rows; ++y, out += row_bytes)
        {
            const uint64_t bytes = encode_cell(column[y]);
            std::memcpy(out, &bytes, sizeof(bytes));
        }
    }
}
#endif

// A cell is one store of eight bytes, whose last three land on the next column's cell of the row, written after it
// (five stores of a byte a cell bounded the loop before); the last column takes stores of a byte.
template <class EncodeColumns>
void encode_with(EncodeColumns encode_most, const FloorCell* grid, int width, int height, uint8_t* block)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t rows = static_cast<size_t>(height);
    const size_t row_bytes = static_cast<size_t>(width) * SAVED_CELL_BYTES;
    encode_most(grid, rows, 0, width - 1, row_bytes, block);
    encode_columns<true>(grid, rows, width - 1, width, row_bytes, block);
}

// A cell's first eight bytes (its type by letter, and no decoration) for every byte a letter may be.
const std::array<uint64_t, 256>& cell_heads()
{
    static const std::array<uint64_t, 256> heads = []
    {
        std::array<uint64_t, 256> made{};
        const std::array<TileType, 256>& types = tile_types_by_letter();
        for (size_t letter = 0; letter < made.size(); ++letter)
        {
            FloorCell cell;
            cell.type = types[letter];
            cell.frame = -1;
            std::memcpy(&made[letter], &cell, sizeof(made[letter]));
        }
        return made;
    }();
    return heads;
}

// One cell from its five bytes, a field at a time.
void decode_cell(const std::array<uint64_t, 256>& heads, const uint8_t* bytes, unsigned char* out)
{
    const int32_t room = static_cast<int8_t>(bytes[4]);
    const uint8_t flags[4] = {static_cast<uint8_t>(bytes[1] == '1'), static_cast<uint8_t>(bytes[2] == '1'),
                              static_cast<uint8_t>(bytes[3] == '1'), 0};
    std::memcpy(out, &heads[bytes[0]], 8);
    std::memcpy(out + 8, &room, 4);
    std::memcpy(out + 12, flags, 4);
}

#if defined(MKH_CELLS_AVX2)
// decode_saved_cells_plain two cells of a column at a time, on processors with AVX2: the two rows' records in the
// halves of one register, their rooms and flags moved into place by one byte shuffle each, the flags compared all
// at once, and the two cells stored in one move of 32 bytes. A third less time than the marks (the cells are most of
// a load's own work). A record is read as eight bytes, so the block's last record, whose eight would pass its end,
// is read as five.
__attribute__((target("avx2"))) void decode_columns_avx2(const uint8_t* block, int width, int height, FloorGrid& grid)
{
    const std::array<uint64_t, 256>& heads = cell_heads();
    const size_t row_bytes = static_cast<size_t>(width) * SAVED_CELL_BYTES;
    const size_t total = row_bytes * static_cast<size_t>(height);
    constexpr char NONE = -1;
    // The room's byte to the top of its field, then shifted down with its sign; the flags to theirs.
    const __m256i to_room = _mm256_setr_epi8(NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, 4,
                                             NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                                             NONE, NONE, NONE, 4, NONE, NONE, NONE, NONE);
    const __m256i to_flags = _mm256_setr_epi8(NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                                              1, 2, 3, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                                              NONE, NONE, NONE, 1, 2, 3, NONE);
    const __m256i flag_true = _mm256_set1_epi8('1');
    const __m256i one = _mm256_set1_epi8(1);
    for (int x = 0; x < width; ++x)
    {
        unsigned char* out = reinterpret_cast<unsigned char*>(grid[static_cast<size_t>(x)].data());
        size_t at = static_cast<size_t>(x) * SAVED_CELL_BYTES;
        int y = 0;
        for (; y + 2 <= height && at + row_bytes + 8 <= total; y += 2, at += 2 * row_bytes, out += 2 * sizeof(FloorCell))
        {
            // The line after each record's, which the columns a dozen further on read: asked for now, it is in
            // the cache when they come (a twentieth off the load's time).
            _mm_prefetch(reinterpret_cast<const char*>(block + at) + 64, _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(block + at + row_bytes) + 64, _MM_HINT_T0);
            uint64_t first = 0;
            uint64_t second = 0;
            std::memcpy(&first, block + at, 8);
            std::memcpy(&second, block + at + row_bytes, 8);
            const __m256i records =
                _mm256_set_epi64x(0, static_cast<long long>(second), 0, static_cast<long long>(first));
            const __m256i flags = _mm256_and_si256(_mm256_cmpeq_epi8(records, flag_true), one);
            const __m256i rooms = _mm256_srai_epi32(_mm256_shuffle_epi8(records, to_room), 24);
            const __m256i cells = _mm256_or_si256(
                _mm256_or_si256(rooms, _mm256_shuffle_epi8(flags, to_flags)),
                _mm256_set_epi64x(0, static_cast<long long>(heads[block[at + row_bytes]]), 0,
                                  static_cast<long long>(heads[block[at]])));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), cells);
        }
        for (; y < height; ++y, at += row_bytes, out += sizeof(FloorCell))
            decode_cell(heads, block + at, out);
    }
}
#endif

// Marks a first pass over the whole block has turned into 0 or 1 sixteen bytes at a time: a cell is then three
// stores (its first eight bytes from a table by letter, its room, its three flags with the padding), where fields
// stored one by one made six and the stores bounded the loop. About a third faster. The marks' buffer lives as long
// as the program: made at every load, its 60 KB were taken from the heap and zeroed first. Decoding in bands of
// rows whose marks fit a small buffer was slower: the columns were then written in pieces.
class MarkedCells
{
public:
    static void decode(const uint8_t* block, int width, int height, FloorGrid& grid)
    {
        const std::array<uint64_t, 256>& heads = cell_heads();
        const size_t row_bytes = static_cast<size_t>(width) * SAVED_CELL_BYTES;
        const size_t total = row_bytes * static_cast<size_t>(height);
        mark_flags(block, total);
        // The three flags of a cell and its room byte, read as one word from the marks: the room's mark is dropped.
        constexpr uint32_t FLAG_BYTES = std::endian::native == std::endian::little ? 0x00010101u : 0x01010100u;
        const uint8_t* const marks = marks_buffer().data();
        for (int x = 0; x < width; ++x)
        {
            // The column as bytes in a local: the stores could change the grid's own fields for all the compiler
            // knows.
            unsigned char* out = reinterpret_cast<unsigned char*>(grid[static_cast<size_t>(x)].data());
            size_t at = static_cast<size_t>(x) * SAVED_CELL_BYTES;
            for (int y = 0; y < height; ++y, at += row_bytes, out += sizeof(FloorCell))
            {
                const int32_t room = static_cast<int8_t>(block[at + 4]);
                uint32_t flag_word = 0;
                std::memcpy(&flag_word, marks + at + 1, sizeof(flag_word));
                flag_word &= FLAG_BYTES;
                std::memcpy(out, &heads[block[at]], 8);
                std::memcpy(out + 8, &room, 4);
                std::memcpy(out + 12, &flag_word, 4);
            }
        }
    }

private:
    // marks[i] is 1 where block[i] is '1', else 0.
    static void mark_flags(const uint8_t* block, size_t total)
    {
        std::vector<uint8_t>& flags = marks_buffer();
        if (flags.size() < total)
            flags.resize(total);
        uint8_t* marks = flags.data();
        size_t i = 0;
#if defined(__SSE2__)
        const __m128i flag_true = _mm_set1_epi8('1');
        const __m128i one = _mm_set1_epi8(1);
        for (; i + 16 <= total; i += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(marks + i), _mm_and_si128(_mm_cmpeq_epi8(bytes, flag_true), one));
        }
#endif
        for (; i < total; ++i)
            marks[i] = block[i] == '1' ? 1 : 0;
    }

    // At most a floor's block of MAX_FLOOR_SIDE x MAX_FLOOR_SIDE cells (80 KB), never given back. The game reads
    // saves on one thread.
    static std::vector<uint8_t>& marks_buffer()
    {
        static std::vector<uint8_t>* const marks = new std::vector<uint8_t>();
        return *marks;
    }
};

bool wide_registers_allowed = true;

#if defined(MKH_CELLS_AVX2)
bool wide_registers()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported && wide_registers_allowed;
}
#endif
} // namespace

void allow_wide_cell_registers(bool allowed)
{
    wide_registers_allowed = allowed;
}

void write_saved_cells(const FloorGrid& grid, uint8_t* block)
{
    // One block a grid, by the grid's place in memory: a grid's cells written anew take the place (and the memory)
    // of what was kept for its earlier cells, whose stamp cannot come back. A grid made later in the same place has
    // another stamp, so that its first save writes its cells anew too. Used last at the back.
    struct KeptBlock
    {
        const FloorGrid* grid;
        std::uint64_t stamp;
        std::vector<uint8_t> bytes;
    };
    static std::vector<KeptBlock> kept;
    const size_t size = static_cast<size_t>(grid.width()) * static_cast<size_t>(grid.height()) * SAVED_CELL_BYTES;
    if (size == 0)
        return;
    const std::uint64_t stamp = grid.cells_stamp();
    auto found = std::find_if(kept.begin(), kept.end(), [&grid](const KeptBlock& entry) { return entry.grid == &grid; });
    if (found != kept.end())
    {
        std::rotate(found, found + 1, kept.end());
        found = kept.end() - 1;
        if (found->stamp == stamp && found->bytes.size() == size)
        {
            std::memcpy(block, found->bytes.data(), size);
            return;
        }
    }
    // The block is cleared first: a column's stores land a row apart, each on a line of the buffer that is not in
    // the cache yet when the buffer is new (every save), and they waited on those lines one by one; cleared in
    // order, the lines come in at once.
    std::memset(block, 0, size);
    encode_saved_cells(grid.data(), grid.width(), grid.height(), block);
    if (size > KEPT_CELL_BYTES)
    {
        if (found != kept.end())
            kept.erase(found);
        return;
    }
    if (found == kept.end())
    {
        kept.push_back(KeptBlock{&grid, stamp, {}});
        found = kept.end() - 1;
    }
    found->stamp = stamp;
    found->bytes.assign(block, block + size);
    // The blocks used least lately make room.
    size_t held = 0;
    for (const KeptBlock& entry : kept)
        held += entry.bytes.size();
    size_t dropped = 0;
    while (held > KEPT_CELL_BYTES && dropped + 1 < kept.size())
        held -= kept[dropped++].bytes.size();
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void encode_saved_cells(const FloorCell* grid, int width, int height, uint8_t* block)
{
#if defined(MKH_CELLS_AVX2)
    if (wide_registers())
    {
        encode_with(encode_columns_avx2, grid, width, height, block);
        return;
    }
#endif
    encode_saved_cells_plain(grid, width, height, block);
}

void encode_saved_cells_plain(const FloorCell* grid, int width, int height, uint8_t* block)
{
    if constexpr (std::endian::native == std::endian::little)
        encode_with(encode_columns<false>, grid, width, height, block);
    else
        encode_with(encode_columns<true>, grid, width, height, block);
}

void decode_saved_cells(const uint8_t* block, int width, int height, FloorGrid& grid)
{
#if defined(MKH_CELLS_AVX2)
    if (wide_registers())
    {
        if (width > 0 && height > 0)
            decode_columns_avx2(block, width, height, grid);
        return;
    }
#endif
    decode_saved_cells_plain(block, width, height, grid);
}

void decode_saved_cells_plain(const uint8_t* block, int width, int height, FloorGrid& grid)
{
    if (width > 0 && height > 0)
        MarkedCells::decode(block, width, height, grid);
}
} // namespace Murkhollow
