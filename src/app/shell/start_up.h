#pragma once

namespace tallowick::app {

// The program from its switches to its exit status: `--smoke-test` (the headless end-to-end
// run) and `--capture-test` (the screenshot run); a headless display implies the smoke mode.
// Sets the window title, the frame rate from the preferences, the canvas, the cues' focus and
// the quit handling, then runs the event loop.
int start_up(int argc, char* argv[]);

} // namespace tallowick::app
