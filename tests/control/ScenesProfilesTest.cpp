// Scenes and profiles: sending records and scenes to the device (what the amplifier holds
// afterwards equals the record), reading a stored scene back, the scene window's
// acknowledgements.
#include <cmath>

#include "control/MainVolume.h"
#include "device/protocol/Protocol.h"
#include "support/ControllerHarness.h"

namespace norvane {
namespace {

using namespace proto;
using test::ControllerTest;

// A record unlike the reset one in every field a push carries.
void vary(TuningModel& m, int seed) {
    // Seeds go up to 18. At seed 18, output 6 gets role 1 + 5 + 18 = 24 and gain -3 * 5 - 18 = -33
    // dB.
    m.mainVolume = 10 + seed;
    m.mainVolumeMute = seed % 2;
    m.source = 5;
    for (int c = 0; c < kOutputCount; ++c) {
        OutputChannel& ch = m.channels[c];
        ch.gain = static_cast<float>(-3 * c - seed);
        ch.mute = (c + seed) % 2;
        ch.phase = c % 2;
        ch.delay = 0.25f * static_cast<float>(c + seed);
        ch.bypass = c == 3;
        ch.crossover.hp.setFs(80 + 10 * c);
        ch.crossover.hp.setSlope(2);
        ch.crossover.hp.setType(2);
        ch.crossover.lp.setFs(5000 + 100 * seed);
        ch.crossover.lp.setSlope(c);
        // Only band c of channel c is changed, so each channel differs from the reset record in a
        // different band.
        auto bands = m.eqArray(c);
        bands[c].eqGain = -6.5f + static_cast<float>(seed);
        bands[c].eqFactor = 2.3f;
        bands[c].freq = 1000 + c;
        m.outputs[c] = 1 + c + seed;
        // Each mask selects one of inputs 1 to 4. For example, c = 2 with seed 1 gives bit 3,
        // 0b1000.
        m.inputs[5][c] = 1 << ((c + seed) % 4);
        // Each channel gets one trim, in input row c % 4 of source 5.
        m.inputMixVolume[5][c % 4][c] = 40 + c + seed;
    }
}

// Compares what the amplifier holds for `scene` with the record.
void expectDeviceHolds(const emu::AmpState& s, int scene, const TuningModel& m) {
    const emu::SceneWire& w = s.scenes[scene];
    for (int c = 0; c < kOutputCount; ++c) {
        SCOPED_TRACE(testing::Message() << "scene " << scene << " channel " << c);
        const OutputChannel& ch = m.channels[c];
        const emu::ChannelWire& wc = w.ch[c];
        // Gains are compared after truncation to whole dB.
        EXPECT_EQ(wc.gain, static_cast<int>(ch.gain));
        EXPECT_EQ(wc.mute, ch.mute);
        EXPECT_EQ(wc.phase, ch.phase);
        // Delays are compared in whole microseconds, rounded. For example, 0.25 * (1 + 1) = 0.5 ms
        // gives 500 µs, held on the wire as 0 ms and 500 µs.
        EXPECT_EQ(wc.delayMs * 1000 + wc.delayUs, static_cast<int>(ch.delay * 1000 + 0.5f));
        EXPECT_EQ(wc.bypass, ch.bypass ? 1 : 0);
        EXPECT_EQ(wc.role, m.outputs[c]);
        EXPECT_EQ(wc.hp.freq, ch.crossover.hp.fs());
        EXPECT_EQ(wc.hp.type, ch.crossover.hp.type());
        EXPECT_EQ(wc.lp.slope, ch.crossover.lp.slope());
        const auto bands = m.eqArray(c);
        for (int b = 0; b < m.eqSizeFor(c); ++b) {
            EXPECT_EQ(wc.eq[b].freq, bands[b].freq);
            // The wire holds band gain as whole and tenths with an offset of 180 tenths. For
            // example, -5.5 dB is -55 tenths, plus 180 gives 125, so whole 12 and tenths 5.
            const int gainTenths = wc.eq[b].gainWhole * 10 + wc.eq[b].gainTenths - 180;
            EXPECT_EQ(gainTenths, static_cast<int>(std::lround(bands[b].eqGain * 10)));
            // Q is checked only to tenths. For example, 2.3 rounds to 23, which is 230 hundredths:
            // whole 2, hundredths 30.
            EXPECT_EQ(wc.eq[b].qWhole * 100 + wc.eq[b].qHundredths,
                      static_cast<int>(std::lround(bands[b].eqFactor * 10)) * 10);
        }
        // Only source 5 is checked, the source vary() sets.
        EXPECT_EQ(w.mix[5][c], m.inputs[5][c]);
        for (int in = 0; in < 4; ++in) {
            EXPECT_EQ(w.inputTrim[5][in][c], m.inputMixVolume[5][in][c]);
        }
    }
}

// These tests start unconnected and each one connects when it needs to.
class Push : public ControllerTest {};

TEST_F(Push, LiveRecordReachesTheDevice) {
    connect();
    TuningModel record;
    vary(record, 1);
    amp->clearReceived();
    runJob([&] { manager->SetReadCurProfileToMCU(record); });
    // The push is queued, so the amplifier's state is read only after the link's queue has
    // drained.
    ASSERT_TRUE(manager->link().WaitQueueIdle(10000));

    const emu::AmpState s = amp->state();
    expectDeviceHolds(s, 0, record);
    // Seed 1 gives main volume position 11 and mute 1.
    EXPECT_EQ(s.mainLevel, static_cast<int>(6 - static_cast<int>(mainVolumeAttenuation(11))));
    EXPECT_EQ(s.mute, 1);

    // The order: main volume, mute, per channel low-pass, high-pass and its bands, then the
    // six ranges, the masks of the record's source and the mixer rows.
    const auto got = amp->received();
    ASSERT_GT(got.size(), 4u);
    EXPECT_EQ(got[0].sub, dsp::MAIN_VOLUME);
    EXPECT_EQ(got[1].sub, dsp::MUTE);
    EXPECT_EQ(got[2].payload[3], 1);  // filter 1: low-pass first
    EXPECT_EQ(got[3].payload[3], 2);
    EXPECT_EQ(got[4].sub, dsp::EQ);
    // The ranges start after the main volume and mute, plus per channel two filters and 31 bands.
    // The seven range commands follow, then the mixer rows.
    const size_t ranges = 2 + 6 * (2 + 31);
    const uint8_t order[] = {dsp::CH_TYPE, dsp::TRIM,       dsp::MUTE_CH, dsp::PHASE,
                             dsp::DELAY,   dsp::PEQ_BYPASS, dsp::MIX_CH};
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(got[ranges + i].sub, order[i]);
    EXPECT_EQ(got[ranges + 6].payload[1], 5);  // masks of source 5 only
    EXPECT_EQ(got.size(), ranges + 7 + 10);    // and the ten mixer rows
}

TEST_F(Push, ResetRecordSendsTheNearestVolume) {
    connect();
    TuningModel reset;  // mainVolume -5
    amp->clearReceived();
    runJob([&] { manager->SetReadCurProfileToMCU(reset); });
    // Position -5 is below the range. It sends the full attenuation of 66, the same as positions 0
    // and 1.
    EXPECT_EQ(amp->received()[0].payload, (std::vector<uint8_t>{66}));
}

TEST_F(Push, WholeProfileStoresTenScenesAndTheirNames) {
    connect();
    TuningRecords& r = manager->records();
    for (int n = 0; n < kSceneCount; ++n) {
        vary(r.sceneArray[n], n);
        // Nine names are plain ASCII. Scene 10's name is two CJK characters, which tests the name
        // encoding.
        r.sceneName[n] =
            makeSceneName(n == 9 ? u"\u4E2D\u6587" : u"Scene " + std::u16string(1, u'0' + n));
    }
    vary(r.currentProfile, 18);  // the largest seed whose roles and gains the device takes
    runJob([&] { manager->SetReadWholeProfileToMCU(); });
    ASSERT_TRUE(manager->link().WaitQueueIdle(10000));

    const emu::AmpState s = amp->state();
    // Device scene 0 holds the live record and scenes 1 to 10 hold sceneArray[0..9]. The valid
    // mask has ten bits, one per stored scene.
    EXPECT_EQ(s.validMask, 0x3FF);
    for (int n = 1; n <= kSceneCount; ++n) expectDeviceHolds(s, n, r.sceneArray[n - 1]);
    expectDeviceHolds(s, 0, r.currentProfile);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.names[2]), 7), "Scene 2");
    EXPECT_EQ(s.names[9][0], 0xD6);  // GBK

    // A second tool reading the device back gets the same scenes and names.
    test::RecordingView otherView;
    // The second manager has its own view and pump but shares the same emulated amplifier.
    EqualizerManager other(std::make_shared<emu::VirtualBackend>(amp), otherView);
    MessagePump otherPump(other);
    ASSERT_TRUE(ConnectAndSync(other, otherPump, std::chrono::seconds(30)));
    std::atomic<bool> done{false};
    // The reads run on a worker thread while this thread runs the second manager's message pump
    // until the job flags done. The worker is joined before anything is compared.
    std::thread job([&] {
        for (int n = 1; n <= kSceneCount; ++n) other.ReadSceneValues(n);
        other.PC_UI_Status_Init();
        other.WaitForEventsApplied();
        done = true;
    });
    otherPump.runUntil([&] { return done.load(); }, std::chrono::seconds(60));
    job.join();
    for (int n = 0; n < kSceneCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(other.records().sceneName[n], r.sceneName[n]);
        const TuningModel& a = other.records().sceneArray[n];
        const TuningModel& b = r.sceneArray[n];
        EXPECT_EQ(a.outputs, b.outputs);
        for (int c = 0; c < kOutputCount; ++c) {
            EXPECT_EQ(a.channels[c].gain, b.channels[c].gain);
            EXPECT_EQ(a.channels[c].delay, b.channels[c].delay);
            EXPECT_EQ(a.eqArray(c)[c].eqGain, b.eqArray(c)[c].eqGain);
        }
    }
}

TEST_F(Push, StoredSceneIsReadIntoItsRecord) {
    amp->editState([](emu::AmpState& s) {
        s.scenes[4].ch[0].gain = -30;
        s.scenes[4].ch[1].role = 21;
        s.scenes[4].ch[2].eq[0].gainWhole = 24;
    });
    connect();
    runJob([&] { manager->ReadSceneValues(4); });
    // Device scene n is read into sceneArray[n - 1]. A wire gainWhole of 24 with 0 tenths gives
    // (240 - 180) / 10 = 6 dB, and the live record is left as it was.
    const TuningModel& scene = manager->records().sceneArray[3];
    EXPECT_EQ(scene.channels[0].gain, -30.0f);
    EXPECT_EQ(scene.outputs[1], 21);
    EXPECT_EQ(scene.eqArray(2)[0].eqGain, 6.0f);
    EXPECT_EQ(manager->live().channels[0].gain, 0.0f);
}

// The scene window, while it is open, hears the amplifier's acknowledgements.
TEST_F(Push, SceneAcknowledgementsReachTheOpenSceneWindow) {
    struct Recorder : ScenesView {
        void sceneSaved(int n) override { events.push_back("saved " + std::to_string(n)); }
        void sceneDeleted(int n) override { events.push_back("deleted " + std::to_string(n)); }
        void currentScene(int n) override { events.push_back("current " + std::to_string(n)); }
        std::vector<std::string> events;
    } window;
    connect();
    runJob([&] { manager->link().SaveScene(3, 0); });  // no window open: nobody hears it
    manager->SetScenesView(&window);
    runJob([&] {
        manager->link().SaveScene(4, 0);
        // Asking for the scene ID reports scene 4 as current, since it was just saved.
        manager->link().Get_Scene_ID();
        manager->link().DeleteScene(4);
    });
    manager->SetScenesView(nullptr);
    EXPECT_EQ(window.events, (std::vector<std::string>{"saved 4", "current 4", "deleted 4"}));
}

}  // namespace
}  // namespace norvane
