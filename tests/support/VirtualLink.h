#pragma once
// A DeviceLink opened on a fresh virtual amplifier, with every decoded packet recorded.

#include <gtest/gtest.h>

#include <memory>

#include "device/DeviceLink.h"
#include "emu/VirtualBackend.h"
#include "support/Recorders.h"

namespace norvane::test {

class VirtualLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        amp = std::make_shared<emu::VirtualAmplifier>();
        backend = std::make_shared<emu::VirtualBackend>(amp);
        link = std::make_unique<DeviceLink>(backend);
        link->SetDecoder(&decoder);
        link->OpenDevice();
        ASSERT_TRUE(link->IsDeviceOpen());
    }
    void TearDown() override {
        link.reset();  // before the decoder it points to
    }

    // The last command the amplifier received.
    emu::ReceivedCommand lastReceived() const {
        const auto all = amp->received();
        return all.empty() ? emu::ReceivedCommand{} : all.back();
    }

    std::shared_ptr<emu::VirtualAmplifier> amp;
    std::shared_ptr<emu::VirtualBackend> backend;
    RecordingDecoder decoder;
    std::unique_ptr<DeviceLink> link;
};

}  // namespace norvane::test
