// Connecting: the read-back fills the records from the device, in the documented order, and
// every kind of device ends in the right state with the right message.
#include <thread>

#include "app/TextCatalog.h"
#include "device/protocol/Protocol.h"
#include "device/transport/Backends.h"
#include "device/transport/RelayServer.h"
#include "device/transport/TcpBackend.h"
#include "support/ControllerHarness.h"
#include "support/RawClient.h"

namespace norvane {
namespace {

using namespace proto;
using test::ControllerTest;

// These tests use the harness members amp, manager, view and pump, and its connect() and build().
class Connect : public ControllerTest {};

TEST_F(Connect, ReadBackFillsTheRecordsWithTheDevicesValues) {
    // Every field set here differs from the state the read-back would otherwise find, so each
    // check below proves a value was read from the device.
    amp->editState([](emu::AmpState& s) {
        // The source code 0x56 reads back as source 5, following the code-to-index mapping tested
        // in DeviceEventApplyTest.
        s.sourceCode = 0x56;
        s.mainLevel = 0;
        s.mute = 1;
        s.ampMute = 1;
        emu::SceneWire& live = s.scenes[0];
        // These raw wire fields are expected to read back as 1000 Hz, 2.5 and -3.5 in the checks
        // below.
        live.ch[1].eq[5] = {1000, 2, 50, 14, 5};
        live.ch[2].gain = -12;
        // The two delay parts combine into the 4.029 expected below.
        live.ch[3].delayMs = 4;
        live.ch[3].delayUs = 29;
        live.ch[4].mute = 1;
        live.ch[5].phase = 1;
        live.ch[0].role = 1;
        live.ch[1].role = 7;
        live.ch[2].hp = {2, 3000, 4};
        live.ch[2].bypass = 1;
        live.link = 1;
        live.lock = 1;  // linked outputs are locked
        live.mix[5][2] = 0x0C;
        live.inputTrim[2][1][4] = 60;
        live.cross[0][1] = {2, 1, 20};
        const char name[] = "Concert";
        std::copy(name, name + 7, s.names[3]);
        std::fill(s.names[3] + 7, s.names[3] + 16, 0);
        // The mask is copied as it is into sceneValidMask.
        s.validMask = 0x0208;
    });
    // After connecting, the state is Connected, the queue is on, loading has ended, and no message
    // was shown.
    connect();
    EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    EXPECT_TRUE(manager->link().QueueEnabled());
    EXPECT_FALSE(view.loading);
    EXPECT_TRUE(view.messages.empty());

    const TuningRecords& r = manager->records();
    const TuningModel& m = r.currentProfile;
    EXPECT_EQ(m.model, 77);
    EXPECT_EQ(m.mainVersion, 1);
    EXPECT_EQ(m.slaveVersion, 45);
    EXPECT_EQ(m.source, 5);
    // A main level of 0 gives slider position 28, matching the mapping tested in
    // DeviceEventApplyTest.
    EXPECT_EQ(m.mainVolume, 28);
    EXPECT_EQ(m.mainVolumeMute, 1);
    // ampMute 1 reads as ampOn 0, the same inversion as the 0x3F values in SimpleLiveValues.
    EXPECT_EQ(m.ampOn, 0);
    const EqBand& band = m.eqArray(1)[5];
    EXPECT_EQ(band.freq, 1000);
    EXPECT_EQ(band.eqFactor, 2.5f);
    EXPECT_EQ(band.eqGain, -3.5f);
    EXPECT_EQ(m.channels[2].gain, -12.0f);
    EXPECT_EQ(m.channels[3].delay, 4.029f);
    EXPECT_EQ(m.channels[4].mute, 1);
    EXPECT_EQ(m.channels[5].phase, 1);
    EXPECT_EQ(m.outputs[0], 1);
    EXPECT_EQ(m.outputs[1], 7);
    EXPECT_EQ(m.channels[2].crossover.hp.fs(), 3000);
    EXPECT_EQ(m.channels[2].crossover.hp.type(), 2);
    EXPECT_EQ(m.channels[2].crossover.hp.slope(), 4);
    EXPECT_TRUE(m.channels[2].bypass);
    EXPECT_EQ(m.linkMode, 1);
    EXPECT_EQ(m.linkOutputs[0], 1);
    EXPECT_EQ(m.inputs[5][2], 0x0C);
    EXPECT_EQ(m.inputMixVolume[2][1][4], 60);
    EXPECT_EQ(m.csmViceSource[0][1], 2);
    // The wire gain 20 reads as -12, matching the same case in CrossSourceMix.
    EXPECT_EQ(m.csmViceGain[0][1], -12);
    EXPECT_EQ(sceneNameText(r.sceneName[3]), u"Concert");
    EXPECT_EQ(sceneNameText(r.sceneName[0]), u"");  // erased
    EXPECT_EQ(r.sceneValidMask, 0x0208);
    // The curves were computed from what was read: channel 1's cut at 1 kHz shows.
    EXPECT_LT(m.responseCurves[1].curveGain[300], 0.0);
}

TEST_F(Connect, ReadBackAsksInTheDocumentedOrder) {
    // Channel 2 with 20 bands is read as 0-7, 8-15, 16-19; a channel without bands not at all.
    manager->live().channels[2].eqSize = 20;
    manager->live().channels[4].eqSize = 0;
    connect();
    // Each request is recorded as its class and subcommand. The payloads of EQ requests are kept
    // apart so their band ranges can be checked.
    std::vector<std::pair<int, int>> got;  // (class, subcommand) of each request
    std::vector<std::vector<uint8_t>> eq;
    for (const emu::ReceivedCommand& c : amp->received()) {
        got.emplace_back(c.cls, c.sub);
        if (c.cls == CMD_DSP && c.sub == dsp::EQ) eq.push_back(c.payload);
    }
    std::vector<std::pair<int, int>> expected = {
        {3, 0x1F}, {3, 0x08}, {1, 0x01}, {1, 0x02}, {1, 0x03}, {1, 0x04},
        {1, 0x3F}, {1, 0x35}, {2, 0x0F}, {1, 0x07}, {1, 0x0D}, {1, 0x34},
        {1, 0x0E}, {1, 0x0F}, {1, 0x05}, {1, 0x05}, {1, 0x12}};
    // Each channel's EQ is read in requests covering up to 8 bands. Four channels take four
    // requests each, channel 2 takes three and channel 4 none, for 19 in all.
    const size_t eqRequests = 4 + 4 + 3 + 4 + 0 + 4;
    for (size_t i = 0; i < eqRequests; ++i) expected.push_back({1, 0x06});
    for (int sub : {0x08, 0x09, 0x0A}) expected.push_back({1, sub});
    for (int s = 0; s < 9; ++s) expected.push_back({1, 0x0B});
    for (int i = 0; i < 10; ++i) expected.push_back({1, 0x24});  // 2 + 2 + 2 + 4 inputs
    for (int i = 0; i < 10; ++i) expected.push_back({1, 0x47});
    for (int i = 0; i < 10; ++i) expected.push_back({2, 0x0B});
    EXPECT_EQ(got, expected);
    ASSERT_GE(eq.size(), 11u);
    // Channels 0 and 1 use requests 0-7, so requests 8-10 belong to channel 2 and request 11
    // starts channel 3. The last three bytes of each payload hold the channel and the first and
    // last band.
    EXPECT_EQ(eq[8], (std::vector<uint8_t>{0, 0, 2, 0, 7}));
    EXPECT_EQ(eq[9], (std::vector<uint8_t>{0, 0, 2, 8, 15}));
    EXPECT_EQ(eq[10], (std::vector<uint8_t>{0, 0, 2, 16, 19}));
    EXPECT_EQ(eq[11], (std::vector<uint8_t>{0, 0, 3, 0, 7}));
}

// Calling ConnectDevice(true) while connected disconnects. The model is then forgotten, and the
// last thing sent is the same class 3, 0x1F pair that opens the read-back, this time with 0.
TEST_F(Connect, ConnectButtonToggles) {
    connect();
    EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    manager->ConnectDevice(true);
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
    EXPECT_FALSE(manager->link().IsDeviceOpen());
    EXPECT_EQ(manager->modelNumber(), -1);
    EXPECT_EQ(amp->received().back(), (emu::ReceivedCommand{3, 0x1F, OP_SET, {0}}));
    connect();
    EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    // The first state the view recorded is Connecting.
    EXPECT_EQ(view.states.front(), ConnectState::Connecting);
}

TEST_F(Connect, NoDevice) {
    amp->unplug();
    // With the amplifier unplugged, ConnectDevice(false) shows nothing. ConnectDevice(true) shows
    // the virtual amplifier's failure text.
    manager->ConnectDevice(false);
    EXPECT_TRUE(view.messages.empty());
    manager->ConnectDevice(true);
    EXPECT_EQ(view.messages, (std::vector<std::string>{"${device_connect_fail_virtual}"}));
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
}

// A failure names what the user can check: the USB cable, the relay's address, or the virtual
// amplifier's plug; an address goes into the text as it is.
TEST(ConnectFailure, TheMessageFitsTheTransport) {
    test::RecordingView view;
    // Each case gives a device string, whether it opened, and the expected text. For usb the text
    // is the same either way. A virtual device that opened but failed gives the no-answer text.
    const struct {
        const char* device;
        bool opened;
        std::string expected;
    } cases[] = {
        {"usb", false, "${device_connect_fail}"},
        {"usb", true, "${device_connect_fail}"},
        {"virtual", false, "${device_connect_fail_virtual}"},
        {"virtual", true, "${device_no_answer}"},
        {"tcp:127.0.0.1:9", false, "${device_connect_fail_tcp}"},  // no texts loaded: the key
    };
    for (const auto& c : cases) {
        std::string error;
        const BackendChoice choice = makeBackend(c.device, error);
        ASSERT_TRUE(choice.backend) << error;
        EqualizerManager manager(choice.backend, view);
        EXPECT_EQ(manager.connectFailureText(c.opened), c.expected) << c.device;
    }
    TextCatalog& texts = TextCatalog::Global();
    ASSERT_TRUE(texts.GetLanguage().empty());  // the controller tests load no language
    ASSERT_TRUE(texts.AddLanguage(
        R"(<L><Text id="${device_connect_fail_tcp}" value="No amplifier at %s (%d%%)."/></L>)",
        "en"));
    // Clearing happens in a destructor, so the global catalog is emptied even when a later check
    // stops the test early. The other controller tests expect no language loaded.
    struct Cleared {
        ~Cleared() { TextCatalog::Global().Clear(); }
    } cleared;
    std::string error;
    EqualizerManager manager(makeBackend("tcp:example.org:7000", error).backend, view);
    // Only %s is replaced, by the host and port as written. The text's other percent sequences
    // stay literal.
    EXPECT_EQ(manager.connectFailureText(false), "No amplifier at example.org:7000 (%d%%).");
}

// A relay that serves another program says so, and the message says it too.
TEST(ConnectFailure, ARelayInUseIsToldApart) {
    // A relay serving a virtual amplifier runs on its own thread, on a port the system picks.
    auto amp = std::make_shared<emu::VirtualAmplifier>();
    RelayServer server(std::make_shared<emu::VirtualBackend>(amp));
    std::string error;
    ASSERT_TRUE(server.listen("127.0.0.1", 0, error)) << error;
    std::thread runner([&] { server.run(); });
    {
        test::RawClient holder(server.port());
        ASSERT_TRUE(holder.served());
        test::RecordingView view;
        // The TcpBackend connects to the relay that the holder already occupies.
        EqualizerManager manager(std::make_shared<TcpBackend>("127.0.0.1", server.port(), 3000),
                                 view);
        manager.ConnectDevice(true);
        EXPECT_EQ(view.messages, (std::vector<std::string>{"${device_in_use}"}));
        EXPECT_EQ(manager.connectState(), ConnectState::Disconnected);
    }
    // stop() has to come first so that run() returns. Otherwise join() would wait forever.
    server.stop();
    runner.join();
}

TEST_F(Connect, SilentHandshakeFails) {
    // The cap is lowered before build(), so the unanswered handshake ends quickly.
    waitCapMs = 200;
    build();
    amp->dropNextAnswers(1);  // the handshake's
    connect();
    EXPECT_EQ(view.messages, (std::vector<std::string>{"${device_no_answer}"}));
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
    EXPECT_FALSE(manager->link().IsDeviceOpen());
    EXPECT_FALSE(view.loading);
}

TEST_F(Connect, AnotherModelIsRefusedWithItsNumber) {
    identity.model = 76;
    build();
    connect();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "${device_not_match} 76");
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
    EXPECT_EQ(manager->modelNumber(), -1);
    EXPECT_FALSE(manager->link().IsDeviceOpen());
    // Nothing but the handshake was asked.
    EXPECT_EQ(amp->received().size(), 3u);  // take, handshake, goodbye
}

// Only the first plug-out shows a notice. Later ones are suppressed by an open upgrade window, and
// then by a forced update alone, since upgradeOpen is turned back off before that case.
TEST_F(Connect, PlugOutNoticeUnlessAnUpgradeRuns) {
    connect();
    manager->DevicePlugOut();
    EXPECT_EQ(view.plugOutNotices, 1);
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
    connect();
    view.upgradeOpen = true;
    manager->DevicePlugOut();
    EXPECT_EQ(view.plugOutNotices, 1);
    connect();
    view.upgradeOpen = false;
    manager->SetForcedUpdateRunning(true);
    manager->DevicePlugOut();
    EXPECT_EQ(view.plugOutNotices, 1);
}

// An arrival while connected (a second interface or amplifier) keeps the connection; one
// while disconnected connects.
TEST_F(Connect, PlugInConnectsOnlyWhenDisconnected) {
    connect();
    // Clearing the received list means the check below sees only requests made after the arrival.
    amp->clearReceived();
    manager->DevicePlugin();
    EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    EXPECT_TRUE(amp->received().empty());
    manager->DisconnectDevice();
    manager->DevicePlugin();
    // The state is checked as not Disconnected, so both Connecting and Connected pass.
    EXPECT_NE(manager->connectState(), ConnectState::Disconnected);
    EXPECT_TRUE(manager->link().IsDeviceOpen());
}

TEST_F(Connect, DspOffReportDisconnects) {
    connect();
    // The report is queued on the amplifier. The controller sees it only when a later request
    // reads it and the pump is drained.
    amp->reportDspStatus(0);
    // Reads the report on the way.
    ASSERT_EQ(manager->link().Get_Source(), LinkResult::Acknowledged);
    pump->drain();
    EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
    EXPECT_EQ(view.messages.back(), "${dsp_is_off}");
}

// The controller remembers what a DSP status report said when it ended the connection, so that
// a program without a window can say what happened; connecting again forgets it.
TEST_F(Connect, DspStatusReportThatEndedTheConnectionIsKept) {
    // Both status values end the connection. The report is kept as a bool, and the next connect()
    // resets it to nullopt, which the second pass checks first.
    const std::pair<uint8_t, bool> cases[] = {{0, false}, {1, true}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        connect();
        EXPECT_EQ(manager->dspStatusReport(), std::nullopt);
        amp->reportDspStatus(value);
        ASSERT_EQ(manager->link().Get_Source(), LinkResult::Acknowledged);
        pump->drain();
        EXPECT_EQ(manager->connectState(), ConnectState::Disconnected);
        EXPECT_EQ(manager->dspStatusReport(), std::optional<bool>(on));
    }
}

}  // namespace
}  // namespace norvane
