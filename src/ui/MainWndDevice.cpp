// The main window's posted messages and hot plug: device events go to the controller; plug
// events from the watcher (or the virtual amplifier) are filtered by name and become the
// controller's plug-in and plug-out.
#include <QApplication>
#include <cstdio>

#include "app/Log.h"
#include "ui/MainWnd.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

struct DeviceNameRecord : EventRecord {
    std::string name;
};

// Posts a plug event to the window; dropped once the window is gone.
void postDeviceChange(const std::weak_ptr<MessageTarget>& target, bool arrived,
                      const std::string& name) {
    auto window = target.lock();
    if (!window) return;
    WindowMessage m;
    m.message = CMainWnd::kWmDeviceChange;
    m.wParam = arrived ? 1 : 0;
    auto record = std::make_unique<DeviceNameRecord>();
    record->name = name;
    m.record = std::move(record);
    window->post(std::move(m));
}

}  // namespace

bool CMainWnd::IsAmplifierName(const std::string& name) {
    char vendor[8], product[8];
    std::snprintf(vendor, sizeof vendor, "%04x", kUsbVendorId);
    std::snprintf(product, sizeof product, "%04x", kUsbProductId);
    return name.find("HID") != std::string::npos && name.find(vendor) != std::string::npos &&
           name.find(product) != std::string::npos;
}

void CMainWnd::startHotPlug() {
    if (mWatcher) return;
    mWatcher = mManager.MakeDeviceWatcher();
    if (!mWatcher) return;
    const std::weak_ptr<MessageTarget> target = messageTarget();
    if (!mWatcher->start([target](bool arrived, const std::string& name) {
            postDeviceChange(target, arrived, name);
        })) {
        DebugLogA("RegisterDeviceNotification\n");
        mWatcher.reset();
    }
}

bool CMainWnd::handleMessage(WindowMessage& msg) {
    if (msg.message == kWmDeviceChange) {
        const auto* record = dynamic_cast<const DeviceNameRecord*>(msg.record.get());
        deviceChanged(msg.wParam != 0, record ? record->name : std::string());
        return true;
    }
    if (mClosing) return false;
    return mManager.HandleMessage(msg);
}

void CMainWnd::deviceChanged(bool arrived, const std::string& name) {
    DebugLogA(arrived ? "Message DBT_DEVICEARRIVAL\n" : "Message DBT_DEVICEREMOVECOMPLETE\n");
    if (mClosing || !IsAmplifierName(name)) return;
    closeMessageDialog();
    if (arrived)
        mManager.DevicePlugin();
    else
        mManager.DevicePlugOut();
}

void CMainWnd::closeMessageDialog() {
    // The first open message dialog of this program ends as cancelled: what it said is stale
    // once the device came or went.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<SkinWindow*>(w);
        if (dialog && dialog != this && dialog->isVisible() &&
            dialog->windowTitle().compare(QLatin1String("msgwnd"), Qt::CaseInsensitive) == 0) {
            dialog->endModal(0);
            return;
        }
    }
}

}  // namespace norvane::ui
