// The tcp transport against the virtual amplifier served by `norvane-dspctl emulate` in a
// second process.
#include <gtest/gtest.h>

#include <thread>

#include "device/DeviceLink.h"
#include "device/protocol/Protocol.h"
#include "device/transport/Socket.h"
#include "device/transport/TcpBackend.h"
#include "support/ChildProcess.h"
#include "support/RawClient.h"
#include "support/Recorders.h"

namespace norvane {
namespace {

using namespace proto;

// Starts `emulate` on a free loopback port and returns the port, or 0.
uint16_t startEmulator(test::ChildProcess& child) {
    // Returns 0 when the child did not start, or when its first line, awaited for up to 10
    // seconds, lacks the prefix. Otherwise the digits after the prefix are the port.
    if (!child.started()) return 0;
    const std::string line = child.readLine(10000);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return 0;
    return static_cast<uint16_t>(std::stoi(line.substr(prefix.size())));
}

// Listening on port 0 lets the system pick a free port, which startEmulator reads back from the
// emulator's first line.
TEST(TcpTransport, TalksToTheEmulatorInAnotherProcess) {
    test::ChildProcess child({test::dspctlPath(), "emulate", "--listen", "127.0.0.1:0", "--model",
                              "76", "--version", "1.44"});
    const uint16_t port = startEmulator(child);
    ASSERT_NE(port, 0);

    test::RecordingDecoder decoder;
    DeviceLink link(std::make_shared<TcpBackend>("127.0.0.1", port));
    link.SetDecoder(&decoder);
    link.SetWaitCap(3000);
    link.OpenDevice();
    ASSERT_TRUE(link.IsDeviceOpen());

    EXPECT_TRUE(link.PC_Connect(1));
    ASSERT_EQ(link.Hand_Connect(), LinkResult::Acknowledged);
    // The handshake body ends with 76 and 1, 44, the values passed as --model and --version.
    EXPECT_EQ(decoder.entries().back().body, (std::vector<uint8_t>{0x08, OP_UPDATE, 1, 76, 1, 44}));

    const float attenuation[] = {12.0f};
    ASSERT_EQ(link.Trim_Ctrl(0, 0, 4, 4, attenuation, true), LinkResult::Acknowledged);
    ASSERT_EQ(link.Get_Trim(0, 0, 4, 4), LinkResult::Acknowledged);
    // An attenuation of 12.0 reads back as the byte -12 (0xF4), after the same addressing bytes 0,
    // 0, 4, 4.
    EXPECT_EQ(decoder.entries().back().body,
              (std::vector<uint8_t>{0x08, OP_UPDATE, 0, 0, 4, 4, static_cast<uint8_t>(-12)}));

    // Deferred commands go through the worker over the same connection.
    link.EnableQueue();
    const uint8_t on[] = {1};
    // With the queue enabled and the last argument false, the call returns Queued. Waiting for the
    // queue to go idle makes the read below see the mute already applied.
    EXPECT_EQ(link.Mute_Ch_Ctrl(0, 0, 5, 5, on, false), LinkResult::Queued);
    ASSERT_TRUE(link.WaitQueueIdle(5000));
    ASSERT_EQ(link.Get_Mute_Ch(0, 0, 5, 5), LinkResult::Acknowledged);
    EXPECT_EQ(decoder.entries().back().body,
              (std::vector<uint8_t>{0x09, OP_UPDATE, 0, 0, 5, 5, 1}));
    link.CloseHIDDevice(true);

    // One client at a time, one after the other: the settings live on in the server.
    DeviceLink second(std::make_shared<TcpBackend>("127.0.0.1", port));
    test::RecordingDecoder decoder2;
    second.SetDecoder(&decoder2);
    second.SetWaitCap(3000);
    second.OpenDevice();
    ASSERT_TRUE(second.IsDeviceOpen());
    ASSERT_EQ(second.Get_Mute_Ch(0, 0, 5, 5), LinkResult::Acknowledged);
    EXPECT_EQ(decoder2.entries().back().body.back(), 1);
    second.CloseHIDDevice(false);
    // decoder2 is declared after second and so is destroyed before it, so detaching first leaves
    // second with no pointer to it.
    second.SetDecoder(nullptr);
    link.SetDecoder(nullptr);
    // A clean stop must give exit status 0.
    EXPECT_EQ(child.stop(), 0);
}

TEST(TcpTransport, ServerGoingAwayIsARemoval) {
    test::ChildProcess child({test::dspctlPath(), "emulate", "--listen", "127.0.0.1:0"});
    const uint16_t port = startEmulator(child);
    ASSERT_NE(port, 0);
    DeviceLink link(std::make_shared<TcpBackend>("127.0.0.1", port));
    link.SetWaitCap(2000);
    link.OpenDevice();
    ASSERT_TRUE(link.IsDeviceOpen());
    ASSERT_EQ(link.Get_Source(), LinkResult::Acknowledged);
    child.stop();
    uint8_t buf[65];
    // The wait cap of 2000 plus the read's 500 make 2500, so a bound of 2900 shows that neither
    // call waits much past its limit once the server is gone.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.Get_Source(), LinkResult::NoAnswer);
    EXPECT_EQ(link.ReadHIDData(buf, 500), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
}

TEST(TcpTransport, NothingListeningDoesNotOpen) {
    // A port just released by a listener of ours: nothing listens there.
    uint16_t port = 0;
    std::string error;
    // Port 0 asks for any free port, which listenTcp writes back into port. Closing the socket
    // then leaves that port with no listener.
    const int fd = net::listenTcp("127.0.0.1", 0, port, error);
    ASSERT_GE(fd, 0);
    net::closeSocket(fd);
    DeviceLink link(std::make_shared<TcpBackend>("127.0.0.1", port));
    link.OpenDevice();
    EXPECT_FALSE(link.IsDeviceOpen());
}

TEST(TcpTransport, OpeningGivesUpAtItsTimeLimit) {
    test::UnansweredListener listener;
    ASSERT_NE(listener.port(), 0);
    TcpBackend backend("127.0.0.1", listener.port(), 300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(backend.openFirst(kVendorId, kProductId), nullptr);
    EXPECT_NE(backend.lastError().find("timed out"), std::string::npos) << backend.lastError();
    // The open ends by timing out rather than by a busy reply, so inUseByAnother stays false.
    EXPECT_FALSE(backend.inUseByAnother());
    // A guard, not a measure: without a limit the kernel keeps trying for minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(TcpTransport, SigtermEndsTheEmulatorWhileItsClientTakesNothing) {
    test::ChildProcess child({test::dspctlPath(), "emulate", "--listen", "127.0.0.1:0"});
    const uint16_t port = startEmulator(child);
    ASSERT_NE(port, 0);
    test::RawClient sink(port, 4096);
    ASSERT_TRUE(sink.connected());
    const auto ask = test::RawClient::wireReport(CMD_DSP, dsp::MAIN_VOLUME, OP_GET, {});
    // Requests go out while no answer is read, so the emulator's replies back up. SIGTERM must
    // still end it within 3000.
    EXPECT_GT(sink.flood(ask, 200000), 0);  // until the emulator stops taking requests
    EXPECT_EQ(child.stopWithin(3000), 0);   // -2: it ignored SIGTERM and had to be killed
}

TEST(HostPort, Parsing) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    const Case cases[] = {{"127.0.0.1:7000", true, "127.0.0.1", 7000},
                          {"7000", true, "127.0.0.1", 7000},
                          {"[::1]:80", true, "::1", 80},
                          {"localhost:65535", true, "localhost", 65535},
                          {"host:65536", false, "", 0},
                          {"host:", false, "", 0},
                          {"::1:80", false, "", 0},
                          {"host:12a", false, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string host;
        uint16_t port = 0;
        EXPECT_EQ(net::parseHostPort(c.text, host, port), c.ok);
        // Host and port are compared only on success; a failed parse makes no promise about them.
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        }
    }
}

}  // namespace
}  // namespace norvane
