/*
 * Brings a tuning record into the amplifier's ranges in two passes. FitToDeviceRanges first checks
 * every output role and every secondary source. At the first one that does not exist it returns
 * false with a single note, before any value has been changed. Only then does it clamp the main
 * volume and mute, each channel's gain, delay, flags and announced EQ bands, and the mixer levels
 * and secondary gains and channels. Fitter holds the caller's label and note list by reference,
 * and each clamp that moves a value appends one note of the form "label: what old -> new".
 */
#include "model/ProfileFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/ModelLimits.h"

namespace norvane {
namespace {

// Equal to the main volume resetToDefaults sets; FitToDeviceRanges leaves this value as it is
// instead of raising it to 0.
constexpr int kMainVolumeNotKnown = -5;  // the reset record's main volume

class Fitter {
public:
    Fitter(const std::string& where, std::vector<std::string>& notes)
        : mWhere(where), mNotes(notes) {}

    // Serves both int32_t and float fields. For delay -15 in 0..15, -15 >= 0 fails, so fitted is
    // 0; a delay of 20 gives min(20, 15) = 15.
    template <typename T>
    void clamp(T& value, T low, T high, const std::string& what) {
        // NaN compares false both ways: it becomes the low end.
        const T fitted = value >= low ? std::min(value, high) : low;
        if (fitted == value) return;
        note(what + " " + text(value) + " -> " + text(fitted));
        value = fitted;
    }
    void note(const std::string& text) { mNotes.push_back(mWhere + ": " + text); }

private:
    static std::string text(int32_t v) { return std::to_string(v); }
    static std::string text(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
    // Held by reference, so the caller's label and list must outlive the Fitter.
    const std::string& mWhere;
    std::vector<std::string>& mNotes;
};

std::string channelName(int c) {
    return "channel " + std::to_string(c + 1);
}

void fitChannel(TuningModel& m, int c, Fitter& f) {
    OutputChannel& ch = m.channels[static_cast<size_t>(c)];
    const std::string name = channelName(c);
    f.clamp(ch.gain, -60.0f, 0.0f, name + " gain");
    f.clamp(ch.delay, 0.0f, 15.0f, name + " delay");
    f.clamp(ch.mute, 0, 1, name + " mute");
    f.clamp(ch.phase, 0, 1, name + " phase");
    const std::span<EqBand> bands = m.eqArray(c);
    // Only the bands eqSizeFor announces are fitted, the same count the profile writer emits;
    // bands past it are left as they are.
    for (int b = 0; b < m.eqSizeFor(c); ++b) {
        EqBand& band = bands[static_cast<size_t>(b)];
        const std::string what = name + " band " + std::to_string(b + 1);
        f.clamp(band.freq, 20, 20000, what + " frequency");
        f.clamp(band.eqFactor, 0.5f, 9.0f, what + " Q");
        f.clamp(band.eqGain, -18.0f, 12.0f, what + " gain");
    }
}

void fitMixer(TuningModel& m, Fitter& f) {
    for (int s = 0; s < kSourceCount; ++s) {
        for (int i = 0; i < kInputSlots; ++i) {
            const std::string input =
                "source " + std::to_string(s) + " input " + std::to_string(i + 1);
            for (int o = 0; o < kOutputCount; ++o) {
                f.clamp(m.inputMixVolume[s][i][o], 0, 100, input + " level on " + channelName(o));
            }
            f.clamp(m.csmViceGain[s][i], -32, 16, input + " secondary gain");
            f.clamp(m.csmViceCh[s][i], 0, 7, input + " secondary channel");
        }
    }
}

}  // namespace

bool FitToDeviceRanges(TuningModel& m, const std::string& where, std::vector<std::string>& notes) {
    Fitter f(where, notes);
    for (int c = 0; c < kOutputCount; ++c) {
        if (!validRole(m.outputs[static_cast<size_t>(c)])) {
            f.note(channelName(c) + " role " + std::to_string(m.outputs[static_cast<size_t>(c)]) +
                   " does not exist");
            return false;
        }
    }
    for (int s = 0; s < kSourceCount; ++s) {
        for (int i = 0; i < kInputSlots; ++i) {
            const int vice = m.csmViceSource[s][i];
            if (vice < 0 || vice > kViceSourceNone) {
                f.note("source " + std::to_string(s) + " input " + std::to_string(i + 1) +
                       " secondary source " + std::to_string(vice) + " does not exist");
                return false;
            }
        }
    }
    if (m.mainVolume != kMainVolumeNotKnown) f.clamp(m.mainVolume, 0, 40, "main volume");
    f.clamp(m.mainVolumeMute, 0, 1, "main mute");
    for (int c = 0; c < kOutputCount; ++c) fitChannel(m, c, f);
    fitMixer(m, f);
    return true;
}

}  // namespace norvane
