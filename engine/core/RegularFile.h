#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane
{
// The one way the game reads its own files (settings, saves, previews, statistics, achievements) and the engine its
// content: only a regular file is read, and nothing ever blocks. A FIFO blocks an ordinary open until someone
// writes, a device such as /dev/zero never ends; so the path is opened without blocking and its type is checked on
// the open descriptor, which a file swapped in between a check and the open cannot escape.

// A descriptor open for reading (close-on-exec, blocking again for its reads), or -1. A missing or unreadable path
// is -1 without a word (a missing file is routine); one that is not a regular file is -1 with one log line per path
// and kind of thing found there for the life of the program, however often it is asked for again.
int open_regular_file(const std::string& path);

// A descriptor open for writing (close-on-exec, blocking again for its writes), or -1, for the path as a regular
// file: created when missing; emptied first with `empty`, else written at its end. A FIFO or a device is opened
// without waiting and never written nor emptied. On -1, errno tells why, ENODEV for a path that holds something
// other than a regular file. Nothing is logged: the log's own file is opened this way.
int open_regular_file_for_writing(const std::string& path, bool empty);

// An allocator whose elements, when a container grows without being given values, are left unset rather than
// zeroed: for bytes that a read fills at once. Zeroing a save's 700 KB first, only for the read to write over it,
// was an eighth of the load's instructions.
template <class T>
struct UnsetAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args)
    {
        std::allocator_traits<std::allocator<T>>::construct(*this, at, std::forward<Args>(args)...);
    }
};

// A file's bytes, read into memory that was not zeroed first.
using FileBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

// Replaces `bytes` with at most max_bytes of the file. False (and `bytes` empty) when open_regular_file refuses the
// path or a read fails. `longer` (optional) tells whether the file holds more than max_bytes; the caller decides
// whether that is worth a word.
[[nodiscard]] bool read_regular_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>& bytes,
                                     bool* longer = nullptr);
[[nodiscard]] bool read_regular_file(const std::string& path, size_t max_bytes, FileBytes& bytes,
                                     bool* longer = nullptr);
} // namespace Orvane
