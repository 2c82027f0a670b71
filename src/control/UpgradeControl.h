#pragma once
// The amplifier's firmware as the controller sees it: whether the connected amplifier is
// offered the forced update, whether such an update is running, and what the windows are told
// when the amplifier runs its loader. The upgrade windows and the download tool join here.

#include <functional>
#include <string>

#include "control/ControlContext.h"
#include "control/ControlView.h"

namespace norvane {

class UpgradeControl {
public:
    using MarkerCheck = std::function<bool(const std::string&)>;
    // `markers` tells whether a marker file ("noForceUpdate.ini") exists; it must outlive this.
    UpgradeControl(ControlContext ctx, UpgradeView& view, const MarkerCheck& markers)
        : mCtx(ctx), mView(view), mMarkers(markers) {}

    // The connected amplifier runs its normal firmware, older than the built-in one, and no
    // marker forbids the offer.
    bool forceUpdateDue() const;
    void SetForcedUpdateRunning(bool running) { mForceUpdateRunning = running; }
    // A forced update runs that has not been switched off by the marker.
    bool forcedUpdateActive() const;
    bool forcedUpdateRunning() const { return mForceUpdateRunning; }
    bool upgradeWindowOpen() const { return mView.upgradeWindowOpen(); }

    void deviceInLoader() { mView.deviceInLoader(); }
    void offerForcedUpdate() { mView.forceUpdate(); }
    void deviceBack() { mView.forcedUpdateDeviceBack(); }

private:
    ControlContext mCtx;
    UpgradeView& mView;
    const MarkerCheck& mMarkers;
    bool mForceUpdateRunning = false;
};

}  // namespace norvane
