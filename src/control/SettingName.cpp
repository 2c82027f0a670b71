/*
 * Builds a readable name for a setting from a builder name and a SettingKey, or derives that key
 * from an encoded setter request. For a request, the command row is looked up by class, subcommand
 * and op, and the request is decoded for that command. The fields that identify the setting are
 * copied into a SettingKey, then formatted like a builder name. No state is kept between calls.
 */
#include "control/SettingName.h"

#include <cstdio>

namespace norvane {

namespace {

using proto::Command;

template <Command C>
SettingKey rangeKey(const proto::Request& r, const proto::Context& ctx, bool withSource) {
    const auto v = proto::decode<C>(r, ctx);
    if (!v) return {};
    return SettingKey{.scene = v->range.scene,
                      .source = withSource ? v->range.source : -1,
                      .first = v->range.first,
                      .last = v->range.last};
}

template <Command C>
SettingKey sceneKey(const proto::Request& r, const proto::Context& ctx) {
    const auto v = proto::decode<C>(r, ctx);
    return v ? SettingKey{.scene = v->scene} : SettingKey{};
}

// Each case copies only the fields that identify one setting; a failed decode falls back to the
// empty key.
SettingKey keyOf(Command c, const proto::Request& r, const proto::Context& ctx) {
    switch (c) {
        case Command::Filter_Ctrl:
            if (const auto v = proto::decode<Command::Filter_Ctrl>(r, ctx)) {
                return {.scene = v->scene,
                        .first = v->channel,
                        .last = v->channel,
                        .filter = v->filter};
            }
            return {};
        case Command::EQ_Ctrl:
            if (const auto v = proto::decode<Command::EQ_Ctrl>(r, ctx)) {
                return {
                    .scene = v->scene, .first = v->channel, .last = v->channel, .band = v->band};
            }
            return {};
        case Command::Delay_Ctrl:
            return rangeKey<Command::Delay_Ctrl>(r, ctx, false);
        case Command::Trim_Ctrl:
            return rangeKey<Command::Trim_Ctrl>(r, ctx, false);
        case Command::Mute_Ch_Ctrl:
            return rangeKey<Command::Mute_Ch_Ctrl>(r, ctx, false);
        case Command::Phase_Ctrl:
            return rangeKey<Command::Phase_Ctrl>(r, ctx, false);
        case Command::CH_Type_Ctrl:
            return rangeKey<Command::CH_Type_Ctrl>(r, ctx, false);
        case Command::PEQ_Bypass_Ctrl:
            return rangeKey<Command::PEQ_Bypass_Ctrl>(r, ctx, false);
        case Command::Mix_Ch_Ctrl:
            return rangeKey<Command::Mix_Ch_Ctrl>(r, ctx, true);
        case Command::Input_Mix_Trim_Ctrl:
            if (const auto v = proto::decode<Command::Input_Mix_Trim_Ctrl>(r, ctx)) {
                return {.scene = v->head.scene,
                        .source = v->head.source,
                        .input = v->head.input,
                        .first = v->head.firstOut,
                        .last = v->head.lastOut};
            }
            return {};
        case Command::Cross_Source_Mix_Ctrl:
            if (const auto v = proto::decode<Command::Cross_Source_Mix_Ctrl>(r, ctx)) {
                return {.scene = v->scene, .source = v->source, .input = v->ch};
            }
            return {};
        case Command::CH_Link_Ctrl:
            return sceneKey<Command::CH_Link_Ctrl>(r, ctx);
        case Command::CH_Lock_Ctrl:
            return sceneKey<Command::CH_Lock_Ctrl>(r, ctx);
        case Command::Set_MemData:
            if (const auto v = proto::decode<Command::Set_MemData>(r, ctx)) {
                return {.address = v->address};
            }
            return {};
        default:
            return {};  // the main volume, mutes, the source: one setting each
    }
}

}  // namespace

std::string settingName(std::string_view builder, const SettingKey& key) {
    std::string name(builder);
    auto add = [&](const char* what, int value) {
        name += ' ';
        name += what;
        name += ' ';
        // value + 1 because fields count from 0 and names from 1: channel 2 prints as "channel 3".
        name += std::to_string(value + 1);
    };
    if (key.source >= 0) add("source", key.source);
    if (key.input >= 0) add("input", key.input);
    // A range is printed only when last exceeds first: first 0 and last 5 give " channels 1-6",
    // while first == last gives " channel N".
    if (key.first >= 0 && key.last > key.first) {
        name += " channels " + std::to_string(key.first + 1) + "-" + std::to_string(key.last + 1);
    } else if (key.first >= 0) {
        add("channel", key.first);
    }
    if (key.band >= 0) add("band", key.band);
    if (key.filter == 1) name += " low-pass";
    if (key.filter == 2) name += " high-pass";
    if (key.address >= 0) {
        char text[32];
        // The address is printed in hexadecimal with at least eight digits.
        std::snprintf(text, sizeof text, " address 0x%08llx",
                      static_cast<unsigned long long>(key.address));
        name += text;
    }
    // Scene 0, the live settings, is left out; scenes are printed without + 1, e.g. ", scene 4".
    if (key.scene > 0) name += ", scene " + std::to_string(key.scene);
    return name;
}

std::string settingName(const proto::Request& setter, const proto::Context& ctx) {
    const proto::CommandRow* row = proto::findCommand(setter.cls, setter.sub, setter.op);
    // With no matching row, the name is the class and subcommand in hex, e.g. "command 0x12/0x03";
    // op is not printed.
    if (!row) {
        char text[48];
        std::snprintf(text, sizeof text, "command 0x%02x/0x%02x", setter.cls, setter.sub);
        return text;
    }
    return settingName(row->name, keyOf(row->id, setter, ctx));
}

}  // namespace norvane
