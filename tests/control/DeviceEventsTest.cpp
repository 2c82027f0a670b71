// The controller's sink of device events: every valid packet the link hands over becomes the
// window messages of its kind, each carrying its typed event, and packets that claim more than
// they hold yield only what they hold. The events themselves are tested from hex tables in
// tests/device/AnswerTest.cpp.
#include <gtest/gtest.h>

#include "control/DeviceEvents.h"
#include "core/Facts.h"
#include "device/DeviceLink.h"
#include "device/protocol/Protocol.h"
#include "support/Recorders.h"

namespace norvane {
namespace {

using namespace proto;
using test::hex;

class Decoder : public ::testing::Test {
protected:
    // The decoder is given its window before the link learns of it, so any packet the link passes
    // on already has a queue to post into.
    void SetUp() override {
        decoder.SetWindow(main);
        link.SetDecoder(&decoder);
    }
    // The decoder is declared after the link and so is destroyed first; detaching it here means
    // the link holds no pointer to it while the members are torn down.
    void TearDown() override { link.SetDecoder(nullptr); }
    // Decodes one packet given as class and body hex.
    void feed(uint8_t cls, const char* body) { decoder.decode(cls, hex(body)); }
    // Pops until tryPop comes back empty, so the result holds every message posted since the
    // previous drain, in posting order, and leaves the queue empty for the next check.
    std::vector<WindowMessage> drain(MessageQueue& q) {
        std::vector<WindowMessage> out;
        while (auto m = q.tryPop()) out.push_back(std::move(*m));
        return out;
    }

    // The link is built from this backend and the decoder from the link's codec context, so these
    // members must stay in this order for each to see a constructed dependency.
    std::shared_ptr<test::ScriptedBackend> backend = std::make_shared<test::ScriptedBackend>();
    DeviceLink link{backend};
    DeviceEvents decoder{link.CodecContext()};
    // Every message goes to the controller's one target; scene and memory answers among them.
    std::shared_ptr<MessageQueue> main = std::make_shared<MessageQueue>();
    // These are references to the same shared pointer, not separate queues: draining any one of
    // them empties the one queue, and resetting main empties all three.
    std::shared_ptr<MessageQueue>& scene = main;
    std::shared_ptr<MessageQueue>& memory = main;
};

// One packet names several consecutive channels. It must post one WM_DSP_VALUE per channel, each
// with the subcommand in wParam, and the channel numbers rise from the first one (2, 3, 4), paired
// in order with the trims -20, -10 and 0 dB.
TEST_F(Decoder, RangeAnswerYieldsOneEventPerChannelInOrder) {
    feed(CMD_DSP, "08 dd 00 00 02 04 ec f6 00");
    const auto got = drain(*main);
    ASSERT_EQ(got.size(), 3u);
    const double trims[] = {-20, -10, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].message, WM_DSP_VALUE);
        EXPECT_EQ(got[i].wParam, 0x08u);
        const auto* r = eventOf<proto::TrimEvent>(got[i]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->channel, 2 + i);
        EXPECT_EQ(r->gain.value, trims[i]);
    }
}

// Nine packets of different layouts. The first and the last packets each carry two entries, so
// got[0..1] are equalizer bands, got[2..8] are one event each in feed order, and got[9..10] are
// compressors.
TEST_F(Decoder, ValuesOfEveryLayout) {
    feed(CMD_DSP, "06 dd 03 00 01 05 06 03 e8 02 32 0e 05 4e 20 09 00 24 00");
    feed(CMD_DSP, "05 dd 00 00 04 04 01 00 1e 04 01 00 32 02");
    feed(CMD_DSP, "07 dd 00 00 01 01 04 00 1d");
    feed(CMD_DSP, "0a dd 00 00 00 00 ff");
    feed(CMD_DSP, "0b dd 00 05 00 00 0f");
    feed(CMD_DSP, "0e dd 00 01 01 23 45");
    feed(CMD_DSP, "24 dd 00 02 01 04 05 4b 00");
    feed(CMD_DSP, "47 dd 02 00 01 53 01 20");
    feed(CMD_DSP, "3e dd 00 00 01 02 00 6e 00 04 05 18 00 03 e8 75 30");
    const auto got = drain(*main);
    // Two equalizer bands, seven single events and two compressors: eleven messages in all.
    ASSERT_EQ(got.size(), 2u + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 2);

    const auto* eq = eventOf<proto::EqEvent>(got[0]);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->scene, 3);
    EXPECT_EQ(eq->channel, 1);
    EXPECT_EQ(eq->band, 5);
    EXPECT_EQ(eq->freqHz, 1000);
    EXPECT_DOUBLE_EQ(eq->q.value, 2.5);
    EXPECT_DOUBLE_EQ(eq->gain.value, -3.5);
    const auto* eq2 = eventOf<proto::EqEvent>(got[1]);
    EXPECT_EQ(eq2->band, 6);
    EXPECT_DOUBLE_EQ(eq2->q.value, 9.0);
    EXPECT_DOUBLE_EQ(eq2->gain.value, 18.0);

    const auto* f = eventOf<proto::FilterEvent>(got[2]);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->channel, 4);
    EXPECT_EQ(f->hpFreqHz, 30);
    EXPECT_EQ(f->hpSlope, 4);
    EXPECT_EQ(f->lpFreqHz, 50);
    EXPECT_EQ(f->lpSlope, 2);

    EXPECT_DOUBLE_EQ(eventOf<proto::DelayEvent>(got[3])->ms, 4.029);
    EXPECT_EQ(eventOf<proto::ChannelValueEvent>(got[4])->value, -1);  // phase is signed
    EXPECT_EQ(eventOf<proto::MixEvent>(got[5])->source, 5);
    EXPECT_EQ(eventOf<proto::MixEvent>(got[5])->mask, 15);
    EXPECT_EQ(eventOf<proto::LinkEvent>(got[6])->linkBytes, hex("01 23 45"));
    const auto* trims = eventOf<proto::InputTrimEvent>(got[7]);
    EXPECT_EQ(trims->input, 1);
    EXPECT_EQ(trims->trims, (std::vector<int>{75, 0}));
    const auto* cross = eventOf<proto::CrossMixEvent>(got[8]);
    EXPECT_EQ(cross->scene, 2);
    EXPECT_EQ(cross->viceSource, 0x53);
    EXPECT_EQ(cross->viceGain, 32);
    const auto* comp = eventOf<proto::CompressorEvent>(got[10]);  // same values, second channel
    EXPECT_EQ(comp->channel, 2);
    EXPECT_EQ(comp->threshold, 10);
    EXPECT_DOUBLE_EQ(comp->ratio, 4.5);
    EXPECT_DOUBLE_EQ(comp->softKnee, 24.0);
    EXPECT_EQ(comp->attack, 1000);
    EXPECT_EQ(comp->release, 30000);
}

// Eight packets but only four messages: the two acknowledgements, the equalizer reset report and
// the unknown subcommand post nothing, so got[] holds the 0x01, 0x02, 0x3F and 0x46 reports in
// that order.
TEST_F(Decoder, PlainValuesAndIgnoredAnswers) {
    feed(CMD_DSP, "01 dd 55");
    feed(CMD_DSP, "02 dd f2");
    feed(CMD_DSP, "02 ee 0a");  // acknowledgement of a volume command: nothing
    feed(CMD_DSP, "0d ee 0a");
    feed(CMD_DSP, "3f dd 01");
    feed(CMD_DSP, "46 dd 00");
    feed(CMD_DSP, "11 dd 00");  // equalizer reset report: logged only
    feed(CMD_DSP, "7e dd 00");  // unknown: logged only
    const auto got = drain(*main);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].lParam, 0x55);
    EXPECT_EQ(got[1].wParam, 0x02u);
    // A negative lParam shows this report's value is read as signed.
    EXPECT_EQ(got[1].lParam, -14);
    EXPECT_EQ(got[2].wParam, 0x3Fu);
    EXPECT_EQ(got[3].wParam, 0x46u);
    EXPECT_EQ(got[3].lParam, 0);
}

// Each packet stops before its header's claim is met, or comes from another command class with too
// few bytes.
TEST_F(Decoder, PacketsShorterThanTheirHeadersClaim) {
    feed(CMD_DSP, "08 dd 00 00 00 05 ec f6");              // six trims claimed, two held
    feed(CMD_DSP, "06 dd 00 00 01 00 07 03 e8 02 32 0e");  // band cut short: none
    feed(CMD_DSP, "01 dd");
    feed(CMD_DSP, "0e dd 00");
    feed(CMD_DSP, "42 dd 34 12 00");
    feed(CMD_DSP, "08");
    feed(CMD_FLASH, "0b dd 01 41 42");
    feed(CMD_MCU, "08 dd 01 4d");
    // The only two messages are the two trims the first packet actually holds; every other packet
    // posts nothing.
    EXPECT_EQ(drain(*main).size(), 2u);
    // memory is the same queue as main, so this sees only what was posted after the drain just
    // above.
    EXPECT_TRUE(drain(*memory).empty());
    EXPECT_EQ(link.Model(), -1);
}

// A loader-mode answer posts WM_DEVICE_IN_LOADER alone and leaves the link's model unset (-1) and
// its MCU out of normal mode.
TEST_F(Decoder, Handshake) {
    feed(CMD_MCU, "08 dd f0 00 00 00");
    auto got = drain(*main);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_DEVICE_IN_LOADER);
    EXPECT_EQ(link.Model(), -1);
    EXPECT_FALSE(link.McuIsNormalMode());

    feed(CMD_MCU, "08 dd 01 4d 01 2d");
    got = drain(*main);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MCU_VALUE);
    EXPECT_EQ(got[0].wParam, 8u);
    const auto* r = eventOf<proto::HandshakeEvent>(got[0]);
    EXPECT_EQ(r->model, 77);
    EXPECT_EQ(r->slaveVersion, 45);
    // The link takes its identity from the handshake itself (Hand_Connect, LinkTest); the
    // decoder writes nothing into the link.
    EXPECT_EQ(link.Model(), -1);

    // A further MCU report with a two-byte value posts it whole in lParam.
    feed(CMD_MCU, "91 dd 03 e8");
    got = drain(*main);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lParam, 1000);
}

// A name made wholly of 0xff bytes and a name whose bytes are all odd both come out as all zeros,
// so only the third name keeps its bytes.
TEST_F(Decoder, SceneNamesAndFlashAnswers) {
    feed(CMD_FLASH, "0b dd 01 ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff");
    feed(CMD_FLASH, "0b dd 02 41 43 45 47 49 4b 4d 4f 51 53 55 57 59 5b 5d 5f");  // all odd
    feed(CMD_FLASH, "0b dd 03 41 42 ff ff ff ff ff ff ff ff ff ff ff ff ff ff");  // one even
    feed(CMD_FLASH, "0f dd 02 05");
    auto got = drain(*main);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(eventOf<proto::SceneNameEvent>(got[0])->name, (std::array<uint8_t, 16>{}));
    EXPECT_EQ(eventOf<proto::SceneNameEvent>(got[1])->name, (std::array<uint8_t, 16>{}));
    const auto* kept = eventOf<proto::SceneNameEvent>(got[2]);
    EXPECT_EQ(kept->index, 2);
    EXPECT_EQ(kept->name[1], 0x42);
    // The valid-scene mask combines both value bytes into one number, and the message's wParam is
    // kSceneValidEvent rather than the packet's subcommand.
    EXPECT_EQ(eventOf<proto::SceneValidEvent>(got[3])->mask, 0x205);
    EXPECT_EQ(got[3].wParam, kSceneValidEvent);

    // Of the three acknowledgements only the two ready ones post, a scene saved and a scene
    // deleted, each with the scene number in wParam; the scene-id report puts its number in
    // lParam.
    feed(CMD_FLASH, "08 ee 0a 04");
    feed(CMD_FLASH, "0a ee 0a 06");
    feed(CMD_FLASH, "08 ee 60 04");  // not ready: nothing
    feed(CMD_FLASH, "0e dd 07");
    got = drain(*scene);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, WM_SCENE_VALUE);
    EXPECT_EQ(got[0].wParam, 4u);
    EXPECT_EQ(got[1].message, WM_SCENE_DELETED);
    EXPECT_EQ(got[1].wParam, 6u);
    EXPECT_EQ(got[2].message, WM_SCENE_ID);
    EXPECT_EQ(got[2].lParam, 7);
}

TEST_F(Decoder, MemoryAndKaraokeReports) {
    feed(CMD_DSP, "42 dd 34 12 00 00 5a 5a a5 a5");
    const auto mem = drain(*memory);
    ASSERT_EQ(mem.size(), 1u);
    EXPECT_EQ(mem[0].message, WM_MEM_VALUE);
    // wParam carries the subcommand 0x42, written here in decimal as 66.
    EXPECT_EQ(mem[0].wParam, 66u);
    EXPECT_EQ(eventOf<proto::MemoryEvent>(mem[0])->address, 0x1234u);
    EXPECT_EQ(eventOf<proto::MemoryEvent>(mem[0])->data, 0xA5A55A5Au);

    // Three known karaoke reports post one value each; the last is read as signed, giving -5,
    // while the fourth subcommand is not a report and posts nothing.
    feed(CMD_KTV, "01 dd c8");
    feed(CMD_KTV, "05 dd 01 2c");
    feed(CMD_KTV, "09 dd fb");
    feed(CMD_KTV, "0b dd 01");  // no such report
    const auto got = drain(*main);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].lParam, 200);
    EXPECT_EQ(got[1].lParam, 300);
    EXPECT_EQ(got[2].lParam, -5);
    EXPECT_EQ(got[2].message, WM_KTV_VALUE);
}

TEST_F(Decoder, ClosedWindowDropsTheMessage) {
    // Releases the fixture's own hold on the queue, so what decode does next depends only on
    // whatever reference the decoder kept.
    main.reset();
    feed(CMD_DSP, "02 dd f2");  // nothing to deliver to, nothing leaks (ASan)
    SUCCEED();
}

}  // namespace
}  // namespace norvane
