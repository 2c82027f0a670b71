#pragma once
// Pieces of the read-backs shared by the live settings' and a stored scene's.

#include "device/DeviceLink.h"
#include "model/TuningRecords.h"

namespace norvane {

// Asks for the equalizer bands of every output of the record of `scene`, in groups of at most
// eight bands (a channel with no bands is skipped). Runs on a job thread.
void ReadEqualizerBands(DeviceLink& link, const TuningRecords& records, int scene);

}  // namespace norvane
