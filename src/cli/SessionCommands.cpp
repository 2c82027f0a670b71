// The commands that connect and read the device back: sync, dump, dump-whole, load,
// load-whole.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/AppInfo.h"
#include "cli/Commands.h"
#include "cli/ConsoleView.h"
#include "control/MainVolume.h"
#include "control/MessagePump.h"
#include "control/ReadBack.h"
#include "device/transport/Backends.h"
#include "model/OutputRole.h"
#include "model/ProfileFile.h"

namespace norvane::cli {

namespace {

constexpr auto kSyncTimeout = std::chrono::minutes(5);

// A connected, read-back session; `exitCode` says why when it is not usable.
struct Session {
    ConsoleView view;
    std::unique_ptr<EqualizerManager> manager;
    std::unique_ptr<MessagePump> pump;
    int exitCode = kExitOk;
};

// Why a session ended before its command did, said on standard error, or kExitOk when it did
// not: the amplifier's DSP status report, or the device going away `during` something. A
// session is only ended this way; the command ends it itself with closeSession.
int sessionLost(Session& s, const char* during) {
    EqualizerManager& m = *s.manager;
    if (const std::optional<bool> dspOn = m.dspStatusReport()) {
        std::fprintf(stderr,
                     "norvane-dspctl: the amplifier reported its DSP status (%s) and ended the "
                     "session\n",
                     *dspOn ? "on" : "off");
        return kExitIncomplete;
    }
    if (!m.link().IsDeviceOpen() || m.link().IsDeviceGone()) {
        std::fprintf(stderr, "norvane-dspctl: the amplifier went away during the %s\n", during);
        return kExitIncomplete;
    }
    return kExitOk;
}

// A read-back that missed answers: says how many and which; kExitIncomplete, or kExitOk when
// nothing is missing. `shown`: the view has told them already.
int readBackMissed(const std::vector<std::string>& misses, bool shown) {
    if (misses.empty()) return kExitOk;
    if (!shown) std::fprintf(stderr, "%s\n", readBackIncompleteText(misses).c_str());
    return kExitIncomplete;
}

// Why an open session is not usable, after it was said on standard error; kExitOk when it is.
int sessionProblem(Session& s, const HidBackend& backend) {
    EqualizerManager& m = *s.manager;
    if (backend.inUseByAnother()) return inUseOr(backend, kExitDevice);
    if (m.dspStatusReport()) return sessionLost(s, "read-back");
    const auto& shown = s.view.messages();
    const bool connectFailed =
        std::find(shown.begin(), shown.end(), m.connectFailureText(true)) != shown.end();
    const TuningModel& live = m.records().currentProfile;
    if (s.view.inLoader()) return kExitLoader;
    if (m.link().McuIsNormalMode() && live.model != -1 && live.model != kModelId) {
        return kExitOtherModel;  // the message named the model
    }
    if (connectFailed) return kExitNoAnswer;
    if (m.connectState() != ConnectState::Connected) {
        std::fprintf(stderr, "%s (%s)\n", userText(m.connectFailureText(false)).c_str(),
                     backend.describe().c_str());
        return kExitDevice;
    }
    // Connected: the notice of a read-back that missed answers has been shown.
    const int lost = sessionLost(s, "read-back");
    const int missed = readBackMissed(m.readBackMisses(), true);
    return lost != kExitOk ? lost : missed;
}

std::unique_ptr<Session> openSession(const GlobalOptions& opts) {
    std::string error;
    BackendChoice choice = makeBackend(opts.device, error, opts.timeoutMs);
    if (!choice.backend) throw UsageError(error);
    auto s = std::make_unique<Session>();
    s->manager = std::make_unique<EqualizerManager>(choice.backend, s->view);
    s->manager->link().SetWaitCap(opts.timeoutMs);
    s->pump = std::make_unique<MessagePump>(*s->manager);
    // Not opening at all is told apart from a device that opens but does not answer.
    if (!ConnectAndSync(*s->manager, *s->pump, kSyncTimeout, false)) {
        std::fprintf(stderr, "norvane-dspctl: the read-back did not finish\n");
        s->exitCode = kExitNoAnswer;
        return s;
    }
    s->exitCode = sessionProblem(*s, *choice.backend);
    return s;
}

// Ends a session: everything queued has been sent and a queued setter that did not take has
// been told (while still connected), then the device is let go.
void closeSession(Session& s) {
    s.manager->link().WaitQueueIdle(60000);
    s.pump->drain();
    s.manager->DisconnectDevice();
    s.pump->drain();
}

// Ends a session after a push: once everything queued has been sent (a queued setter that did
// not take told on the way), says what did not take, or why the session ended early, and lets
// the device go. kExitIncomplete when anything did not take.
int closeAfterPush(Session& s, const char* what) {
    EqualizerManager& m = *s.manager;
    m.link().WaitQueueIdle(60000);
    s.pump->drain();
    int rc = sessionLost(s, what);
    std::vector<std::string> notTaken = m.pushFailures();
    const std::vector<std::string>& queued = s.view.notTaken();
    notTaken.insert(notTaken.end(), queued.begin(), queued.end());
    if (!notTaken.empty()) {
        std::fprintf(stderr, "norvane-dspctl: settings the amplifier did not take: %zu (%s)\n",
                     notTaken.size(), listNames(notTaken).c_str());
        rc = kExitIncomplete;
    }
    m.DisconnectDevice();
    s.pump->drain();
    return rc;
}

// Runs `job` on a job thread while this thread handles the messages it causes, as the UI
// thread does while the loading window is shown.
void runJob(Session& s, const std::function<void()>& job) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        job();
        done = true;
    });
    s.pump->runUntil([&] { return done.load(); }, std::chrono::hours(1));
    worker.join();
    s.pump->drain();
}

// Reports a profile result: the values a read brought into the amplifier's ranges (or why it
// refused the file), the English text of its key; the exit code for it.
int reportProfile(const ProfileResult& r) {
    for (const std::string& note : r.changed) {
        std::fprintf(stderr, "%s: %s\n", r.ok ? "changed to fit the amplifier" : "refused",
                     note.c_str());
    }
    if (!r.messageKey.empty()) std::fprintf(stderr, "%s\n", userText(r.messageKey).c_str());
    return r.ok ? kExitOk : kExitFile;
}

std::string onePath(const std::vector<std::string>& args, const char* command) {
    ArgCursor a(args, command);
    std::string path = a.next("FILE");
    a.end();
    return path;
}

const char* onOff(int v) {
    return v ? "on" : "off";
}

void printSummary(const TuningModel& m) {
    std::printf("model %d, firmware %d.%02d\n", m.model, m.mainVersion, m.slaveVersion);
    std::printf("source %d, main volume %d (%.1f dB), main mute %s, amplifier %s\n", m.source,
                m.mainVolume, mainVolumeLevel(m.mainVolume), onOff(m.mainVolumeMute),
                onOff(m.ampOn));
    std::printf("link %s, lock %s\n", onOff(m.linkMode), onOff(m.lockMode));
    for (int c = 0; c < kOutputCount; ++c) {
        const OutputChannel& ch = m.channels[c];
        const OutputRoleInfo& role = outputRoleInfo(m.outputs[c]);
        std::printf("output %d: role %d (%.*s), gain %.0f dB, mute %s, phase %s, delay %.3f ms\n",
                    c + 1, m.outputs[c], static_cast<int>(role.itemKey.size()), role.itemKey.data(),
                    ch.gain, onOff(ch.mute), ch.phase ? "reversed" : "normal", ch.delay);
        const Crossover& x = ch.crossover;
        std::printf(
            "  crossover: high-pass %d Hz type %d slope %d%s, low-pass %d Hz type %d "
            "slope %d%s\n",
            x.hp.fs(), x.hp.type(), x.hp.slope(), x.hp.bypass() ? " (off)" : "", x.lp.fs(),
            x.lp.type(), x.lp.slope(), x.lp.bypass() ? " (off)" : "");
        int active = 0;
        const auto bands = m.eqArray(c);
        for (int b = 0; b < m.eqSizeFor(c); ++b) active += bands[b].eqGain != 0.0f;
        std::printf("  equalizer: %d bands, %s, %d with gain\n", m.eqSizeFor(c),
                    ch.bypass ? "bypassed" : "active", active);
        for (int b = 0; b < m.eqSizeFor(c); ++b) {
            if (bands[b].eqGain == 0.0f) continue;
            std::printf("    band %d: %d Hz, Q %.2f, %+.1f dB\n", b + 1, bands[b].freq,
                        bands[b].eqFactor, bands[b].eqGain);
        }
    }
}

void printJson(const TuningModel& m) {
    cJSON* root = cJSON_CreateObject();
    cJSON_AddNumberToObject(root, "model", m.model);
    cJSON_AddNumberToObject(root, "mainVersion", m.mainVersion);
    cJSON_AddNumberToObject(root, "slaveVersion", m.slaveVersion);
    cJSON_AddNumberToObject(root, "source", m.source);
    cJSON_AddNumberToObject(root, "mainVolume", m.mainVolume);
    cJSON_AddNumberToObject(root, "mainVolumeMute", m.mainVolumeMute);
    cJSON_AddNumberToObject(root, "ampOn", m.ampOn);
    cJSON_AddNumberToObject(root, "linkMode", m.linkMode);
    cJSON_AddNumberToObject(root, "lockMode", m.lockMode);
    // Each output as the channel object of the profile files (so `curve` reads it) plus its
    // role; floats as the shortest text that reads back as the record's value.
    cJSON* outputs = cJSON_AddArrayToObject(root, "outputs");
    for (int c = 0; c < kOutputCount; ++c) {
        cJSON* o = ProfileChannelJson(m, c, JsonFloats::Shortest);
        if (o) cJSON_AddNumberToObject(o, "role", m.outputs[c]);
        cJSON_AddItemToArray(outputs, o);
    }
    char* text = cJSON_PrintUnformatted(root);
    std::printf("%s\n", text);
    cJSON_free(text);
    cJSON_Delete(root);
}

}  // namespace

int runSync(const GlobalOptions& opts, const std::vector<std::string>& args) {
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
        } else {
            throw UsageError("sync: unknown argument '" + a + "'");
        }
    }
    auto s = openSession(opts);
    if (s->exitCode != kExitOk) return s->exitCode;
    const TuningModel& live = s->manager->records().currentProfile;
    if (json) {
        printJson(live);
    } else {
        printSummary(live);
    }
    closeSession(*s);
    return kExitOk;
}

}  // namespace norvane::cli

namespace norvane::cli {

int runDump(const GlobalOptions& opts, const std::vector<std::string>& args) {
    const std::string path = onePath(args, "dump");
    auto s = openSession(opts);
    if (s->exitCode != kExitOk) return s->exitCode;
    const int rc = reportProfile(WriteSceneProfile(path, s->manager->records().currentProfile));
    closeSession(*s);
    return rc;
}

int runDumpWhole(const GlobalOptions& opts, const std::vector<std::string>& args) {
    const std::string path = onePath(args, "dump-whole");
    auto s = openSession(opts);
    if (s->exitCode != kExitOk) return s->exitCode;
    EqualizerManager& m = *s->manager;
    // Every stored scene, then the live settings again, as the whole save reads them.
    std::vector<std::string> misses;
    auto keepMisses = [&] {
        const std::vector<std::string> more = m.readBackMisses();
        misses.insert(misses.end(), more.begin(), more.end());
    };
    runJob(*s, [&] {
        for (int scene = 1; scene <= kSceneCount; ++scene) {
            m.ReadSceneValues(scene);
            keepMisses();
        }
        if (m.PC_UI_Status_Init() == -1) {
            misses.emplace_back(proto::row(proto::Command::Hand_Connect).name);
        } else {
            keepMisses();
        }
        m.WaitForEventsApplied();
    });
    // A file is written only from a read-back that is complete.
    const int lost = sessionLost(*s, "read-back");
    const int missed = readBackMissed(misses, false);
    int rc = lost != kExitOk ? lost : missed;
    if (rc != kExitOk) {
        std::fprintf(stderr, "norvane-dspctl: %s not written\n", path.c_str());
    } else {
        rc = reportProfile(WriteWholeProfile(path, m.records()));
    }
    closeSession(*s);
    return rc;
}

int runLoad(const GlobalOptions& opts, const std::vector<std::string>& args) {
    const std::string path = onePath(args, "load");
    auto s = openSession(opts);
    if (s->exitCode != kExitOk) return s->exitCode;
    EqualizerManager& m = *s->manager;
    const ProfileResult r = ReadSceneProfile(path, m.live());
    const int read = reportProfile(r);
    if (!r.ok) {
        closeSession(*s);
        return read;
    }
    runJob(*s, [&] { m.SetReadCurProfileToMCU(m.live()); });
    return closeAfterPush(*s, "load");
}

int runLoadWhole(const GlobalOptions& opts, const std::vector<std::string>& args) {
    const std::string path = onePath(args, "load-whole");
    auto s = openSession(opts);
    if (s->exitCode != kExitOk) return s->exitCode;
    EqualizerManager& m = *s->manager;
    const ProfileResult r = ReadWholeProfile(path, m.records());
    const int read = reportProfile(r);
    if (!r.ok) {
        closeSession(*s);
        return read;
    }
    runJob(*s, [&] { m.SetReadWholeProfileToMCU(); });
    return closeAfterPush(*s, "load");
}

}  // namespace norvane::cli
