#pragma once
// Fixed parameters of the response-curve math. The curves are the program's own evaluation of
// its filter designs, not measurements of the device, so the sampling rate is a constant and
// does not follow the amplifier.

#include <numbers>

namespace norvane::dsp {

// Sampling rate of every filter design and of the curve grid, in Hz.
inline constexpr double kCurveSampleRate = 48000.0;
// Points of one response curve.
inline constexpr int kCurvePoints = 512;
// Equalizer bands a channel can have.
inline constexpr int kMaxCurveBands = 31;

// A response whose squared magnitude is at or below kFloorPower (-80 dB) reads kFloorDb
// (10·log10(1e-40)) instead. The floor applies to each evaluated filter on its own, so a
// curve point where several filters are floored reads a multiple of -400 dB.
inline constexpr double kFloorPower = 1e-8;
inline constexpr double kFloorDb = -400.0;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * kPi;

}  // namespace norvane::dsp
