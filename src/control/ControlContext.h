#pragma once
// What the controller's collaborators share: the device link and the tuning records, both
// owned by the controller (EqualizerManager) for its whole life. The records are written on the
// UI thread only; the link may be used from any thread as its own contract says.

#include "device/DeviceLink.h"
#include "model/TuningRecords.h"

namespace norvane {

struct ControlContext {
    DeviceLink& link;
    TuningRecords& records;

    TuningModel& live() const { return records.currentProfile; }
};

}  // namespace norvane
