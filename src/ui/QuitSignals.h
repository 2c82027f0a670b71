#pragma once
// Ends the program cleanly on SIGINT, SIGTERM and SIGHUP: the signal handler only writes to a
// pipe, and the user-interface thread then closes every window and leaves the event loop, so
// the log is flushed and the single-instance lock released as at a normal close.

namespace norvane::ui {

// Call once, after the QApplication exists. False when the pipe cannot be made.
bool InstallQuitOnSignals();

}  // namespace norvane::ui
