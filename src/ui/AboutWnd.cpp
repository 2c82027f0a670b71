/*
 * Fills and runs the About dialog: the firmware line from the device record, the version labels,
 * and a company title that is set and then hidden.
 */
#include "ui/AboutWnd.h"

#include "app/AppInfo.h"
#include "ui/VersionLabels.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

QString FirmwareVersionText(const AboutDeviceInfo& info) {
    // Model -1 means no device has been identified, so no versions are shown.
    if (info.model == -1) return QString::fromLatin1(kModelName);
    // With versions 2 and 7 this gives the model name, the resolved version word, then v2.7.
    return QStringLiteral("%1 %2 v%3.%4")
        .arg(QString::fromLatin1(kModelName), resolveText(QStringLiteral("${version}")))
        .arg(info.mainVersion)
        .arg(info.slaveVersion);
}

CAboutWnd::CAboutWnd(SkinWindow* owner)
    : CDialogWnd(owner, QStringLiteral("AboutWnd"), QStringLiteral("msgwnd")) {}

bool CAboutWnd::create() {
    return CDialogWnd::create(QStringLiteral("XML_ABOUT"));
}

void CAboutWnd::showInfo(const AboutDeviceInfo& info) {
    if (QWidget* w = findControl(QStringLiteral("fw_version")))
        setText(w, FirmwareVersionText(info));
    ShowVersionLabels(*this);
    if (QWidget* w = findControl(QStringLiteral("company_title"))) {
        setText(w, QString::fromLatin1(kMainWindowTitle));
        w->hide();
    }
}

int ShowAbout(SkinWindow* owner, const AboutDeviceInfo& info) {
    CAboutWnd dialog(owner);
    // A dialog whose layout is missing is never run and counts as cancelled.
    if (!dialog.create()) return kCloseCancel;
    dialog.showInfo(info);
    return dialog.run();
}

}  // namespace norvane::ui
