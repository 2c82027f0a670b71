#pragma once
// Values a profile file may hold that the amplifier cannot take. Each field is brought into
// its range and the change is noted, so that a load can say what it changed; a value that no
// range makes meaningful (a speaker role or a secondary source that does not exist) refuses
// the record instead. The ranges are the amplifier's: channel gain -60..0 dB, delay 0..15 ms,
// band frequency 20..20000 Hz, Q 0.5..9, band gain -18..+12 dB, on/off flags 0 or 1, main
// volume 0..40 (or the reset record's "not known" -5), mixer levels 0..100, secondary gain
// -32..16 dB, secondary channel 0..7.

#include <string>
#include <vector>

#include "model/TuningModel.h"

namespace norvane {

// Brings `m` into the amplifier's ranges, appending one note per changed value to `notes`
// ("channel 3 delay -15 -> 0"), each beginning with `where` ("live", "scene 4"). False, with a
// note that says why, when the record names a role or a secondary source that does not exist.
bool FitToDeviceRanges(TuningModel& m, const std::string& where, std::vector<std::string>& notes);

}  // namespace norvane
