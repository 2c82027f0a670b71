#pragma once
// The values of the equalizer and crossover editor: band and corner limits, how typed
// frequencies read, the logarithmic frequency step, the texts of the band rows, and which
// outputs an edit reaches. Pure functions over the record; shared by EqualizerControl (what the
// editor shows) and EqualizerEdits (what an edit changes and sends).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control/ControlView.h"
#include "model/TuningModel.h"

namespace norvane::eq {

constexpr int kMinFreq = 20;
constexpr int kMaxFreq = 20000;
constexpr float kMinQ = 0.5f;
constexpr float kMaxQ = 9.0f;
// Outputs 1..4 (indexes 0..3) share their equalizer and crossover while synchronized.
constexpr int kSharingOutputs = 4;
// A gain or Q this close counts as equal; a gain this small counts as 0 dB.
constexpr float kSameValue = 0.01f;
constexpr float kZeroGain = 0.001f;

// A typed frequency: its leading integer, or with a "k"/"K" the thousands before the letter
// plus the hundreds of the one digit after it ("1k5" 1500, "2K25" 2200, "3k" 3000). Trailing
// text such as "Hz" is ignored. Nothing when the text starts with no number at all.
std::optional<int> ParseFrequency(const std::string& text);
// A typed number (Q, gain): its leading number; 0 for no number, NaN or infinity.
double ParseNumber(const std::string& text);

// One step of a frequency on the logarithmic scale of 200 positions from 20 to 20000 Hz: to the
// next position up or down from the one `freq` lies on, or two when one would round back to
// `freq`. `freq` itself at 20000 going up or at 20 going down.
int StepFrequency(int freq, bool up);

// A gain kept in tenths of a dB, as the slider and the amplifier hold it.
float RoundToTenth(float gain);

std::string FreqText(int freq);       // "%d"
std::string QText(float q);           // "%.2f"
std::string GainText(float gain);     // "%.1f"
std::string CornerText(int freq);     // "%dHz"
int SliderTenths(float gain);         // gain x 10, rounded
uint8_t FilterNumber(Filter filter);  // 2 high-pass, 1 low-pass (Filter_Ctrl)

// The gain band `b` of output `ch` shows: its gain while the band is enabled and the output not
// bypassed, else 0.
float ShownGain(const TuningModel& m, int ch, int b);
// Whether band `b`'s point is on: it shows a gain other than 0.
bool PointOn(const TuningModel& m, int ch, int b);
// Whether any band in use of output `ch` holds a gain other than 0 (enabled or not).
bool HasGain(const TuningModel& m, int ch);

// The outputs an equalizer or crossover edit of the current output reaches, the current output
// first: when it is one of outputs 1..4 and synchronized, every other synchronized output among
// 1..4; when linking is on, its linked output. Each output once.
std::vector<int> EditTargets(const TuningModel& m);

}  // namespace norvane::eq
