// The virtual amplifier's own bounds and knobs: its DSP memory holds a limited number of words,
// a device opened anew sees no report that was queued before it, and commands can be refused or
// left unanswered on request.
#include <gtest/gtest.h>

#include <functional>

#include "device/protocol/Frame.h"
#include "support/VirtualLink.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;
using VirtualMemory = test::VirtualLinkTest;

// After sub and op, the address and the data each follow as four bytes, lowest first, so address
// 0x10000 becomes 00 00 01 00.
std::vector<uint8_t> memoryAnswer(uint32_t address, uint32_t data) {
    std::vector<uint8_t> body = {dsp::MEM_DATA, OP_UPDATE};
    for (uint32_t v : {address, data}) {
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return body;
}

TEST_F(VirtualMemory, HoldsABoundedNumberOfWords) {
    // The fill starts at 0x10000, above the 0x1, 0x2 and 0x3 that the steps write, so those
    // addresses start unheld.
    amp->editState([](emu::AmpState& s) {  // every place but one taken
        for (uint32_t a = 0; a + 1 < emu::kMemoryWords; ++a) s.memory[0x10000 + a] = 1;
    });
    struct Step {
        const char* what;
        uint32_t address;
        uint32_t data;
        uint8_t status;
        uint32_t readBack;
    };
    // Trace: 0x1 takes the last place, so a new 0x2 is refused and reads back 0. Rewriting the
    // held 0x1 needs no new place. Zeroing 0x10000 frees a place for 0x2, and a zero write to 0x3
    // is acknowledged even while full.
    const Step steps[] = {
        {"the last free place is taken", 0x1, 0xAA, ACK_READY, 0xAA},
        {"a new word beyond the bound is refused", 0x2, 0xBB, ACK_NOT_READY, 0},
        {"a word held changes", 0x1, 0xCC, ACK_READY, 0xCC},
        {"writing zero frees a place", 0x10000, 0, ACK_READY, 0},
        {"which a new word takes", 0x2, 0xBB, ACK_READY, 0xBB},
        {"zero is taken while full", 0x3, 0, ACK_READY, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const LinkResult written =
            s.status == ACK_READY ? LinkResult::Acknowledged : LinkResult::Refused;
        ASSERT_EQ(link->Set_MemData(s.address, s.data, true), written);
        EXPECT_EQ(decoder.entries().back().body,
                  (std::vector<uint8_t>{dsp::MEM_DATA, OP_ACK, s.status}));
        ASSERT_EQ(link->Get_MemData(s.address), LinkResult::Acknowledged);
        EXPECT_EQ(decoder.entries().back().body, memoryAnswer(s.address, s.readBack));
        // This is checked after every step, refused or not, so no step may grow the map past the
        // bound.
        EXPECT_LE(amp->state().memory.size(), emu::kMemoryWords);
    }
}

TEST_F(VirtualMemory, WriteTooShortForItsWordChangesNothing) {
    // The first four bytes are the address 0x1234, lowest first, and a whole word would need four
    // data bytes after them.
    const uint8_t payload[] = {0x34, 0x12, 0, 0, 0x55, 0x66};  // two data bytes of four
    ASSERT_TRUE(link->SendCtrlCommand(CMD_DSP, dsp::MEM_DATA, OP_SET, payload, sizeof payload));
    uint8_t buf[kOutputReportSize];
    ASSERT_EQ(link->ReadHIDData(buf, 1000), 1);
    EXPECT_EQ(decoder.entries().back().body,
              (std::vector<uint8_t>{dsp::MEM_DATA, OP_ACK, ACK_NOT_READY}));
    EXPECT_TRUE(amp->state().memory.empty());
}

TEST(VirtualBackendOpen, SeesNoReportQueuedBeforeIt) {
    auto amp = std::make_shared<emu::VirtualAmplifier>();
    // Both knob turns happen while the first device is open. With this latency they are still held
    // back when it is reset, so the reopened device must read nothing within 200.
    amp->setLatency(30ms);  // the second report is still held back when the device reopens
    emu::VirtualBackend backend(amp);
    auto first = backend.openFirst(kVendorId, kProductId);
    ASSERT_NE(first, nullptr);
    amp->turnVolumeKnob(-10);
    amp->turnVolumeKnob(-9);
    first.reset();

    auto second = backend.openFirst(kVendorId, kProductId);
    ASSERT_NE(second, nullptr);
    uint8_t report[kInputReportSize];
    EXPECT_EQ(second->read(report, sizeof report, 200), 0);
    amp->turnVolumeKnob(-8);
    ASSERT_EQ(second->read(report, sizeof report, 2000), static_cast<int>(kInputReportSize));
    std::array<uint8_t, kInputReportSize> expected{};
    // The expected report is the encoded volume update for -8 (0xF8). std::equal compares only the
    // packet's bytes, not the padding after them.
    const auto packet = encodePacket(CMD_DSP, dsp::MAIN_VOLUME, OP_UPDATE,
                                     std::vector<uint8_t>{static_cast<uint8_t>(-8)}, expected);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), report));
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace {

using namespace proto;
using VirtualKnobs = test::VirtualLinkTest;

// The per-command fault knobs: which commands they take, how often, and that a command they
// take changes nothing.
TEST_F(VirtualKnobs, RefuseOrLeaveUnansweredAlwaysOrTheFirstNTimes) {
    // A short wait cap keeps each NoAnswer call quick.
    link->SetWaitCap(150);
    using R = LinkResult;
    struct Case {
        const char* name;
        std::function<bool(emu::VirtualAmplifier&)> knob;
        std::vector<R> sources;   // Get_Source, again and again
        std::vector<R> switches;  // Source_Switch_Ctrl to 0x53, again and again
    };
    // A class-and-subcommand knob refuses both Get_Source and Source_Switch_Ctrl, and a counted
    // knob lets later calls through. With two knobs on one command, the one set first takes the
    // first call.
    const Case cases[] = {
        {"first two times, by name",
         [](emu::VirtualAmplifier& a) { return a.refuseCommand("Get_Source", 2); },
         {R::Refused, R::Refused, R::Acknowledged},
         {R::Acknowledged, R::Acknowledged, R::Acknowledged}},
        {"always, by class and subcommand: every operation",
         [](emu::VirtualAmplifier& a) {
             a.refuseCommand(CMD_DSP, dsp::SOURCE);
             return true;
         },
         {R::Refused, R::Refused, R::Refused},
         {R::Refused, R::Refused, R::Refused}},
        {"unanswered once",
         [](emu::VirtualAmplifier& a) { return a.leaveUnanswered("Source_Switch_Ctrl", 1); },
         {R::Acknowledged, R::Acknowledged, R::Acknowledged},
         {R::NoAnswer, R::Acknowledged, R::Acknowledged}},
        {"the earlier knob first",
         [](emu::VirtualAmplifier& a) {
             return a.leaveUnanswered("Get_Source", 1) && a.refuseCommand("Get_Source", 1);
         },
         {R::NoAnswer, R::Refused, R::Acknowledged},
         {R::Acknowledged, R::Acknowledged, R::Acknowledged}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps a knob from an earlier case from carrying over.
        amp->clearCommandFaults();
        ASSERT_TRUE(c.knob(*amp));
        std::vector<R> sources, switches;
        for (size_t i = 0; i < c.sources.size(); ++i) sources.push_back(link->Get_Source());
        for (size_t i = 0; i < c.switches.size(); ++i) {
            // Resetting the source before each switch makes the check below reflect only this
            // call.
            amp->editState([](emu::AmpState& s) { s.sourceCode = 0x51; });
            const R r = link->Source_Switch_Ctrl(0x53, true);
            switches.push_back(r);
            // Only an acknowledged switch changed the source.
            EXPECT_EQ(amp->state().sourceCode, r == R::Acknowledged ? 0x53 : 0x51);
        }
        EXPECT_EQ(sources, c.sources);
        EXPECT_EQ(switches, c.switches);
    }
}

// Names match exactly: get_source differs only in case yet sets no knob, so the read is still
// answered.
TEST_F(VirtualKnobs, UnknownNamesAreNoKnobs) {
    EXPECT_FALSE(amp->refuseCommand("Bogus_Ctrl"));
    EXPECT_FALSE(amp->leaveUnanswered("get_source"));
    EXPECT_EQ(link->Get_Source(), LinkResult::Acknowledged);
}

TEST_F(VirtualKnobs, AnUnansweredCommandIsStillReceived) {
    link->SetWaitCap(150);
    // The handshake is recorded as received, with OP_SET and an empty payload, yet nothing comes
    // back, so the decoder stays empty.
    amp->leaveUnanswered(CMD_MCU, mcu::HANDSHAKE);
    EXPECT_EQ(link->Hand_Connect(), LinkResult::NoAnswer);
    EXPECT_EQ(amp->received(),
              (std::vector<emu::ReceivedCommand>{{CMD_MCU, mcu::HANDSHAKE, OP_SET, {}}}));
    EXPECT_TRUE(decoder.entries().empty());
}

}  // namespace
}  // namespace norvane
