#pragma once
// General evaluation of a cascade of digital filter sections, in dB.

#include <span>

namespace norvane::dsp {

// Evaluates H = Π_j N_j / D_j at every frequency of `freqs` (Hz) for the sampling rate
// `sampleRate`, with z^-1 = e^{-j·2π·f/sampleRate}, and writes 10·log10|H|² to `outDb`.
//
// Section j's coefficients start at index (order + 1)·j of `num` and `den`:
// N_j = num[b] + Σ(k=1..order) num[b+k]·z^-k and D_j = 1 + Σ(k=1..order) den[b+k]·z^-k, each
// by Horner's rule; the denominator's leading coefficient den[b] is never read and taken as 1.
//
// Where |H|² is at or below kFloorPower (-80 dB) the point reads kFloorDb (-400 dB); the floor
// is applied to the whole cascade. When `outPhase` is not empty it receives arg H in radians
// (0 where the floor applies). `freqs` is only read.
//
// Returns false, writing nothing, when order or sectionCount is negative, when num or den
// hold fewer than (order + 1)·sectionCount coefficients, or when outDb (or a non-empty
// outPhase) is shorter than freqs. Zero sections evaluate as 0 dB everywhere.
bool EvaluateSectionsDb(std::span<const double> num, std::span<const double> den, int order,
                        int sectionCount, double sampleRate, std::span<const double> freqs,
                        std::span<double> outDb, std::span<double> outPhase = {});

}  // namespace norvane::dsp
