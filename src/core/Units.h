#pragma once
// Unit types for the quantities the tool tunes: levels in dB, attenuations in dB, frequencies
// in Hz and the quality factor Q. Each wraps a double so that a gain cannot be passed where an
// attenuation is meant; the conversions between them are named and live here, once.
//
// Trims: the device is told a channel's attenuation (how far below unity, 0 or more) and
// reports the channel's gain (0 or less), the attenuation's negative. The main volume is told
// as the attenuation below its top level of +6 dB and reported as the level itself.

namespace norvane::units {

// A level relative to unity: negative values attenuate.
struct GainDb {
    double value = 0.0;
    friend constexpr bool operator==(GainDb, GainDb) = default;
};

// How far below a reference a level lies: positive values attenuate.
struct AttenuationDb {
    double value = 0.0;
    friend constexpr bool operator==(AttenuationDb, AttenuationDb) = default;
};

struct Hz {
    double value = 0.0;
    friend constexpr bool operator==(Hz, Hz) = default;
};

// Quality factor of an equalizer band (dimensionless).
struct Q {
    double value = 0.0;
    friend constexpr bool operator==(Q, Q) = default;
};

// A channel trim: the attenuation that Trim_Ctrl carries for a channel gain, and back.
constexpr AttenuationDb trimAttenuation(GainDb gain) {
    return AttenuationDb{-gain.value};
}
constexpr GainDb trimGain(AttenuationDb attenuation) {
    return GainDb{-attenuation.value};
}

// The main volume's top level: an attenuation of 0 means +6 dB.
constexpr double kMainVolumeTopDb = 6.0;
// The main volume: the attenuation that Main_Volume_Ctrl carries for a level, and back.
constexpr AttenuationDb mainVolumeAttenuation(GainDb level) {
    return AttenuationDb{kMainVolumeTopDb - level.value};
}
constexpr GainDb mainVolumeLevel(AttenuationDb attenuation) {
    return GainDb{kMainVolumeTopDb - attenuation.value};
}

}  // namespace norvane::units
