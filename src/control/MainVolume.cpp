/*
 * Maps a main-volume slider position to its dB level on a logarithmic curve, and that level to the
 * attenuation the device command carries.
 */
#include "control/MainVolume.h"

#include <algorithm>
#include <cmath>

#include "core/Units.h"

namespace norvane {

double mainVolumeLevel(int position) {
    const int p = std::clamp(position, kMainVolumeMin, kMainVolumeMax);
    if (p == kMainVolumeMin) return -60.0;
    if (p == kMainVolumeMax) return 6.0;
    // Position 20 gives about -6.3 dB.
    return 41.25 * std::log10(static_cast<double>(p)) - 60.0;
}

double mainVolumeAttenuation(int position) {
    return units::mainVolumeAttenuation(units::GainDb{mainVolumeLevel(position)}).value;
}

}  // namespace norvane
