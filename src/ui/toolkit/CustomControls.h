#pragma once
// The custom controls of the layouts, for a window's control factory (LayoutBuilder.h):
//   "Curve"          UIEqualizer        the equalizer's response chart
//   "SButton"        CSButtonUI         a button whose selected state the program sets
//   "CircleProgress" CCircleProgressUI  a progress ring
//   "CurveAc"        UIEqualizerAc      an empty ±20 dB chart
// Pass it to SkinWindow::buildLayout; the loader names the controls and sets their attributes.

#include <QString>

class QWidget;

namespace norvane::ui {

// A new control of the class a layout names, owned by `parent`; null for other class names.
QWidget* createCustomControl(const QString& className, QWidget* parent);

}  // namespace norvane::ui
