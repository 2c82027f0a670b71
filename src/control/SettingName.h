#pragma once
// Names of settings as the user is told about them when the amplifier did not take one: the
// builder's name and the fields that say which setting it is, numbered from 1 as the window
// and norvane-dspctl show them ("Trim_Ctrl channel 3", "EQ_Ctrl channel 2 band 5",
// "Input_Mix_Trim_Ctrl source 3 input 2 channels 1-6, scene 4"). Pure.

#include <cstdint>
#include <string>
#include <string_view>

#include "device/protocol/Commands.h"

namespace norvane {

// Which setting a command writes; -1 (or scene 0, the live settings) leaves a field out. Wire
// values: channels, bands, inputs and sources count from 0 here.
struct SettingKey {
    int scene = 0;
    int source = -1;
    int input = -1;
    int first = -1;  // the output channels first .. last
    int last = -1;
    int band = -1;
    int filter = -1;  // 1 low-pass, 2 high-pass
    int64_t address = -1;
};

std::string settingName(std::string_view builder, const SettingKey& key);
// The setting that `setter` writes; a request the codec cannot read is named by its builder
// alone, one that is no command by its class and subcommand.
std::string settingName(const proto::Request& setter, const proto::Context& ctx = {});

}  // namespace norvane
