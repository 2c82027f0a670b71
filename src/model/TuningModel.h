#pragma once
// TuningModel: one record of every parameter of the amplifier's signal processor. The same
// type holds the live settings and each stored scene (see TuningRecords). The field names are
// the keys of the profile files.
//
// The record is plain data with value semantics: copying it copies every band row, and each
// channel's bands are reached through eqArray(channel) on the record at hand, so a copy never
// refers to the rows of its original. It holds no lock; only one thread may write a record at
// a time (the UI thread), and readers on other threads run only while edits are blocked.
//
// The record is about 57 KB (the response curves take most of it); keep it in an object on the
// heap rather than on a thread's stack.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/Crossover.h"
#include "model/EqBand.h"
#include "model/ModelLimits.h"

namespace norvane {

// One output channel. Its bands are row c of the record's band storage: TuningModel::eqArray(c).
struct OutputChannel {
    int32_t eqSize = kMaxBands;  // bands in use
    float gain = 0.0f;           // dB, -60.0 (off) .. 0.0
    int32_t mute = 0;            // 1 = muted
    float delay = 0.0f;          // ms, 0.0 .. 15.0
    int32_t phase = 0;           // 0 = normal, 1 = reversed
    bool bypass = true;          // equalizer bypassed: its bands count as 0 dB
    Crossover crossover;

    bool operator==(const OutputChannel&) const = default;
};

// Microphone effect settings, filled by the device's karaoke reports.
struct Karaoke {
    int32_t howlingControl = 0;  // 0/1
    int32_t micVolume = 0;
    int32_t bgMusicVolume = 0;
    int32_t voiceChanger = 0;
    int32_t echoLevel = 0;
    int32_t echoDelay = 0;
    int32_t reverbLevel = 0;
    int32_t reverbTime = 0;
    int32_t bass = 0;    // not touched by reset: keeps the last reported value
    int32_t treble = 0;  // likewise

    bool operator==(const Karaoke&) const = default;
};
static_assert(sizeof(Karaoke) == 10 * sizeof(int32_t));

// Compressor settings per output channel, filled by the device's compressor reports.
struct Compressor {
    std::array<int32_t, kOutputCount> compBypass{};  // 1 = bypassed
    std::array<float, kOutputCount> compNoise{};     // threshold, dB
    std::array<float, kOutputCount> compRatio{};
    std::array<int32_t, kOutputCount> compAttackTime{};   // ms
    std::array<int32_t, kOutputCount> compReleaseTime{};  // ms
    std::array<float, kOutputCount> compSoftKnee{};       // dB

    bool operator==(const Compressor&) const = default;
};

// The displayed response of one output channel: grid frequencies in Hz and gains in dB.
// Derived from the record by the curve math; never saved or sent, and left alone by reset.
struct ResponseCurve {
    std::array<double, kCurvePointCount> curveFreq{};
    std::array<double, kCurvePointCount> curveGain{};

    bool operator==(const ResponseCurve&) const = default;
};

struct TuningModel {
    template <typename T, size_t N, size_t M>
    using Array2 = std::array<std::array<T, M>, N>;
    template <typename T, size_t N, size_t M, size_t K>
    using Array3 = std::array<std::array<std::array<T, K>, M>, N>;

    // A record reset to defaults. The fields that reset keeps (syncChannels, karaoke bass and
    // treble) start at 0, and the response curves at all zeros.
    TuningModel();

    int32_t model = 0;         // device model from the handshake; -1 = none or check failed
    int32_t mainVersion = 0;   // firmware main version; -1 = none
    int32_t slaveVersion = 0;  // firmware slave version; -1 = none
    int32_t source = 0;        // InputSource code 0..8
    int32_t mainVolume = 0;    // slider position 0..40 (0 = off); reset stores -5
    int32_t subVolume = 0;     // kept for profile files only
    int32_t scene = 0;         // scene argument of the tuning commands; always 0
    int32_t mainVolumeMute = 0;
    int32_t ampOn = 0;
    int32_t channelCount = 0;  // always 6
    std::array<OutputChannel, kOutputCount> channels{};
    // [source][output]: bit i set = input i+1 feeds the output.
    Array2<int32_t, kSourceCount, kOutputCount> inputs{};
    // [source][input slot][output]: mix level of the input in the output.
    Array3<int32_t, kSourceCount, kInputSlots, kOutputCount> inputMixVolume{};
    // [source][input slot][output]: 1 = mixed with reversed phase. Not written to files.
    Array3<int32_t, kSourceCount, kInputSlots, kOutputCount> inputMixPhase{};
    // [source][input slot]: the vice source mixed in (kViceSourceNone = none), its channel and
    // its gain in dB.
    Array2<int32_t, kSourceCount, kInputSlots> csmViceSource{};
    Array2<int32_t, kSourceCount, kInputSlots> csmViceCh{};
    Array2<int32_t, kSourceCount, kInputSlots> csmViceGain{};
    std::array<int32_t, kOutputCount> outputs{};          // OutputRole of each output
    std::array<int32_t, kOutputCount> linkOutputs{};      // linked output index, -1 = none
    std::array<int32_t, kOutputCount> syncRefSlider{};    // 1 = none remembered
    std::array<float, kOutputCount> syncRefGain{};        // dB; 1.0 = none remembered
    std::array<int32_t, kOutputCount> showChEqualizer{};  // 1 = curve shown in the combined display
    int32_t currChannel = 0;                              // output being edited, 0..5
    int32_t linkMode = 0;
    int32_t lockMode = 0;
    std::array<int32_t, kOutputCount> syncChannels{};  // not touched by reset
    int32_t noiseThreshold = 0;                        // dB
    int32_t powerOffDelay = 0;                         // ms
    Karaoke karaoke;
    Compressor compressor;
    std::array<ResponseCurve, kOutputCount> responseCurves{};

    // Sets every field that has a reset value: see TuningModel.cpp for the order. Keeps
    // syncChannels, karaoke bass and treble, and the response curves.
    void resetToDefaults();

    // The 31-band row of output `channel`; empty for an index outside 0..5.
    std::span<EqBand> eqArray(int channel);
    std::span<const EqBand> eqArray(int channel) const;

    // The band row the controller addresses by `channel`: outputs 1..5 their own row, 6 and 7
    // no row (empty), 0 and every other value the row of output 0.
    std::span<EqBand> eqArrayFor(int channel);
    std::span<const EqBand> eqArrayFor(int channel) const;

    // channels[channel].eqSize limited to the row (0..31); 0 for an index outside 0..5. A loop
    // over the first eqSizeFor(c) bands of eqArray(c) therefore never leaves the row.
    int eqSizeFor(int channel) const;

    // Copies the equalizer and crossover of output `from` onto output `to`: the first
    // eqSizeFor(to) bands, the crossover's type, fs and slope of both filters through the
    // filter rules (so bypass follows the slope; bpType stays), and the channel's bypass flag.
    // Gain, mute, delay and phase stay. Does nothing when either index is outside 0..5.
    void copyOutputConfig(int from, int to);

    // True when some output's role has a mirror that another output holds.
    bool isLinkable() const;
    // True when any of the six outputs holds `role`.
    bool roleInUse(int role) const;
    // True when no output other than `forOutput` holds a role of the same group whose band
    // bits share a bit with those of `role`. False for a code outside 0..24.
    bool roleAvailable(int role, int forOutput) const;

    bool operator==(const TuningModel&) const = default;

private:
    // The band rows of the six outputs (each channel's eqArray).
    Array2<EqBand, kOutputCount, kMaxBands> mBands{};
};

}  // namespace norvane
