// norvane-dspctl curve FILE: the response curve of one channel, as a frequency-response text.
// The channel is an object as profile files hold them in "channels", which is also what
// `sync --json` prints for each output.
#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "cli/Commands.h"
#include "dsp/ChannelCurve.h"

namespace norvane::cli {

namespace {

struct JsonDeleter {
    void operator()(cJSON* j) const { cJSON_Delete(j); }
};

// A member of `obj` that must be a number (booleans count as 0 and 1); throws when not.
double number(const cJSON* obj, const char* key, const std::string& where) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    if (cJSON_IsBool(item)) return cJSON_IsTrue(item) ? 1.0 : 0.0;
    if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble)) {
        throw UsageError(where + ": \"" + key + "\" must be a number");
    }
    return item->valuedouble;
}

// A float field of the records (Q, gain): read as the float the record would hold, so that the
// 5.8 `sync --json` prints draws exactly the curve of the amplifier's 5.8f. Saturates at the
// float range, as profile files are read.
double floatField(const cJSON* obj, const char* key, const std::string& where) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(number(obj, key, where), -kMax, kMax));
}

int integer(const cJSON* obj, const char* key, const std::string& where) {
    const double v = number(obj, key, where);
    if (v < -2147483648.0 || v > 2147483647.0) {
        throw UsageError(where + ": \"" + key + "\" is out of range");
    }
    return static_cast<int>(v);  // JSON integers are read by truncation
}

const cJSON* object(const cJSON* obj, const char* key, const std::string& where) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(obj, key);
    if (!cJSON_IsObject(item)) throw UsageError(where + ": \"" + key + "\" must be an object");
    return item;
}

dsp::CurveFilter filter(const cJSON* crossover, const char* key) {
    const std::string where = std::string("crossover.") + key;
    const cJSON* f = object(crossover, key, "crossover");
    return {integer(f, "fs", where), integer(f, "type", where), integer(f, "slope", where),
            integer(f, "bypass", where)};
}

dsp::ChannelCurveInput readChannel(const cJSON* root) {
    if (!cJSON_IsObject(root)) throw UsageError("the file does not hold a JSON object");
    dsp::ChannelCurveInput in;
    in.bypass = integer(root, "bypass", "channel") != 0;
    const cJSON* crossover = object(root, "crossover", "channel");
    in.hp = filter(crossover, "hp");
    in.lp = filter(crossover, "lp");

    const cJSON* bands = cJSON_GetObjectItemCaseSensitive(root, "eqArray");
    if (!cJSON_IsArray(bands)) throw UsageError("channel: \"eqArray\" must be an array");
    const int count = cJSON_GetArraySize(bands);
    if (count > dsp::kMaxCurveBands) {
        throw UsageError("channel: \"eqArray\" holds " + std::to_string(count) +
                         " bands; a channel has at most 31");
    }
    in.eqSize = count;
    if (cJSON_GetObjectItemCaseSensitive(root, "eqSize")) {
        in.eqSize = integer(root, "eqSize", "channel");
        if (in.eqSize < 0 || in.eqSize > count) {
            throw UsageError("channel: \"eqSize\" is " + std::to_string(in.eqSize) +
                             " but \"eqArray\" holds " + std::to_string(count) + " bands");
        }
    }
    int i = 0;
    for (const cJSON* b = bands->child; b && i < count; b = b->next, ++i) {
        const std::string where = "eqArray[" + std::to_string(i) + "]";
        if (!cJSON_IsObject(b)) throw UsageError(where + " must be an object");
        dsp::CurveBand& band = in.bands[static_cast<size_t>(i)];
        band.freq = integer(b, "freq", where);
        band.eqFactor = floatField(b, "eqFactor", where);
        band.eqGain = floatField(b, "eqGain", where);
        band.enable = number(b, "enable", where) != 0.0;
        if (!(band.eqFactor > 0.0)) throw UsageError(where + ": \"eqFactor\" must be above 0");
        if (band.freq <= 0) throw UsageError(where + ": \"freq\" must be above 0");
    }
    return in;
}

}  // namespace

int runCurve(const GlobalOptions&, const std::vector<std::string>& args) {
    ArgCursor a(args, "curve");
    const std::string path = a.next("FILE");
    a.end();
    std::ifstream file(path, std::ios::binary);
    if (!file) throw UsageError("curve: cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    std::unique_ptr<cJSON, JsonDeleter> root(cJSON_Parse(text.str().c_str()));
    if (!root) throw UsageError("curve: " + path + " is not JSON");
    dsp::ChannelCurveInput channel;
    try {
        channel = readChannel(root.get());
    } catch (const UsageError& e) {
        throw UsageError("curve: " + path + ": " + e.what());
    }
    auto curve = std::make_unique<dsp::ChannelCurve>();
    if (!dsp::ComputeChannelCurve(channel, *curve)) {
        throw UsageError("curve: " + path + ": the channel has no bands in use (\"eqSize\" 0)");
    }
    for (int k = 0; k < dsp::kCurvePoints; ++k) {
        std::printf("%.17g %.17g 0\n", curve->curveFreq[k], curve->curveGain[k]);
    }
    return kExitOk;
}

}  // namespace norvane::cli
