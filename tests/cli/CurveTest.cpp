// norvane-dspctl curve: a channel object in, a frequency-response text out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "dsp/ChannelCurve.h"
#include "support/ChildProcess.h"

namespace norvane {
namespace {

using Output = test::ToolRun;

// Every call writes the same file in the test temp folder, so calls must not overlap. Standard
// error is dropped.
Output curveOf(const std::string& json) {
    const std::string path = ::testing::TempDir() + "curve_input.json";
    std::ofstream(path) << json;
    return test::runCommand(test::dspctlPath() + " curve " + path + " 2>/dev/null");
}

// A channel with two bands in use, a high-pass at 30 Hz and a low-pass at 18000 Hz. The second
// band's Q is written with 17 digits so that it reads back as the same double used in the test
// below.
const char kChannel[] = R"({"eqSize":2,"gain":0,"mute":0,"delay":0,"phase":0,"bypass":0,)"
                        R"("crossover":{"bpType":3,"hp":{"fs":30,"type":1,"slope":4,"bypass":0},)"
                        R"("lp":{"fs":18000,"type":2,"slope":3,"bypass":0}},"eqArray":[)"
                        R"({"freq":2000,"eqFactor":1,"eqGain":6,"enable":1},)"
                        R"({"freq":300,"eqFactor":5.8000001907348633,"eqGain":-4.5,"enable":1}]})";

TEST(CurveCommand, PrintsTheChannelCurveExactly) {
    const Output r = curveOf(kChannel);
    ASSERT_EQ(r.exitCode, 0);

    // Builds the same channel by hand, so the tool's output is compared with ComputeChannelCurve
    // rather than with stored numbers.
    dsp::ChannelCurveInput in;
    in.eqSize = 2;
    in.hp = {30, 1, 4, 0};
    in.lp = {18000, 2, 3, 0};
    in.bands[0] = {6.0, 1.0, 2000, true};
    in.bands[1] = {-4.5, 5.8000001907348633, 300, true};
    dsp::ChannelCurve expected;
    ASSERT_TRUE(dsp::ComputeChannelCurve(in, expected));

    std::istringstream lines(r.out);
    int k = 0;
    double f = 0, g = 0, phase = 1;
    // Each line holds frequency, gain and phase. Reading stops at the end or at the first line
    // that doesn't parse.
    while (lines >> f >> g >> phase) {
        // The curve has 512 points, so a 513th line fails here.
        ASSERT_LT(k, 512);
        // 17 significant digits read back to the very same doubles.
        EXPECT_EQ(f, expected.curveFreq[k]);
        EXPECT_EQ(g, expected.curveGain[k]);
        // The tool must print a phase of 0 for every point.
        EXPECT_EQ(phase, 0.0);
        ++k;
    }
    EXPECT_EQ(k, 512);
}

TEST(CurveCommand, RefusesWhatIsNotAChannel) {
    const std::string c = kChannel;
    // Replaces the first occurrence of from, giving one broken variant of the channel for each
    // case.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = c;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"eqSize\":"},
        {"not an object", "[1,2]"},
        {"no crossover", replaced("\"crossover\"", "\"crossing\"")},
        {"hp not an object", replaced("\"hp\":{", "\"hp\":[{")},
        {"text where a number belongs", replaced("\"freq\":2000", "\"freq\":\"2000\"")},
        {"eqSize beyond the bands", replaced("\"eqSize\":2", "\"eqSize\":3")},
        {"no bands in use", replaced("\"eqSize\":2", "\"eqSize\":0")},
        {"Q of zero", replaced("\"eqFactor\":1", "\"eqFactor\":0")},
    };
    for (const auto& [name, json] : cases) {
        SCOPED_TRACE(name);
        const Output r = curveOf(json);
        // A refusal must exit with 2 and print nothing to standard output.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CurveCommand, EqSizeIsOptional) {
    std::string s = kChannel;
    s.erase(s.find("\"eqSize\":2,"), std::string("\"eqSize\":2,").size());
    // Without eqSize the output must match the one with eqSize 2, the number of bands in eqArray.
    EXPECT_EQ(curveOf(s).out, curveOf(kChannel).out);
}

}  // namespace
}  // namespace norvane
