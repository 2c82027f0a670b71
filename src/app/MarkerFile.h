#pragma once
// Marker files switch optional behaviour on by their mere presence in the current directory
// ("savelog.ini", "debug.ini", "noForceUpdate.ini"); their contents are never read.

namespace norvane {

inline constexpr const char* kMarkerSaveLog = "savelog.ini";
inline constexpr const char* kMarkerDebug = "debug.ini";
inline constexpr const char* kMarkerNoForceUpdate = "noForceUpdate.ini";

// True when a file of that name exists in the process's current directory at the moment of the
// call. A null or empty name is never present.
bool MarkerFileExists(const char* name);

}  // namespace norvane
