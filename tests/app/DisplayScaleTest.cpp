#include <gtest/gtest.h>

#include "app/DisplayScale.h"

namespace norvane {
namespace {

TEST(DisplayScale, FollowsTheScreenSize) {
    const struct {
        int width, height, scale;
    } cases[] = {
        {1920, 1080, 144}, {1366, 768, 96},   {1280, 720, 96}, {1024, 768, 77},
        {1279, 720, 77},   {1600, 900, 120},  {1599, 900, 96}, {2560, 1440, 192},
        {1920, 1200, 144}, {3840, 2160, 96},   // s = 3.0: beyond the table, back to 96
        {3839, 2160, 192}, {2560, 1080, 144},  // s is the smaller of the two ratios
        {0, 0, 77},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayScaleForSize(c.width, c.height), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(ChooseDisplayScale(c.width, c.height, {{0, 0, c.width, c.height}}), c.scale);
    }
}

TEST(DisplayScale, WidestOfTheExaminedScreensWins) {
    const struct {
        const char* what;
        std::vector<ScreenRect> monitors;
        int scale;
    } cases[] = {
        {"second screen wider", {{0, 0, 1366, 768}, {1366, 0, 1920, 1080}}, 144},
        {"second screen narrower", {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}}, 144},
        {"equal width keeps the main screen", {{0, 0, 1920, 768}, {1920, 0, 1920, 1080}}, 96},
        // Sorted by left edge: the screen at x = -2560 comes first.
        {"sorted by left edge",
         {{0, 0, 1024, 768}, {1024, 0, 1920, 1080}, {-2560, 0, 2560, 1440}},
         192},
        // Only as many candidates as monitors: the mirrored screen at (0, 0) counts as a
        // monitor but adds no candidate, and the list is never read past its end.
        {"mirrored", {{0, 0, 1280, 720}, {0, 0, 1920, 1080}}, 96},
        {"no monitors reported", {}, 96},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDisplayScale(c.monitors.empty() ? 1280 : c.monitors[0].width,
                                     c.monitors.empty() ? 720 : c.monitors[0].height, c.monitors),
                  c.scale)
            << c.what;
}

TEST(DisplayScale, ImageVariantNames) {
    const struct {
        const char* path;
        int dpi;
        const char* expected;
    } cases[] = {
        {"images/logo.png", 96, "images/logo.png"},
        {"images/logo.png", 77, "images/logo@80.png"},
        {"images/logo.png", 120, "images/logo@125.png"},
        {"images/logo.png", 144, "images/logo@150.png"},
        {"images/logo.png", 192, "images/logo@200.png"},
        {"a.b/logo", 144, "a.b/logo"},
        {"images/x.y.png", 144, "images/x.y@150.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledImageName(c.path, c.dpi), c.expected) << c.path << c.dpi;
}

}  // namespace
}  // namespace norvane
