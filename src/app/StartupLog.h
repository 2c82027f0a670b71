#pragma once
// The log at start-up: opened only when the marker "savelog.ini" is present in the current
// directory, as "save.log" there, with four header lines naming the program. Standard error
// stands in for a console window.

#include <string>

namespace norvane {

inline constexpr const char* kLogFileName = "save.log";

// Opens the log file `path` (truncated) with standard error as its console. False when the
// file cannot be created.
bool InitConsoleWindow(const std::string& path);

// Writes "MODEL_NAME: ...", "MODEL_ID: 77", "VERSION: ..." and "INNER_FW: 1, 45", each as
// its own time-stamped message.
void WriteLogHeader();

// The first start-up step: when "savelog.ini" exists in the current directory, opens
// "save.log" there and writes the header. Returns whether the log is open.
bool StartLogIfMarked();

}  // namespace norvane
