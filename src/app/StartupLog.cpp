/*
 * Opens the start-up log only when the marker file exists, then writes the program's header into
 * it; each step stops on failure, so the header is written only after the log opened.
 */
#include "app/StartupLog.h"

#include "app/AppInfo.h"
#include "app/Log.h"
#include "app/MarkerFile.h"

namespace norvane {

bool InitConsoleWindow(const std::string& path) {
    return LogOpen(path, true);
}

void WriteLogHeader() {
    DebugLog(L"MODEL_NAME: %s\n", kModelName);
    DebugLog(L"MODEL_ID: %d\n", kModelId);
    DebugLog(L"VERSION: %s\n", kSoftwareVersion);
    DebugLog(L"INNER_FW: %d, %d\n", kInnerFwMajor, kInnerFwMinor);
}

bool StartLogIfMarked() {
    if (!MarkerFileExists(kMarkerSaveLog)) return false;
    if (!InitConsoleWindow(kLogFileName)) return false;
    WriteLogHeader();
    return true;
}

}  // namespace norvane
