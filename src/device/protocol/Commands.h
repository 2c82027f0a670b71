#pragma once
// The command codec: one row per command (its name, class, subcommand, operation, wait, the
// payload bytes that name the setting it writes, and the getter that reads it back), and per
// command the typed payload it carries (Requests.h) and, for getters, the typed answer
// (Reports.h). Commands are values: encoded into a Request, decoded from one, and asked
// whether a packet answers them. Pure: no link, no thread.
//
// A new command is one row here (and in the table of Commands.cpp), its Spec, and its handler
// in the virtual amplifier.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/protocol/Frame.h"
#include "device/protocol/Reports.h"
#include "device/protocol/Requests.h"

namespace norvane::proto {

// Every command the tool sends, by the name of its request builder.
enum class Command : uint8_t {
    Source_Switch_Ctrl,
    Get_Source,
    Main_Volume_Ctrl,
    Get_Main_Volume,
    Get_Subwoofer_Volume,
    Mute_Ctrl,
    Get_Mute,
    Filter_Ctrl,
    Get_Filter,
    EQ_Ctrl,
    Get_EQ,
    Delay_Ctrl,
    Get_Delay,
    Trim_Ctrl,
    Get_Trim,
    Mute_Ch_Ctrl,
    Get_Mute_Ch,
    Phase_Ctrl,
    Get_Phase,
    Mix_Ch_Ctrl,
    Get_Mix_Ch,
    CH_Type_Ctrl,
    Get_CH_Type,
    CH_Link_Ctrl,
    Get_CH_Link,
    CH_Lock_Ctrl,
    Get_CH_Lock,
    PEQ_Reset_Ctrl,
    PEQ_Bypass_Ctrl,
    Get_PEQ_Bypass,
    Input_Mix_Trim_Ctrl,
    Get_Input_Mix_CH_Trim,
    Get_Ch_Solo,
    Get_Speaker_Config,
    Amp_Mute_Ctrl,
    Get_Amp_Mute,
    Set_MemData,
    Get_MemData,
    Cross_Source_Mix_Ctrl,
    Get_Mix_Source2,
    SaveScene,
    ReadScene,
    DeleteScene,
    SetSceneName,
    Get_Scene_Name,
    Get_Scene_ID,
    Get_Scene_Valid,
    Hand_Connect,
    PC_Connect,
    Factory_Default_Ctrl,
    kCount
};

struct CommandRow {
    Command id;
    const char* name;
    uint8_t cls, sub, op;
    unsigned waitMs;  // how long an answer is awaited; 0: written without a wait
    size_t block;     // the most payload bytes the command carries
    // Leading payload bytes that name the setting a setter writes (scene, source, channel,
    // band, filter, input): a queued value of the same setting is replaced by a newer one.
    // -1: never merged (getters, and setters that act rather than set).
    int settingKey;
    // The getter that reads back what this setter wrote, from the setter's request; null for
    // getters and actions (equalizer reset, scenes, the handshake, PC_Connect).
    std::optional<Request> (*readBack)(const Request& setter, const Context& ctx);
};

// The table, in the order of Command.
std::span<const CommandRow> commandTable();
const CommandRow& row(Command c);
// The row of a builder name, or of a class, subcommand and operation; null when none.
const CommandRow* findCommand(std::string_view name);
const CommandRow* findCommand(uint8_t cls, uint8_t sub, uint8_t op);

// The payload of each command (Args) and, for getters, the payload of its OP_UPDATE answer
// (Report).
template <Command C>
struct Spec;
#define NORVANE_SPEC(C, ArgsT) \
    template <>                \
    struct Spec<Command::C> {  \
        using Args = ArgsT;    \
    }
#define NORVANE_GETTER(C, ArgsT, ReportT) \
    template <>                           \
    struct Spec<Command::C> {             \
        using Args = ArgsT;               \
        using Report = ReportT;           \
    }
NORVANE_SPEC(Source_Switch_Ctrl, SourceSwitch);
NORVANE_GETTER(Get_Source, NoArgs, ValueReport);
NORVANE_SPEC(Main_Volume_Ctrl, MainVolumeSet);
NORVANE_GETTER(Get_Main_Volume, NoArgs, SignedValueReport);
NORVANE_GETTER(Get_Subwoofer_Volume, NoArgs, SignedValueReport);
NORVANE_SPEC(Mute_Ctrl, MuteSet);
NORVANE_GETTER(Get_Mute, NoArgs, ValueReport);
NORVANE_SPEC(Filter_Ctrl, FilterSet);
NORVANE_GETTER(Get_Filter, RangeHeader, FilterReport);
NORVANE_SPEC(EQ_Ctrl, EqSet);
NORVANE_GETTER(Get_EQ, EqGet, EqReport);
NORVANE_SPEC(Delay_Ctrl, DelaySet);
NORVANE_GETTER(Get_Delay, RangeHeader, DelayReport);
NORVANE_SPEC(Trim_Ctrl, TrimSet);
NORVANE_GETTER(Get_Trim, RangeHeader, SignedChannelBytesReport);
NORVANE_SPEC(Mute_Ch_Ctrl, MuteChSet);
NORVANE_GETTER(Get_Mute_Ch, RangeHeader, ChannelBytesReport);
NORVANE_SPEC(Phase_Ctrl, PhaseSet);
NORVANE_GETTER(Get_Phase, RangeHeader, SignedChannelBytesReport);
NORVANE_SPEC(Mix_Ch_Ctrl, MixSet);
NORVANE_GETTER(Get_Mix_Ch, RangeHeader, MixReport);
NORVANE_SPEC(CH_Type_Ctrl, RoleSet);
NORVANE_GETTER(Get_CH_Type, RangeHeader, ChannelBytesReport);
NORVANE_SPEC(CH_Link_Ctrl, LinkSet);
NORVANE_GETTER(Get_CH_Link, SceneArg, LinkReport);
NORVANE_SPEC(CH_Lock_Ctrl, LockSet);
NORVANE_GETTER(Get_CH_Lock, SceneArg, LockReport);
NORVANE_SPEC(PEQ_Reset_Ctrl, EqResetSet);
NORVANE_SPEC(PEQ_Bypass_Ctrl, BypassSet);
NORVANE_GETTER(Get_PEQ_Bypass, RangeHeader, ChannelBytesReport);
NORVANE_SPEC(Input_Mix_Trim_Ctrl, InputTrimSet);
NORVANE_GETTER(Get_Input_Mix_CH_Trim, InputTrimHeader, InputTrimReport);
NORVANE_GETTER(Get_Ch_Solo, RangeHeader, ChannelBytesReport);
NORVANE_GETTER(Get_Speaker_Config, NoArgs, ValueReport);
NORVANE_SPEC(Amp_Mute_Ctrl, AmpMuteSet);
NORVANE_GETTER(Get_Amp_Mute, NoArgs, ValueReport);
NORVANE_SPEC(Set_MemData, MemoryWord);
NORVANE_GETTER(Get_MemData, MemoryWord, MemoryWord);
NORVANE_SPEC(Cross_Source_Mix_Ctrl, CrossMixSet);
NORVANE_GETTER(Get_Mix_Source2, CrossMixGet, CrossMixReport);
NORVANE_SPEC(SaveScene, SaveSceneArgs);
NORVANE_SPEC(ReadScene, ReadSceneArgs);
NORVANE_SPEC(DeleteScene, SceneArg);
NORVANE_SPEC(SetSceneName, SceneNameSet);
NORVANE_GETTER(Get_Scene_Name, SceneArg, SceneNameReport);
NORVANE_GETTER(Get_Scene_ID, NoArgs, ValueReport);
NORVANE_GETTER(Get_Scene_Valid, NoArgs, WordReport);
NORVANE_GETTER(Hand_Connect, NoArgs, HandshakeReport);
NORVANE_SPEC(PC_Connect, PcConnectArgs);
NORVANE_SPEC(Factory_Default_Ctrl, NoArgs);
#undef NORVANE_SPEC
#undef NORVANE_GETTER

// A request, or why the command was refused before it could be sent (a field outside its
// range, a range too long for the command's payload).
struct Encoded {
    std::optional<Request> request;
    std::string refusal;
};

template <class V>
Encoded encodeRow(const CommandRow& r, V v, const Context& ctx) {
    FieldWriter w(ctx);
    fields(w, v);
    if (w.refused()) return {std::nullopt, w.refusal()};
    if (w.bytes().size() > r.block || w.bytes().size() > kMaxPayload) {
        return {std::nullopt, "range too long for one command"};
    }
    return {Request{r.cls, r.sub, r.op, std::move(w.bytes())}, {}};
}

// Reads a layout from `bytes`; nothing when the bytes end before the layout does. Strict:
// every group a range claims must be there (requests); lenient: only complete groups are
// taken (device answers).
template <class V>
std::optional<V> readLayout(std::span<const uint8_t> bytes, const Context& ctx,
                            FieldReader::Groups groups) {
    V v{};
    FieldReader r(bytes, ctx, groups);
    fields(r, v);
    if (r.isShort()) return std::nullopt;
    return v;
}

template <Command C>
Encoded encode(const typename Spec<C>::Args& args, const Context& ctx = {}) {
    return encodeRow(row(C), args, ctx);
}

// The payload of a request for C; nothing when the request is not C's or too short for its
// layout (bytes beyond the layout are ignored).
template <Command C>
std::optional<typename Spec<C>::Args> decode(const Request& request, const Context& ctx = {}) {
    const CommandRow& r = row(C);
    if (request.cls != r.cls || request.sub != r.sub) return std::nullopt;
    return readLayout<typename Spec<C>::Args>(request.payload, ctx, FieldReader::Groups::Strict);
}

// The OP_UPDATE answer of getter C carrying `value`.
template <Command C>
Packet report(const typename Spec<C>::Report& value, const Context& ctx = {}) {
    typename Spec<C>::Report v = value;
    FieldWriter w(ctx);
    fields(w, v);
    const CommandRow& r = row(C);
    return Packet{r.cls, r.sub, OP_UPDATE, std::move(w.bytes())};
}

// The getter request that reads back what `setter` wrote; nothing for getters and actions.
std::optional<Request> readBackFor(const Request& setter, const Context& ctx = {});

// How a packet stands to a request sent: it answers it when it has the request's class and
// subcommand and is an answer (OP_UPDATE or OP_ACK). An OP_UPDATE, or an OP_ACK whose status
// is ACK_READY, acknowledges it; an OP_ACK with ACK_NOT_READY (or any other status, or none)
// refuses it.
enum class Verdict { NoMatch, Acknowledged, Refused };
Verdict judge(const Request& sent, const Packet& arrived);

}  // namespace norvane::proto
