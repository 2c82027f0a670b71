#pragma once
// Program constants of the desktop window and the single-instance lock; the model, versions
// and ids are in core/Facts.h.

#include "core/Facts.h"

namespace norvane {

inline constexpr const char* kMainWindowTitle = "Norvane DSP Audio";
inline constexpr int kMainWindowWidth = 1230;
inline constexpr int kMainWindowHeight = 650;

// The single-instance name is this prefix followed by the model name.
inline constexpr const char* kInstanceNamePrefix = "VELMARIX_";

}  // namespace norvane
