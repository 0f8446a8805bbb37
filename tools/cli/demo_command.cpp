#include "commands.h"

namespace tallowick::cli {

void add_demo_command(CLI::App& app) { app.add_subcommand("demo", "demo"); }

} // namespace tallowick::cli
