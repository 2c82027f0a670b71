/*
 * Forwards single-word reads and writes to the device link, and hands read answers to the memory
 * window while one is registered.
 */
#include "control/MemoryControl.h"

namespace norvane {

bool MemoryControl::ReadWord(uint32_t address) {
    return mCtx.link.Get_MemData(address) == LinkResult::Acknowledged;
}

void MemoryControl::WriteWord(uint32_t address, uint32_t data) {
    mCtx.link.Set_MemData(address, data, false);
}

void MemoryControl::wordRead(uint32_t address, uint32_t data) {
    if (mView) mView->showMemoryWord(address, data);
}

}  // namespace norvane
