// Arbitrary bytes as a preferences file: loading never fails and always gives every key with
// its type and range, and what it gives saves and loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "base/atomic_file.h"
#include "records/preferences.h"

namespace {

// The real calls without flushing to the disk, which would only slow every run down.
class UnflushedFileIo final : public tallowick::FileIo {
public:
    int open(const char* path, int flags, mode_t mode) override
    {
        return tallowick::system_file_io().open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override
    {
        return tallowick::system_file_io().write(fd, data, size);
    }
    int fsync(int) override { return 0; }
    int close(int fd) override { return tallowick::system_file_io().close(fd); }
    int rename(const char* from, const char* to) override
    {
        return tallowick::system_file_io().rename(from, to);
    }
    int unlink(const char* path) override { return tallowick::system_file_io().unlink(path); }
};

std::filesystem::path scratch_file(const char* name)
{
    return std::filesystem::temp_directory_path()
        / ("tallowick-preferences-fuzz-" + std::to_string(::getpid()) + "-" + name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    static const std::filesystem::path input = scratch_file("in.cfg");
    static const std::filesystem::path output = scratch_file("out.cfg");
    static UnflushedFileIo io;
    static const ScopedFileIo unflushed(io);
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Json values = Preferences::load_values(input, size % 2 == 1);
    if (values.size() != 23 || values["seat_names"].size() != 8 || values["opponents"].size() != 8
        || !is_integer(values["players"], 2, 6) || !is_integer(values["speed"], 0, 2))
        __builtin_trap();
    Preferences record;
    record.load(values);
    if (Preferences::save_values(values, output))
        __builtin_trap();
    if (Preferences::load_values(output, size % 2 == 1) != values)
        __builtin_trap();
    return 0;
}
