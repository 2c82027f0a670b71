#pragma once
// Applying the display scale to controls built from a layout. Layouts are drawn at 96 DPI
// (100 %); at scale S every length becomes length * S / 96: geometries, minimum and maximum
// sizes, icon sizes, layout margins and spacing, and the pixel lengths of style sheets (fonts
// are sized there). Images are taken in their variant for S. The first application records
// each control's 100 % values, so the scale can be changed again later.
//
// Images named by a layout through dynamic properties:
//   "skinimage"      on a label: its picture;
//   "skinicon"       on a button: its icon, with "skiniconselected" (checked) and
//                    "skinicondisabled".
// Custom controls that draw images of their own (SkinImageUser, SkinImage.h) are handed the
// skin and the scale.
// User-interface thread only.

#include <QString>

class QWidget;

namespace norvane::ui {

class Skin;

// The display scale for the screens Qt reports (logical pixels): ChooseDisplayScale of the
// primary screen's size and every screen's geometry.
int QueryDisplayScale();

// `length` at the scale, rounded.
int scaled(int length, int dpi);

// Multiplies every "<number>px" of a style sheet by dpi / 96.
QString ScaleStyleSheet(const QString& styleSheet, int dpi);

// Applies the scale to `root` and its descendants (root keeps its position), with the images
// of `skin`.
void ApplyDisplayScale(QWidget* root, int dpi, const Skin& skin);

// Loads the images named by the image properties of `root` and its descendants from `skin`.
void ApplySkinImages(QWidget* root, int dpi, const Skin& skin);

}  // namespace norvane::ui
