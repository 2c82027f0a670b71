/*
 * Chooses the display scale from screen sizes and names the image variant for it.
 * ChooseDisplayScale picks the widest candidate screen and maps its size through
 * DisplayScaleForSize; ScaledImageName turns the resulting DPI into a file-name suffix.
 */
#include "app/DisplayScale.h"

#include <algorithm>
#include <cstdio>

namespace norvane {

int DisplayScaleForSize(int width, int height) {
    const float s =
        std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
    // For 1920 x 1080, s = min(1.5, 1.5) = 1.5, which fails the "< 1.5" test and gives 144.
    if (s < 1.0f) return 77;
    if (s < 1.25f) return 96;
    if (s < 1.5f) return 120;
    if (s < 2.0f) return 144;
    if (s < 3.0f) return 192;
    // A screen at least three times 1280 x 720 falls back to 96.
    return 96;
}

int ChooseDisplayScale(int mainWidth, int mainHeight, const std::vector<ScreenRect>& monitors) {
    std::vector<ScreenRect> others;
    for (const ScreenRect& m : monitors)
        if (m.left != 0 || m.top != 0) others.push_back(m);
    std::stable_sort(others.begin(), others.end(), [](const ScreenRect& a, const ScreenRect& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    });

    std::vector<ScreenRect> candidates{ScreenRect{0, 0, mainWidth, mainHeight}};
    candidates.insert(candidates.end(), others.begin(), others.end());
    const size_t examined = std::clamp<size_t>(monitors.size(), 1, candidates.size());

    ScreenRect chosen = candidates[0];
    for (size_t i = 1; i < examined; ++i)
        if (candidates[i].width > chosen.width) chosen = candidates[i];
    return DisplayScaleForSize(chosen.width, chosen.height);
}

std::string ScaledImageName(std::string_view path, int dpi) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash lies in a folder name, so "a.d/b" comes back unchanged.
    if (dpi == kBaseDpi || dot == std::string_view::npos ||
        (slash != std::string_view::npos && dot < slash))
        return std::string(path);
    char suffix[16];
    // 120 gives "@125", 192 gives "@200", and 77 gives "@80" because 7700 / 96 = 80 in integer
    // division.
    std::snprintf(suffix, sizeof suffix, "@%d", dpi * 100 / kBaseDpi);
    std::string out(path.substr(0, dot));
    out += suffix;
    out += path.substr(dot);
    return out;
}

}  // namespace norvane
