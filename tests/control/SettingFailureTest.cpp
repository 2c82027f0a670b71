// Settings the amplifier did not take and read-backs that missed answers: the user is told
// which, the window shows what the amplifier holds, and a push says what it could not set.
#include <functional>
#include <optional>

#include "control/ExchangeTally.h"
#include "control/SettingName.h"
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;
using Knob = std::function<void(emu::VirtualAmplifier&)>;

const Knob kNoKnob = [](emu::VirtualAmplifier&) {};
Knob refuse(const char* name, int times = emu::VirtualAmplifier::kAlways) {
    return [=](emu::VirtualAmplifier& a) { a.refuseCommand(name, times); };
}
Knob unanswered(const char* name, int times = emu::VirtualAmplifier::kAlways) {
    return [=](emu::VirtualAmplifier& a) { a.leaveUnanswered(name, times); };
}

class SettingFailure : public test::ControllerTest {
protected:
    void SetUp() override {
        waitCapMs = 200;
        ControllerTest::SetUp();
    }

    // A fresh controller and view, connected to an amplifier whose output 3 has -12 dB, with
    // `knob` set once the read-back is over (or before it, for the read-back's own knobs).
    void start(const Knob& knob, bool beforeReadBack = false) {
        manager.reset();
        view = test::RecordingView{};
        build();
        amp->editState([](emu::AmpState& s) { s.scenes[0].ch[2].gain = -12; });
        if (beforeReadBack) knob(*amp);
        connect();
        if (!beforeReadBack) knob(*amp);
        amp->clearReceived();
    }

    // Until everything an edit caused is over: queued commands sent (with their second try),
    // notices handled, read-backs answered and applied.
    void settle() {
        ASSERT_TRUE(manager->link().WaitQueueIdle(10000));
        pump->drain();
        ASSERT_TRUE(pump->runUntil([&] { return manager->settingReadBackIdle(); }, 10s));
        pump->drain();
    }

    std::vector<emu::ReceivedCommand> receivedOf(uint8_t sub, uint8_t op) const {
        std::vector<emu::ReceivedCommand> got;
        for (const emu::ReceivedCommand& c : amp->received()) {
            if (c.cls == CMD_DSP && c.sub == sub && c.op == op) got.push_back(c);
        }
        return got;
    }
};

// A channel volume the amplifier does not take, even the second time, is named to the user
// once and read back, so the strip shows the amplifier's -12 dB again; one taken the second
// time is neither named nor read back.
TEST_F(SettingFailure, AChannelVolumeNotTakenIsNamedAndReadBack) {
    struct Case {
        const char* name;
        Knob knob;
        bool notTaken;
        int gain;  // what the amplifier holds, and the strip shows, afterwards
    };
    const Case cases[] = {
        {"refused always", refuse("Trim_Ctrl"), true, -12},
        {"refused once", refuse("Trim_Ctrl", 1), false, -6},
        {"unanswered twice", unanswered("Trim_Ctrl", 2), true, -12},
        {"unanswered once", unanswered("Trim_Ctrl", 1), false, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.knob);
        manager->SetChVolume(2, -60);
        settle();
        EXPECT_EQ(receivedOf(dsp::TRIM, OP_SET).size(), 2u);
        if (c.notTaken) {
            EXPECT_EQ(view.notTaken, std::vector<std::string>{"Trim_Ctrl channel 3"});
            EXPECT_EQ(
                receivedOf(dsp::TRIM, OP_GET),
                (std::vector<emu::ReceivedCommand>{{CMD_DSP, dsp::TRIM, OP_GET, {0, 0, 2, 2}}}));
        } else {
            EXPECT_TRUE(view.notTaken.empty());
            EXPECT_TRUE(receivedOf(dsp::TRIM, OP_GET).empty());
        }
        EXPECT_EQ(amp->state().scenes[0].ch[2].gain, c.gain);
        EXPECT_EQ(manager->live().channels[2].gain, static_cast<float>(c.gain));
        EXPECT_EQ(view.volumeSlider[2], c.gain * 10);
        EXPECT_EQ(manager->connectState(), ConnectState::Connected);
    }
}

// A setter still queued when the connection ends fails because it ended: no notice, nothing
// read back.
TEST_F(SettingFailure, FailuresOnceDisconnectedAreNotTold) {
    start(unanswered("Trim_Ctrl"));
    manager->SetChVolume(2, -60);
    manager->DisconnectDevice();
    settle();
    EXPECT_TRUE(view.notTaken.empty());
    EXPECT_TRUE(receivedOf(dsp::TRIM, OP_GET).empty());
}

// A read-back getter without an answer is asked once more; what is still missing is kept by
// name and told once the connection is up.
TEST_F(SettingFailure, ReadBackAsksAgainAndTellsWhatIsMissing) {
    struct Case {
        const char* name;
        Knob knob;
        std::vector<std::string> misses;
    };
    const Case cases[] = {
        {"answered", kNoKnob, {}},
        {"unanswered once", unanswered("Get_Delay", 1), {}},
        {"refused once", refuse("Get_Delay", 1), {}},
        {"unanswered always", unanswered("Get_Delay"), {"Get_Delay"}},
        {"refused always", refuse("Get_Delay"), {"Get_Delay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.knob, true);
        EXPECT_EQ(manager->connectState(), ConnectState::Connected);
        EXPECT_EQ(manager->readBackMisses(), c.misses);
        if (c.misses.empty()) {
            EXPECT_TRUE(view.messages.empty());
        } else {
            ASSERT_EQ(view.messages.size(), 1u);
            EXPECT_NE(view.messages[0].find("Get_Delay"), std::string::npos) << view.messages[0];
        }
    }
}

TEST_F(SettingFailure, AStoredSceneReadTellsWhatIsMissing) {
    start(refuse("Get_Trim"));
    runJob([&] { manager->ReadSceneValues(3); });
    EXPECT_EQ(manager->readBackMisses(), std::vector<std::string>{"Get_Trim"});
    EXPECT_EQ(receivedOf(dsp::TRIM, OP_GET),
              std::vector<emu::ReceivedCommand>(2, {CMD_DSP, dsp::TRIM, OP_GET, {3, 0, 0, 5}}));
    amp->clearCommandFaults();
    runJob([&] { manager->ReadSceneValues(3); });
    EXPECT_TRUE(manager->readBackMisses().empty());
}

// A push sends each setter it sends now once more when it fails and keeps what still did not
// take; its queued setters that fail are named to the view like any edit.
TEST_F(SettingFailure, APushSaysWhatDidNotTake) {
    struct Case {
        const char* name;
        Knob knob;
        std::vector<std::string> pushFailures;
        std::vector<std::string> notTaken;
    };
    const Case cases[] = {
        {"all taken", kNoKnob, {}, {}},
        {"a setter sent now refused once", refuse("Trim_Ctrl", 1), {}, {}},
        {"a setter sent now refused always", refuse("Trim_Ctrl"), {"Trim_Ctrl channels 1-6"}, {}},
        {"a queued setter refused twice",
         refuse("Input_Mix_Trim_Ctrl", 2),  // the first row
         {},
         {"Input_Mix_Trim_Ctrl source 1 input 1 channels 1-6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.knob);
        const TuningModel record = manager->live();
        runJob([&] { manager->SetReadCurProfileToMCU(record); });
        settle();
        EXPECT_EQ(manager->pushFailures(), c.pushFailures);
        EXPECT_EQ(view.notTaken, c.notTaken);
    }
}

TEST(ExchangeTally, AsksOnceMoreAndNotesWhatStillFailed) {
    struct Case {
        const char* name;
        std::vector<LinkResult> results;  // what the exchange returns, call by call
        size_t calls;
        bool ok;
    };
    using R = LinkResult;
    const Case cases[] = {
        {"acknowledged", {R::Acknowledged}, 1, true},
        {"queued", {R::Queued}, 1, true},
        {"refused, then acknowledged", {R::Refused, R::Acknowledged}, 2, true},
        {"unanswered, then acknowledged", {R::NoAnswer, R::Acknowledged}, 2, true},
        {"refused twice", {R::Refused, R::Refused}, 2, false},
        {"unanswered twice", {R::NoAnswer, R::NoAnswer}, 2, false},
        {"dropped unsent", {R::Dropped}, 1, false},
    };
    auto amp = std::make_shared<emu::VirtualAmplifier>();
    DeviceLink link(std::make_shared<emu::VirtualBackend>(amp));
    link.OpenDevice();
    ASSERT_TRUE(link.IsDeviceOpen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeTally tally(link);
        size_t calls = 0;
        EXPECT_EQ(tally.run("Get_Trim", [&] { return c.results.at(calls++); }), c.ok);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(tally.failed(),
                  c.ok ? std::vector<std::string>{} : std::vector<std::string>{"Get_Trim"});
        EXPECT_FALSE(tally.deviceGone());
    }
}

TEST(ExchangeTally, SendsNothingOnceTheDeviceHasGone) {
    struct Case {
        const char* name;
        std::function<void(emu::VirtualAmplifier&, DeviceLink&)> leave;
    };
    const Case cases[] = {
        {"unplugged", [](emu::VirtualAmplifier& a, DeviceLink&) { a.unplug(); }},
        {"closed", [](emu::VirtualAmplifier&, DeviceLink& l) { l.CloseHIDDevice(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto amp = std::make_shared<emu::VirtualAmplifier>();
        DeviceLink link(std::make_shared<emu::VirtualBackend>(amp));
        link.OpenDevice();
        ExchangeTally tally(link);
        int calls = 0;
        auto exchange = [&] {
            ++calls;
            return LinkResult::Acknowledged;
        };
        EXPECT_TRUE(tally.run("Get_Source", exchange));
        c.leave(*amp, link);
        EXPECT_FALSE(tally.run("Get_Delay", exchange));
        EXPECT_FALSE(tally.run("Get_Trim", exchange));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(tally.deviceGone());
        EXPECT_EQ(tally.failed(), (std::vector<std::string>{"Get_Delay", "Get_Trim"}));
    }
}

TEST(ExchangeTally, ListsEachNameOnceWithItsCount) {
    std::vector<std::string> many;
    for (int i = 1; i <= 12; ++i) many.push_back("N" + std::to_string(i));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"Get_Delay"}, "Get_Delay"},
        {{"Get_EQ", "Get_Trim", "Get_EQ", "Get_EQ"}, "Get_EQ (3 times), Get_Trim"},
        {many, "N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 and 2 more"},
    };
    for (const auto& [names, text] : cases) EXPECT_EQ(listNames(names), text);
}

TEST(SettingName, BuilderAndKeyFieldsCountedFromOne) {
    auto trim = [](int scene, int first, int last) {
        TrimSet v{RangeHeader{scene, 0, first, last}, {}};
        for (int ch = first; ch <= last; ++ch) v.attenuations.push_back(units::AttenuationDb{6});
        return *encode<Command::Trim_Ctrl>(v).request;
    };
    const std::pair<Request, std::string> cases[] = {
        {trim(0, 2, 2), "Trim_Ctrl channel 3"},
        {trim(3, 0, 5), "Trim_Ctrl channels 1-6, scene 3"},
        {*encode<Command::EQ_Ctrl>(EqSet{0, 0, 1, 4, 1000, units::Q{2.0}, units::GainDb{-3.0}})
              .request,
         "EQ_Ctrl channel 2 band 5"},
        {*encode<Command::Filter_Ctrl>(FilterSet{0, 0, 0, 2, 1, 80, 2}).request,
         "Filter_Ctrl channel 1 high-pass"},
        {*encode<Command::Mix_Ch_Ctrl>(MixSet{RangeHeader{0, 5, 0, 5}, {1, 2, 3, 4, 5, 6}}).request,
         "Mix_Ch_Ctrl source 6 channels 1-6"},
        {*encode<Command::Input_Mix_Trim_Ctrl>(
              InputTrimSet{InputTrimHeader{4, 2, 1, 0, 5}, {0, 0, 0, 0, 0, 100}})
              .request,
         "Input_Mix_Trim_Ctrl source 3 input 2 channels 1-6, scene 4"},
        {*encode<Command::Cross_Source_Mix_Ctrl>(CrossMixSet{0, 0, 1, 2, 0, 32}).request,
         "Cross_Source_Mix_Ctrl source 1 input 2"},
        {*encode<Command::CH_Lock_Ctrl>(LockSet{2, 1}).request, "CH_Lock_Ctrl, scene 2"},
        {*encode<Command::Set_MemData>(MemoryWord{0x1234, 7}).request,
         "Set_MemData address 0x00001234"},
        {*encode<Command::Main_Volume_Ctrl>(MainVolumeSet{units::AttenuationDb{10}}).request,
         "Main_Volume_Ctrl"},
        {Request{CMD_DSP, dsp::TRIM, OP_SET, {0}}, "Trim_Ctrl"},  // too short to read
        {Request{CMD_DSP, 0x7E, OP_SET, {}}, "command 0x01/0x7e"},
    };
    for (const auto& [request, name] : cases) EXPECT_EQ(settingName(request), name);
}

}  // namespace
}  // namespace norvane
