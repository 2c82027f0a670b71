#include "dsp/PowerCascade.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace norvane::dsp {

namespace {

// Limits within which a section's numerator and denominator power must stay at every
// frequency for it to be multiplied into a group. A group multiplies at most kGroupSize
// numerators (each above kFloorPower times its denominator, or else replaced by it) and
// denominators, so its quotient lies within about 1e-168..1e180, and a running product between
// kFoldLow and kFoldHigh times that stays clear of overflow and of the subnormal range.
constexpr double kMinDenominator = 1e-30;
constexpr double kMaxDenominator = 1e4;
constexpr double kMaxNumerator = 1e15;
constexpr double kFoldLow = 1e-100;
constexpr double kFoldHigh = 1e100;

// A power as the quadratic q0 + q1·φ + q2·φ² (σ = φ - φ²/4), used only to bound it over
// 0 <= φ <= 4. Expanded, it loses precision where the power is small; `slack` bounds that loss
// generously, and every test below allows for it.
struct Quadratic {
    double q0, q1, q2;

    explicit Quadratic(const PowerTerms& t)
        : q0(t.s * t.s), q1(t.k - 2.0 * t.s * t.h), q2(t.h * t.h - t.k / 4.0) {}
    Quadratic(double a, double b, double c) : q0(a), q1(b), q2(c) {}

    double at(double phi) const { return q0 + phi * (q1 + phi * q2); }
    double slack() const {
        return 1e-12 * (std::fabs(q0) + 4.0 * std::fabs(q1) + 16.0 * std::fabs(q2));
    }
    // Least and greatest value over 0 <= φ <= 4: at an end or at the vertex.
    double min() const { return extreme(false); }
    double max() const { return extreme(true); }

private:
    double extreme(bool greatest) const {
        auto better = [greatest](double a, double b) {
            return greatest ? std::max(a, b) : std::min(a, b);
        };
        double v = better(at(0.0), at(4.0));
        if (q2 != 0.0) {
            const double vertex = -q1 / (2.0 * q2);
            if (vertex > 0.0 && vertex < 4.0) v = better(v, at(vertex));
        }
        return v;
    }
};

bool multipliable(const BiquadPower& s) {
    const Quadratic num(s.num);
    const Quadratic den(s.den);
    // Written so that NaN fails.
    return den.min() - den.slack() >= kMinDenominator &&
           den.max() + den.slack() <= kMaxDenominator && num.max() + num.slack() <= kMaxNumerator;
}

// True when |H|² > 10·kFloorPower at every frequency, that is when |N|² - 10·kFloorPower·|D|²
// stays positive over 0 <= φ <= 4. The factor 10 leaves room for the rounding of the per-point
// evaluation, so such a section never meets the floor on any grid.
bool clearOfFloor(const BiquadPower& s) {
    constexpr double kMargin = 10.0 * kFloorPower;
    const Quadratic num(s.num);
    const Quadratic den(s.den);
    const Quadratic excess(num.q0 - kMargin * den.q0, num.q1 - kMargin * den.q1,
                           num.q2 - kMargin * den.q2);
    return excess.min() > excess.slack() + num.slack();
}

// Two doubles processed together (SSE2 on x86-64; plain code elsewhere). Written with the
// compiler's vector types rather than left to the auto-vectoriser, which does not turn the
// floor's conditional factors into selections while floating-point operations may trap.
using Vec = double __attribute__((vector_size(16)));
using Mask = long long __attribute__((vector_size(16)));  // all bits set where true
constexpr size_t kLanes = 2;
static_assert(kCurvePoints % kLanes == 0);

Vec load(const double* p) {
    Vec v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void store(double* p, Vec v) {
    std::memcpy(p, &v, sizeof v);
}
Vec splat(double x) {
    return Vec{x, x};
}
Vec select(Mask m, Vec a, Vec b) {
    return reinterpret_cast<Vec>((reinterpret_cast<Mask>(a) & m) |
                                 (reinterpret_cast<Mask>(b) & ~m));
}

struct VecTerms {
    Vec s, h, k;
    explicit VecTerms(const PowerTerms& t) : s(splat(t.s)), h(splat(t.h)), k(splat(t.k)) {}
    Vec at(Vec phi, Vec sigma) const {
        const Vec r = s - h * phi;
        return r * r + k * sigma;
    }
};

}  // namespace

PowerCascade::PowerCascade(std::span<const double> phi, std::span<const double> sigma)
    : mCount(std::min({phi.size(), sigma.size(), static_cast<size_t>(kCurvePoints)})) {
    mPhi.fill(0.0);
    mSigma.fill(0.0);
    std::copy_n(phi.begin(), mCount, mPhi.begin());
    std::copy_n(sigma.begin(), mCount, mSigma.begin());
    mProduct.fill(1.0);
    mDb.fill(0.0);
}

void PowerCascade::add(const BiquadPower& section) {
    if (!multipliable(section)) {
        addDb(section);
        return;
    }
    Group& group = clearOfFloor(section) ? mUntested : mTested;
    group.sections[static_cast<size_t>(group.count)] = section;
    if (++group.count < kGroupSize) return;
    if (&group == &mTested) {
        multiplyGroup<true>(group);
    } else {
        multiplyGroup<false>(group);
    }
}

template <bool kFloorTest>
void PowerCascade::multiplyGroup(Group& group) {
    // A unity section fills a partial group; it multiplies by exactly 1.
    for (int j = group.count; j < kGroupSize; ++j) {
        group.sections[static_cast<size_t>(j)] = BiquadPower{};
    }
    group.count = 0;

    static_assert(kGroupSize == 4);
    const auto& g = group.sections;
    const VecTerms num[kGroupSize] = {VecTerms(g[0].num), VecTerms(g[1].num), VecTerms(g[2].num),
                                      VecTerms(g[3].num)};
    const VecTerms den[kGroupSize] = {VecTerms(g[0].den), VecTerms(g[1].den), VecTerms(g[2].den),
                                      VecTerms(g[3].den)};
    const Vec floorPower = splat(kFloorPower);
    const Vec floorDb = splat(kFloorDb);
    for (size_t k = 0; k < kCurvePoints; k += kLanes) {
        const Vec phi = load(&mPhi[k]);
        const Vec sigma = load(&mSigma[k]);
        Vec numProduct = splat(1.0);
        Vec denProduct = splat(1.0);
        Vec floors = splat(0.0);
        for (int j = 0; j < kGroupSize; ++j) {
            const Vec n = num[j].at(phi, sigma);
            const Vec d = den[j].at(phi, sigma);
            if constexpr (kFloorTest) {
                // |N|² > kFloorPower·|D|², that is |H|² > kFloorPower; false for NaN, which is
                // floored like any point below the floor. A floored section contributes d / d.
                const Mask above = n > floorPower * d;
                numProduct = numProduct * select(above, n, d);
                floors = floors + reinterpret_cast<Vec>(~above & reinterpret_cast<Mask>(floorDb));
            } else {
                numProduct = numProduct * n;
            }
            denProduct = denProduct * d;
        }
        store(&mProduct[k], load(&mProduct[k]) * (numProduct / denProduct));
        if constexpr (kFloorTest) store(&mDb[k], load(&mDb[k]) + floors);
    }
    fold();
}

void PowerCascade::fold() {
    for (size_t k = 0; k < kCurvePoints; ++k) {
        const double p = mProduct[k];
        if (!(p >= kFoldLow && p <= kFoldHigh)) {
            mDb[k] += 10.0 * std::log10(p);
            mProduct[k] = 1.0;
        }
    }
}

void PowerCascade::addDb(const BiquadPower& s) {
    for (size_t k = 0; k < mCount; ++k) {
        const double p = s.power(mPhi[k], mSigma[k]);
        mDb[k] += p > kFloorPower ? 10.0 * std::log10(p) : kFloorDb;
    }
}

void PowerCascade::finish(std::span<double> outDb) {
    if (mTested.count > 0) multiplyGroup<true>(mTested);
    if (mUntested.count > 0) multiplyGroup<false>(mUntested);
    for (size_t k = 0; k < mCount && k < outDb.size(); ++k) {
        outDb[k] = mDb[k] + 10.0 * std::log10(mProduct[k]);
    }
}

}  // namespace norvane::dsp
