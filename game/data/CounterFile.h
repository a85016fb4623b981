#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Murkhollow
{
// The game's counter files, stats.sav (achievements) and statistics.sav (lifetime statistics): a little-endian I32
// count, then that many I32 values, none of them negative. Nothing else may be in the file: a size that disagrees
// with the count, or a negative value, means the file was damaged, and a damaged file is not half believed.

// The values of a file's bytes into `values`, in order (values beyond its size are not stored; a file with fewer
// leaves the rest as they were). False, with `values` untouched and the reason in `reason`, for bytes that are not
// a sound counter file.
[[nodiscard]] bool parse_counter_file(const uint8_t* data, size_t size, std::span<int32_t> values, std::string& reason);

// As parse_counter_file, from the file at path (a regular file only, read bounded). A missing or unreadable file
// is false without a word. A damaged one is refused with one log line and moved aside to "<path>.bad" (or, when
// that is taken by an earlier one, "<path>.bad.1", "<path>.bad.2" and so on), so the next save starts a sound file
// and every damaged one is kept to be looked at.
bool read_counter_file(const std::string& path, std::span<int32_t> values);

// The most values a counter file may hold: room to grow for both files, and a bound on what is read.
constexpr int32_t MAX_STORED_COUNTERS = 1024;
} // namespace Murkhollow
