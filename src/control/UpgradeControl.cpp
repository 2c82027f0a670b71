/*
 * Decides from the link's mode, the live model's versions and the marker check whether the forced
 * update is offered or active.
 */
#include "control/UpgradeControl.h"

#include "app/AppInfo.h"

namespace norvane {

bool UpgradeControl::forceUpdateDue() const {
    if (mMarkers("noForceUpdate.ini") || !mCtx.link.McuIsNormalMode()) return false;
    const TuningModel& live = mCtx.live();
    // Example against the built-in 1.45: 1.44 is due, 0.99 is due, 2.0 is not, since the minor
    // counts only when the majors match.
    return live.mainVersion < kInnerFwMajor ||
           (live.mainVersion == kInnerFwMajor && live.slaveVersion < kInnerFwMinor);
}

bool UpgradeControl::forcedUpdateActive() const {
    return mForceUpdateRunning && !mMarkers("noForceUpdate.ini");
}

}  // namespace norvane
