/*
 * Maps a layout's class name to a new custom control parented to `parent`. Names are compared
 * exactly and are case-sensitive; any other name gives null, so the caller can fall back to other
 * classes.
 */
#include "ui/toolkit/CustomControls.h"

#include "ui/toolkit/CCircleProgressUI.h"
#include "ui/toolkit/CSButtonUI.h"
#include "ui/toolkit/UIEqualizer.h"
#include "ui/toolkit/UIEqualizerAc.h"

namespace norvane::ui {

QWidget* createCustomControl(const QString& className, QWidget* parent) {
    if (className == QLatin1String("Curve")) return new UIEqualizer(parent);
    if (className == QLatin1String("SButton")) return new CSButtonUI(parent);
    if (className == QLatin1String("CircleProgress")) return new CCircleProgressUI(parent);
    if (className == QLatin1String("CurveAc")) return new UIEqualizerAc(parent);
    return nullptr;
}

}  // namespace norvane::ui
