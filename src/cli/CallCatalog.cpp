/*
 * Maps each device call name to an argument synopsis and a builder that reads and range-checks
 * that call's arguments from an ArgCursor, returning an Invocation closure that later runs the
 * call on a DeviceLink. Every usage error is therefore raised while building, before anything
 * reaches the link. Small templates over member-function pointers cover the common shapes (no
 * payload, scene only, range header, one byte, one value per channel); irregular calls have their
 * own builders. findCall looks a name up in the table and callCatalog exposes the whole table.
 */
#include "cli/CallCatalog.h"

#include <array>
#include <cstring>
#include <limits>

#include "device/protocol/FieldIO.h"
#include "device/protocol/Fields.h"

namespace norvane::cli {

namespace {

using proto::IntField;
using proto::RealField;
namespace field = proto::field;

// The next argument as a value of `f`: a usage error names the field and its range.
int arg(ArgCursor& a, const IntField& f) {
    const std::string& text = a.next(f.name);
    const auto v = parseInteger(text, std::numeric_limits<int>::min(),
                                std::numeric_limits<int>::max(), f.name);
    // The field decides what is allowed; parseInteger only rules out non-integers and values
    // beyond int, and the message then quotes the field's range.
    if (!f.allows(static_cast<int>(v))) {
        throw UsageError(std::string(f.name) + ": " + text + " is outside its range " +
                         proto::describeRange(f));
    }
    return static_cast<int>(v);
}

double arg(ArgCursor& a, const RealField& f) {
    const std::string& text = a.next(f.name);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Infinite bounds make parseNumber reject only text that is not a finite number; the field's
    // limits are then checked inclusively, unlike parseNumber's open upper bound.
    const double v = parseNumber(text, -kInf, kInf, f.name);
    if (v < f.min || v > f.max) {
        throw UsageError(std::string(f.name) + ": " + text + " is outside its range " +
                         proto::describeRange(f));
    }
    return v;
}

uint8_t byteArg(ArgCursor& a, const IntField& f) {
    return static_cast<uint8_t>(arg(a, f));
}

// Values per channel of a range command: exactly one per channel from first to last.
template <typename T, typename Read>
std::vector<T> rangeValues(ArgCursor& a, uint8_t first, uint8_t last, const char* what, Read read) {
    const int count = proto::rangeCount(first, last);
    // The count must equal what is left, so the values are the last arguments; builders using this
    // need no end() call, since nothing remains after count reads. A count of 4 with 3 arguments
    // left fails before any value is read.
    if (a.left() != static_cast<size_t>(count)) {
        throw UsageError(std::string("expected ") + std::to_string(count) + " " + what +
                         " value(s) for channels " + std::to_string(first) + " to " +
                         std::to_string(last) + ", got " + std::to_string(a.left()));
    }
    std::vector<T> values;
    // read() parses and checks one argument per call, in channel order.
    for (int i = 0; i < count; ++i) values.push_back(static_cast<T>(read()));
    return values;
}

struct Range {
    uint8_t scene, source, first, last;
};
Range readRange(ArgCursor& a) {
    // Read in the order scene, source, first, last, which the synopsis strings in the table
    // follow.
    Range r;
    r.scene = byteArg(a, field::kScene);
    // The source is a plain byte with no field range.
    r.source = a.u8("source");
    r.first = byteArg(a, field::kFirst);
    r.last = byteArg(a, field::kLast);
    return r;
}

// A setter over a range of bytes of field F (mute, phase, roles, bypass).
template <LinkResult (DeviceLink::*Setter)(uint8_t, uint8_t, uint8_t, uint8_t, const uint8_t*,
                                           bool),
          const IntField* F>
Invocation rangeBytes(ArgCursor& a) {
    const Range r = readRange(a);
    auto v = rangeValues<uint8_t>(a, r.first, r.last, F->name, [&] { return arg(a, *F); });
    // Captured by value, so the vector lives in the closure and v.data() stays valid whenever the
    // Invocation runs later.
    return [r, v](DeviceLink& l) {
        return (l.*Setter)(r.scene, r.source, r.first, r.last, v.data(), true);
    };
}

// A getter taking a range header.
template <LinkResult (DeviceLink::*Getter)(uint8_t, uint8_t, uint8_t, uint8_t)>
Invocation rangeGet(ArgCursor& a) {
    const Range r = readRange(a);
    // Leftover arguments are refused here, before the closure is built.
    a.end();
    return [r](DeviceLink& l) { return (l.*Getter)(r.scene, r.source, r.first, r.last); };
}

// A getter without payload.
template <LinkResult (DeviceLink::*Getter)()>
Invocation plainGet(ArgCursor& a) {
    a.end();
    return [](DeviceLink& l) { return (l.*Getter)(); };
}

// A getter (or scene command) taking the scene only.
template <LinkResult (DeviceLink::*Getter)(uint8_t)>
Invocation sceneGet(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene);
    a.end();
    return [scene](DeviceLink& l) { return (l.*Getter)(scene); };
}

// A setter taking one byte of field F.
template <LinkResult (DeviceLink::*Setter)(uint8_t, bool), const IntField* F>
Invocation byteSet(ArgCursor& a) {
    const uint8_t v = byteArg(a, *F);
    a.end();
    return [v](DeviceLink& l) { return (l.*Setter)(v, true); };
}

// A list of channel numbers after its count (equalizer reset, link pairs).
std::vector<uint8_t> channelList(ArgCursor& a, size_t expected, const char* what) {
    if (a.left() != expected) {
        throw UsageError("expected " + std::to_string(expected) + " " + what + ", got " +
                         std::to_string(a.left()));
    }
    std::vector<uint8_t> channels;
    for (size_t i = 0; i < expected; ++i) channels.push_back(byteArg(a, field::kChannel));
    return channels;
}

Invocation mainVolume(ArgCursor& a) {
    // Checked as a double against the field, then narrowed to float for the call.
    const auto v = static_cast<float>(arg(a, field::kMainAttenuation));
    a.end();
    return [v](DeviceLink& l) { return l.Main_Volume_Ctrl(v, true); };
}

Invocation filter(ArgCursor& a) {
    // Declarators in one declaration are initialised left to right, so the arguments are read as
    // scene, source, channel, filter, type, then freq and slope, matching the synopsis.
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  ch = byteArg(a, field::kChannel), which = a.u8("filter"),
                  type = byteArg(a, field::kFilterType);
    // The frequency is checked as an integer field before being narrowed to 16 bits.
    const auto freq = static_cast<uint16_t>(arg(a, field::kFreq));
    const uint8_t slope = byteArg(a, field::kSlope);
    a.end();
    return [=](DeviceLink& l) {
        return l.Filter_Ctrl(scene, source, ch, which, type, freq, slope, true);
    };
}

Invocation equalizer(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  ch = byteArg(a, field::kChannel), band = a.u8("band");
    const auto freq = static_cast<uint16_t>(arg(a, field::kFreq));
    // q and gain are real fields, checked as doubles and narrowed to float.
    const auto q = static_cast<float>(arg(a, field::kQ));
    const auto gain = static_cast<float>(arg(a, field::kEqGain));
    a.end();
    return [=](DeviceLink& l) { return l.EQ_Ctrl(scene, source, ch, band, freq, q, gain, true); };
}

Invocation getEqualizer(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  ch = byteArg(a, field::kChannel), first = a.u8("first_band"),
                  last = a.u8("last_band");
    a.end();
    return [=](DeviceLink& l) { return l.Get_EQ(scene, source, ch, first, last); };
}

Invocation delays(ArgCursor& a) {
    const Range r = readRange(a);
    // One delay per channel of the range, each checked against the delay field.
    auto v =
        rangeValues<float>(a, r.first, r.last, "delay_ms", [&] { return arg(a, field::kDelayMs); });
    return [r, v](DeviceLink& l) {
        return l.Delay_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
    };
}

Invocation trims(ArgCursor& a) {
    const Range r = readRange(a);
    auto v = rangeValues<float>(a, r.first, r.last, "attenuation_db",
                                [&] { return arg(a, field::kTrimAttenuation); });
    return [r, v](DeviceLink& l) {
        return l.Trim_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
    };
}

// Four inputs: a mask is one byte on the wire.
Invocation masks(ArgCursor& a) {
    const Range r = readRange(a);
    // Each mask is read and checked as an integer field, then stored as uint16_t for the call.
    auto v = rangeValues<uint16_t>(a, r.first, r.last, "input_mask",
                                   [&] { return arg(a, field::kInputMask); });
    return [r, v](DeviceLink& l) {
        return l.Mix_Ch_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
    };
}

Invocation link(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), on = byteArg(a, field::kLink),
                  n = a.u8("pair_count");
    // 2u * n is computed as unsigned, so 255 pairs ask for 510 numbers; with 3 pairs exactly 6
    // channel numbers must remain, each checked as a channel.
    const std::vector<uint8_t> pairs = channelList(a, 2u * n, "channel numbers for the pairs");
    // The from/to numbers stay in order in pairs, which the closure holds by value.
    return [=](DeviceLink& l) { return l.CH_Link_Ctrl(scene, on, n, pairs.data(), true); };
}

Invocation lock(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), on = byteArg(a, field::kLock);
    a.end();
    return [=](DeviceLink& l) { return l.CH_Lock_Ctrl(scene, on, true); };
}

Invocation eqReset(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  n = a.u8("channel_count");
    // The count given must match the channel numbers that follow it exactly.
    const std::vector<uint8_t> chans = channelList(a, n, "channel numbers");
    return [=](DeviceLink& l) { return l.PEQ_Reset_Ctrl(scene, source, n, chans.data(), true); };
}

struct MixerRow {
    uint8_t scene, source, input, first, last;
};
MixerRow readMixerRow(ArgCursor& a) {
    MixerRow m;
    m.scene = byteArg(a, field::kScene);
    m.source = a.u8("source");
    m.input = a.u8("input");
    // The output range uses its own first/last fields rather than the channel ones.
    m.first = byteArg(a, field::kFirstOut);
    m.last = byteArg(a, field::kLastOut);
    return m;
}

Invocation inputTrims(ArgCursor& a) {
    const MixerRow m = readMixerRow(a);
    auto v =
        rangeValues<int>(a, m.first, m.last, "trim", [&] { return arg(a, field::kInputLevel); });
    return [=](DeviceLink& l) {
        return l.Input_Mix_Trim_Ctrl(m.scene, m.source, m.input, m.first, m.last, v.data(), true);
    };
}

Invocation getInputTrims(ArgCursor& a) {
    const MixerRow m = readMixerRow(a);
    a.end();
    return [=](DeviceLink& l) {
        return l.Get_Input_Mix_CH_Trim(m.scene, m.source, m.input, m.first, m.last);
    };
}

Invocation setMemory(ArgCursor& a) {
    // Both values take the full 32-bit range, in decimal or 0x-hex.
    const uint32_t addr = a.u32("address"), data = a.u32("data");
    a.end();
    return [=](DeviceLink& l) { return l.Set_MemData(addr, data, true); };
}

Invocation getMemory(ArgCursor& a) {
    const uint32_t addr = a.u32("address");
    a.end();
    return [=](DeviceLink& l) { return l.Get_MemData(addr); };
}

Invocation crossMix(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  ch = byteArg(a, field::kCh), vs = byteArg(a, field::kViceSource),
                  vc = byteArg(a, field::kViceCh), vg = byteArg(a, field::kViceGain);
    a.end();
    return
        [=](DeviceLink& l) { return l.Cross_Source_Mix_Ctrl(scene, source, ch, vs, vc, vg, true); };
}

Invocation getCrossMix(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene), source = a.u8("source"),
                  ch = byteArg(a, field::kCh);
    a.end();
    return [=](DeviceLink& l) { return l.Get_Mix_Source2(scene, source, ch); };
}

Invocation saveScene(ArgCursor& a) {
    // The second byte is passed on as read, with no field range.
    const uint8_t scene = byteArg(a, field::kScene), imm = a.u8("immediately_byte");
    a.end();
    return [=](DeviceLink& l) { return l.SaveScene(scene, imm); };
}

Invocation readScene(ArgCursor& a) {
    // Both ends are checked in their own fields' ranges; the synopsis gives 0 and 255 as the
    // to_scene values for load and read only.
    const uint8_t from = byteArg(a, field::kFromScene), to = byteArg(a, field::kToScene);
    a.end();
    return [=](DeviceLink& l) { return l.ReadScene(from, to); };
}

Invocation sceneName(ArgCursor& a) {
    const uint8_t scene = byteArg(a, field::kScene);
    const std::string text = a.next("name");
    a.end();
    // Length is counted in bytes, so a UTF-8 name may hold fewer than 16 characters.
    if (text.size() > 16) throw UsageError("name: '" + text + "' is longer than 16 bytes");
    // Zero-filled, so a shorter name is padded with zero bytes; a name of exactly 16 bytes has no
    // terminator.
    std::array<uint8_t, 16> name{};
    std::memcpy(name.data(), text.data(), text.size());
    return [=](DeviceLink& l) {
        // Captures of a non-mutable lambda are const, so the name is copied into a local uint8_t
        // array on each run and that array is passed to the call.
        uint8_t bytes[16];
        std::memcpy(bytes, name.data(), 16);
        return l.SetSceneName(scene, bytes);
    };
}

Invocation pcConnect(ArgCursor& a) {
    const uint8_t take = a.u8("take");
    a.end();
    return [=](DeviceLink& l) {
        // The link's answer is used as a truth value and turned into Acknowledged or NoAnswer so
        // this call fits the Invocation shape.
        return l.PC_Connect(take) ? LinkResult::Acknowledged : LinkResult::NoAnswer;
    };
}

using L = DeviceLink;

// Each entry is name, argument synopsis and builder; the synopsis lists arguments in the order the
// builder reads them, and the table order is the order callCatalog returns.
const std::vector<CallEntry> kCatalog = {
    {"Source_Switch_Ctrl", "source_code", byteSet<&L::Source_Switch_Ctrl, &field::kSourceCode>},
    {"Get_Source", "", plainGet<&L::Get_Source>},
    {"Main_Volume_Ctrl", "attenuation_db", mainVolume},
    {"Get_Main_Volume", "", plainGet<&L::Get_Main_Volume>},
    {"Get_Subwoofer_Volume", "", plainGet<&L::Get_Subwoofer_Volume>},
    {"Mute_Ctrl", "mute", byteSet<&L::Mute_Ctrl, &field::kMute>},
    {"Get_Mute", "", plainGet<&L::Get_Mute>},
    {"Filter_Ctrl", "scene source channel filter(1=low-pass,2=high-pass) type freq_hz slope",
     filter},
    {"Get_Filter", "scene source first last", rangeGet<&L::Get_Filter>},
    {"EQ_Ctrl", "scene source channel band freq_hz q gain_db", equalizer},
    {"Get_EQ", "scene source channel first_band last_band", getEqualizer},
    {"Delay_Ctrl", "scene source first last delay_ms...", delays},
    {"Get_Delay", "scene source first last", rangeGet<&L::Get_Delay>},
    {"Trim_Ctrl", "scene source first last attenuation_db...", trims},
    {"Get_Trim", "scene source first last", rangeGet<&L::Get_Trim>},
    {"Mute_Ch_Ctrl", "scene source first last mute...",
     rangeBytes<&L::Mute_Ch_Ctrl, &field::kMute>},
    {"Get_Mute_Ch", "scene source first last", rangeGet<&L::Get_Mute_Ch>},
    {"Phase_Ctrl", "scene source first last phase...", rangeBytes<&L::Phase_Ctrl, &field::kPhase>},
    {"Get_Phase", "scene source first last", rangeGet<&L::Get_Phase>},
    {"Mix_Ch_Ctrl", "scene source first last input_mask...", masks},
    {"Get_Mix_Ch", "scene source first last", rangeGet<&L::Get_Mix_Ch>},
    {"CH_Type_Ctrl", "scene source first last role...",
     rangeBytes<&L::CH_Type_Ctrl, &field::kRole>},
    {"Get_CH_Type", "scene source first last", rangeGet<&L::Get_CH_Type>},
    {"CH_Link_Ctrl", "scene link pair_count [from to]...", link},
    {"Get_CH_Link", "scene", sceneGet<&L::Get_CH_Link>},
    {"CH_Lock_Ctrl", "scene lock", lock},
    {"Get_CH_Lock", "scene", sceneGet<&L::Get_CH_Lock>},
    {"PEQ_Reset_Ctrl", "scene source channel_count channel...", eqReset},
    {"PEQ_Bypass_Ctrl", "scene source first last bypass...",
     rangeBytes<&L::PEQ_Bypass_Ctrl, &field::kBypass>},
    {"Get_PEQ_Bypass", "scene source first last", rangeGet<&L::Get_PEQ_Bypass>},
    {"Input_Mix_Trim_Ctrl", "scene source input first_out last_out trim...", inputTrims},
    {"Get_Input_Mix_CH_Trim", "scene source input first_out last_out", getInputTrims},
    {"Get_Ch_Solo", "scene source first last", rangeGet<&L::Get_Ch_Solo>},
    {"Get_Speaker_Config", "", plainGet<&L::Get_Speaker_Config>},
    {"Amp_Mute_Ctrl", "t_mute(1=off,0=on)", byteSet<&L::Amp_Mute_Ctrl, &field::kAmpMute>},
    {"Get_Amp_Mute", "", plainGet<&L::Get_Amp_Mute>},
    {"Set_MemData", "address data", setMemory},
    {"Get_MemData", "address", getMemory},
    {"Cross_Source_Mix_Ctrl", "scene source ch vice_source vice_ch vice_gain", crossMix},
    {"Get_Mix_Source2", "scene source ch", getCrossMix},
    {"SaveScene", "scene immediately_byte", saveScene},
    {"ReadScene", "from_scene to_scene(0=load,255=read only)", readScene},
    {"DeleteScene", "scene", sceneGet<&L::DeleteScene>},
    {"SetSceneName", "scene name(text, at most 16 bytes)", sceneName},
    {"Get_Scene_Name", "scene", sceneGet<&L::Get_Scene_Name>},
    {"Get_Scene_ID", "", plainGet<&L::Get_Scene_ID>},
    {"Get_Scene_Valid", "", plainGet<&L::Get_Scene_Valid>},
    {"Hand_Connect", "", plainGet<&L::Hand_Connect>},
    {"PC_Connect", "take(1=take,0=let go)", pcConnect},
    {"Factory_Default_Ctrl", "", plainGet<&L::Factory_Default_Ctrl>},
};

}  // namespace

const std::vector<CallEntry>& callCatalog() {
    return kCatalog;
}

const CallEntry* findCall(const std::string& name) {
    // Linear, exact and case-sensitive; the first entry with the name wins, and null means no such
    // call.
    for (const CallEntry& e : kCatalog) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

}  // namespace norvane::cli
