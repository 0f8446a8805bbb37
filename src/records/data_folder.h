#pragma once

#include <filesystem>

namespace tallowick {

// Removes the temporary files (names ending ".tmp", as the atomic writer makes them) that a
// save cut short by a crash or a kill left in the per-user data folder and its `hands/` folder,
// and returns how many were removed. Other folders, links and files are left alone; a missing
// folder removes nothing. Call it at start-up while holding the folder's lock (FolderLock),
// before this process saves anything, so that no other process is saving there meanwhile.
int remove_leftover_temporaries(const std::filesystem::path& data_dir);

} // namespace tallowick
