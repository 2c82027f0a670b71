#pragma once
// The About window (CAboutWnd, layout XML_ABOUT): the connected device's model and firmware,
// the software version and the firmware version the program carries. It links to no web page:
// the program has no public address to show.

#include "ui/DialogWnd.h"

namespace norvane::ui {

// The controller's record of the connected device; model -1 when none has been identified.
struct AboutDeviceInfo {
    int model = -1;
    int mainVersion = 0;
    int slaveVersion = 0;
};

class CAboutWnd : public CDialogWnd {
    Q_OBJECT
public:
    explicit CAboutWnd(SkinWindow* owner);
    bool create();
    // Fills fw_version, soft_version, inner_fw_version and company_title.
    void showInfo(const AboutDeviceInfo& info);
};

// The text of fw_version: the model name without a device, otherwise "<model> <Version> vM.S".
QString FirmwareVersionText(const AboutDeviceInfo& info);

int ShowAbout(SkinWindow* owner, const AboutDeviceInfo& info);

}  // namespace norvane::ui
