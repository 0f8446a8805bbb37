#include "commands.h"

namespace tallowick::cli {

void add_hand_command(CLI::App& app) { app.add_subcommand("hand", "hand"); }

} // namespace tallowick::cli
