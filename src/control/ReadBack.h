#pragma once
// Pieces of the read-backs shared by the live settings' and a stored scene's.

#include <string>
#include <vector>

#include "control/ExchangeTally.h"
#include "device/DeviceLink.h"
#include "model/TuningRecords.h"

namespace norvane {

// Asks for the equalizer bands of every output of the record of `scene`, in groups of at most
// eight bands (a channel with no bands is skipped). Runs on a job thread.
void ReadEqualizerBands(DeviceLink& link, ExchangeTally& tally, const TuningRecords& records,
                        int scene);

// The notice of a read-back that missed answers: the text of "${readback_incomplete}" with the
// number of answers missing and their names (listNames) in place of its "%d" and "%s". The
// names go in as they are, never read as a format. Without a text for the key, the key followed
// by the number and the names.
std::string readBackIncompleteText(const std::vector<std::string>& misses);

}  // namespace norvane
