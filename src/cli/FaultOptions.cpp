/*
 * Turns a --refuse or --unanswered SPEC into a CommandFaultOption and applies it to a
 * VirtualAmplifier, by builder name or by class and subcommand.
 */
#include "cli/FaultOptions.h"

#include "cli/Args.h"
#include "device/protocol/Commands.h"
#include "emu/VirtualAmplifier.h"

namespace norvane::cli {

CommandFaultOption parseCommandFault(const std::string& option, const std::string& spec) {
    CommandFaultOption f;
    f.refuse = option == "--refuse";
    std::string command = spec;
    // The last colon splits off the count, so "1/0x08:3" gives command "1/0x08" and times 3;
    // without a colon times stays -1.
    const size_t colon = spec.rfind(':');
    if (colon != std::string::npos) {
        command = spec.substr(0, colon);
        f.times = static_cast<int>(parseInteger(spec.substr(colon + 1), 1, 1000000, option));
    }
    const size_t slash = command.find('/');
    if (slash != std::string::npos) {
        // The numeric form skips the name lookup; each part must lie in 0..255.
        f.cls = static_cast<uint8_t>(parseInteger(command.substr(0, slash), 0, 255, option));
        f.sub = static_cast<uint8_t>(parseInteger(command.substr(slash + 1), 0, 255, option));
        return f;
    }
    // A mistyped name fails here, before any amplifier is built.
    if (!proto::findCommand(command)) {
        throw UsageError(option + ": '" + command +
                         "' is no command (a builder name as 'call --help' lists them, or "
                         "CLASS/SUBCOMMAND)");
    }
    f.name = command;
    return f;
}

void applyCommandFault(emu::VirtualAmplifier& amp, const CommandFaultOption& f) {
    // An empty name marks the class/subcommand form, as parseCommandFault leaves it.
    if (f.name.empty()) {
        if (f.refuse) {
            amp.refuseCommand(f.cls, f.sub, f.times);
        } else {
            amp.leaveUnanswered(f.cls, f.sub, f.times);
        }
    } else if (f.refuse) {
        amp.refuseCommand(f.name, f.times);
    } else {
        amp.leaveUnanswered(f.name, f.times);
    }
}

}  // namespace norvane::cli
