#include "cli/CallCatalog.h"

#include <array>
#include <cstring>

#include "device/Payload.h"

namespace norvane::cli {

namespace {

// Values per channel of a range command: exactly one per channel from first to last.
template <typename T, typename Read>
std::vector<T> rangeValues(ArgCursor& a, uint8_t first, uint8_t last, const char* what, Read read) {
    const int count = rangeCount(first, last);
    if (a.left() != static_cast<size_t>(count)) {
        throw UsageError(std::string("expected ") + std::to_string(count) + " " + what +
                         " value(s) for channels " + std::to_string(first) + " to " +
                         std::to_string(last) + ", got " + std::to_string(a.left()));
    }
    std::vector<T> values;
    for (int i = 0; i < count; ++i) values.push_back(static_cast<T>(read(what)));
    return values;
}

struct Range {
    uint8_t scene, source, first, last;
};
Range readRange(ArgCursor& a) {
    Range r;
    r.scene = a.u8("scene");
    r.source = a.u8("source");
    r.first = a.u8("first");
    r.last = a.u8("last");
    return r;
}

// A setter over a range of bytes (mute, phase, roles, bypass).
template <int (DeviceLink::*Setter)(uint8_t, uint8_t, uint8_t, uint8_t, const uint8_t*, bool)>
Invocation rangeBytes(ArgCursor& a) {
    const Range r = readRange(a);
    auto v =
        rangeValues<uint8_t>(a, r.first, r.last, "value", [&](const char* w) { return a.u8(w); });
    return [r, v](DeviceLink& l) {
        return (l.*Setter)(r.scene, r.source, r.first, r.last, v.data(), true);
    };
}

// A getter taking a range header.
template <int (DeviceLink::*Getter)(uint8_t, uint8_t, uint8_t, uint8_t)>
Invocation rangeGet(ArgCursor& a) {
    const Range r = readRange(a);
    a.end();
    return [r](DeviceLink& l) { return (l.*Getter)(r.scene, r.source, r.first, r.last); };
}

// A getter without payload.
template <int (DeviceLink::*Getter)()>
Invocation plainGet(ArgCursor& a) {
    a.end();
    return [](DeviceLink& l) { return (l.*Getter)(); };
}

// A getter taking the scene only.
template <int (DeviceLink::*Getter)(uint8_t)>
Invocation sceneGet(ArgCursor& a) {
    const uint8_t scene = a.u8("scene");
    a.end();
    return [scene](DeviceLink& l) { return (l.*Getter)(scene); };
}

// A setter taking one byte.
template <int (DeviceLink::*Setter)(uint8_t, bool)>
Invocation byteSet(ArgCursor& a, const char* what) {
    const uint8_t v = a.u8(what);
    a.end();
    return [v](DeviceLink& l) { return (l.*Setter)(v, true); };
}

// Attenuations and trims travel as one signed byte after truncation toward zero.
constexpr double kSignedLo = -128.0, kSignedHi = 128.0;

const std::vector<CallEntry> kCatalog = {
    {"Source_Switch_Ctrl", "source_code",
     [](ArgCursor& a) { return byteSet<&DeviceLink::Source_Switch_Ctrl>(a, "source_code"); }},
    {"Get_Source", "", plainGet<&DeviceLink::Get_Source>},
    {"Main_Volume_Ctrl", "attenuation_db",
     [](ArgCursor& a) -> Invocation {
         const auto v = static_cast<float>(a.number("attenuation_db", kSignedLo, kSignedHi));
         a.end();
         return [v](DeviceLink& l) { return l.Main_Volume_Ctrl(v, true); };
     }},
    {"Get_Main_Volume", "", plainGet<&DeviceLink::Get_Main_Volume>},
    {"Get_Subwoofer_Volume", "", plainGet<&DeviceLink::Get_Subwoofer_Volume>},
    {"Mute_Ctrl", "mute", [](ArgCursor& a) { return byteSet<&DeviceLink::Mute_Ctrl>(a, "mute"); }},
    {"Get_Mute", "", plainGet<&DeviceLink::Get_Mute>},
    {"Filter_Ctrl", "scene source channel filter(1=low-pass,2=high-pass) type freq_hz slope",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), ch = a.u8("channel"),
                       filter = a.u8("filter"), type = a.u8("type");
         const uint16_t freq = a.u16("freq_hz");
         const uint8_t slope = a.u8("slope");
         a.end();
         return [=](DeviceLink& l) {
             return l.Filter_Ctrl(scene, source, ch, filter, type, freq, slope, true);
         };
     }},
    {"Get_Filter", "scene source first last", rangeGet<&DeviceLink::Get_Filter>},
    {"EQ_Ctrl", "scene source channel band freq_hz q gain_db",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), ch = a.u8("channel"),
                       band = a.u8("band");
         const uint16_t freq = a.u16("freq_hz");
         const auto q = static_cast<float>(a.number("q", 0.0, 256.0));
         const auto gain = static_cast<float>(a.number("gain_db", -18.0, 238.0));
         a.end();
         return
             [=](DeviceLink& l) { return l.EQ_Ctrl(scene, source, ch, band, freq, q, gain, true); };
     }},
    {"Get_EQ", "scene source channel first_band last_band",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), ch = a.u8("channel"),
                       first = a.u8("first_band"), last = a.u8("last_band");
         a.end();
         return [=](DeviceLink& l) { return l.Get_EQ(scene, source, ch, first, last); };
     }},
    {"Delay_Ctrl", "scene source first last delay_ms...",
     [](ArgCursor& a) -> Invocation {
         const Range r = readRange(a);
         auto v = rangeValues<float>(a, r.first, r.last, "delay_ms",
                                     [&](const char* w) { return a.number(w, 0.0, 256.0); });
         return [r, v](DeviceLink& l) {
             return l.Delay_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
         };
     }},
    {"Get_Delay", "scene source first last", rangeGet<&DeviceLink::Get_Delay>},
    {"Trim_Ctrl", "scene source first last attenuation_db...",
     [](ArgCursor& a) -> Invocation {
         const Range r = readRange(a);
         auto v = rangeValues<float>(a, r.first, r.last, "attenuation_db", [&](const char* w) {
             return a.number(w, kSignedLo, kSignedHi);
         });
         return [r, v](DeviceLink& l) {
             return l.Trim_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
         };
     }},
    {"Get_Trim", "scene source first last", rangeGet<&DeviceLink::Get_Trim>},
    {"Mute_Ch_Ctrl", "scene source first last mute...", rangeBytes<&DeviceLink::Mute_Ch_Ctrl>},
    {"Get_Mute_Ch", "scene source first last", rangeGet<&DeviceLink::Get_Mute_Ch>},
    {"Phase_Ctrl", "scene source first last phase...", rangeBytes<&DeviceLink::Phase_Ctrl>},
    {"Get_Phase", "scene source first last", rangeGet<&DeviceLink::Get_Phase>},
    {"Mix_Ch_Ctrl", "scene source first last input_mask...",
     [](ArgCursor& a) -> Invocation {
         const Range r = readRange(a);
         // Four inputs: a mask is one byte on the wire.
         auto v = rangeValues<uint16_t>(a, r.first, r.last, "input_mask",
                                        [&](const char* w) { return a.u8(w); });
         return [r, v](DeviceLink& l) {
             return l.Mix_Ch_Ctrl(r.scene, r.source, r.first, r.last, v.data(), true);
         };
     }},
    {"Get_Mix_Ch", "scene source first last", rangeGet<&DeviceLink::Get_Mix_Ch>},
    {"CH_Type_Ctrl", "scene source first last role...", rangeBytes<&DeviceLink::CH_Type_Ctrl>},
    {"Get_CH_Type", "scene source first last", rangeGet<&DeviceLink::Get_CH_Type>},
    {"CH_Link_Ctrl", "scene link pair_count [from to]...",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), link = a.u8("link"), n = a.u8("pair_count");
         if (a.left() != 2u * n) {
             throw UsageError("expected " + std::to_string(2 * n) +
                              " channel numbers for the pairs, got " + std::to_string(a.left()));
         }
         std::vector<uint8_t> pairs;
         for (int i = 0; i < 2 * n; ++i) pairs.push_back(a.u8("channel"));
         return [=](DeviceLink& l) { return l.CH_Link_Ctrl(scene, link, n, pairs.data(), true); };
     }},
    {"Get_CH_Link", "scene", sceneGet<&DeviceLink::Get_CH_Link>},
    {"CH_Lock_Ctrl", "scene lock",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), lock = a.u8("lock");
         a.end();
         return [=](DeviceLink& l) { return l.CH_Lock_Ctrl(scene, lock, true); };
     }},
    {"Get_CH_Lock", "scene", sceneGet<&DeviceLink::Get_CH_Lock>},
    {"PEQ_Reset_Ctrl", "scene source channel_count channel...",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), n = a.u8("channel_count");
         if (a.left() != n) {
             throw UsageError("expected " + std::to_string(n) + " channel numbers, got " +
                              std::to_string(a.left()));
         }
         std::vector<uint8_t> chans;
         for (int i = 0; i < n; ++i) chans.push_back(a.u8("channel"));
         return
             [=](DeviceLink& l) { return l.PEQ_Reset_Ctrl(scene, source, n, chans.data(), true); };
     }},
    {"PEQ_Bypass_Ctrl", "scene source first last bypass...",
     rangeBytes<&DeviceLink::PEQ_Bypass_Ctrl>},
    {"Get_PEQ_Bypass", "scene source first last", rangeGet<&DeviceLink::Get_PEQ_Bypass>},
    {"Input_Mix_Trim_Ctrl", "scene source input first_out last_out trim...",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), input = a.u8("input"),
                       first = a.u8("first_out"), last = a.u8("last_out");
         auto v = rangeValues<int>(a, first, last, "trim",
                                   [&](const char* w) { return a.integer(w, -128, 255); });
         return [=](DeviceLink& l) {
             return l.Input_Mix_Trim_Ctrl(scene, source, input, first, last, v.data(), true);
         };
     }},
    {"Get_Input_Mix_CH_Trim", "scene source input first_out last_out",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), input = a.u8("input"),
                       first = a.u8("first_out"), last = a.u8("last_out");
         a.end();
         return [=](DeviceLink& l) {
             return l.Get_Input_Mix_CH_Trim(scene, source, input, first, last);
         };
     }},
    {"Get_Ch_Solo", "scene source first last", rangeGet<&DeviceLink::Get_Ch_Solo>},
    {"Get_Speaker_Config", "", plainGet<&DeviceLink::Get_Speaker_Config>},
    {"Amp_Mute_Ctrl", "t_mute(1=off,0=on)",
     [](ArgCursor& a) { return byteSet<&DeviceLink::Amp_Mute_Ctrl>(a, "t_mute"); }},
    {"Get_Amp_Mute", "", plainGet<&DeviceLink::Get_Amp_Mute>},
    {"Set_MemData", "address data",
     [](ArgCursor& a) -> Invocation {
         const uint32_t addr = a.u32("address"), data = a.u32("data");
         a.end();
         return [=](DeviceLink& l) { return l.Set_MemData(addr, data, true); };
     }},
    {"Get_MemData", "address",
     [](ArgCursor& a) -> Invocation {
         const uint32_t addr = a.u32("address");
         a.end();
         return [=](DeviceLink& l) { return l.Get_MemData(addr); };
     }},
    {"Cross_Source_Mix_Ctrl", "scene source ch vice_source vice_ch vice_gain",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), ch = a.u8("ch"),
                       vs = a.u8("vice_source"), vc = a.u8("vice_ch"), vg = a.u8("vice_gain");
         a.end();
         return [=](DeviceLink& l) {
             return l.Cross_Source_Mix_Ctrl(scene, source, ch, vs, vc, vg, true);
         };
     }},
    {"Get_Mix_Source2", "scene source ch",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), source = a.u8("source"), ch = a.u8("ch");
         a.end();
         return [=](DeviceLink& l) { return l.Get_Mix_Source2(scene, source, ch); };
     }},
    {"SaveScene", "scene immediately_byte",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene"), imm = a.u8("immediately_byte");
         a.end();
         return [=](DeviceLink& l) { return l.SaveScene(scene, imm); };
     }},
    {"ReadScene", "from_scene to_scene(0=load,255=read only)",
     [](ArgCursor& a) -> Invocation {
         const uint8_t from = a.u8("from_scene"), to = a.u8("to_scene");
         a.end();
         return [=](DeviceLink& l) { return l.ReadScene(from, to); };
     }},
    {"DeleteScene", "scene", sceneGet<&DeviceLink::DeleteScene>},
    {"SetSceneName", "scene name(text, at most 16 bytes)",
     [](ArgCursor& a) -> Invocation {
         const uint8_t scene = a.u8("scene");
         const std::string text = a.next("name");
         a.end();
         if (text.size() > 16) {
             throw UsageError("name: '" + text + "' is longer than 16 bytes");
         }
         std::array<uint8_t, 16> name{};
         std::memcpy(name.data(), text.data(), text.size());
         return [=](DeviceLink& l) {
             uint8_t bytes[16];
             std::memcpy(bytes, name.data(), 16);
             return l.SetSceneName(scene, bytes);
         };
     }},
    {"Get_Scene_Name", "scene", sceneGet<&DeviceLink::Get_Scene_Name>},
    {"Get_Scene_ID", "", plainGet<&DeviceLink::Get_Scene_ID>},
    {"Get_Scene_Valid", "", plainGet<&DeviceLink::Get_Scene_Valid>},
    {"Hand_Connect", "", plainGet<&DeviceLink::Hand_Connect>},
    {"PC_Connect", "take(1=take,0=let go)",
     [](ArgCursor& a) -> Invocation {
         const uint8_t take = a.u8("take");
         a.end();
         return [=](DeviceLink& l) { return l.PC_Connect(take) ? 1 : 0; };
     }},
    {"Factory_Default_Ctrl", "", plainGet<&DeviceLink::Factory_Default_Ctrl>},
};

}  // namespace

const std::vector<CallEntry>& callCatalog() {
    return kCatalog;
}

const CallEntry* findCall(const std::string& name) {
    for (const CallEntry& e : kCatalog) {
        if (name == e.name) return &e;
    }
    return nullptr;
}

}  // namespace norvane::cli
