// Arbitrary bytes as a backup file imported into a temporary data directory: the import must
// never crash or hang, a refusal must leave the directory as it was, and an accepted backup must
// leave a profile that loads again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "training/training_backup.h"
#include "training/training_store.h"

namespace {

const std::filesystem::path& scratch()
{
    static const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("tallowick-backup-fuzz-" + std::to_string(::getpid()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tallowick;
    const std::filesystem::path root = scratch();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "data");
    const std::filesystem::path file = root / "backup.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::filesystem::path profile = TrainingStore::profile_path(root / "data");
    const std::filesystem::path hands = root / "data" / "hands";
    TrainingStore store(profile);
    const ImportResult result = TrainingBackup::import_file(file, store, hands);
    if (!result.ok()) {
        if (std::filesystem::exists(profile) || std::filesystem::exists(hands))
            __builtin_trap();
        return 0;
    }
    const TrainingStore reloaded(profile);
    if (reloaded.load_failed() || reloaded.data != store.data)
        __builtin_trap();
    return 0;
}
