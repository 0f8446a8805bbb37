#include "commands.h"

namespace tallowick::cli {

void add_eval_command(CLI::App& app) { app.add_subcommand("eval", "eval"); }

} // namespace tallowick::cli
