#pragma once
// The configuration file velmar.ini: section "config" with integer keys ("lan", "mem_addr",
// "mem_data"), read with a default for a missing key and written as decimal text.
//
// The file lives in the user's configuration folder: $XDG_CONFIG_HOME (or ~/.config) plus the
// product folder "norvane-dsp"; when neither variable gives an absolute folder, the current
// directory. The path is built anew at every access, so a change of the environment or of the
// current directory takes effect at once. Call from one thread at a time.

#include <string>

namespace norvane {

inline constexpr const char* kConfigFileName = "velmar.ini";
inline constexpr const char* kConfigSection = "config";
inline constexpr const char* kConfigFolder = "norvane-dsp";

std::string ConfigFilePath();

int ReadConfigInt(const char* key, int defaultValue);
// Writes one key, keeping the rest of the file. False when the file cannot be written.
bool WriteConfigInt(const char* key, int value);

}  // namespace norvane
