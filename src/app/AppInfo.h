#pragma once
// Program constants shown in the log header, the About window and the main window, and used to
// name the single-instance lock.

namespace norvane {

inline constexpr const char* kModelName = "DSP_K7_ULT";
inline constexpr int kModelId = 77;
inline constexpr const char* kSoftwareVersion = "v6.7.55";
// The firmware version the program carries (major, minor).
inline constexpr int kInnerFwMajor = 1;
inline constexpr int kInnerFwMinor = 45;

inline constexpr const char* kMainWindowTitle = "Norvane DSP Audio";
inline constexpr int kMainWindowWidth = 1230;
inline constexpr int kMainWindowHeight = 650;

// The single-instance name is this prefix followed by the model name.
inline constexpr const char* kInstanceNamePrefix = "VELMARIX_";

}  // namespace norvane
