// The DSP memory window's words: a read's answer reaches the window while it is open, a write
// reaches the amplifier through the queue of edits.
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

struct MemoryRecorder : MemoryView {
    void showMemoryWord(uint32_t address, uint32_t data) override {
        words.push_back({address, data});
    }
    std::vector<std::pair<uint32_t, uint32_t>> words;
};

class Memory : public test::ConnectedControllerTest {};

TEST_F(Memory, ReadsReachTheOpenWindowAndWritesTheAmplifier) {
    MemoryRecorder window;
    manager->WriteMemoryWord(0x1234, 0xCAFEF00D);
    EXPECT_TRUE(manager->link().WaitQueueIdle(5000));
    EXPECT_EQ(amp->state().memory.at(0x1234), 0xCAFEF00Du);

    runJob([&] { EXPECT_TRUE(manager->ReadMemoryWord(0x1234)); });  // no window open: dropped
    manager->SetMemoryView(&window);
    runJob([&] { EXPECT_TRUE(manager->ReadMemoryWord(0x1234)); });
    manager->SetMemoryView(nullptr);
    runJob([&] { EXPECT_TRUE(manager->ReadMemoryWord(0x1234)); });
    EXPECT_EQ(window.words, (std::vector<std::pair<uint32_t, uint32_t>>{{0x1234, 0xCAFEF00D}}));
}

TEST_F(Memory, WritesWhileDisconnectedAreDropped) {
    manager->DisconnectDevice();
    manager->WriteMemoryWord(0x10, 1);
    EXPECT_EQ(amp->state().memory.count(0x10), 0u);
}

}  // namespace
}  // namespace norvane
