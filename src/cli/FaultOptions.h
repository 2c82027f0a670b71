#pragma once
// The fault options of `emulate`: --refuse SPEC and --unanswered SPEC, where SPEC names a
// command by its builder name ("Trim_Ctrl", "Get_Delay") or by class and subcommand
// ("1/0x08": every operation of it), optionally followed by ":N" for the first N times only.

#include <cstdint>
#include <string>

namespace norvane::emu {
class VirtualAmplifier;
}

namespace norvane::cli {

struct CommandFaultOption {
    bool refuse = true;  // false: leave the command unanswered
    std::string name;    // a builder name; empty when cls and sub name the command
    uint8_t cls = 0;
    uint8_t sub = 0;
    int times = -1;  // -1: every time
};

// Parses the value of `option` (--refuse or --unanswered); a malformed SPEC or a name that is
// no command is a UsageError.
CommandFaultOption parseCommandFault(const std::string& option, const std::string& spec);
void applyCommandFault(emu::VirtualAmplifier& amp, const CommandFaultOption& fault);

}  // namespace norvane::cli
