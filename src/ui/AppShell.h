#pragma once
// The start-up and shut-down of norvane-dsp.

namespace norvane::ui {

// Runs the desktop program: the log (when marked), the skin package, the languages, the main
// window with its display scale and single-instance guard, the event loop, and a clean end.
// Returns the process exit code.
int RunDesktop(int argc, char** argv);

}  // namespace norvane::ui
