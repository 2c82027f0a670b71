#pragma once
// The in-process transport: opens the virtual amplifier as if it were the USB device.

#include <memory>

#include "core/HidBackend.h"
#include "emu/VirtualAmplifier.h"

namespace norvane::emu {

class VirtualBackend : public HidBackend {
public:
    explicit VirtualBackend(std::shared_ptr<VirtualAmplifier> amp) : mAmp(std::move(amp)) {}
    int init() override { return 0; }
    // Null while the amplifier is unplugged or the ids are not the amplifier's. The device
    // opened sees no report that was queued before it (VirtualAmplifier::discardReports).
    std::unique_ptr<HidDevice> openFirst(uint16_t vendorId, uint16_t productId) override;
    std::string describe() const override { return "virtual"; }
    const std::shared_ptr<VirtualAmplifier>& amplifier() const { return mAmp; }

private:
    std::shared_ptr<VirtualAmplifier> mAmp;
};

}  // namespace norvane::emu
