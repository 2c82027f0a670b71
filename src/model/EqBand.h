#pragma once
// One equalizer band and the default frequencies of a band row.

#include <cstddef>
#include <cstdint>
#include <span>

namespace norvane {

inline constexpr float kDefaultEqFactor = 5.8f;

// Laid out as 16 bytes: gain, Q, frequency, enable flag (and padding).
struct EqBand {
    float eqGain = 0.0f;                // dB
    float eqFactor = kDefaultEqFactor;  // Q, 0.5..9.0
    int32_t freq = 12500;               // Hz, 20..20000
    bool enable = true;                 // band active

    bool operator==(const EqBand&) const = default;
};
static_assert(sizeof(EqBand) == 16);
static_assert(offsetof(EqBand, eqGain) == 0 && offsetof(EqBand, eqFactor) == 4 &&
              offsetof(EqBand, freq) == 8 && offsetof(EqBand, enable) == 12);

// The default centre frequencies for a row of `bandCount` bands: 11 octave-spaced values for a
// row of at most 11 bands, 21 half-octave values for 12..21 bands and the 31 third-octave values
// otherwise. Band 1 comes first.
std::span<const int32_t> defaultBandFrequencies(int bandCount);

// Returns the first `bandCount` bands of `bands` to their defaults (gain 0, Q 5.8, enabled,
// frequency from the table for `bandCount`). Bands beyond `bandCount`, beyond the row or beyond
// the table are left as they are; a negative count changes nothing.
void setDefaultBands(std::span<EqBand> bands, int bandCount);

}  // namespace norvane
