#pragma once
// The main volume: a slider position 0..40 (0 is "${off}") and its level in dB.

namespace norvane {

constexpr int kMainVolumeMin = 0;
constexpr int kMainVolumeMax = 40;

// The level of a position: -60 dB at 0 (off), +6 dB at 40, else 41.25 * log10(p) - 60.
// Positions outside 0..40 are first clamped into it.
double mainVolumeLevel(int position);
// What Main_Volume_Ctrl carries: the attenuation 6 - level (0 at position 40, 66 when off).
double mainVolumeAttenuation(int position);

}  // namespace norvane
