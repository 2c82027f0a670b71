// The command codec without a link: every command's payload from its typed value (and back),
// fields saturating or refusing at their ranges, frames, the verdict on answers, read-backs and
// the command table itself.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "device/protocol/Commands.h"
#include "support/Recorders.h"

namespace norvane::proto {
namespace {

using test::hex;
using C = Command;
using units::AttenuationDb;
using units::GainDb;

// Used to show what each numeric field sends when given no number at all: 0, the field's least
// value, or 0 dB for a gain.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One request: how it is encoded, and the same request decoded and encoded again.
struct RequestCase {
    const char* name;
    std::function<Encoded()> encode;
    // Decodes a request of this command and encodes the result again. When decoding fails it
    // returns an empty Encoded, which the test then reports as a failed round trip.
    std::function<Encoded(const Request&)> again;
    const char* payload;  // expected hex; null: refused
};

// Builds a case for command Cmd. encode captures the typed arguments by value. again runs
// decode<Cmd> then encode<Cmd>, so the round trip uses the same layout as the first encoding.
template <Command Cmd>
RequestCase req(const char* name, typename Spec<Cmd>::Args args, const char* payload) {
    return {name, [args] { return encode<Cmd>(args); },
            [](const Request& r) {
                const auto v = decode<Cmd>(r);
                return v ? encode<Cmd>(*v) : Encoded{};
            },
            payload};
}

// Header for the channel range first to last, with its two leading fields at 0. It encodes as four
// bytes, so range(0, 5) gives 00 00 00 05.
RangeHeader range(int first, int last) {
    return RangeHeader{0, 0, first, last};
}

// Each entry pairs typed arguments with the exact bytes. Multi-byte numbers go high byte first:
// frequency 1000 is 03 e8 and 64536 saturates at 20000 = 4e 20. Out-of-range numbers saturate,
// while channels, scenes, types and codes are refused. Main volume 20.7 truncates to 20 = 0x14,
// and 70 saturates at 66 = 0x42. A band's gain is sent with 18 added: -3.5 dB becomes 14.5, sent
// as 0e 05, and NaN becomes 18 00, which is 0 dB. A trim attenuation of 61 saturates at 60 = 0x3c.
const RequestCase kRequests[] = {
    req<C::Source_Switch_Ctrl>("source code", {0x53}, "53"),
    req<C::Get_Source>("plain getter", {}, ""),
    req<C::Main_Volume_Ctrl>("main volume truncates", {AttenuationDb{20.7}}, "14"),
    req<C::Main_Volume_Ctrl>("main volume below 0 saturates", {AttenuationDb{-5}}, "00"),
    req<C::Main_Volume_Ctrl>("main volume above 66 saturates", {AttenuationDb{70}}, "42"),
    req<C::Main_Volume_Ctrl>("main volume NaN is 0", {AttenuationDb{kNaN}}, "00"),
    req<C::Mute_Ctrl>("mute", {1}, "01"),
    req<C::Mute_Ctrl>("mute 2 saturates at on", {2}, "01"),
    req<C::Filter_Ctrl>("filter", {0, 0, 2, 2, 1, 1000, 3}, "00 00 02 02 01 03 e8 03"),
    req<C::Filter_Ctrl>("filter frequency and slope saturate", {0, 0, 2, 1, 2, 64536, 9},
                        "00 00 02 01 02 4e 20 08"),
    req<C::Filter_Ctrl>("filter frequency below 20 Hz", {0, 0, 2, 1, 2, 5, 0},
                        "00 00 02 01 02 00 14 00"),
    req<C::EQ_Ctrl>("band", {0, 0, 1, 5, 1000, units::Q{2.5}, GainDb{-3.5}},
                    "00 00 01 05 03 e8 02 05 0e 05"),
    req<C::EQ_Ctrl>("band decimal floats", {0, 0, 0, 30, 20000, units::Q{2.3f}, GainDb{-7.9f}},
                    "00 00 00 1e 4e 20 02 03 0a 01"),
    req<C::EQ_Ctrl>("Q and gain saturate low", {0, 0, 0, 0, 1000, units::Q{-5}, GainDb{-30}},
                    "00 00 00 00 03 e8 00 05 00 00"),
    req<C::EQ_Ctrl>("Q and gain saturate high", {0, 0, 0, 0, 1000, units::Q{30}, GainDb{60}},
                    "00 00 00 00 03 e8 09 00 1e 00"),
    req<C::EQ_Ctrl>("NaN: Q at its least, gain 0 dB",
                    {0, 0, 0, 0, 1000, units::Q{kNaN}, GainDb{kNaN}},
                    "00 00 00 00 03 e8 00 05 12 00"),
    req<C::Get_EQ>("bands of a channel", {0, 0, 1, 8, 15}, "00 00 01 08 0f"),
    req<C::Delay_Ctrl>("delays", {range(0, 1), {2.5, 15.0}}, "00 00 00 01 02 01 f4 0f 00 00"),
    req<C::Delay_Ctrl>("delays saturate at 0 and 15 ms", {range(0, 2), {-15.0, 241.0, kNaN}},
                       "00 00 00 02 00 00 00 0f 00 00 00 00 00"),
    req<C::Get_Delay>("range getter", range(0, 5), "00 00 00 05"),
    req<C::Trim_Ctrl>("trims",
                      {range(2, 4), {AttenuationDb{0}, AttenuationDb{20}, AttenuationDb{3.7}}},
                      "00 00 02 04 00 14 03"),
    req<C::Trim_Ctrl>("a gain of +60 dB saturates at no attenuation",
                      {range(0, 1), {units::trimAttenuation(GainDb{60}), AttenuationDb{61}}},
                      "00 00 00 01 00 3c"),
    req<C::Mute_Ch_Ctrl>("empty range", {RangeHeader{0, 0, 3, 2}, {}}, "00 00 03 02"),
    req<C::Phase_Ctrl>("phase saturates at reversed", {range(1, 1), {5}}, "00 00 01 01 01"),
    req<C::PEQ_Bypass_Ctrl>("bypass", {range(0, 1), {1, 0}}, "00 00 00 01 01 00"),
    req<C::Mix_Ch_Ctrl>("masks", {RangeHeader{0, 5, 0, 1}, {1, 0xFF}}, "00 05 00 01 01 ff"),
    req<C::CH_Type_Ctrl>("roles", {range(0, 1), {6, 24}}, "00 00 00 01 06 18"),
    req<C::CH_Link_Ctrl>("link pairs", {0, 1, {{0, 1}, {2, 3}}}, "00 01 02 00 01 02 03"),
    req<C::Get_CH_Link>("scene getter", {3}, "03"),
    req<C::CH_Lock_Ctrl>("lock", {0, 1}, "00 01"),
    req<C::PEQ_Reset_Ctrl>("equalizer reset", {0, 0, {1, 4}}, "00 00 02 01 04"),
    req<C::Input_Mix_Trim_Ctrl>("mixer levels saturate at 0 and 100",
                                {InputTrimHeader{0, 2, 1, 0, 2}, {75, -1, 101}},
                                "00 02 01 00 02 4b 00 64"),
    req<C::Get_Input_Mix_CH_Trim>("mixer row", {0, 2, 1, 0, 5}, "00 02 01 00 05"),
    req<C::Set_MemData>("memory word low byte first", {0x12345678, 0xCAFEBABE},
                        "78 56 34 12 be ba fe ca"),
    req<C::Get_MemData>("memory read", {0x1234, 0}, "34 12 00 00 00 00 00 00"),
    req<C::Cross_Source_Mix_Ctrl>("cross mix", {0, 0, 1, 2, 0, 32}, "00 00 01 02 00 20"),
    req<C::Cross_Source_Mix_Ctrl>("vice gain saturates at +16 dB", {0, 0, 1, 9, 7, 60},
                                  "00 00 01 09 07 30"),
    req<C::Get_Mix_Source2>("cross mix read pads three zeros", {0, 2, 1}, "00 02 01 00 00 00"),
    req<C::SaveScene>("save", {3, 0}, "03 00"),
    req<C::ReadScene>("read only", {3, 255}, "03 ff"),
    req<C::ReadScene>("load", {10, 0}, "0a 00"),
    req<C::SetSceneName>("name", {2, {'P', 'a'}}, "02 02 50 61"),
    req<C::PC_Connect>("take", {1}, "01"),
    // Names outside their range: refused, nothing to send.
    req<C::Source_Switch_Ctrl>("source code below 0x51", {0x50}, nullptr),
    req<C::Source_Switch_Ctrl>("source code above 0x59", {0x5A}, nullptr),
    req<C::Filter_Ctrl>("filter type 4", {0, 0, 2, 1, 4, 1000, 3}, nullptr),
    req<C::Filter_Ctrl>("channel 8", {0, 0, 8, 1, 1, 1000, 3}, nullptr),
    req<C::EQ_Ctrl>("scene 11", {11, 0, 0, 0, 1000, units::Q{1}, GainDb{0}}, nullptr),
    req<C::Get_Delay>("last channel 8", range(0, 8), nullptr),
    req<C::CH_Type_Ctrl>("role 25", {range(0, 0), {25}}, nullptr),
    req<C::CH_Type_Ctrl>("role -1", {range(0, 0), {-1}}, nullptr),
    req<C::Mix_Ch_Ctrl>("a mask beyond one byte", {range(0, 0), {0x100}}, nullptr),
    req<C::Cross_Source_Mix_Ctrl>("vice source 10", {0, 0, 1, 10, 0, 32}, nullptr),
    req<C::ReadScene>("to scene 11", {3, 11}, nullptr),
    req<C::ReadScene>("from scene 255", {255, 255}, nullptr),
    req<C::CH_Link_Ctrl>("link to channel 8", {0, 1, {{0, 8}}}, nullptr),
    req<C::Delay_Ctrl>("fewer values than channels", {range(0, 2), {1.0}}, nullptr),
};

// A null payload expects no request and a non-empty refusal text. Otherwise the bytes must match
// exactly and must survive decode followed by encode unchanged. That catches a decoder that reads
// a field at another offset or scale than the encoder writes.
TEST(Codec, RequestsFromTypedValues) {
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(c.name);
        const Encoded e = c.encode();
        if (!c.payload) {
            EXPECT_FALSE(e.request);
            EXPECT_FALSE(e.refusal.empty());
            continue;
        }
        // The refusal text is streamed, so a case refused by mistake shows its reason.
        ASSERT_TRUE(e.request) << e.refusal;
        EXPECT_EQ(e.request->payload, hex(c.payload));
        // The decoder runs the same layout: the bytes decode to a value that encodes to them.
        const Encoded again = c.again(*e.request);
        ASSERT_TRUE(again.request);
        EXPECT_EQ(again.request->payload, e.request->payload);
    }
}

// Refusal texts name the field, its value and the accepted range. A reset list of 38 channels is
// refused for its length, not for any channel in it.
TEST(Codec, RefusalsNameTheFieldAndItsRange) {
    EXPECT_EQ(encode<C::Filter_Ctrl>({0, 0, 8, 1, 1, 1000, 3}).refusal,
              "channel 8 is outside 0 to 7");
    EXPECT_EQ(encode<C::ReadScene>({3, 11}).refusal, "to_scene 11 is outside 0 to 10, or 255");
    EXPECT_EQ(encode<C::PEQ_Reset_Ctrl>({0, 0, std::vector<int>(38, 1)}).refusal,
              "range too long for one command");
}

// Requests from a client are outside input: too short for their layout, they decode to nothing.
TEST(Codec, ShortRequestsDecodeToNothing) {
    // decodes wraps one command's decode, so requests for different commands share one table.
    struct Case {
        const char* name;
        std::function<bool(const Request&)> decodes;
        Request request;
    };
    // Each request is one field short or mismatched. The 7-byte filter lacks its last byte. The
    // delay range 0 to 1 holds one three-byte group and two bytes of the next. The link counts two
    // pairs but holds one. The DELAY getter is offered to Get_Trim's decoder. The memory write has
    // 6 of its 8 bytes.
    const Case cases[] = {
        {"filter of 7 bytes",
         [](const Request& r) { return decode<C::Filter_Ctrl>(r).has_value(); },
         {CMD_DSP, dsp::FILTER, OP_SET, hex("00 00 02 02 01 03 e8")}},
        {"range missing its last group",
         [](const Request& r) { return decode<C::Delay_Ctrl>(r).has_value(); },
         {CMD_DSP, dsp::DELAY, OP_SET, hex("00 00 00 01 02 01 f4 0f 00")}},
        {"link claiming two pairs, holding one",
         [](const Request& r) { return decode<C::CH_Link_Ctrl>(r).has_value(); },
         {CMD_DSP, dsp::CH_LINK, OP_SET, hex("00 01 02 00 01")}},
        {"another command's request",
         [](const Request& r) { return decode<C::Get_Trim>(r).has_value(); },
         {CMD_DSP, dsp::DELAY, OP_GET, hex("00 00 00 05")}},
        {"memory word of six bytes",
         [](const Request& r) { return decode<C::Set_MemData>(r).has_value(); },
         {CMD_DSP, dsp::MEM_DATA, OP_SET, hex("34 12 00 00 55 66")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.decodes(c.request));
    }
    // A well-formed range still decodes: for channel 3 alone, the bytes 04 00 1d give 4 ms plus
    // 0x001d = 29 µs, that is 4.029 ms.
    const auto delays =
        decode<C::Delay_Ctrl>({CMD_DSP, dsp::DELAY, OP_SET, hex("00 00 03 03 04 00 1d")});
    ASSERT_TRUE(delays);
    EXPECT_EQ(delays->ms, (std::vector<double>{4 + 29 / 1000.0}));
}

TEST(Codec, FramesBothWays) {
    // A getter with no payload still fills a whole output report, so the expected bytes are padded
    // with zeros to kOutputReportSize.
    const OutputReport r = frame({CMD_DSP, dsp::MAIN_VOLUME, OP_GET, {}});
    std::vector<uint8_t> expected = hex("00 aa 55 03 01 02 66 94");
    expected.resize(kOutputReportSize, 0);
    EXPECT_EQ(std::vector<uint8_t>(r.begin(), r.end()), expected);

    const Request trim{CMD_DSP, dsp::TRIM, OP_SET, hex("00 00 02 02 14")};
    const OutputReport framed = frame(trim);
    // A framed request unframes to the same request, whether unframe gets the whole report or only
    // its first 13 bytes.
    EXPECT_EQ(unframe(framed), trim);
    EXPECT_EQ(unframe(std::span<const uint8_t>(framed.data(), 13)), trim);  // zero-padded

    // Each case overwrites one byte of a good trim frame, and unframe must then return nothing
    // rather than a wrong request. Index 12 is that frame's last byte, the checksum, and index 3
    // is the length the case names refer to.
    struct Broken {
        const char* name;
        size_t at;
        uint8_t value;
    };
    for (const Broken& b : {Broken{"header", 2, 0x56}, Broken{"checksum", 12, 0},
                            Broken{"length 2", 3, 2}, Broken{"length beyond 57 bytes", 3, 61}}) {
        SCOPED_TRACE(b.name);
        OutputReport bad = framed;
        bad[b.at] = b.value;
        EXPECT_FALSE(unframe(bad));
    }
}

// An OP_ACK answer with the request's class and subcommand is Acknowledged only when its first
// byte is ACK_READY. A wrong or missing status is Refused, and an OP_UPDATE report for the same
// setting also counts as an answer. Another class, another subcommand or an op that is no answer
// gives NoMatch. For a scene save the status still comes first, with the scene number after it.
TEST(Codec, VerdictOnWhatArrived) {
    const Request trim{CMD_DSP, dsp::TRIM, OP_SET, hex("00 00 02 02 14")};
    const Request save{CMD_FLASH, flash::SAVE_SCENE, OP_SET, hex("03 00")};
    struct Case {
        const char* name;
        const Request& sent;
        Packet arrived;
        Verdict verdict;
    };
    const Case cases[] = {
        {"ready", trim, {CMD_DSP, dsp::TRIM, OP_ACK, {ACK_READY}}, Verdict::Acknowledged},
        {"not ready", trim, {CMD_DSP, dsp::TRIM, OP_ACK, {ACK_NOT_READY}}, Verdict::Refused},
        {"an unknown status", trim, {CMD_DSP, dsp::TRIM, OP_ACK, {0x11}}, Verdict::Refused},
        {"no status", trim, {CMD_DSP, dsp::TRIM, OP_ACK, {}}, Verdict::Refused},
        {"a report answers too",
         trim,
         {CMD_DSP, dsp::TRIM, OP_UPDATE, hex("00 00 02 02 ec")},
         Verdict::Acknowledged},
        {"other subcommand", trim, {CMD_DSP, dsp::DELAY, OP_ACK, {ACK_READY}}, Verdict::NoMatch},
        {"other class", trim, {CMD_FLASH, dsp::TRIM, OP_ACK, {ACK_READY}}, Verdict::NoMatch},
        {"not an answer", trim, {CMD_DSP, dsp::TRIM, OP_SET, {ACK_READY}}, Verdict::NoMatch},
        {"scene saved, scene after the status",
         save,
         {CMD_FLASH, flash::SAVE_SCENE, OP_ACK, {ACK_READY, 3}},
         Verdict::Acknowledged},
        {"scene not saved",
         save,
         {CMD_FLASH, flash::SAVE_SCENE, OP_ACK, {ACK_NOT_READY, 3}},
         Verdict::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(judge(c.sent, c.arrived), c.verdict);
    }
}

// readBackFor turns a setter request into the getter that reads the same setting back. Range
// headers are kept and the values dropped. The EQ and filter read-backs name only the band or the
// channel that was set. Cross mix keeps three bytes and pads three zeros, and a memory write keeps
// its address with a zero word. Resets, scene saves and deletes, the connect command and getters
// give none.
TEST(Codec, ReadBackOfEachSetter) {
    struct Case {
        Command setter;
        const char* payload;
        Command getter;  // kCount: none
        const char* getterPayload;
    };
    const Case cases[] = {
        {C::Trim_Ctrl, "00 00 02 04 00 14 03", C::Get_Trim, "00 00 02 04"},
        {C::EQ_Ctrl, "01 00 03 05 03 e8 02 05 0e 05", C::Get_EQ, "01 00 03 05 05"},
        {C::Filter_Ctrl, "00 00 02 01 01 03 e8 03", C::Get_Filter, "00 00 02 02"},
        {C::Main_Volume_Ctrl, "14", C::Get_Main_Volume, ""},
        {C::Delay_Ctrl, "00 00 03 03 04 00 1d", C::Get_Delay, "00 00 03 03"},
        {C::Mute_Ch_Ctrl, "00 00 00 01 01 00", C::Get_Mute_Ch, "00 00 00 01"},
        {C::Phase_Ctrl, "00 00 01 01 01", C::Get_Phase, "00 00 01 01"},
        {C::CH_Type_Ctrl, "00 00 00 00 06", C::Get_CH_Type, "00 00 00 00"},
        {C::PEQ_Bypass_Ctrl, "00 00 00 00 01", C::Get_PEQ_Bypass, "00 00 00 00"},
        {C::Mix_Ch_Ctrl, "00 05 00 00 03", C::Get_Mix_Ch, "00 05 00 00"},
        {C::Input_Mix_Trim_Ctrl, "00 02 01 03 04 64 4b", C::Get_Input_Mix_CH_Trim,
         "00 02 01 03 04"},
        {C::Cross_Source_Mix_Ctrl, "00 02 01 03 00 20", C::Get_Mix_Source2, "00 02 01 00 00 00"},
        {C::Mute_Ctrl, "01", C::Get_Mute, ""},
        {C::Amp_Mute_Ctrl, "01", C::Get_Amp_Mute, ""},
        {C::Source_Switch_Ctrl, "53", C::Get_Source, ""},
        {C::CH_Link_Ctrl, "02 01 01 00 01", C::Get_CH_Link, "02"},
        {C::CH_Lock_Ctrl, "02 01", C::Get_CH_Lock, "02"},
        {C::Set_MemData, "34 12 00 00 5a 5a a5 a5", C::Get_MemData, "34 12 00 00 00 00 00 00"},
        {C::PEQ_Reset_Ctrl, "00 00 01 02", C::kCount, nullptr},
        {C::SaveScene, "03 00", C::kCount, nullptr},
        {C::DeleteScene, "03", C::kCount, nullptr},
        {C::PC_Connect, "01", C::kCount, nullptr},
        {C::Get_Trim, "00 00 00 05", C::kCount, nullptr},
    };
    for (const Case& c : cases) {
        const CommandRow& s = row(c.setter);
        SCOPED_TRACE(s.name);
        // The setter's class, subcommand and op come from its table row, so each case writes only
        // the payload.
        const auto got = readBackFor(Request{s.cls, s.sub, s.op, hex(c.payload)});
        if (c.getter == C::kCount) {
            EXPECT_FALSE(got);
            continue;
        }
        const CommandRow& g = row(c.getter);
        EXPECT_EQ(got, (Request{g.cls, g.sub, g.op, hex(c.getterPayload)}));
    }
}

// Commands are looked up by id, so row i must have id i. Names and (class, subcommand, op) keys
// must each be unique, so that both findCommand lookups return exactly that row.
TEST(Codec, TableHasOneRowPerCommandInOrder) {
    std::set<std::string> names;
    std::set<std::tuple<int, int, int>> keys;
    for (size_t i = 0; i < commandTable().size(); ++i) {
        const CommandRow& r = commandTable()[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(static_cast<size_t>(r.id), i);
        EXPECT_TRUE(names.insert(r.name).second);
        EXPECT_TRUE(keys.insert({r.cls, r.sub, r.op}).second);
        EXPECT_EQ(findCommand(r.name), &r);
        EXPECT_EQ(findCommand(r.cls, r.sub, r.op), &r);
        // Only setters merge in the queue or have a read-back.
        if (r.op != OP_SET) {
            EXPECT_EQ(r.settingKey, -1);
            EXPECT_EQ(r.readBack, nullptr);
        }
    }
    // kCount is one past the last command, so the table size equals it.
    EXPECT_EQ(commandTable().size(), static_cast<size_t>(C::kCount));
    EXPECT_EQ(findCommand("Bogus_Ctrl"), nullptr);
}

}  // namespace
}  // namespace norvane::proto
