#pragma once
// Sums the dB responses of many sections at many points with one logarithm per point.
//
// Each section is floored on its own, exactly as when it is evaluated alone: a point where its
// squared magnitude is at or below kFloorPower adds kFloorDb. (A section that stays well above
// the floor everywhere, such as a peaking band with a gain above -80 dB, skips the per-point
// test.) The other squared magnitudes are multiplied together in double: the numerator and
// denominator powers of a group of sections are multiplied separately, so a group costs one
// division per point, and the running products are folded into the dB sum whenever they leave
// 1e-100..1e100, so that they neither overflow nor lose precision as subnormals. A section
// whose powers are not bounded well enough for that (gains beyond about ±100 dB, nearly
// singular designs) is summed in dB on its own.
//
// Not thread-safe; meant as a local of one computation (it holds 12 KiB of arrays).

#include <array>
#include <cstddef>
#include <span>

#include "dsp/BiquadPower.h"
#include "dsp/CurveConstants.h"

namespace norvane::dsp {

class PowerCascade {
public:
    // The points are given by their terms (LogGrid.h); the first kCurvePoints are taken, and
    // no more than the shorter span holds.
    PowerCascade(std::span<const double> phi, std::span<const double> sigma);

    void add(const BiquadPower& section);

    // Writes the sum of the added sections' dB responses: outDb[k] for each point (at most
    // outDb.size() of them). Sections may be added afterwards and finish() called again.
    void finish(std::span<double> outDb);

    static constexpr int kGroupSize = 4;

private:
    struct Group {
        std::array<BiquadPower, kGroupSize> sections;
        int count = 0;
    };
    template <bool kFloorTest>
    void multiplyGroup(Group& group);
    void fold();
    void addDb(const BiquadPower& section);

    // The loops run over all kCurvePoints entries of member arrays; entries from mCount on
    // hold φ = σ = 0 and are never read out.
    size_t mCount;
    std::array<double, kCurvePoints> mPhi;
    std::array<double, kCurvePoints> mSigma;
    std::array<double, kCurvePoints> mProduct;  // product of the unfloored squared magnitudes
    std::array<double, kCurvePoints> mDb;       // floors and folded products, in dB
    // Sections waiting to be multiplied: those that may fall below the floor, and the others.
    Group mTested;
    Group mUntested;
};

}  // namespace norvane::dsp
