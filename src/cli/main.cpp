// norvane-dspctl: the command-line twin of the desktop tool.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "cli/Commands.h"

extern const char kEnglishTexts[];

namespace {

// Printed to stdout for -h/--help, which exits 0, and to stderr after a usage error in the global
// options. main itself only ever returns 0 or kExitUsage; the other exit codes in the table come
// from the run functions.
const char kUsage[] =
    "usage: norvane-dspctl [--device usb|virtual|tcp:HOST:PORT] [--timeout-ms N] [--log FILE]\n"
    "                      COMMAND [ARG...]\n"
    "\n"
    "commands:\n"
    "  call NAME [ARG...]   run one device command now and print every packet decoded\n"
    "                       meanwhile as a JSON line ('call --help' lists the commands)\n"
    "  emulate --listen [HOST:]PORT [--idle-timeout-s N] [--model N]\n"
    "          [--version MAJOR.MINOR] [--loader] [--latency-ms N]\n"
    "          [--refuse COMMAND[:N]]... [--unanswered COMMAND[:N]]...\n"
    "          [--dsp-status on|off]\n"
    "                       serve a virtual amplifier over TCP, one client at a time;\n"
    "                       --refuse answers COMMAND 'not ready' and changes nothing,\n"
    "                       --unanswered leaves it unanswered and changes nothing, every\n"
    "                       time or the first N times; COMMAND is a builder name\n"
    "                       ('call --help' lists them) or CLASS/SUBCOMMAND (all its\n"
    "                       operations, e.g. 1/0x08); --dsp-status sends the DSP status\n"
    "                       report unasked with the first answer (the amplifier ending\n"
    "                       the session)\n"
    "  relay --listen [HOST:]PORT [--idle-timeout-s N]\n"
    "                       serve the --device over TCP the same way\n"
    "  sync [--json]        connect, read the device back and print its settings (JSON:\n"
    "                       each output as a profile's channel object with its role)\n"
    "  dump FILE.spf        connect, read back, write the live settings as a scene profile\n"
    "  dump-whole FILE.wpf  connect, read back and read the ten stored scenes, write a\n"
    "                       whole config profile\n"
    "  load FILE.spf        connect, read back, send the scene profile as the live settings\n"
    "  load-whole FILE.wpf  connect, read back, store the ten scenes and names of a whole\n"
    "                       config profile in the device, then send its live settings\n"
    "  devices              list the connected amplifiers (USB 0483:5750)\n"
    "  curve FILE           print the response curve of one channel (a JSON channel object\n"
    "                       as in profile files, or one of the outputs 'sync --json'\n"
    "                       prints) as 512 lines 'Hz dB 0'\n"
    "\n"
    "options:\n"
    "  --device D       usb (default), virtual (an in-process virtual amplifier) or\n"
    "                   tcp:HOST:PORT (a device served by 'emulate' or 'relay')\n"
    "  --timeout-ms N   cap every wait for an answer at N ms (default: the command's own\n"
    "                   wait, 10 to 30 s); also bounds opening a tcp device and writing\n"
    "                   each report to it (default 5 s)\n"
    "  --log FILE       write the diagnostic log to FILE ('-' for standard error); a FILE\n"
    "                   that cannot be written is a usage error\n"
    "\n"
    "Servers listen on loopback unless a host is given. A client that connects while\n"
    "another is served is turned away at once (it exits with 7). A client that sends\n"
    "nothing for --idle-timeout-s seconds (default 60, 0 for no limit), or leaves a\n"
    "report untaken for 5 s, is disconnected.\n"
    "\n"
    "exit codes:\n"
    "  0  done (for call: the answer came and acknowledged the command)\n"
    "  1  no answer from the device in time; for sync, dump, dump-whole, load and\n"
    "     load-whole also: answers of the read-back missing (even when asked twice), a\n"
    "     setting the device did not take, the device gone, or the amplifier's DSP\n"
    "     status report ending the session (nothing is printed or written then)\n"
    "  2  usage error\n"
    "  3  the device could not be opened, or a server could not start\n"
    "  4  the device is another model\n"
    "  5  the device runs its loader (its firmware must be updated)\n"
    "  6  a profile file could not be read or written\n"
    "  7  the amplifier is in use by another program (a relay serving another client)\n"
    "  8  the device refused the command (it answered 'not ready')\n";

// Opens the log and writes the command line as its first message, so that a file that takes
// no bytes (a full disk, /dev/full) is found now rather than losing the whole log.
bool openLog(const std::string& path, const std::vector<std::string>& args) {
    // With "-", the log goes to stderr with no probe write and no command-line message, so this
    // path always succeeds.
    if (path == "-") {
        norvane::LogOpenStream(stderr);
        return true;
    }
    // errno is cleared first, so a failure that sets no errno is reported as "write failed" rather
    // than with some earlier error.
    errno = 0;
    bool ok = norvane::LogOpen(path, false);
    if (ok) {
        std::string line = "norvane-dspctl";
        for (const std::string& a : args) line += " " + a;
        norvane::DebugLogA("%s\n", line.c_str());
        // The flush pushes the command line to the file at once. Its result becomes the verdict,
        // so a path that opens but cannot store bytes still fails here.
        ok = norvane::LogFlush();
    }
    if (!ok) {
        // errno is saved before LogClose, which could otherwise overwrite it before it is printed.
        const int error = errno;
        norvane::LogClose();
        std::fprintf(stderr, "norvane-dspctl: --log: cannot write %s (%s)\n", path.c_str(),
                     error != 0 ? std::strerror(error) : "write failed");
    }
    // A false result makes main exit with kExitUsage, matching the usage text's rule for an
    // unwritable --log FILE.
    return ok;
}

}  // namespace

// Runs in two phases: global options are read up to the first argument that does not start with
// '-', and that argument is the command, dispatched with everything after it.
int main(int argc, char** argv) {
    using namespace norvane::cli;
    GlobalOptions opts;
    // The program name is left out. After the option loop, i indexes the command within args.
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    try {
        for (; i < args.size(); ++i) {
            const std::string& a = args[i];
            // The lambda takes the option's value by advancing the shared index i, so the loop
            // skips it. For example, a trailing "--timeout-ms" with nothing after it throws
            // "--timeout-ms needs a value".
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
                return args[++i];
            };
            if (a == "--device") {
                opts.device = value();
            } else if (a == "--timeout-ms") {
                // The accepted range is 1 to 600000 ms. Because the minimum is 1, the cast to
                // unsigned cannot wrap.
                opts.timeoutMs =
                    static_cast<unsigned>(parseInteger(value(), 1, 600000, "--timeout-ms"));
            } else if (a == "--log") {
                opts.logFile = value();
            } else if (a == "-h" || a == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (!a.empty() && a[0] == '-') {
                throw UsageError("unknown option " + a);
            } else {
                break;
            }
        }
        // For example, "--device virtual" alone consumes every argument and leaves i equal to
        // args.size().
        if (i >= args.size()) throw UsageError("no command given");
    } catch (const UsageError& e) {
        // Errors in the global options print the message and the full usage text; errors raised
        // while a command runs print only the message.
        std::fprintf(stderr, "norvane-dspctl: %s\n\n%s", e.what(), kUsage);
        return kExitUsage;
    }

    // The log opens only after all options are parsed, and it records the whole argument list,
    // options included.
    if (!opts.logFile.empty() && !openLog(opts.logFile, args)) return kExitUsage;

    // Messages are the English texts of their keys; with no texts, the keys themselves.
    if (kEnglishTexts[0] != '\0') norvane::TextCatalog::Global().AddLanguage(kEnglishTexts, "en");

    // For example, with "--device virtual sync --json", i is 2, so the command is "sync" and rest
    // holds "--json".
    const std::string command = args[i];
    const std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
    // Every branch either assigns rc or throws, so the kExitUsage start value survives only
    // through the unknown-command throw.
    int rc = kExitUsage;
    try {
        if (command == "call") {
            rc = runCall(opts, rest);
        } else if (command == "emulate") {
            rc = runEmulate(opts, rest);
        } else if (command == "relay") {
            rc = runRelay(opts, rest);
        } else if (command == "sync") {
            rc = runSync(opts, rest);
        } else if (command == "dump") {
            rc = runDump(opts, rest);
        } else if (command == "dump-whole") {
            rc = runDumpWhole(opts, rest);
        } else if (command == "load") {
            rc = runLoad(opts, rest);
        } else if (command == "load-whole") {
            rc = runLoadWhole(opts, rest);
        } else if (command == "curve") {
            rc = runCurve(opts, rest);
        } else if (command == "devices") {
            rc = runDevices(opts, rest);
        } else {
            // An unknown command goes through the same UsageError path as the commands' own usage
            // errors, exiting with kExitUsage.
            throw UsageError("unknown command '" + command + "'");
        }
    } catch (const UsageError& e) {
        std::fprintf(stderr, "norvane-dspctl: %s\n", e.what());
        rc = kExitUsage;
    }
    // LogClose is reached after any returned code or caught UsageError, even when no --log was
    // given.
    norvane::LogClose();
    return rc;
}
