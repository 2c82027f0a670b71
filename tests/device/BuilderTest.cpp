// Every request builder against the virtual amplifier: the payload bytes it writes, and that
// the answer arrives, belongs to the request and acknowledges it.
#include <functional>

#include "device/protocol/Protocol.h"
#include "support/VirtualLink.h"

namespace norvane {
namespace {

using namespace proto;
using test::hex;

// One row per request builder. call runs it on the link; cls, sub, op and payload are what the
// virtual amplifier must have received, with an empty payload string meaning no data bytes.
struct BuilderCase {
    const char* name;
    std::function<LinkResult(DeviceLink&)> call;
    uint8_t cls, sub, op;
    const char* payload;
    uint8_t answerOp;  // OP_UPDATE for getters, OP_ACK for setters
};

// These arrays are argument buffers for the range setters, one value per channel of the range each
// row names.
const float kDelays[] = {2.5f, 15.0f};
// 4.029 ms is written as 04 00 1d: 4 ms, then 29 µs as two bytes. This is the same value the
// answer test decodes.
const float kOneDelay[] = {4.029f};
const float kTrims[] = {0.0f, 20.0f, 3.7f};
const uint8_t kMutes[] = {1, 0, 1, 0, 0, 1};
const uint8_t kOne[] = {1};
// Mix masks go out one byte per channel here, matching the one-byte mask width below nine inputs.
const uint16_t kMasks[] = {1, 2, 4, 8, 3, 3};
const uint8_t kRoles[] = {6, 12, 15, 18, 22, 23};
// CH_Link_Ctrl sends these six bytes raw after a count of 3. The amplifier then reports them
// packed two to a byte, 01 23 45, as the round trip below checks.
const uint8_t kPairs[] = {0, 1, 2, 3, 4, 5};
// PEQ_Reset_Ctrl gets a count of 2 and these channels, written as 02 01 04.
const uint8_t kResetChannels[] = {1, 4};
const uint8_t kBypass[] = {1, 0};
const int kMixTrims[] = {100, 100, 100, 100, 75, -1};  // -1 saturates at 0
// Only five of the sixteen bytes are set; the rest are zero. SetSceneName sends all sixteen after
// a length byte of 0x10.
const uint8_t kName[16] = {'P', 'a', 'r', 't', 'y'};

// Worked encodings. Main_Volume_Ctrl 20.7 is written as 0x14 = 20, dropping the fraction. EQ_Ctrl
// writes Q as whole and tenths (2.5 → 02 05) and gain offset by 18 the same way (-3.5 → 14.5 → 0e
// 05, -7.9 → 10.1 → 0a 01, -18 → 00 00). Delay_Ctrl writes whole milliseconds, then microseconds
// big-endian (2.5 → 02 01 f4). Set_MemData writes address and value little-endian. Mute_Ch_Ctrl
// with first 3 and last 2 sends only its header, so the null buffer is never read.
const BuilderCase kCases[] = {
    {"Source_Switch_Ctrl", [](DeviceLink& l) { return l.Source_Switch_Ctrl(0x53, true); }, 1, 0x01,
     OP_SET, "53", OP_ACK},
    {"Get_Source", [](DeviceLink& l) { return l.Get_Source(); }, 1, 0x01, OP_GET, "", OP_UPDATE},
    {"Main_Volume_Ctrl", [](DeviceLink& l) { return l.Main_Volume_Ctrl(20.7f, true); }, 1, 0x02,
     OP_SET, "14", OP_ACK},
    {"Get_Main_Volume", [](DeviceLink& l) { return l.Get_Main_Volume(); }, 1, 0x02, OP_GET, "",
     OP_UPDATE},
    {"Get_Subwoofer_Volume", [](DeviceLink& l) { return l.Get_Subwoofer_Volume(); }, 1, 0x03,
     OP_GET, "", OP_UPDATE},
    {"Mute_Ctrl", [](DeviceLink& l) { return l.Mute_Ctrl(1, true); }, 1, 0x04, OP_SET, "01",
     OP_ACK},
    {"Get_Mute", [](DeviceLink& l) { return l.Get_Mute(); }, 1, 0x04, OP_GET, "", OP_UPDATE},
    {"Filter_Ctrl", [](DeviceLink& l) { return l.Filter_Ctrl(0, 0, 2, 2, 1, 1000, 3, true); }, 1,
     0x05, OP_SET, "00 00 02 02 01 03 e8 03", OP_ACK},
    {"Get_Filter", [](DeviceLink& l) { return l.Get_Filter(0, 0, 4, 7); }, 1, 0x05, OP_GET,
     "00 00 04 07", OP_UPDATE},
    {"EQ_Ctrl", [](DeviceLink& l) { return l.EQ_Ctrl(0, 0, 1, 5, 1000, 2.5f, -3.5f, true); }, 1,
     0x06, OP_SET, "00 00 01 05 03 e8 02 05 0e 05", OP_ACK},
    {"EQ_Ctrl decimal floats",
     [](DeviceLink& l) { return l.EQ_Ctrl(0, 0, 0, 30, 20000, 2.3f, -7.9f, true); }, 1, 0x06,
     OP_SET, "00 00 00 1e 4e 20 02 03 0a 01", OP_ACK},
    {"EQ_Ctrl gain -18",
     [](DeviceLink& l) { return l.EQ_Ctrl(0, 0, 0, 0, 20, 0.5f, -18.0f, true); }, 1, 0x06, OP_SET,
     "00 00 00 00 00 14 00 05 00 00", OP_ACK},
    {"Get_EQ", [](DeviceLink& l) { return l.Get_EQ(0, 0, 1, 8, 15); }, 1, 0x06, OP_GET,
     "00 00 01 08 0f", OP_UPDATE},
    {"Delay_Ctrl", [](DeviceLink& l) { return l.Delay_Ctrl(0, 0, 0, 1, kDelays, true); }, 1, 0x07,
     OP_SET, "00 00 00 01 02 01 f4 0f 00 00", OP_ACK},
    {"Delay_Ctrl one channel",
     [](DeviceLink& l) { return l.Delay_Ctrl(0, 0, 3, 3, kOneDelay, true); }, 1, 0x07, OP_SET,
     "00 00 03 03 04 00 1d", OP_ACK},
    {"Get_Delay", [](DeviceLink& l) { return l.Get_Delay(0, 0, 0, 5); }, 1, 0x07, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Trim_Ctrl", [](DeviceLink& l) { return l.Trim_Ctrl(0, 0, 2, 4, kTrims, true); }, 1, 0x08,
     OP_SET, "00 00 02 04 00 14 03", OP_ACK},
    {"Get_Trim", [](DeviceLink& l) { return l.Get_Trim(0, 0, 0, 5); }, 1, 0x08, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Mute_Ch_Ctrl", [](DeviceLink& l) { return l.Mute_Ch_Ctrl(0, 0, 0, 5, kMutes, true); }, 1,
     0x09, OP_SET, "00 00 00 05 01 00 01 00 00 01", OP_ACK},
    {"Mute_Ch_Ctrl empty range",
     [](DeviceLink& l) { return l.Mute_Ch_Ctrl(0, 0, 3, 2, nullptr, true); }, 1, 0x09, OP_SET,
     "00 00 03 02", OP_ACK},
    {"Get_Mute_Ch", [](DeviceLink& l) { return l.Get_Mute_Ch(0, 0, 0, 5); }, 1, 0x09, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Phase_Ctrl", [](DeviceLink& l) { return l.Phase_Ctrl(0, 0, 1, 1, kOne, true); }, 1, 0x0A,
     OP_SET, "00 00 01 01 01", OP_ACK},
    {"Get_Phase", [](DeviceLink& l) { return l.Get_Phase(0, 0, 0, 5); }, 1, 0x0A, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Mix_Ch_Ctrl", [](DeviceLink& l) { return l.Mix_Ch_Ctrl(0, 5, 0, 5, kMasks, true); }, 1, 0x0B,
     OP_SET, "00 05 00 05 01 02 04 08 03 03", OP_ACK},
    {"Get_Mix_Ch", [](DeviceLink& l) { return l.Get_Mix_Ch(0, 5, 0, 5); }, 1, 0x0B, OP_GET,
     "00 05 00 05", OP_UPDATE},
    {"CH_Type_Ctrl", [](DeviceLink& l) { return l.CH_Type_Ctrl(0, 0, 0, 5, kRoles, true); }, 1,
     0x0D, OP_SET, "00 00 00 05 06 0c 0f 12 16 17", OP_ACK},
    {"Get_CH_Type", [](DeviceLink& l) { return l.Get_CH_Type(0, 0, 0, 6); }, 1, 0x0D, OP_GET,
     "00 00 00 06", OP_UPDATE},
    {"CH_Link_Ctrl", [](DeviceLink& l) { return l.CH_Link_Ctrl(0, 1, 3, kPairs, true); }, 1, 0x0E,
     OP_SET, "00 01 03 00 01 02 03 04 05", OP_ACK},
    {"Get_CH_Link", [](DeviceLink& l) { return l.Get_CH_Link(0); }, 1, 0x0E, OP_GET, "00",
     OP_UPDATE},
    {"CH_Lock_Ctrl", [](DeviceLink& l) { return l.CH_Lock_Ctrl(0, 1, true); }, 1, 0x0F, OP_SET,
     "00 01", OP_ACK},
    {"Get_CH_Lock", [](DeviceLink& l) { return l.Get_CH_Lock(0); }, 1, 0x0F, OP_GET, "00",
     OP_UPDATE},
    {"PEQ_Reset_Ctrl",
     [](DeviceLink& l) { return l.PEQ_Reset_Ctrl(0, 0, 2, kResetChannels, true); }, 1, 0x11, OP_SET,
     "00 00 02 01 04", OP_ACK},
    {"PEQ_Bypass_Ctrl", [](DeviceLink& l) { return l.PEQ_Bypass_Ctrl(0, 0, 0, 1, kBypass, true); },
     1, 0x12, OP_SET, "00 00 00 01 01 00", OP_ACK},
    {"Get_PEQ_Bypass", [](DeviceLink& l) { return l.Get_PEQ_Bypass(0, 0, 0, 5); }, 1, 0x12, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Input_Mix_Trim_Ctrl",
     [](DeviceLink& l) { return l.Input_Mix_Trim_Ctrl(0, 2, 1, 0, 5, kMixTrims, true); }, 1, 0x24,
     OP_SET, "00 02 01 00 05 64 64 64 64 4b 00", OP_ACK},
    {"Get_Input_Mix_CH_Trim", [](DeviceLink& l) { return l.Get_Input_Mix_CH_Trim(0, 2, 1, 0, 5); },
     1, 0x24, OP_GET, "00 02 01 00 05", OP_UPDATE},
    {"Get_Ch_Solo", [](DeviceLink& l) { return l.Get_Ch_Solo(0, 0, 0, 5); }, 1, 0x34, OP_GET,
     "00 00 00 05", OP_UPDATE},
    {"Get_Speaker_Config", [](DeviceLink& l) { return l.Get_Speaker_Config(); }, 1, 0x35, OP_GET,
     "", OP_UPDATE},
    {"Amp_Mute_Ctrl", [](DeviceLink& l) { return l.Amp_Mute_Ctrl(1, true); }, 1, 0x3F, OP_SET, "01",
     OP_ACK},
    {"Get_Amp_Mute", [](DeviceLink& l) { return l.Get_Amp_Mute(); }, 1, 0x3F, OP_GET, "",
     OP_UPDATE},
    {"Set_MemData", [](DeviceLink& l) { return l.Set_MemData(0x12345678, 0xCAFEBABE, true); }, 1,
     0x42, OP_SET, "78 56 34 12 be ba fe ca", OP_ACK},
    {"Get_MemData", [](DeviceLink& l) { return l.Get_MemData(0x1234); }, 1, 0x42, OP_GET,
     "34 12 00 00 00 00 00 00", OP_UPDATE},
    {"Cross_Source_Mix_Ctrl",
     [](DeviceLink& l) { return l.Cross_Source_Mix_Ctrl(0, 0, 1, 2, 0, 32, true); }, 1, 0x47,
     OP_SET, "00 00 01 02 00 20", OP_ACK},
    {"Get_Mix_Source2", [](DeviceLink& l) { return l.Get_Mix_Source2(0, 2, 1); }, 1, 0x47, OP_GET,
     "00 02 01 00 00 00", OP_UPDATE},
    {"SaveScene", [](DeviceLink& l) { return l.SaveScene(3, 0); }, 2, 0x08, OP_SET, "03 00",
     OP_ACK},
    {"ReadScene", [](DeviceLink& l) { return l.ReadScene(3, 255); }, 2, 0x09, OP_SET, "03 ff",
     OP_ACK},
    {"DeleteScene", [](DeviceLink& l) { return l.DeleteScene(3); }, 2, 0x0A, OP_SET, "03", OP_ACK},
    {"SetSceneName", [](DeviceLink& l) { return l.SetSceneName(2, kName); }, 2, 0x0B, OP_SET,
     "02 10 50 61 72 74 79 00 00 00 00 00 00 00 00 00 00 00", OP_ACK},
    {"Get_Scene_Name", [](DeviceLink& l) { return l.Get_Scene_Name(2); }, 2, 0x0B, OP_GET, "02",
     OP_UPDATE},
    {"Get_Scene_ID", [](DeviceLink& l) { return l.Get_Scene_ID(); }, 2, 0x0E, OP_GET, "",
     OP_UPDATE},
    {"Get_Scene_Valid", [](DeviceLink& l) { return l.Get_Scene_Valid(); }, 2, 0x0F, OP_GET, "",
     OP_UPDATE},
    {"Hand_Connect", [](DeviceLink& l) { return l.Hand_Connect(); }, 3, 0x08, OP_SET, "",
     OP_UPDATE},
    {"Factory_Default_Ctrl", [](DeviceLink& l) { return l.Factory_Default_Ctrl(); }, 3, 0x90,
     OP_SET, "", OP_ACK},
};

// The virtual-link fixture supplies link, amp and decoder. The link talks to the emulated
// amplifier, and decoder keeps each answer coming back, as class and body.
class Builders : public test::VirtualLinkTest {};

// Every builder, setter or getter, must end in Acknowledged, which shows that its answer came back
// and was matched to it.
TEST_F(Builders, WriteTheirPayloadAndGetTheirAnswer) {
    for (const BuilderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clearing both records per row keeps lastReceived and entries to this row's request and
        // its answer. Without it, a row would also see the previous row's traffic.
        amp->clearReceived();
        decoder.clear();
        EXPECT_EQ(c.call(*link), LinkResult::Acknowledged);
        const emu::ReceivedCommand got = lastReceived();
        EXPECT_EQ(got.cls, c.cls);
        EXPECT_EQ(got.sub, c.sub);
        EXPECT_EQ(got.op, c.op);
        EXPECT_EQ(got.payload, hex(c.payload));
        const auto answers = decoder.entries();
        // Exactly one answer means the builder got its own reply and no other arrived in between.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].cls, c.cls);
        // This guard precedes any read of body[2]. Every answer must carry a subcommand, an
        // operation and at least one more byte.
        ASSERT_GE(answers[0].body.size(), 3u);
        EXPECT_EQ(answers[0].body[0], c.sub);
        EXPECT_EQ(answers[0].body[1], c.answerOp);
        // Acknowledgements carry ACK_READY as their status. Updates carry data instead, which the
        // round-trip test checks. Hand_Connect is a set answered by an update, so it skips this
        // branch.
        if (c.answerOp == OP_ACK) {
            EXPECT_EQ(answers[0].body[2], ACK_READY);
        }
    }
}

TEST_F(Builders, PcConnectIsWrittenWithoutWaiting) {
    // PC_Connect returns a bool, not a LinkResult. It is written without waiting, so no answer is
    // recorded.
    EXPECT_TRUE(link->PC_Connect(1));
    const emu::ReceivedCommand got = lastReceived();
    EXPECT_EQ(got, (emu::ReceivedCommand{3, 0x1F, OP_SET, {1}}));
    EXPECT_TRUE(decoder.entries().empty());
}

TEST_F(Builders, OversizeRangesAreRefusedUnsent) {
    // Seventeen delays span channels 0 to 16.
    const float delays[17] = {};
    EXPECT_EQ(link->Delay_Ctrl(0, 0, 0, 16, delays, true), LinkResult::Dropped);  // 4 + 17 * 3 > 52
    const uint8_t pairs[60] = {};
    // The link header is three bytes plus two per pair: 3 + 30 × 2 = 63, which is also over 52.
    EXPECT_EQ(link->CH_Link_Ctrl(0, 1, 30, pairs, true), LinkResult::Dropped);
    // The size check runs before sending, so neither request reaches the amplifier.
    EXPECT_TRUE(amp->received().empty());
}

// What a setter stores is what the matching getter reports.
TEST_F(Builders, SettersChangeWhatGettersReport) {
    // set stores a value and its result is not checked. get must be acknowledged, and its answer
    // data after subcommand and operation must equal answerData.
    struct RoundTrip {
        const char* name;
        std::function<void(DeviceLink&)> set;
        std::function<LinkResult(DeviceLink&)> get;
        const char* answerData;
    };
    // The trim setter below captures this by reference; it stays valid because it lives for the
    // whole test.
    const float attenuation[] = {20.0f};
    // Worked round trips. A trim attenuation of 20 reads back as ec, a signed -20. EQ Q 2.5,
    // written as 02 05, returns in hundredths as 02 32. Delay returns the setter's own bytes.
    // Pairs 0 to 5 come back packed as 01 23 45. The memory answer repeats the four-byte address
    // before the value. The name answer drops the 0x10 length byte the setter sends. Saving scene
    // 2 makes the valid mask 00 02, read big-endian.
    const RoundTrip trips[] = {
        {"main volume: attenuation 20 reads back as level -14",
         [](DeviceLink& l) { l.Main_Volume_Ctrl(20.0f, true); },
         [](DeviceLink& l) { return l.Get_Main_Volume(); }, "f2"},
        {"trim: attenuation 20 reads back as gain -20",
         [&](DeviceLink& l) { l.Trim_Ctrl(0, 0, 3, 3, attenuation, true); },
         [](DeviceLink& l) { return l.Get_Trim(0, 0, 3, 3); }, "00 00 03 03 ec"},
        {"eq: Q comes back in hundredths",
         [](DeviceLink& l) { l.EQ_Ctrl(0, 0, 1, 5, 1000, 2.5f, -3.5f, true); },
         [](DeviceLink& l) { return l.Get_EQ(0, 0, 1, 5, 5); }, "00 00 01 05 05 03 e8 02 32 0e 05"},
        {"delay", [](DeviceLink& l) { l.Delay_Ctrl(0, 0, 0, 1, kDelays, true); },
         [](DeviceLink& l) { return l.Get_Delay(0, 0, 0, 1); }, "00 00 00 01 02 01 f4 0f 00 00"},
        {"low-pass filter of channel 2",
         [](DeviceLink& l) { l.Filter_Ctrl(0, 0, 2, 1, 2, 3000, 4, true); },
         [](DeviceLink& l) { return l.Get_Filter(0, 0, 2, 2); },
         "00 00 02 02 03 00 14 00 02 0b b8 04"},
        {"link pairs", [](DeviceLink& l) { l.CH_Link_Ctrl(0, 1, 3, kPairs, true); },
         [](DeviceLink& l) { return l.Get_CH_Link(0); }, "00 01 01 23 45"},
        {"memory word", [](DeviceLink& l) { l.Set_MemData(0x1234, 0xA5A55A5A, true); },
         [](DeviceLink& l) { return l.Get_MemData(0x1234); }, "34 12 00 00 5a 5a a5 a5"},
        {"scene saved, named and valid",
         [](DeviceLink& l) {
             // Both calls run before the getter, and their results go unchecked. Only the name the
             // getter then reports is compared.
             l.SaveScene(2, 0);
             l.SetSceneName(2, kName);
         },
         [](DeviceLink& l) { return l.Get_Scene_Name(2); },
         "02 50 61 72 74 79 00 00 00 00 00 00 00 00 00 00 00"},
        {"valid mask after saving scene 2", [](DeviceLink& l) { l.SaveScene(2, 0); },
         [](DeviceLink& l) { return l.Get_Scene_Valid(); }, "00 02"},
        {"an erased scene name reads as 0xFF", [](DeviceLink&) {},
         [](DeviceLink& l) { return l.Get_Scene_Name(10); },
         "0a ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"},
    };
    // Nothing resets the amplifier between trips, so each expected answer depends on earlier trips
    // leaving its values alone. Scene 10, read last, is written by no trip, so it still reads as
    // erased.
    for (const RoundTrip& t : trips) {
        SCOPED_TRACE(t.name);
        t.set(*link);
        // Clearing after the setter drops its acknowledgement, leaving only the getter's answer.
        decoder.clear();
        ASSERT_EQ(t.get(*link), LinkResult::Acknowledged);
        const auto answers = decoder.entries();
        ASSERT_EQ(answers.size(), 1u);
        // The first two body bytes are subcommand and operation; only the data after them is
        // compared.
        EXPECT_EQ(std::vector<uint8_t>(answers[0].body.begin() + 2, answers[0].body.end()),
                  hex(t.answerData));
    }
}

}  // namespace
}  // namespace norvane
