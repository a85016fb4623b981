#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// Writes a file so that a crash or a full disk never leaves it cut: everything goes to a temporary file in the same
// folder (temp_path_for: the target's name, the process id, ".tmp"), and only commit, once every write, the flush and
// the close have succeeded, renames it over the target. Any failure removes the temporary file and keeps the old target
// as it was. Numbers are written little-endian whatever the machine, as the game's binary files store them.
class SafeFileWriter
{
public:
    // Opens the temporary file; a failure shows in is_open and makes commit return false.
    explicit SafeFileWriter(const std::string& path);
    // Without a successful commit, the temporary file is removed and the target left alone.
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool is_open() const { return descriptor >= 0; }
    // False once any write has failed; later writes are then skipped.
    bool is_good() const { return descriptor >= 0 && !failed; }

    // Smaller writes gather in a buffer of DIRECT_WRITE_BYTES. A block of that size or more (a whole save) goes to
    // the file in one system call from where it lies: copied through a buffer it was two, and each write costs the
    // file system as much again as the copying of a large one.
    void write_bytes(const void* data, size_t size);
    static constexpr size_t DIRECT_WRITE_BYTES = 16 * 1024;
    void write_text(const std::string& text); // the bytes, no length and no terminator
    void write_int32(int32_t value);
    void write_float(float value); // IEEE single
    void write_byte(uint8_t value);
    // A 32-bit length, then the bytes.
    void write_string(const std::string& text);

    // Flushes, syncs and closes the temporary file and renames it over the target. False (temporary file removed,
    // target untouched) when anything failed on the way. Call once.
    [[nodiscard]] bool commit();

    const std::string& get_path() const { return path; }
    const std::string& get_temp_path() const { return temp_path; }
    // What went wrong first, with the system's reason ("cannot create <temp>: Read-only file system"); "" while
    // nothing has.
    const std::string& get_error() const { return error; }

    // "<path>.<process id>.tmp", the name cut where the file system's 255 bytes of a name would not take it.
    static std::string temp_path_for(const std::string& path);

    // Removes the temporary files of path that other copies of the game left behind: a copy killed while it wrote
    // leaves its file, whose name no later write takes again. The file of a copy still writing is never touched.
    // A writer calls it once its own temporary file is open, at the first write of its path in the program; the
    // number removed.
    static int remove_stale_temp_files(const std::string& path);

private:
    void abandon();
    void flush_buffer();
    // `size` bytes from `data` to the file; a failure is kept in `failed` and `error`.
    void write_all(const uint8_t* data, size_t size);

    std::string path;
    std::string temp_path;
    int descriptor = -1;
    std::vector<uint8_t> buffer; // small writes not yet in the file; its room is taken at the first of them
    bool failed = false;
    std::string error;
};
} // namespace Murkhollow
