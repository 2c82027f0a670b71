/*
 * Turns frequencies, Q and gains between typed text, display text and slider positions for the
 * equalizer editor, and answers questions about a channel's bands. Frequency steps run on 200
 * positions of a log10 scale from kMinFreq to kMaxFreq: positionOf maps Hz to a position and
 * freqAt maps a position back to whole Hz. The band queries read a channel's band array only up to
 * its eqSizeFor count.
 */
#include "control/EqValues.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "control/StripValues.h"

namespace norvane::eq {
namespace {

// Each position multiplies the frequency by 1000^(1/200), about 1.035, so roughly 3.5 % per step.
constexpr int kFreqPositions = 200;

// 20 Hz gives 0, 200 Hz gives 66.67, 20000 Hz gives 200.
double positionOf(int freq) {
    return (std::log10(freq) - std::log10(kMinFreq)) * kFreqPositions /
           (std::log10(kMaxFreq) - std::log10(kMinFreq));
}

int freqAt(int position) {
    const double exponent = std::log10(kMinFreq) + (std::log10(kMaxFreq) - std::log10(kMinFreq)) *
                                                       position / kFreqPositions;
    // Rounding to whole Hz can give neighbouring positions the same value near 20 Hz: position 1
    // is 20.70 and position 2 is 21.43, both 21 Hz.
    return static_cast<int>(std::lround(std::pow(10.0, exponent)));
}

// snprintf truncates any text longer than 31 characters.
std::string formatted(const char* format, double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

std::optional<int> ParseFrequency(const std::string& text) {
    const size_t k = text.find_first_of("kK");
    const std::string head = k == std::string::npos ? text : text.substr(0, k);
    char* end = nullptr;
    // The clamp keeps whole * 1000 within int: at most 1e9. A head with no digits leaves end at
    // its start, so "k5" yields 0 * 1000 + 500 = 500.
    const long whole = std::clamp(std::strtol(head.c_str(), &end, 10), -1000000L, 1000000L);
    const bool hasWhole = end != head.c_str();
    if (k == std::string::npos) {
        if (!hasWhole) return std::nullopt;
        return static_cast<int>(whole);
    }
    const bool hasHundreds =
        k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k + 1]));
    if (!hasWhole && !hasHundreds) return std::nullopt;
    const long hundreds = hasHundreds ? (text[k + 1] - '0') * 100L : 0L;
    // The hundreds take the sign of the thousands: "-1k5" gives -1500.
    return static_cast<int>(whole * 1000L + (whole < 0 ? -hundreds : hundreds));
}

double ParseNumber(const std::string& text) {
    // strtod yields 0 for text with no number; an overflow becomes infinity and "nan" NaN, both
    // replaced by 0.
    const double v = std::strtod(text.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

int StepFrequency(int freq, bool up) {
    const int from = std::clamp(freq, kMinFreq, kMaxFreq);
    if ((up && from >= kMaxFreq) || (!up && from <= kMinFreq)) return from;
    // The position `from` lies on (a frequency on the grid may compute a hair below it).
    const int base = static_cast<int>(std::floor(positionOf(from) + 1e-9));
    // From 21 Hz going up: base is floor(1.41) = 1, position 2 rounds back to 21, so the second
    // step lands on position 3, 22 Hz.
    for (int steps = 1; steps <= 2; ++steps) {
        const int position = std::clamp(base + (up ? steps : -steps), 0, kFreqPositions);
        const int next = freqAt(position);
        if (next != from) return next;
    }
    return from;
}

float RoundToTenth(float gain) {
    return static_cast<float>(std::lround(gain * 10.0f)) / 10.0f;
}

std::string FreqText(int freq) {
    return strips::printed("%d", freq);
}

std::string QText(float q) {
    return formatted("%.2f", static_cast<double>(q));
}

std::string GainText(float gain) {
    // No "-0.0" for a gain rounded to zero.
    const float shown = RoundToTenth(gain);
    return formatted("%.1f", shown == 0.0f ? 0.0 : static_cast<double>(shown));
}

std::string CornerText(int freq) {
    return strips::printed("%dHz", freq);
}

int SliderTenths(float gain) {
    return static_cast<int>(std::lround(gain * 10.0f));
}

uint8_t FilterNumber(Filter filter) {
    return filter == Filter::HighPass ? strips::kHighPass : strips::kLowPass;
}

float ShownGain(const TuningModel& m, int ch, int b) {
    // A switched-off band keeps its gain in the record but shows 0, as do bands of a bypassed
    // output, bands past the output's count and an invalid channel.
    if (!validChannel(ch) || b < 0 || b >= m.eqSizeFor(ch) || m.channels[ch].bypass) return 0.0f;
    const EqBand& band = m.eqArray(ch)[b];
    return band.enable ? band.eqGain : 0.0f;
}

bool PointOn(const TuningModel& m, int ch, int b) {
    return std::fabs(ShownGain(m, ch, b)) > kZeroGain;
}

bool HasGain(const TuningModel& m, int ch) {
    const auto bands = m.eqArray(ch);
    const int n = m.eqSizeFor(ch);
    // Only the first eqSizeFor bands count, and a disabled band's kept gain counts too.
    return std::any_of(bands.begin(), bands.begin() + n,
                       [](const EqBand& band) { return std::fabs(band.eqGain) > kZeroGain; });
}

std::vector<int> EditTargets(const TuningModel& m) {
    const int cur = m.currChannel;
    if (!validChannel(cur)) return {};
    std::vector<int> targets{cur};
    // Only outputs 0..3 synchronize; a current output of 4 or above never picks up synchronized
    // ones. Example: current 1, syncChannels {1,1,0,1}, linked to 5: targets 1, 0, 3, 5.
    if (cur < kSharingOutputs && m.syncChannels[cur]) {
        for (int i = 0; i < kSharingOutputs; ++i)
            if (i != cur && m.syncChannels[i]) targets.push_back(i);
    }
    const int partner = m.linkMode ? m.linkOutputs[cur] : -1;
    // A partner that is invalid (no link is -1) or already listed is not added twice.
    if (validChannel(partner) &&
        std::find(targets.begin(), targets.end(), partner) == targets.end()) {
        targets.push_back(partner);
    }
    return targets;
}

}  // namespace norvane::eq
