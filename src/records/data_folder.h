#pragma once

#include <filesystem>

namespace tallowick {

// Removes the temporary files (`<name>.tmp`, as the atomic writer names them) that a save cut
// short by a crash or a kill left in the per-user data folder and its `hands/` folder, and
// returns how many were removed. Other folders, links and files are left alone; a missing
// folder removes nothing. Call it at start-up, before this process saves anything, and never
// while another process may be saving into the same folder.
int remove_leftover_temporaries(const std::filesystem::path& data_dir);

} // namespace tallowick
