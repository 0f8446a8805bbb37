// Arbitrary bytes as the arena's progress file: loading must never crash, hang or read out of
// bounds, and a file it accepts must report and continue playing without failing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "opponents/arena.h"

namespace {

const std::filesystem::path& scratch_file()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("tallowick-arena-fuzz-" + std::to_string(::getpid()) + ".json");
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    {
        std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Arena arena(scratch_file());
    if (!arena.load_saved()) {
        if (!arena.data().is_null() || arena.running())
            __builtin_trap();
        return 0;
    }
    arena.report();
    arena.resume();
    for (int i = 0; i < 40 && arena.running(); ++i)
        arena.tick();
    arena.report();
    return 0;
}
