// RelayServer against clients that misbehave: the server runs in this process on a virtual
// amplifier (or a scripted device that keeps its reports across opens), the clients are raw
// sockets and tcp links.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "device/DeviceLink.h"
#include "device/protocol/Protocol.h"
#include "device/transport/RelayServer.h"
#include "device/transport/TcpBackend.h"
#include "emu/VirtualBackend.h"
#include "support/RawClient.h"
#include "support/Recorders.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;
using test::RawClient;

class Relay : public ::testing::Test {
protected:
    // Serves the virtual amplifier `amp`, or `backend` when given.
    void start(RelayLimits limits = {}, std::shared_ptr<HidBackend> backend = nullptr) {
        if (!backend) backend = std::make_shared<emu::VirtualBackend>(amp);
        server = std::make_unique<RelayServer>(backend, limits);
        server->setNotice(notice);
        std::string error;
        ASSERT_TRUE(server->listen("127.0.0.1", 0, error)) << error;
        runner = std::thread([this] { server->run(); });
    }
    void TearDown() override {
        if (server) server->stop();
        if (runner.joinable()) runner.join();
    }

    std::shared_ptr<TcpBackend> tcp() {
        return std::make_shared<TcpBackend>("127.0.0.1", server->port(), 3000);
    }

    // A link that the server serves, trying again while it is refused (a session that ends on
    // its own, such as an idle one, frees the server a little later). Null after `guardMs`.
    std::unique_ptr<DeviceLink> servedLink(int guardMs = 10000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
        while (std::chrono::steady_clock::now() < until) {
            auto backend = tcp();
            auto link = std::make_unique<DeviceLink>(backend);
            link->SetWaitCap(3000);
            link->OpenDevice();
            if (link->IsDeviceOpen() && link->Hand_Connect() == LinkResult::Acknowledged)
                return link;
            if (!backend->inUseByAnother()) return nullptr;
            std::this_thread::sleep_for(20ms);
        }
        return nullptr;
    }

    std::shared_ptr<emu::VirtualAmplifier> amp = std::make_shared<emu::VirtualAmplifier>();
    std::function<void(const std::string&)> notice;  // the server's, set before start()
    std::unique_ptr<RelayServer> server;
    std::thread runner;
};

const std::vector<uint8_t> kAskMainVolume =
    RawClient::wireReport(CMD_DSP, dsp::MAIN_VOLUME, OP_GET, {});

TEST_F(Relay, ClientArrivingDuringASessionIsRefusedAndWhatItSentNeverArrives) {
    start();
    test::RecordingDecoder decoder;
    DeviceLink first(tcp());
    first.SetDecoder(&decoder);
    first.SetWaitCap(3000);
    first.OpenDevice();
    ASSERT_TRUE(first.IsDeviceOpen());
    ASSERT_EQ(first.Hand_Connect(), LinkResult::Acknowledged);

    // Sends a trim edit at once, before it could hear that it is turned away.
    RawClient late(server->port());
    ASSERT_TRUE(late.connected());
    EXPECT_TRUE(late.send(RawClient::wireReport(CMD_DSP, dsp::TRIM, OP_SET, {0, 0, 0, 0, 20})));
    const RawClient::Received told = late.readUntilClosed(5000);
    EXPECT_TRUE(told.closed);
    EXPECT_EQ(told.bytes, kRelayBusy);

    auto busy = tcp();
    EXPECT_EQ(busy->openFirst(kVendorId, kProductId), nullptr);
    EXPECT_TRUE(busy->inUseByAnother());
    EXPECT_EQ(busy->lastError(), "the amplifier is in use by another program");

    EXPECT_EQ(first.Get_Trim(0, 0, 0, 0),
              LinkResult::Acknowledged);  // the session goes on undisturbed
    first.CloseHIDDevice(true);
    first.SetDecoder(nullptr);

    // Whoever comes next is served at once, and the refused edit never reached the amplifier.
    auto next = tcp();
    DeviceLink second(next);
    second.SetWaitCap(3000);
    second.OpenDevice();
    ASSERT_TRUE(second.IsDeviceOpen()) << next->lastError();
    EXPECT_EQ(second.Get_Trim(0, 0, 0, 0), LinkResult::Acknowledged);
    second.CloseHIDDevice(false);
    for (const emu::ReceivedCommand& c : amp->received()) {
        EXPECT_FALSE(c.cls == CMD_DSP && c.sub == dsp::TRIM && c.op == OP_SET);
    }
}

TEST_F(Relay, OpenMeetingAClientAboutToLeaveIsServedOnceItLeaves) {
    std::atomic<RawClient*> leaving{nullptr};
    notice = [&](const std::string& text) {
        if (text.rfind("refused", 0) != 0) return;
        if (RawClient* c = leaving.exchange(nullptr)) c->hangUp();  // leaves when it is in the way
    };
    start();
    RawClient holder(server->port());
    ASSERT_TRUE(holder.served());
    leaving = &holder;
    auto backend = tcp();
    EXPECT_NE(backend->openFirst(kVendorId, kProductId), nullptr) << backend->lastError();
    EXPECT_FALSE(backend->inUseByAnother());
    EXPECT_EQ(leaving.load(), nullptr);  // it was in the way once
}

TEST_F(Relay, AnswersMeantForAnEarlierClientNeverCross) {
    start();
    {
        RawClient flooder(server->port(), 4096);
        ASSERT_TRUE(flooder.connected());
        EXPECT_GT(flooder.flood(kAskMainVolume, 200000), 0);
    }  // leaves without having read one answer

    test::RecordingDecoder decoder;
    DeviceLink next(tcp());
    next.SetDecoder(&decoder);
    next.SetWaitCap(3000);
    next.OpenDevice();
    ASSERT_TRUE(next.IsDeviceOpen());
    ASSERT_EQ(next.Main_Volume_Ctrl(30, true), LinkResult::Acknowledged);
    ASSERT_EQ(next.Get_Main_Volume(), LinkResult::Acknowledged);
    next.CloseHIDDevice(false);
    next.SetDecoder(nullptr);
    const auto seen = decoder.entries();
    ASSERT_EQ(seen.size(), 2u);  // the acknowledgement and the new level, nothing older
    EXPECT_EQ(seen[0].body, (std::vector<uint8_t>{dsp::MAIN_VOLUME, OP_ACK, ACK_READY}));
    EXPECT_EQ(seen[1].body,
              (std::vector<uint8_t>{dsp::MAIN_VOLUME, OP_UPDATE, static_cast<uint8_t>(-24)}));
}

TEST_F(Relay, SessionStartsWithoutTheReportsTheDeviceStillHolds) {
    // A device that keeps its reports across opens, holding two for an earlier client.
    auto device = std::make_shared<test::ScriptedBackend>();
    device->state->reports = {std::vector<uint8_t>(64, 0x11), std::vector<uint8_t>(64, 0x22)};
    start({}, device);
    RawClient client(server->port());
    ASSERT_TRUE(client.send(std::vector<uint8_t>(64, 0x33)));
    // Once the client's report has reached the device, the session has started.
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard lock(device->state->mutex);
            if (!device->state->written.empty()) {
                device->state->reports.push_back(std::vector<uint8_t>(64, 0x44));
                break;
            }
        }
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(client.read(64, 5000), std::string(64, '\x44'));
}

TEST_F(Relay, IdleClientIsDisconnectedAndTheNextServed) {
    RelayLimits limits;
    limits.idle = 200ms;
    start(limits);
    RawClient idle(server->port());
    ASSERT_TRUE(idle.connected());
    const RawClient::Received r = idle.readUntilClosed(10000);
    EXPECT_TRUE(r.closed);
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_NE(servedLink(), nullptr);
}

TEST_F(Relay, ClientThatTakesNoReportsIsDisconnectedAndTheNextServed) {
    RelayLimits limits;
    limits.send = 300ms;
    start(limits);
    RawClient sink(server->port(), 4096);
    ASSERT_TRUE(sink.connected());
    EXPECT_GT(sink.flood(kAskMainVolume, 200000), 0);
    EXPECT_NE(servedLink(), nullptr);
    EXPECT_TRUE(sink.readUntilClosed(10000).closed);
}

}  // namespace
}  // namespace norvane
