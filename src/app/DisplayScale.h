#pragma once
// The display scale: a DPI value (77, 96, 120, 144 or 192) chosen from the size of the widest
// screen, which every window applies to its layout. A pixel constant c of a layout becomes
// c * scale / 96 on screen, and images are taken in the variant drawn for that scale.

#include <string>
#include <string_view>
#include <vector>

namespace norvane {

inline constexpr int kBaseDpi = 96;

struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The candidates are the main screen (mainWidth x mainHeight) followed by every monitor whose
// top-left corner is not (0, 0), sorted by left then top edge; as many candidates as there are
// monitors are examined (at least the main screen, never more than exist). The widest wins
// (a later one only when strictly wider); with s = min(width / 1280, height / 720) in single
// precision the scale is 77 below 1.0, 96 below 1.25, 120 below 1.5, 144 below 2.0, 192 below
// 3.0 and 96 otherwise.
int ChooseDisplayScale(int mainWidth, int mainHeight, const std::vector<ScreenRect>& monitors);

// The scale for one screen size (the last step above).
int DisplayScaleForSize(int width, int height);

// The image variant for a scale: "@<percent>" before the extension, with percent = scale * 100
// / 96 ("a/b.png" at 144 is "a/b@150.png"); the plain name at 96 or for a name without an
// extension.
std::string ScaledImageName(std::string_view path, int dpi);

}  // namespace norvane
