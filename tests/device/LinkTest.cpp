// DeviceLink's own behaviour: opening, the sending rule and the worker, waits, results of
// exchanges, the worker's second try and failure report, the handshake's identity, and the
// virtual amplifier's fault knobs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "device/protocol/Protocol.h"
#include "support/VirtualLink.h"

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::ScriptedBackend;

// Milliseconds since start on the steady clock, to check that a wait lasted as long, or ended as
// soon, as expected.
long elapsedMs(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Each case makes the backend fail to read some of its four strings. OpenDevice returns 0 in every
// case, so whether the device opened shows only in IsDeviceOpen.
TEST(DeviceLinkOpen, NeedsTwoOfTheFourStrings) {
    struct Case {
        bool fail[4];
        bool opens;
    };
    const Case cases[] = {
        {{false, false, false, false}, true},
        {{true, true, false, false}, true},
        {{true, true, true, false}, false},  // only the indexed string reads
        {{true, true, true, true}, false},
        {{false, false, false, true}, true},  // hidraw never reads the indexed string
    };
    for (const Case& c : cases) {
        auto backend = std::make_shared<ScriptedBackend>();
        // failStrings is overwritten whole from the case's four flags before the link opens.
        std::copy(std::begin(c.fail), std::end(c.fail), backend->state->failStrings);
        DeviceLink link(backend);
        EXPECT_EQ(link.OpenDevice(), 0);
        EXPECT_EQ(link.IsDeviceOpen(), c.opens);
    }
}

// The backend's init result comes back as OpenDevice's return, and no device is left open.
TEST(DeviceLinkOpen, InitErrorIsReturnedAndNothingOpens) {
    auto backend = std::make_shared<ScriptedBackend>();
    backend->initResult = -1;
    DeviceLink link(backend);
    EXPECT_EQ(link.OpenDevice(), -1);
    EXPECT_FALSE(link.IsDeviceOpen());
}

// With every read failing, ReadHIDData keeps retrying until the 300 ms timeout and then returns 0.
// Between 2 and 60 reads means each retry paused about 5 ms or more rather than looping at full
// speed.
TEST(DeviceLinkRead, ReadErrorsAreRetriedWithoutSpinning) {
    auto backend = std::make_shared<ScriptedBackend>();
    backend->state->readErrors = true;
    DeviceLink link(backend);
    link.OpenDevice();
    ASSERT_TRUE(link.IsDeviceOpen());
    uint8_t buf[65];
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadHIDData(buf, 300), 0);
    EXPECT_GE(elapsedMs(start), 280);
    // A pause between retries: a few dozen reads in 300 ms, not millions.
    std::lock_guard lock(backend->state->mutex);
    EXPECT_LE(backend->state->reads, 60);
    EXPECT_GE(backend->state->reads, 2);
}

// A read that simply times out is tried once: the call lasts the whole 150 ms and returns 0.
TEST(DeviceLinkRead, TimeoutIsNotRetried) {
    auto backend = std::make_shared<ScriptedBackend>();
    DeviceLink link(backend);
    link.OpenDevice();
    uint8_t buf[65];
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadHIDData(buf, 150), 0);
    EXPECT_GE(elapsedMs(start), 140);
    std::lock_guard lock(backend->state->mutex);
    EXPECT_EQ(backend->state->reads, 1);
}

// Before OpenDevice nothing is tried: the read returns 0, the raw send fails and a getter reports
// NoAnswer.
TEST(DeviceLinkRead, ClosedLinkNeitherReadsNorWrites) {
    auto backend = std::make_shared<ScriptedBackend>();
    DeviceLink link(backend);
    uint8_t buf[65];
    EXPECT_EQ(link.ReadHIDData(buf, 1000), 0);
    EXPECT_FALSE(link.SendCtrlCommand(1, 2, OP_GET, nullptr, 0));
    EXPECT_EQ(link.Get_Main_Volume(), LinkResult::NoAnswer);
}

// Fixture over a virtual amplifier; its tests use the link, amp and decoder members it provides.
class Link : public test::VirtualLinkTest {};

// A setter called with false as its last argument is handed to the worker. It is Dropped while the
// queue is disabled and Queued afterwards, and the amplifier receives the queued commands in call
// order.
TEST_F(Link, DeferredCommandsAreSentInOrderOnlyWhileTheQueueIsEnabled) {
    const uint8_t on[] = {1}, off[] = {0};
    EXPECT_EQ(link->Mute_Ch_Ctrl(0, 0, 0, 0, on, false), LinkResult::Dropped);  // queue disabled
    link->EnableQueue();
    EXPECT_EQ(link->Mute_Ch_Ctrl(0, 0, 1, 1, on, false), LinkResult::Queued);
    EXPECT_EQ(link->Phase_Ctrl(0, 0, 2, 2, on, false), LinkResult::Queued);
    EXPECT_EQ(link->Mute_Ch_Ctrl(0, 0, 1, 1, off, false), LinkResult::Queued);
    ASSERT_TRUE(link->WaitQueueIdle(5000));
    const auto got = amp->received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{1, 0x09, OP_SET, {0, 0, 1, 1, 1}}));
    EXPECT_EQ(got[1], (emu::ReceivedCommand{1, 0x0A, OP_SET, {0, 0, 2, 2, 1}}));
    EXPECT_EQ(got[2], (emu::ReceivedCommand{1, 0x09, OP_SET, {0, 0, 1, 1, 0}}));
    // The last write to channel 1's mute wins, so it ends off.
    EXPECT_EQ(amp->state().scenes[0].ch[1].mute, 0);
    EXPECT_EQ(amp->state().scenes[0].ch[2].phase, 1);
}

// An edit made while closed is dropped, not kept for later. After reopening and enabling the
// queue, the only command the amplifier holds is the goodbye sent by CloseHIDDevice(true).
TEST_F(Link, DeferredEditWhileDisconnectedIsNeverSent) {
    link->CloseHIDDevice(true);  // the goodbye is the last thing the amplifier hears
    const uint8_t on[] = {1};
    EXPECT_EQ(link->Mute_Ch_Ctrl(0, 0, 0, 0, on, false), LinkResult::Dropped);
    link->OpenDevice();
    link->EnableQueue();
    ASSERT_TRUE(link->WaitQueueIdle(2000));
    const auto got = amp->received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{3, 0x1F, OP_SET, {0}}));
}

// A drag queues a value per step; values of the same setting still waiting are replaced by the
// newest, so the amplifier ends on the last value without working through the stale ones,
// and commands for other settings keep their order.
TEST_F(Link, ANewerValueReplacesTheSameSettingStillWaiting) {
    // At 20 ms per answer the worker is still busy with early steps while later ones arrive, so
    // waiting trims of channel 2 can be replaced.
    amp->setLatency(20ms);
    link->EnableQueue();
    for (int step = 0; step <= 20; ++step) {
        const float attenuation = static_cast<float>(step);
        link->Trim_Ctrl(0, 0, 2, 2, &attenuation, false);
    }
    const uint8_t on[] = {1};
    link->Mute_Ch_Ctrl(0, 0, 2, 2, on, false);
    const float last = 30.0f, other = 5.0f;
    link->Trim_Ctrl(0, 0, 2, 2, &last, false);
    link->Trim_Ctrl(0, 0, 3, 3, &other, false);
    ASSERT_TRUE(link->WaitQueueIdle(5000));

    std::vector<uint8_t> channel2;  // the attenuations channel 2 received, in order
    std::vector<int> kinds;         // 2: trim of channel 2, 3: trim of channel 3, 9: mute
    for (const emu::ReceivedCommand& c : amp->received()) {
        if (c.sub == dsp::TRIM) {
            // In a trim payload, byte 2 is the first channel and byte 4 is its first attenuation,
            // after the four header bytes.
            kinds.push_back(c.payload[2]);
            if (c.payload[2] == 2) channel2.push_back(c.payload[4]);
        } else {
            kinds.push_back(c.sub);
        }
    }
    ASSERT_FALSE(channel2.empty());
    EXPECT_LE(channel2.size(), 3u);  // the one in flight, at most one more, and the last
    EXPECT_EQ(channel2.back(), 30);
    // The mute is sent exactly once, and the trim of channel 3, queued last, is sent last.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 9), 1);
    EXPECT_EQ(kinds.back(), 3);
    // An attenuation of 30 is stored on the amplifier as gain -30.
    EXPECT_EQ(amp->state().scenes[0].ch[2].gain, -30);
    EXPECT_EQ(amp->state().scenes[0].ch[2].mute, 1);
}

// A newer value never overtakes an action queued after the older one: a band set again after
// an equalizer reset keeps its new value on the amplifier.
TEST_F(Link, ANewerValueNeverOvertakesAnActionQueuedAfterTheOlder) {
    // The latency keeps the first trim in flight, so the band commands are still waiting when the
    // reset and the later values are queued.
    amp->setLatency(20ms);
    link->EnableQueue();
    const uint8_t channel0[] = {0};
    const float attenuation = 3.0f;
    link->Trim_Ctrl(0, 0, 1, 1, &attenuation, false);
    std::this_thread::sleep_for(5ms);                    // the trim is on its way
    link->EQ_Ctrl(0, 0, 0, 5, 1000, 2.0f, 3.0f, false);  // waits
    link->PEQ_Reset_Ctrl(0, 0, 1, channel0, false);
    link->EQ_Ctrl(0, 0, 0, 5, 1000, 2.0f, 4.0f, false);
    link->EQ_Ctrl(0, 0, 0, 5, 1000, 2.0f, 5.0f, false);  // replaces the 4 dB after the reset
    ASSERT_TRUE(link->WaitQueueIdle(5000));
    std::vector<int> order;  // gain + 18 of each band command, 0 for the reset, 1 the trim
    for (const emu::ReceivedCommand& c : amp->received())
        order.push_back(c.sub == dsp::EQ ? c.payload[8] : c.sub == dsp::TRIM ? 1 : 0);
    // The order is the trim, then the 3 dB band (3 + 18 = 21), then the reset, then only the 5 dB
    // band (23). The 3 dB value stays because the reset follows it. The 4 dB value, queued after
    // the reset, is replaced.
    EXPECT_EQ(order, (std::vector<int>{1, 21, 0, 23}));
    EXPECT_EQ(amp->state().scenes[0].ch[0].eq[5].gainWhole, 23);
}

// link.reset() destroys the link while a command waits out the 100 ms latency. Destruction ends
// within a second and at most two commands reached the amplifier, so the other queued mutes were
// never sent.
TEST_F(Link, StoppingTheWorkerFreesQueuedCommandsUnsent) {
    amp->setLatency(100ms);
    link->EnableQueue();
    const uint8_t on[] = {1};
    for (int i = 0; i < 20; ++i) link->Mute_Ch_Ctrl(0, 0, 0, 0, on, false);
    std::this_thread::sleep_for(30ms);
    const auto start = Clock::now();
    link.reset();
    EXPECT_LT(elapsedMs(start), 1000);  // the wait in progress ends with the close
    EXPECT_LE(amp->received().size(), 2u);
}

// A second thread queues 30 mutes while this thread sends 30 immediate getters. Every getter is
// acknowledged and all 60 commands arrive, so no answer is taken by the wrong sender.
TEST_F(Link, ImmediateSendersAndTheWorkerNeverShareAnExchange) {
    amp->setLatency(1ms);
    link->EnableQueue();
    const uint8_t on[] = {1};
    std::thread editor([&] {
        for (int i = 0; i < 30; ++i) link->Mute_Ch_Ctrl(0, 0, i % 6, i % 6, on, false);
    });
    int answered = 0;
    for (int i = 0; i < 30; ++i) answered += link->Get_Main_Volume() == LinkResult::Acknowledged;
    editor.join();
    ASSERT_TRUE(link->WaitQueueIdle(5000));
    EXPECT_EQ(answered, 30);
    EXPECT_EQ(amp->received().size(), 60u);
}

// The knob report arrives before the Get_Delay answer. Both are decoded in order, the first with
// -10 as the byte 0xF6, and the wait still ends on the delay answer.
TEST_F(Link, WaitEndsOnTheAnswerNotOnAnEarlierUnsolicitedReport) {
    amp->setLatency(20ms);
    amp->turnVolumeKnob(-10);  // arrives while the next command waits
    EXPECT_EQ(link->Get_Delay(0, 0, 0, 5), LinkResult::Acknowledged);
    const auto got = decoder.entries();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].body, (std::vector<uint8_t>{0x02, OP_UPDATE, 0xF6}));
    EXPECT_EQ(got[1].body[0], 0x07);
}

// With the wait capped at 200 ms, a dropped answer gives NoAnswer after that cap. The next getter
// works, and only its answer is decoded.
TEST_F(Link, DroppedAnswerTimesOutAndTheLinkCarriesOn) {
    link->SetWaitCap(200);
    amp->dropNextAnswers(1);
    const auto start = Clock::now();
    EXPECT_EQ(link->Get_Source(), LinkResult::NoAnswer);
    EXPECT_GE(elapsedMs(start), 190);
    EXPECT_EQ(link->Get_Source(), LinkResult::Acknowledged);
    ASSERT_EQ(decoder.entries().size(), 1u);
}

// A corrupted answer reaches the decoder as nothing, and the getter ends with NoAnswer. The link
// then decodes the next answer normally.
TEST_F(Link, CorruptedAnswerProducesNothingAndTheNextDecodes) {
    link->SetWaitCap(200);
    amp->corruptNextAnswer();
    EXPECT_EQ(link->Get_Source(), LinkResult::NoAnswer);
    EXPECT_TRUE(decoder.entries().empty());
    EXPECT_EQ(link->Get_Mute(), LinkResult::Acknowledged);
    const auto got = decoder.entries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].body[0], 0x04);
}

// An answer split across reads is joined into one entry: the sub and op bytes, four header bytes
// and 32 data bytes. Reports packed with the next answer are decoded first, in the order they were
// added, and the answer last.
TEST_F(Link, SplitAndMergedReportsDecodeInOrder) {
    amp->splitNextAnswer(6);
    EXPECT_EQ(link->Get_Filter(0, 0, 0, 3), LinkResult::Acknowledged);
    ASSERT_EQ(decoder.entries().size(), 1u);
    EXPECT_EQ(decoder.entries()[0].body.size(), 2u + 4 + 32);

    decoder.clear();
    amp->sendWithNextAnswer({CMD_DSP, dsp::MAIN_VOLUME, OP_UPDATE, {0xF0}});
    amp->sendWithNextAnswer({CMD_FLASH, flash::SCENE_ID, OP_UPDATE, {3}});
    EXPECT_EQ(link->Get_Amp_Mute(), LinkResult::Acknowledged);
    const auto got = decoder.entries();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body[0], dsp::MAIN_VOLUME);
    EXPECT_EQ(got[1].cls, CMD_FLASH);
    EXPECT_EQ(got[2].body[0], dsp::AMP_MUTE);
}

// An unplug ends a 2 s wait well under a second. While unplugged, OpenDevice returns 0 but opens
// nothing; after plugging back in, the link works again.
TEST_F(Link, UnplugEndsAWaitAndTheLinkReadsNoMore) {
    amp->setLatency(2000ms);
    std::thread unplugger([&] {
        std::this_thread::sleep_for(50ms);
        amp->unplug();
    });
    const auto start = Clock::now();
    EXPECT_EQ(link->Get_Source(), LinkResult::NoAnswer);
    EXPECT_LT(elapsedMs(start), 1000);
    unplugger.join();
    link->CloseHIDDevice(false);
    EXPECT_EQ(link->OpenDevice(), 0);
    EXPECT_FALSE(link->IsDeviceOpen());
    amp->plug();
    amp->setLatency(0ms);
    link->OpenDevice();
    EXPECT_EQ(link->Get_Source(), LinkResult::Acknowledged);
}

// Closing from another thread ends a 3 s wait with NoAnswer in under a second, and the goodbye is
// the last command the amplifier receives.
TEST_F(Link, CloseDuringAWaitEndsItPromptly) {
    amp->setLatency(3000ms);
    std::thread closer([&] {
        std::this_thread::sleep_for(50ms);
        link->CloseHIDDevice(true);
    });
    const auto start = Clock::now();
    EXPECT_EQ(link->Get_Source(), LinkResult::NoAnswer);
    EXPECT_LT(elapsedMs(start), 1000);
    closer.join();
    EXPECT_EQ(amp->received().back(), (emu::ReceivedCommand{3, 0x1F, OP_SET, {0}}));
}

// In the loader (last identity field true) the amplifier answers the handshake but no other
// command, which then times out at the 200 ms cap.
TEST_F(Link, LoaderAnswersOnlyTheHandshake) {
    amp->setIdentity({77, 1, 45, true});
    link->SetWaitCap(200);
    EXPECT_EQ(link->Hand_Connect(), LinkResult::Acknowledged);
    EXPECT_EQ(decoder.entries().back().body,
              (std::vector<uint8_t>{0x08, OP_UPDATE, 0xF0, 0, 0, 0}));
    EXPECT_EQ(link->Get_Source(), LinkResult::NoAnswer);
}

// The handshake answer carries the identity set on the amplifier: 1, then model 76, then 1 and 44.
TEST_F(Link, OtherModelAndVersionAreReported) {
    amp->setIdentity({76, 1, 44, false});
    EXPECT_EQ(link->Hand_Connect(), LinkResult::Acknowledged);
    EXPECT_EQ(decoder.entries().back().body, (std::vector<uint8_t>{0x08, OP_UPDATE, 1, 76, 1, 44}));
}

// ReadHIDData returns 1 when it delivers a report, here one the amplifier sent without being
// asked.
TEST_F(Link, DspStatusReportArrivesUnasked) {
    amp->reportDspStatus(0);
    uint8_t buf[65];
    EXPECT_EQ(link->ReadHIDData(buf, 1000), 1);
    EXPECT_EQ(decoder.entries().back().body, (std::vector<uint8_t>{0x46, OP_UPDATE, 0}));
}

}  // namespace
}  // namespace norvane

namespace norvane {
namespace {

using namespace proto;
using namespace std::chrono_literals;

// How each exchange ends, with the virtual amplifier's knobs for bad days.
TEST_F(Link, ExchangesSayHowTheyEnded) {
    link->SetWaitCap(200);
    const float attenuation[] = {20.0f};
    const uint8_t badRole[] = {25};
    struct Case {
        const char* name;
        std::function<void(emu::VirtualAmplifier&)> knob;
        std::function<LinkResult(DeviceLink&)> call;
        LinkResult result;
        size_t received;  // commands the amplifier got
        int8_t gain;      // channel 2's gain afterwards
    };
    // A refused or unanswered trim leaves channel 2's gain at 0, and an acknowledged one sets it
    // to -20. Role 25 is refused by the encoder, so nothing is sent at all. Source 9 passes the
    // encoder but is refused by the amplifier.
    const Case cases[] = {
        {"acknowledged", [](emu::VirtualAmplifier&) {},
         [&](DeviceLink& l) { return l.Trim_Ctrl(0, 0, 2, 2, attenuation, true); },
         LinkResult::Acknowledged, 1, -20},
        {"refused by name", [](emu::VirtualAmplifier& a) { a.refuseCommand("Trim_Ctrl"); },
         [&](DeviceLink& l) { return l.Trim_Ctrl(0, 0, 2, 2, attenuation, true); },
         LinkResult::Refused, 1, 0},
        {"refused by class and subcommand",
         [](emu::VirtualAmplifier& a) { a.refuseCommand(CMD_DSP, dsp::TRIM); },
         [](DeviceLink& l) { return l.Get_Trim(0, 0, 2, 2); }, LinkResult::Refused, 1, 0},
        {"a name knob leaves the other operation alone",
         [](emu::VirtualAmplifier& a) { a.refuseCommand("Get_Trim"); },
         [&](DeviceLink& l) { return l.Trim_Ctrl(0, 0, 2, 2, attenuation, true); },
         LinkResult::Acknowledged, 1, -20},
        {"unanswered", [](emu::VirtualAmplifier& a) { a.leaveUnanswered("Trim_Ctrl"); },
         [&](DeviceLink& l) { return l.Trim_Ctrl(0, 0, 2, 2, attenuation, true); },
         LinkResult::NoAnswer, 1, 0},
        {"refused before sending", [](emu::VirtualAmplifier&) {},
         [&](DeviceLink& l) { return l.CH_Type_Ctrl(0, 0, 2, 2, badRole, true); },
         LinkResult::Dropped, 0, 0},
        {"a getter naming a source the amplifier lacks", [](emu::VirtualAmplifier&) {},
         [](DeviceLink& l) { return l.Get_Input_Mix_CH_Trim(0, 9, 0, 0, 0); }, LinkResult::Refused,
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass restores factory state and clears faults and the log, so one case's knob or
        // state cannot leak into the next.
        amp->setState(emu::factoryState());
        amp->clearCommandFaults();
        amp->clearReceived();
        c.knob(*amp);
        EXPECT_EQ(c.call(*link), c.result);
        EXPECT_EQ(amp->received().size(), c.received);
        EXPECT_EQ(amp->state().scenes[0].ch[2].gain, c.gain);
    }
}

// A deferred setter that is refused or unanswered is sent once more; when that fails too, the
// failure handler hears of it once, with the request.
TEST_F(Link, WorkerSendsAFailedSetterOnceMoreThenReportsIt) {
    // With the 200 ms cap, an unanswered try fails fast enough for two tries per case.
    link->SetWaitCap(200);
    std::mutex mutex;
    std::vector<std::pair<Request, LinkResult>> failures;
    // The handler may run on another thread, so failures is guarded by the mutex both here and in
    // the checks.
    link->SetCommandFailureHandler([&](const Request& r, LinkResult result) {
        std::lock_guard lock(mutex);
        failures.emplace_back(r, result);
    });
    const Request trim{CMD_DSP, dsp::TRIM, OP_SET, {0, 0, 2, 2, 20}};
    struct Case {
        const char* name;
        std::function<void(emu::VirtualAmplifier&)> knob;
        int8_t gain;                        // channel 2's gain afterwards
        std::optional<LinkResult> failure;  // what the handler heard, if anything
    };
    // A knob with a count of 1 faults only the first try, so the second try succeeds and the gain
    // becomes -20. A knob without a count faults both tries, and the handler hears the second
    // result.
    const Case cases[] = {
        {"refused once", [](emu::VirtualAmplifier& a) { a.refuseCommand("Trim_Ctrl", 1); }, -20,
         std::nullopt},
        {"refused always", [](emu::VirtualAmplifier& a) { a.refuseCommand("Trim_Ctrl"); }, 0,
         LinkResult::Refused},
        {"unanswered once", [](emu::VirtualAmplifier& a) { a.leaveUnanswered("Trim_Ctrl", 1); },
         -20, std::nullopt},
        {"unanswered always",
         [](emu::VirtualAmplifier& a) { a.leaveUnanswered(CMD_DSP, dsp::TRIM); }, 0,
         LinkResult::NoAnswer},
    };
    link->EnableQueue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        amp->setState(emu::factoryState());
        amp->clearCommandFaults();
        amp->clearReceived();
        {
            std::lock_guard lock(mutex);
            failures.clear();
        }
        c.knob(*amp);
        const float attenuation[] = {20.0f};
        ASSERT_EQ(link->Trim_Ctrl(0, 0, 2, 2, attenuation, false), LinkResult::Queued);
        ASSERT_TRUE(link->WaitQueueIdle(5000));
        // In every case the trim is sent exactly twice: the first try fails, and the retry either
        // succeeds or fails again.
        EXPECT_EQ(amp->received(), (std::vector<Request>{trim, trim}));
        EXPECT_EQ(amp->state().scenes[0].ch[2].gain, c.gain);
        std::lock_guard lock(mutex);
        if (c.failure) {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_EQ(failures[0].first, trim);
            EXPECT_EQ(failures[0].second, *c.failure);
            // The reported request's read-back is Get_Trim for channel 2.
            EXPECT_EQ(readBackFor(failures[0].first),
                      (Request{CMD_DSP, dsp::TRIM, OP_GET, {0, 0, 2, 2}}));
        } else {
            EXPECT_TRUE(failures.empty());
        }
    }
}

// A request as it stands (the read-back of a setter) is sent now and waited for; one that is no
// command, or one written without a wait, is not sent.
TEST_F(Link, SendAndWaitSendsARequestAsItStands) {
    // sendAndWait takes a prebuilt request. A request that matches no command, and the PC connect
    // setter, are Dropped without being sent.
    link->SetWaitCap(200);
    struct Case {
        const char* name;
        Request request;
        std::function<void(emu::VirtualAmplifier&)> knob;
        LinkResult result;
        size_t received;
    };
    const Request getTrim{CMD_DSP, dsp::TRIM, OP_GET, {0, 0, 2, 2}};
    const Case cases[] = {
        {"answered", getTrim, [](emu::VirtualAmplifier&) {}, LinkResult::Acknowledged, 1},
        {"refused", getTrim, [](emu::VirtualAmplifier& a) { a.refuseCommand("Get_Trim"); },
         LinkResult::Refused, 1},
        {"unanswered", getTrim, [](emu::VirtualAmplifier& a) { a.leaveUnanswered("Get_Trim"); },
         LinkResult::NoAnswer, 1},
        {"no command", Request{CMD_DSP, 0x7E, OP_GET, {}}, [](emu::VirtualAmplifier&) {},
         LinkResult::Dropped, 0},
        {"written without a wait", Request{CMD_MCU, mcu::PC_CONNECT, OP_SET, {1}},
         [](emu::VirtualAmplifier&) {}, LinkResult::Dropped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        amp->clearCommandFaults();
        amp->clearReceived();
        decoder.clear();
        c.knob(*amp);
        EXPECT_EQ(link->sendAndWait(c.request), c.result);
        EXPECT_EQ(amp->received(), std::vector<Request>(c.received, c.request));
    }
    // The answer was decoded as every other answer is.
    ASSERT_EQ(link->sendAndWait(getTrim), LinkResult::Acknowledged);
    const auto decoded = decoder.entries();
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].cls, CMD_DSP);
    EXPECT_EQ(decoded[0].body.at(0), dsp::TRIM);
}

// A setter acknowledged on its first try is not sent again, and the failure handler is never
// called.
TEST_F(Link, AcknowledgedSetterIsSentOnce) {
    int failures = 0;
    link->SetCommandFailureHandler([&](const Request&, LinkResult) { ++failures; });
    link->EnableQueue();
    const uint8_t on[] = {1};
    ASSERT_EQ(link->Mute_Ch_Ctrl(0, 0, 1, 1, on, false), LinkResult::Queued);
    ASSERT_TRUE(link->WaitQueueIdle(5000));
    EXPECT_EQ(amp->received().size(), 1u);
    // The handler is cleared while failures, which it captures by reference, still exists.
    link->SetCommandFailureHandler(nullptr);
    EXPECT_EQ(failures, 0);
}

// Records the link's identity as the decoder sees the handshake answer.
class IdentityAtDecode : public PacketDecoder {
public:
    // Keeps a reference to a pointer that is set to the link before SetDecoder, so decode can read
    // the link's identity.
    explicit IdentityAtDecode(const DeviceLink*& link) : mLink(link) {}
    // Records only handshake answers: class CMD_MCU with the handshake subcommand first in the
    // body.
    void decode(uint8_t cls, std::span<const uint8_t> body) override {
        if (cls == CMD_MCU && !body.empty() && body[0] == mcu::HANDSHAKE) {
            seen.emplace_back(mLink->Model(), mLink->McuIsNormalMode());
        }
    }
    std::vector<std::pair<int, bool>> seen;

private:
    const DeviceLink*& mLink;
};

// Model starts at -1 and normal mode at false. A loader answer leaves the model and clears normal
// mode, while a normal answer sets both. watcher.seen shows that each decode already saw the
// values set by its own handshake.
TEST_F(Link, HandshakeSetsTheIdentityBeforeTheAnswerIsDecoded) {
    const DeviceLink* self = link.get();
    IdentityAtDecode watcher(self);
    link->SetDecoder(&watcher);
    EXPECT_EQ(link->Model(), -1);
    EXPECT_FALSE(link->McuIsNormalMode());

    amp->setIdentity({76, 1, 44, true});  // the loader: not normal, the model stays
    EXPECT_EQ(link->Hand_Connect(), LinkResult::Acknowledged);
    EXPECT_EQ(link->Model(), -1);
    EXPECT_FALSE(link->McuIsNormalMode());

    amp->setIdentity({77, 1, 45, false});
    EXPECT_EQ(link->Hand_Connect(), LinkResult::Acknowledged);
    EXPECT_EQ(link->Model(), 77);
    EXPECT_TRUE(link->McuIsNormalMode());

    amp->setIdentity({76, 1, 44, true});
    EXPECT_EQ(link->Hand_Connect(), LinkResult::Acknowledged);
    EXPECT_EQ(link->Model(), 77);
    EXPECT_FALSE(link->McuIsNormalMode());
    link->SetDecoder(&decoder);
    EXPECT_EQ(watcher.seen,
              (std::vector<std::pair<int, bool>>{{-1, false}, {77, true}, {77, false}}));
}

// A handshake answer whose body holds only two bytes still acknowledges. The identity cannot be
// read from it, so model and mode keep their first values.
TEST(DeviceLinkHandshake, AnswerTooShortForTheIdentityChangesNothing) {
    auto backend = std::make_shared<test::ScriptedBackend>();
    InputReport report{};
    encodePacket(Packet{CMD_MCU, mcu::HANDSHAKE, OP_UPDATE, {1, 77}}, report);
    backend->state->reports.emplace_back(report.begin(), report.end());
    DeviceLink link(backend);
    link.OpenDevice();
    EXPECT_EQ(link.Hand_Connect(), LinkResult::Acknowledged);  // it answered, though short
    EXPECT_EQ(link.Model(), -1);
    EXPECT_FALSE(link.McuIsNormalMode());
}

}  // namespace
}  // namespace norvane
