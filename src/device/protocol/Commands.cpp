/*
 * Holds one row per command: its class, subcommand and operation, its answer wait, its payload
 * block, its queue-merge column and its read-back builder. row() indexes the table by Command. The
 * two findCommand overloads search it by name or by the class, subcommand and operation triple,
 * and readBackFor() uses the triple to find a setter's read-back. A read-back decodes the setter's
 * payload with the codec and encodes the matching getter. judge() classifies an arrived packet
 * against the request that was sent. describeRange() formats the bounds of a field as text.
 */
#include "device/protocol/Commands.h"

#include <array>
#include <cstdio>

namespace norvane::proto {

namespace {

constexpr unsigned kNow = 0;        // written without a wait
constexpr size_t kBlock = 40;       // the payload block of most builders
// With the four-byte range header, 52 bytes hold sixteen channels of three bytes.
constexpr size_t kDelayBlock = 52;  // three bytes per channel
constexpr int kNever = -1;          // never merged in the queue

// Read-backs: the getter of a setter, built from the setter's own payload.
template <Command Getter>
std::optional<Request> plainGetter(const Request&, const Context& ctx) {
    // The setter's payload is ignored: these getters take no arguments.
    return encode<Getter>(NoArgs{}, ctx).request;
}

template <Command Setter, Command Getter>
std::optional<Request> rangeGetter(const Request& setter, const Context& ctx) {
    // A setter payload the codec cannot decode gives no read-back, and the same holds for every
    // builder below.
    const auto v = decode<Setter>(setter, ctx);
    if (!v) return std::nullopt;
    return encode<Getter>(v->range, ctx).request;
}

std::optional<Request> filterGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Command::Filter_Ctrl>(setter, ctx);
    if (!v) return std::nullopt;
    // The read-back asks for only the one channel the setter changed, with first and last set
    // equal.
    return encode<Command::Get_Filter>(RangeHeader{v->scene, v->source, v->channel, v->channel},
                                       ctx)
        .request;
}

std::optional<Request> eqGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Command::EQ_Ctrl>(setter, ctx);
    if (!v) return std::nullopt;
    // Likewise, the read-back asks for only the band the setter changed.
    return encode<Command::Get_EQ>(EqGet{v->scene, v->source, v->channel, v->band, v->band}, ctx)
        .request;
}

std::optional<Request> inputTrimGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Command::Input_Mix_Trim_Ctrl>(setter, ctx);
    if (!v) return std::nullopt;
    // The setter's five-field head serves as the getter's arguments unchanged.
    return encode<Command::Get_Input_Mix_CH_Trim>(v->head, ctx).request;
}

std::optional<Request> crossMixGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Command::Cross_Source_Mix_Ctrl>(setter, ctx);
    if (!v) return std::nullopt;
    return encode<Command::Get_Mix_Source2>(CrossMixGet{v->scene, v->source, v->ch}, ctx).request;
}

template <Command Setter, Command Getter>
std::optional<Request> sceneGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Setter>(setter, ctx);
    if (!v) return std::nullopt;
    // The link and lock getters address a whole scene, so only the scene is kept.
    return encode<Getter>(SceneArg{v->scene}, ctx).request;
}

std::optional<Request> memoryGetter(const Request& setter, const Context& ctx) {
    const auto v = decode<Command::Set_MemData>(setter, ctx);
    if (!v) return std::nullopt;
    // The read-back names the address and sends 0 as data.
    return encode<Command::Get_MemData>(MemoryWord{v->address, 0}, ctx).request;
}

using C = Command;
constexpr uint8_t D = CMD_DSP, F = CMD_FLASH, M = CMD_MCU;
constexpr unsigned W = kWaitDefaultMs;

// row() indexes this array by the Command value, so row i must describe command i, in enum order.
// Rows whose merge column is not kNever have a comment above them that lists that many leading
// payload fields.
const std::array<CommandRow, static_cast<size_t>(C::kCount)> kTable = {{
    {C::Source_Switch_Ctrl, "Source_Switch_Ctrl", D, dsp::SOURCE, OP_SET, W, kBlock, kNever,
     plainGetter<C::Get_Source>},
    {C::Get_Source, "Get_Source", D, dsp::SOURCE, OP_GET, W, kBlock, kNever, nullptr},
    {C::Main_Volume_Ctrl, "Main_Volume_Ctrl", D, dsp::MAIN_VOLUME, OP_SET, W, kBlock, 0,
     plainGetter<C::Get_Main_Volume>},
    {C::Get_Main_Volume, "Get_Main_Volume", D, dsp::MAIN_VOLUME, OP_GET, W, kBlock, kNever,
     nullptr},
    {C::Get_Subwoofer_Volume, "Get_Subwoofer_Volume", D, dsp::SUB_VOLUME, OP_GET, W, kBlock, kNever,
     nullptr},
    {C::Mute_Ctrl, "Mute_Ctrl", D, dsp::MUTE, OP_SET, W, kBlock, kNever, plainGetter<C::Get_Mute>},
    {C::Get_Mute, "Get_Mute", D, dsp::MUTE, OP_GET, W, kBlock, kNever, nullptr},
    // scene, source, channel, filter
    {C::Filter_Ctrl, "Filter_Ctrl", D, dsp::FILTER, OP_SET, W, kBlock, 4, filterGetter},
    {C::Get_Filter, "Get_Filter", D, dsp::FILTER, OP_GET, W, kBlock, kNever, nullptr},
    // scene, source, channel, band
    {C::EQ_Ctrl, "EQ_Ctrl", D, dsp::EQ, OP_SET, W, kBlock, 4, eqGetter},
    {C::Get_EQ, "Get_EQ", D, dsp::EQ, OP_GET, W, kBlock, kNever, nullptr},
    // the range header (ranges of another length address other channels: see sameSetting)
    {C::Delay_Ctrl, "Delay_Ctrl", D, dsp::DELAY, OP_SET, W, kDelayBlock, 4,
     rangeGetter<C::Delay_Ctrl, C::Get_Delay>},
    {C::Get_Delay, "Get_Delay", D, dsp::DELAY, OP_GET, W, kBlock, kNever, nullptr},
    {C::Trim_Ctrl, "Trim_Ctrl", D, dsp::TRIM, OP_SET, W, kBlock, 4,
     rangeGetter<C::Trim_Ctrl, C::Get_Trim>},
    {C::Get_Trim, "Get_Trim", D, dsp::TRIM, OP_GET, W, kBlock, kNever, nullptr},
    {C::Mute_Ch_Ctrl, "Mute_Ch_Ctrl", D, dsp::MUTE_CH, OP_SET, W, kBlock, kNever,
     rangeGetter<C::Mute_Ch_Ctrl, C::Get_Mute_Ch>},
    {C::Get_Mute_Ch, "Get_Mute_Ch", D, dsp::MUTE_CH, OP_GET, W, kBlock, kNever, nullptr},
    {C::Phase_Ctrl, "Phase_Ctrl", D, dsp::PHASE, OP_SET, W, kBlock, kNever,
     rangeGetter<C::Phase_Ctrl, C::Get_Phase>},
    {C::Get_Phase, "Get_Phase", D, dsp::PHASE, OP_GET, W, kBlock, kNever, nullptr},
    {C::Mix_Ch_Ctrl, "Mix_Ch_Ctrl", D, dsp::MIX_CH, OP_SET, W, kBlock, kNever,
     rangeGetter<C::Mix_Ch_Ctrl, C::Get_Mix_Ch>},
    {C::Get_Mix_Ch, "Get_Mix_Ch", D, dsp::MIX_CH, OP_GET, W, kBlock, kNever, nullptr},
    {C::CH_Type_Ctrl, "CH_Type_Ctrl", D, dsp::CH_TYPE, OP_SET, W, kBlock, kNever,
     rangeGetter<C::CH_Type_Ctrl, C::Get_CH_Type>},
    {C::Get_CH_Type, "Get_CH_Type", D, dsp::CH_TYPE, OP_GET, W, kBlock, kNever, nullptr},
    {C::CH_Link_Ctrl, "CH_Link_Ctrl", D, dsp::CH_LINK, OP_SET, W, kBlock, kNever,
     sceneGetter<C::CH_Link_Ctrl, C::Get_CH_Link>},
    {C::Get_CH_Link, "Get_CH_Link", D, dsp::CH_LINK, OP_GET, W, kBlock, kNever, nullptr},
    {C::CH_Lock_Ctrl, "CH_Lock_Ctrl", D, dsp::CH_LOCK, OP_SET, W, kBlock, kNever,
     sceneGetter<C::CH_Lock_Ctrl, C::Get_CH_Lock>},
    {C::Get_CH_Lock, "Get_CH_Lock", D, dsp::CH_LOCK, OP_GET, W, kBlock, kNever, nullptr},
    {C::PEQ_Reset_Ctrl, "PEQ_Reset_Ctrl", D, dsp::PEQ_RESET, OP_SET, W, kBlock, kNever, nullptr},
    {C::PEQ_Bypass_Ctrl, "PEQ_Bypass_Ctrl", D, dsp::PEQ_BYPASS, OP_SET, W, kBlock, kNever,
     rangeGetter<C::PEQ_Bypass_Ctrl, C::Get_PEQ_Bypass>},
    {C::Get_PEQ_Bypass, "Get_PEQ_Bypass", D, dsp::PEQ_BYPASS, OP_GET, W, kBlock, kNever, nullptr},
    // scene, source, input, first output, last output
    {C::Input_Mix_Trim_Ctrl, "Input_Mix_Trim_Ctrl", D, dsp::INPUT_MIX_TRIM, OP_SET, W, kBlock, 5,
     inputTrimGetter},
    {C::Get_Input_Mix_CH_Trim, "Get_Input_Mix_CH_Trim", D, dsp::INPUT_MIX_TRIM, OP_GET, W, kBlock,
     kNever, nullptr},
    {C::Get_Ch_Solo, "Get_Ch_Solo", D, dsp::CH_SOLO, OP_GET, W, kBlock, kNever, nullptr},
    {C::Get_Speaker_Config, "Get_Speaker_Config", D, dsp::SPEAKER_CONFIG, OP_GET, W, kBlock, kNever,
     nullptr},
    {C::Amp_Mute_Ctrl, "Amp_Mute_Ctrl", D, dsp::AMP_MUTE, OP_SET, W, kBlock, kNever,
     plainGetter<C::Get_Amp_Mute>},
    {C::Get_Amp_Mute, "Get_Amp_Mute", D, dsp::AMP_MUTE, OP_GET, W, kBlock, kNever, nullptr},
    {C::Set_MemData, "Set_MemData", D, dsp::MEM_DATA, OP_SET, W, kBlock, kNever, memoryGetter},
    {C::Get_MemData, "Get_MemData", D, dsp::MEM_DATA, OP_GET, W, kBlock, kNever, nullptr},
    // scene, source, channel
    {C::Cross_Source_Mix_Ctrl, "Cross_Source_Mix_Ctrl", D, dsp::CROSS_SOURCE_MIX, OP_SET, W, kBlock,
     3, crossMixGetter},
    {C::Get_Mix_Source2, "Get_Mix_Source2", D, dsp::CROSS_SOURCE_MIX, OP_GET, W, kBlock, kNever,
     nullptr},
    {C::SaveScene, "SaveScene", F, flash::SAVE_SCENE, OP_SET, kWaitSceneMs, kBlock, kNever,
     nullptr},
    {C::ReadScene, "ReadScene", F, flash::READ_SCENE, OP_SET, kWaitSceneMs, kBlock, kNever,
     nullptr},
    {C::DeleteScene, "DeleteScene", F, flash::DELETE_SCENE, OP_SET, kWaitSceneMs, kBlock, kNever,
     nullptr},
    {C::SetSceneName, "SetSceneName", F, flash::SCENE_NAME, OP_SET, W, kBlock, kNever, nullptr},
    {C::Get_Scene_Name, "Get_Scene_Name", F, flash::SCENE_NAME, OP_GET, W, kBlock, kNever, nullptr},
    {C::Get_Scene_ID, "Get_Scene_ID", F, flash::SCENE_ID, OP_GET, W, kBlock, kNever, nullptr},
    {C::Get_Scene_Valid, "Get_Scene_Valid", F, flash::SCENE_VALID, OP_GET, W, kBlock, kNever,
     nullptr},
    {C::Hand_Connect, "Hand_Connect", M, mcu::HANDSHAKE, OP_SET, W, kBlock, kNever, nullptr},
    {C::PC_Connect, "PC_Connect", M, mcu::PC_CONNECT, OP_SET, kNow, kBlock, kNever, nullptr},
    {C::Factory_Default_Ctrl, "Factory_Default_Ctrl", M, mcu::FACTORY_DEFAULT, OP_SET,
     kWaitFactoryMs, kBlock, kNever, nullptr},
}};

}  // namespace

std::span<const CommandRow> commandTable() {
    return kTable;
}

// No bounds check: c must be a real command below kCount.
const CommandRow& row(Command c) {
    return kTable[static_cast<size_t>(c)];
}

// A linear search over the table; the first row whose name matches is returned, and nullptr when
// none does.
const CommandRow* findCommand(std::string_view name) {
    for (const CommandRow& r : kTable) {
        if (name == r.name) return &r;
    }
    return nullptr;
}

// A setter and its getter share class and subcommand and differ only in operation, so all three
// are needed to find one row.
const CommandRow* findCommand(uint8_t cls, uint8_t sub, uint8_t op) {
    for (const CommandRow& r : kTable) {
        if (r.cls == cls && r.sub == sub && r.op == op) return &r;
    }
    return nullptr;
}

// Getters, scene commands and MCU commands have no read-back and give nullopt, as do unknown
// triples.
std::optional<Request> readBackFor(const Request& setter, const Context& ctx) {
    const CommandRow* r = findCommand(setter.cls, setter.sub, setter.op);
    if (!r || !r->readBack) return std::nullopt;
    return r->readBack(setter, ctx);
}

// Class and subcommand must match the request. An update counts as an answer, an acknowledgement
// counts only if its first byte is ACK_READY, and any other operation does not match.
Verdict judge(const Request& sent, const Packet& arrived) {
    if (arrived.cls != sent.cls || arrived.sub != sent.sub) return Verdict::NoMatch;
    if (arrived.op == OP_UPDATE) return Verdict::Acknowledged;
    if (arrived.op != OP_ACK) return Verdict::NoMatch;
    // An acknowledgement with no data is taken as a refusal.
    const bool ready = !arrived.data.empty() && arrived.data[0] == ACK_READY;
    return ready ? Verdict::Acknowledged : Verdict::Refused;
}

// The extra value is shown only when it is not negative: bounds -12 and 12 with 99 allowed give
// "-12 to 12, or 99".
std::string describeRange(const IntField& f) {
    std::string s = std::to_string(f.min) + " to " + std::to_string(f.max);
    if (f.alsoAllowed >= 0) s += ", or " + std::to_string(f.alsoAllowed);
    return s;
}

std::string describeRange(const RealField& f) {
    char text[64];
    // %g drops trailing zeros, so 0.5 and 20.0 give "0.5 to 20". Text longer than the buffer is
    // cut at 63 characters.
    std::snprintf(text, sizeof text, "%g to %g", f.min, f.max);
    return text;
}

}  // namespace norvane::proto
