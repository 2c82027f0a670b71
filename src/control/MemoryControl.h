#pragma once
// The DSP memory window's access to the amplifier: reading one 32-bit word (the answer comes
// back as a device event for the window) and writing one through the queue of edits.

#include <cstdint>

#include "control/ControlContext.h"
#include "control/ControlView.h"

namespace norvane {

class MemoryControl {
public:
    explicit MemoryControl(ControlContext ctx) : mCtx(ctx) {}

    // The memory window registers itself while it is open (null when it closes).
    void SetView(MemoryView* view) { mView = view; }
    // Asks for the word at `address` and waits for the answer (a job thread). True when it came.
    bool ReadWord(uint32_t address);
    // Queues the write of `data` at `address` (dropped while not connected).
    void WriteWord(uint32_t address, uint32_t data);
    // The amplifier answered a read.
    void wordRead(uint32_t address, uint32_t data);

private:
    ControlContext mCtx;
    MemoryView* mView = nullptr;
};

}  // namespace norvane
