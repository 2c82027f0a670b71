#pragma once
// The commands of norvane-dspctl. Each returns the process exit code; usage errors are thrown
// as UsageError before anything is opened.

#include <string>
#include <vector>

#include "cli/Args.h"

namespace norvane {
class HidBackend;
}

namespace norvane::cli {

constexpr int kExitOk = 0;
constexpr int kExitNoAnswer = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDevice = 3;
constexpr int kExitOtherModel = 4;
constexpr int kExitLoader = 5;
constexpr int kExitFile = 6;
constexpr int kExitInUse = 7;
constexpr int kExitRefused = 8;  // the device answered "not ready"
// A connected command that did not complete: answers of a read-back missing, settings the
// device did not take, the device gone or a DSP status report that ended the session. It
// shares 1 with kExitNoAnswer: the device did not do what was asked, and nothing was claimed.
constexpr int kExitIncomplete = 1;

struct GlobalOptions {
    std::string device = "usb";
    unsigned timeoutMs = 0;  // 0: the commands' own waits (and the transport's open limit)
    std::string logFile;
};

// After a failure with the device: when it was refused because another program holds it
// (a relay serving another client), says so on standard error and returns kExitInUse;
// otherwise returns `otherwise` and prints nothing.
int inUseOr(const HidBackend& backend, int otherwise);

int runCall(const GlobalOptions& opts, const std::vector<std::string>& args);
int runEmulate(const GlobalOptions& opts, const std::vector<std::string>& args);
int runRelay(const GlobalOptions& opts, const std::vector<std::string>& args);
int runSync(const GlobalOptions& opts, const std::vector<std::string>& args);
int runDump(const GlobalOptions& opts, const std::vector<std::string>& args);
int runDumpWhole(const GlobalOptions& opts, const std::vector<std::string>& args);
int runLoad(const GlobalOptions& opts, const std::vector<std::string>& args);
int runLoadWhole(const GlobalOptions& opts, const std::vector<std::string>& args);
int runCurve(const GlobalOptions& opts, const std::vector<std::string>& args);
int runDevices(const GlobalOptions& opts, const std::vector<std::string>& args);

}  // namespace norvane::cli
