/*
 * Finds the configuration file and reads or writes one integer key in it. Each call builds the
 * path from the environment again, loads the whole file into an IniFile and, on a write, saves it
 * back, so every other key and line survives.
 */
#include "app/ConfigFile.h"

#include <cstdlib>

#include "app/IniFile.h"
#include "app/Log.h"

namespace norvane {
namespace {

// A null, empty or relative value is rejected, so a relative XDG_CONFIG_HOME falls through to
// HOME.
bool isAbsoluteDir(const char* s) {
    return s && s[0] == '/';
}

}  // namespace

std::string ConfigFilePath() {
    std::string folder;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); isAbsoluteDir(xdg)) {
        folder = xdg;
    } else if (const char* home = std::getenv("HOME"); isAbsoluteDir(home)) {
        folder = std::string(home) + "/.config";
    } else {
        // A bare file name, so it is resolved against the current directory at the time of use.
        return kConfigFileName;  // the current directory
    }
    return folder + "/" + kConfigFolder + "/" + kConfigFileName;
}

// A file that is absent or unreadable leaves the IniFile empty, so the default is returned.
int ReadConfigInt(const char* key, int defaultValue) {
    IniFile ini;
    ini.Load(ConfigFilePath());
    return ini.GetInt(kConfigSection, key, defaultValue);
}

bool WriteConfigInt(const char* key, int value) {
    const std::string path = ConfigFilePath();
    IniFile ini;
    // The load result is ignored: a missing file starts empty and is created holding only this
    // key.
    ini.Load(path);
    ini.SetInt(kConfigSection, key, value);
    if (ini.Save(path)) return true;
    DebugLogA("cannot write %s\n", path.c_str());
    return false;
}

}  // namespace norvane
