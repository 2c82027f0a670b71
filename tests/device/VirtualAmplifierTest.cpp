// The virtual amplifier's own bounds: its DSP memory holds a limited number of words, and a
// device opened anew sees no report that was queued before it.
#include <gtest/gtest.h>

#include "device/protocol/Frame.h"
#include "support/VirtualLink.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;
using VirtualMemory = test::VirtualLinkTest;

std::vector<uint8_t> memoryAnswer(uint32_t address, uint32_t data) {
    std::vector<uint8_t> body = {dsp::MEM_DATA, OP_UPDATE};
    for (uint32_t v : {address, data}) {
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    return body;
}

TEST_F(VirtualMemory, HoldsABoundedNumberOfWords) {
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
        ASSERT_EQ(link->Set_MemData(s.address, s.data, true), 1);
        EXPECT_EQ(decoder.entries().back().body,
                  (std::vector<uint8_t>{dsp::MEM_DATA, OP_ACK, s.status}));
        ASSERT_EQ(link->Get_MemData(s.address), 1);
        EXPECT_EQ(decoder.entries().back().body, memoryAnswer(s.address, s.readBack));
        EXPECT_LE(amp->state().memory.size(), emu::kMemoryWords);
    }
}

TEST_F(VirtualMemory, WriteTooShortForItsWordChangesNothing) {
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
    const auto packet = encodePacket(CMD_DSP, dsp::MAIN_VOLUME, OP_UPDATE,
                                     std::vector<uint8_t>{static_cast<uint8_t>(-8)}, expected);
    EXPECT_TRUE(std::equal(packet.begin(), packet.end(), report));
}

}  // namespace
}  // namespace norvane
