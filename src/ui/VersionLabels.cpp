/*
 * Fills a window's version labels, each looked up by name. For example, a major version of 1 and a
 * minor of 2 give the firmware label the resolved text followed by "v1.2". Only the firmware label
 * is explicitly shown.
 */
#include "ui/VersionLabels.h"

#include "app/AppInfo.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

void ShowVersionLabels(SkinWindow& window) {
    if (QWidget* w = window.findControl(QStringLiteral("soft_version")))
        setText(w, QStringLiteral("%1 %2").arg(resolveText(QStringLiteral("${soft_version}")),
                                               QString::fromLatin1(kSoftwareVersion)));
    if (QWidget* w = window.findControl(QStringLiteral("inner_fw_version"))) {
        setText(w, QStringLiteral("%1 v%2.%3")
                       .arg(resolveText(QStringLiteral("${inner_fw_version}")))
                       .arg(kInnerFwMajor)
                       .arg(kInnerFwMinor));
        w->show();
    }
}

}  // namespace norvane::ui
