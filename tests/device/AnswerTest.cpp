// Decoding what the device sends, without a link: {packet hex, expected typed events} rows.
// A packet is written as its class and body: subcommand, operation, data.
#include <gtest/gtest.h>

#include "device/protocol/Answers.h"
#include "support/Recorders.h"

namespace norvane::proto {
namespace {

using test::hex;
using units::GainDb;
using Events = std::vector<DeviceEvent>;

// Each row gives a name for the trace, the packet class, the body as hex and the events expected
// in order. An empty event list means the packet must decode to nothing.
struct AnswerCase {
    const char* name;
    uint8_t cls;
    const char* body;
    Events events;
};

// Builds a 16-byte scene name from the listed bytes, padded with zeros. The list must hold at most
// 16 bytes.
std::array<uint8_t, 16> nameBytes(std::initializer_list<uint8_t> bytes) {
    std::array<uint8_t, 16> name{};
    std::copy(bytes.begin(), bytes.end(), name.begin());
    return name;
}

// Worked readings of these rows. Single bytes are signed (ec → -20, f2 → -14, ff → -1), except
// roles (ff → 255). EQ gain is a whole byte and a tenths byte, offset by 18 (0e 05 → -3.5, 24 00 →
// 18). Q is whole and hundredths (02 32 → 2.5). Delay is whole milliseconds, then microseconds (04
// 00 1d → 4.029). Wider values are big-endian (03 e8 → 1000, 01 2c → 300), but the memory word is
// little-endian in both address and value. One compressor parameter set expands into an event for
// each channel of the range.
const AnswerCase kAnswers[] = {
    // Range answers: one event per channel (per band), in order.
    {"trims of channels 2 to 4",
     CMD_DSP,
     "08 dd 00 00 02 04 ec f6 00",
     {TrimEvent{0, 2, GainDb{-20}}, TrimEvent{0, 3, GainDb{-10}}, TrimEvent{0, 4, GainDb{0}}}},
    {"two bands, Q in hundredths",
     CMD_DSP,
     "06 dd 03 00 01 05 06 03 e8 02 32 0e 05 4e 20 09 00 24 00",
     {EqEvent{3, 1, 5, 1000, units::Q{2.5}, GainDb{-3.5}},
      EqEvent{3, 1, 6, 20000, units::Q{9.0}, GainDb{18.0}}}},
    {"crossover",
     CMD_DSP,
     "05 dd 00 00 04 04 01 00 1e 04 01 00 32 02",
     {FilterEvent{0, 4, 1, 30, 4, 1, 50, 2}}},
    {"delay in ms and µs",
     CMD_DSP,
     "07 dd 00 00 01 01 04 00 1d",
     {DelayEvent{0, 1, 4 + 29 / 1000.0}}},
    {"phase is signed", CMD_DSP, "0a dd 00 00 00 00 ff", {ChannelValueEvent{0x0A, 0, 0, -1}}},
    {"roles unsigned",
     CMD_DSP,
     "0d dd 00 00 01 02 16 ff",
     {ChannelValueEvent{0x0D, 0, 1, 22}, ChannelValueEvent{0x0D, 0, 2, 255}}},
    {"mutes, bypass and solo", CMD_DSP, "12 dd 02 00 05 05 01", {ChannelValueEvent{0x12, 2, 5, 1}}},
    {"masks, one byte below 9 inputs", CMD_DSP, "0b dd 00 05 00 00 0f", {MixEvent{0, 5, 0, 15}}},
    {"link bytes, one per pair of outputs",
     CMD_DSP,
     "0e dd 00 01 01 23 45",
     {LinkEvent{0, 1, {0x01, 0x23, 0x45}}}},
    {"link bytes beyond the pairs are not read",
     CMD_DSP,
     "0e dd 00 01 01 23 45 67",
     {LinkEvent{0, 1, {0x01, 0x23, 0x45}}}},
    {"lock", CMD_DSP, "0f dd 04 01", {LockEvent{4, 1}}},
    {"mixer levels",
     CMD_DSP,
     "24 dd 00 02 01 04 05 4b 00",
     {InputTrimEvent{0, 2, 1, 4, 5, {75, 0}}}},
    {"cross-source mix", CMD_DSP, "47 dd 02 00 01 53 01 20", {CrossMixEvent{2, 0, 1, 0x53, 1, 32}}},
    {"one compressor for every channel of the range",
     CMD_DSP,
     "3e dd 00 00 01 02 00 6e 00 04 05 18 00 03 e8 75 30",
     {CompressorEvent{0, 1, 0, 10, 4.5, 24.0, 1000, 30000},
      CompressorEvent{0, 2, 0, 10, 4.5, 24.0, 1000, 30000}}},
    {"memory word", CMD_DSP, "42 dd 34 12 00 00 5a 5a a5 a5", {MemoryEvent{0x1234, 0xA5A55A5A}}},
    // Plain values.
    {"source code", CMD_DSP, "01 dd 55", {DspValueEvent{0x01, 0x55}}},
    {"main level is signed", CMD_DSP, "02 dd f2", {DspValueEvent{0x02, -14}}},
    {"noise threshold is signed", CMD_DSP, "26 dd fb", {DspValueEvent{0x26, -5}}},
    {"amplifier mute", CMD_DSP, "3f dd 01", {DspValueEvent{0x3F, 1}}},
    {"DSP status", CMD_DSP, "46 dd 00", {DspValueEvent{0x46, 0}}},
    // Only logged.
    {"acknowledgement of a volume command", CMD_DSP, "02 ee 0a", {DspAckEvent{0x02, 10}}},
    {"equalizer reset report", CMD_DSP, "11 dd 00", {EqResetEvent{0}}},
    {"unknown report", CMD_DSP, "7e dd 00", {UnsupportedEvent{0x7E}}},
    {"a get is no report", CMD_DSP, "02 66", {}},
    // Short packets: only what they hold.
    {"six trims claimed, two held",
     CMD_DSP,
     "08 dd 00 00 00 05 ec f6",
     {TrimEvent{0, 0, GainDb{-20}}, TrimEvent{0, 1, GainDb{-10}}}},
    {"band cut short", CMD_DSP, "06 dd 00 00 01 00 07 03 e8 02 32 0e", {}},
    {"mixer levels claimed beyond the packet",
     CMD_DSP,
     "24 dd 00 02 01 00 05 64",
     {InputTrimEvent{0, 2, 1, 0, 0, {100}}}},
    {"no value", CMD_DSP, "01 dd", {}},
    {"link without its link byte", CMD_DSP, "0e dd 00", {}},
    {"memory word cut short", CMD_DSP, "42 dd 34 12 00", {}},
    {"range header cut short", CMD_DSP, "09 dd 00 00 01", {}},
    {"compressor cut short", CMD_DSP, "3e dd 00 00 01 02 00 6e 00 04 05 18 00 03 e8 75", {}},
    // Scenes.
    {"erased name",
     CMD_FLASH,
     "0b dd 01 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff",
     {SceneNameEvent{0, {}}}},
    {"a name of odd bytes only reads as erased",
     CMD_FLASH,
     "0b dd 02 41 43 45 47 49 4b 4d 4f 51 53 55 57 59 5b 5d 5f",
     {SceneNameEvent{1, {}}}},
    {"a name with one even byte is kept",
     CMD_FLASH,
     "0b dd 03 41 42 ff ff ff ff ff ff ff ff ff ff ff ff ff ff",
     {SceneNameEvent{2, nameBytes({0x41, 0x42, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                   0xff, 0xff, 0xff, 0xff, 0xff})}}},
    {"name cut short", CMD_FLASH, "0b dd 01 41 42", {}},
    {"valid mask", CMD_FLASH, "0f dd 02 05", {SceneValidEvent{0x205}}},
    {"current scene", CMD_FLASH, "0e dd 07", {SceneIdEvent{7}}},
    {"saved", CMD_FLASH, "08 ee 0a 04", {SceneSavedEvent{4}}},
    {"deleted", CMD_FLASH, "0a ee 0a 06", {SceneDeletedEvent{6}}},
    {"not saved", CMD_FLASH, "08 ee 60 04", {}},
    {"saved without its scene", CMD_FLASH, "08 ee 0a", {}},
    // The microcontroller.
    {"handshake", CMD_MCU, "08 dd 01 4d 01 2d", {HandshakeEvent{77, 1, 45}}},
    {"loader", CMD_MCU, "08 dd f0 00 00 00", {LoaderEvent{}}},
    {"loader mark alone", CMD_MCU, "08 dd f0", {LoaderEvent{}}},
    {"handshake cut short", CMD_MCU, "08 dd 01 4d", {}},
    {"power-off delay", CMD_MCU, "91 dd 03 e8", {PowerOffDelayEvent{1000}}},
    // Karaoke.
    {"microphone volume", CMD_KTV, "01 dd c8", {KaraokeEvent{1, 200}}},
    {"echo delay, two bytes", CMD_KTV, "05 dd 01 2c", {KaraokeEvent{5, 300}}},
    {"bass is signed", CMD_KTV, "09 dd fb", {KaraokeEvent{9, -5}}},
    {"no such report", CMD_KTV, "0b dd 01", {}},
    // Classes without a decoder.
    {"direct write", CMD_DSP_DWRITE, "01 dd 00", {}},
    {"unknown class", 9, "01 dd 00", {}},
};

// Each row decodes under a default Context: masks take one byte and links three bytes. Every body
// holds at least a subcommand and an operation, so packetOf must accept it. Short packets yield
// events only for values held whole, so six trims claimed with two held give two events. Scene
// bytes count from 1 on the wire (01 → scene 0), and a name whose sixteen bytes are all odd, 0xFF
// included, reads as erased.
TEST(Answers, PacketsBecomeTypedEvents) {
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.name);
        const auto packet = packetOf(c.cls, hex(c.body));
        ASSERT_TRUE(packet);
        EXPECT_EQ(decodeAnswer(*packet, Context{}), c.events);
    }
}

// With ten inputs each mask takes two big-endian bytes: 01 02 → 0x102 and 00 0f → 0x0F. Eight
// outputs make four link bytes, so the 67 that the default context ignores is read here.
TEST(Answers, ContextSetsMaskWidthAndLinkBytes) {
    const Context eightOutputsTenInputs{8, 10};
    const auto masks = packetOf(CMD_DSP, hex("0b dd 00 05 00 01 01 02 00 0f"));
    EXPECT_EQ(decodeAnswer(*masks, eightOutputsTenInputs),
              (Events{MixEvent{0, 5, 0, 0x102}, MixEvent{0, 5, 1, 0x0F}}));
    const auto link = packetOf(CMD_DSP, hex("0e dd 00 01 01 23 45 67"));
    EXPECT_EQ(decodeAnswer(*link, eightOutputsTenInputs),
              (Events{LinkEvent{0, 1, {0x01, 0x23, 0x45, 0x67}}}));
}

// A packet needs both subcommand and operation. One byte or none yields no packet, while the
// two-byte "02 66" row is a packet that decodes to nothing.
TEST(Answers, BodiesWithoutSubcommandAndOperationAreNoPackets) {
    EXPECT_FALSE(packetOf(CMD_DSP, hex("08")));
    EXPECT_FALSE(packetOf(CMD_DSP, {}));
}

}  // namespace
}  // namespace norvane::proto
