/*
 * Implements the call, emulate, relay and devices commands, each returning a process exit code.
 * call parses its arguments through the catalog entry first, then picks a backend and runs the
 * invocation on a DeviceLink. That link feeds both the decoded packets and each written report to
 * one PacketPrinter on standard output. emulate and relay collect options through ServeOptions and
 * hand a backend to serve, which listens until SIGINT or SIGTERM sets gStopSignal. emulate's
 * backend is a configured VirtualAmplifier inside a VirtualBackend, and relay's is the one
 * --device picks. devices only lists matching USB devices.
 */
#include "cli/Commands.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

#include "cli/CallCatalog.h"
#include "cli/FaultOptions.h"
#include "cli/PacketPrinter.h"
#include "device/DeviceLink.h"
#include "device/protocol/Protocol.h"
#include "device/transport/Backends.h"
#include "device/transport/RelayServer.h"
#include "device/transport/Socket.h"
#include "device/transport/UsbBackend.h"
#include "emu/VirtualBackend.h"

namespace norvane::cli {

namespace {

// Set from a signal handler, read by the server's threads: a lock-free atomic is both.
std::atomic<bool> gStopSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The handler only stores the flag; server.run polls it through the predicate given at the end of
// serve.
void onStopSignal(int) {
    gStopSignal = true;
}

// makeBackend fills `error` when it yields no backend, so a bad --device surfaces as a UsageError
// rather than as a device exit code.
BackendChoice chooseBackend(const GlobalOptions& opts) {
    std::string error;
    BackendChoice choice = makeBackend(opts.device, error, opts.timeoutMs);
    if (!choice.backend) throw UsageError(error);
    return choice;
}

// Writes to standard output, listing the commands in catalog order with names padded to 24
// columns.
void printCallHelp() {
    std::puts("usage: norvane-dspctl [--device D] call NAME [ARG...]\n");
    std::puts("Runs one device command now, with the command's own wait, and prints the");
    std::puts("command report as {\"sent\":...} and every packet decoded meanwhile as one JSON");
    std::puts("line. Values: Q as a number, gains in dB, delays in ms, trims and main volume as");
    std::puts("the attenuation the tool passes, frequencies in Hz, addresses and data as decimal");
    std::puts("or 0x-hex. Range commands take the header fields, then one value per channel.\n");
    std::puts("commands:");
    for (const CallEntry& e : callCatalog()) std::printf("  %-24s %s\n", e.name, e.synopsis);
}

// The options both servers take.
struct ServeOptions {
    // Empty means --listen was not given; runEmulate and runRelay both reject that once all
    // options are read.
    std::string listen;
    // Keeps its defaults unless --idle-timeout-s is given.
    RelayServer::Limits limits;

    // Takes `opt` (and its value) when it is a server option.
    bool take(const std::string& opt, ArgCursor& a) {
        // a.next consumes the option's value; returning false leaves an unknown option to the
        // caller's own parsing.
        if (opt == "--listen") {
            listen = a.next("--listen");
        } else if (opt == "--idle-timeout-s") {
            // Bounded to 0..86400 seconds, at most one day.
            limits.idle = std::chrono::seconds(a.integer("--idle-timeout-s", 0, 86400));
        } else {
            return false;
        }
        return true;
    }
};

// Listens on --listen [HOST:]PORT and serves `backend` until interrupted.
int serve(const std::shared_ptr<HidBackend>& backend, const ServeOptions& options) {
    const std::string& listenSpec = options.listen;
    std::string host;
    uint16_t port = 0;
    // The listen spec is checked before a server exists, so a malformed spec is a usage error and
    // nothing is bound.
    if (!net::parseHostPort(listenSpec, host, port)) {
        throw UsageError("--listen: expected [HOST:]PORT, got '" + listenSpec + "'");
    }
    RelayServer server(backend, options.limits);
    std::string error;
    // A failure to listen is reported with the server's own error text and exits kExitDevice, not
    // kExitUsage.
    if (!server.listen(host, port, error)) {
        std::fprintf(stderr, "norvane-dspctl: %s\n", error.c_str());
        return kExitDevice;
    }
    // Handlers go in only after listening succeeded. With SIGPIPE ignored, a client that closes
    // its socket makes a write fail instead of ending the process.
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGPIPE, SIG_IGN);
    server.setNotice([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    // An IPv6 literal host contains ':' and is bracketed, so host "::1" and port 9000 print as
    // "listening on [::1]:9000".
    const bool v6 = host.find(':') != std::string::npos;
    std::printf("listening on %s%s%s:%u\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "",
                server.port());
    // Flushed so that a reader on a pipe sees the line before run blocks.
    std::fflush(stdout);
    // Blocks until the predicate sees the stop flag set by a signal.
    server.run([] { return gStopSignal.load(); });
    return kExitOk;
}

}  // namespace

int inUseOr(const HidBackend& backend, int otherwise) {
    // Prints nothing and passes `otherwise` through unless the backend reports another holder.
    if (!backend.inUseByAnother()) return otherwise;
    std::fprintf(stderr, "norvane-dspctl: the amplifier is in use by another program (%s)\n",
                 backend.describe().c_str());
    return kExitInUse;
}

int runCall(const GlobalOptions& opts, const std::vector<std::string>& args) {
    if (args.empty()) throw UsageError("call: no command name (see 'call --help')");
    if (args[0] == "--help" || args[0] == "-h") {
        printCallHelp();
        return kExitOk;
    }
    // The lookup happens before any backend exists, so an unknown name costs nothing.
    const CallEntry* entry = findCall(args[0]);
    if (!entry) throw UsageError("call: unknown command '" + args[0] + "' (see 'call --help')");
    // The cursor gets only the arguments after the command name, and uses that name in its
    // messages.
    ArgCursor cursor(std::vector<std::string>(args.begin() + 1, args.end()), args[0]);
    // parse may throw UsageError; the returned Invocation holds the parsed values until the link
    // is open.
    const Invocation invoke = entry->parse(cursor);
    BackendChoice choice = chooseBackend(opts);

    PacketPrinter printer(stdout);
    DeviceLink link(choice.backend);
    // Incoming packets and the outgoing report both go through the printer's mutex, so a sent line
    // and a decoded line never interleave.
    link.SetDecoder(&printer);
    link.SetWriteObserver([&printer](const proto::OutputReport& r) { printer.printSent(r); });
    link.SetWaitCap(opts.timeoutMs);
    link.OpenDevice();
    // The in-use check comes first, so a device held elsewhere exits kExitInUse (7) rather than
    // kExitDevice (3).
    if (!link.IsDeviceOpen()) {
        if (inUseOr(*choice.backend, kExitDevice) == kExitInUse) return kExitInUse;
        std::fprintf(stderr, "norvane-dspctl: cannot open the device (%s)\n",
                     choice.backend->describe().c_str());
        return kExitDevice;
    }
    const LinkResult result = invoke(link);
    link.CloseHIDDevice(false);
    link.SetDecoder(nullptr);
    // Queued counts as success like Acknowledged. Dropped means the arguments did not fit and maps
    // to the usage code 2. NoAnswer falls through to the check below.
    switch (result) {
        case LinkResult::Acknowledged:
        case LinkResult::Queued:
            return kExitOk;
        case LinkResult::Refused:
            std::fprintf(stderr, "norvane-dspctl: %s: refused by the device (not ready)\n",
                         entry->name);
            return kExitRefused;
        case LinkResult::Dropped:
            std::fprintf(stderr,
                         "norvane-dspctl: %s: not sent, the arguments do not fit the command\n",
                         entry->name);
            return kExitUsage;
        case LinkResult::NoAnswer:
            break;
    }
    // A relay's refusal can come after the open (a slow relay): the command never arrived.
    if (inUseOr(*choice.backend, kExitNoAnswer) == kExitInUse) return kExitInUse;
    // Reached only for NoAnswer when the backend was not taken by another program.
    std::fprintf(stderr, "norvane-dspctl: %s: no answer from the device\n", entry->name);
    return kExitNoAnswer;
}

int runEmulate(const GlobalOptions&, const std::vector<std::string>& args) {
    ArgCursor a(args, "emulate");
    ServeOptions serving;
    emu::VirtualAmplifier::Identity identity;
    int latencyMs = 0;
    std::optional<uint8_t> dspStatus;  // reported with the first answer
    std::vector<CommandFaultOption> faults;
    // Server options are tried first, so --listen and --idle-timeout-s are never taken for
    // emulator options.
    while (a.more()) {
        const std::string opt = a.next("option");
        if (serving.take(opt, a)) continue;
        if (opt == "--refuse" || opt == "--unanswered") {
            // Faults are kept in the order given and applied to the amplifier in that order.
            faults.push_back(parseCommandFault(opt, a.next(opt)));
        } else if (opt == "--model") {
            identity.model = static_cast<int>(a.integer("--model", 0, 255));
        } else if (opt == "--version") {
            // Split at the first dot with each side in 0..255, so "3.12" gives master 3 and slave
            // 12; a value with no dot is a usage error.
            const std::string v = a.next("--version");
            const size_t dot = v.find('.');
            if (dot == std::string::npos) throw UsageError("--version: expected MAJOR.MINOR");
            identity.masterVersion =
                static_cast<int>(parseInteger(v.substr(0, dot), 0, 255, "--version major"));
            identity.slaveVersion =
                static_cast<int>(parseInteger(v.substr(dot + 1), 0, 255, "--version minor"));
        } else if (opt == "--loader") {
            identity.loader = true;
        } else if (opt == "--latency-ms") {
            latencyMs = static_cast<int>(a.integer("--latency-ms", 0, 10000));
        } else if (opt == "--dsp-status") {
            const std::string state = a.next("--dsp-status");
            if (state != "on" && state != "off") throw UsageError("--dsp-status: on or off");
            // "on" becomes 1 and "off" becomes 0; any other word was rejected just above.
            dspStatus = state == "on" ? 1 : 0;
        } else {
            throw UsageError("emulate: unknown option '" + opt + "'");
        }
    }
    // Checked after the loop, so an unknown option is reported before a missing --listen.
    if (serving.listen.empty()) throw UsageError("emulate: --listen [HOST:]PORT is required");
    auto amp = std::make_shared<emu::VirtualAmplifier>(identity);
    amp->setLatency(std::chrono::milliseconds(latencyMs));
    for (const CommandFaultOption& f : faults) applyCommandFault(*amp, f);
    // The status packet is queued to travel with the amplifier's first answer rather than sent on
    // its own.
    if (dspStatus) {
        amp->sendWithNextAnswer(
            {proto::CMD_DSP, proto::dsp::DSP_STATUS, proto::OP_UPDATE, {*dspStatus}});
    }
    amp->setRecording(false);  // nobody inspects it here, and it would grow with each command
    // The amplifier is fully configured before serve starts taking clients.
    return serve(std::make_shared<emu::VirtualBackend>(amp), serving);
}

int runRelay(const GlobalOptions& opts, const std::vector<std::string>& args) {
    ArgCursor a(args, "relay");
    ServeOptions serving;
    while (a.more()) {
        const std::string opt = a.next("option");
        // relay takes only server options; the device comes from the global --device.
        if (!serving.take(opt, a)) throw UsageError("relay: unknown option '" + opt + "'");
    }
    if (serving.listen.empty()) throw UsageError("relay: --listen [HOST:]PORT is required");
    return serve(chooseBackend(opts).backend, serving);
}

int runDevices(const GlobalOptions&, const std::vector<std::string>& args) {
    // Rejects any argument. The listing only enumerates by the protocol's vendor and product ids
    // and opens nothing.
    ArgCursor(args, "devices").end();
    const auto devices = enumerateUsbDevices(proto::kVendorId, proto::kProductId);
    // Finding no amplifier is reported on standard output and still exits kExitOk.
    if (devices.empty()) {
        std::puts("no amplifier found (USB 0483:5750)");
        return kExitOk;
    }
    for (const UsbDeviceInfo& d : devices) {
        // The descriptor strings are wide, hence %ls.
        std::printf("%s  manufacturer=\"%ls\" product=\"%ls\" serial=\"%ls\"\n", d.path.c_str(),
                    d.manufacturer.c_str(), d.product.c_str(), d.serial.c_str());
    }
    return kExitOk;
}

}  // namespace norvane::cli
