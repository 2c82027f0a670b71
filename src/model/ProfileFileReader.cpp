// Reading the profile files. The text is outside input: every key is looked up with its type,
// every array must have exactly the size of the record's array, every count is checked against
// the room it indexes, and every number is converted without undefined behaviour.
//
// Values go into a copy of the record first and reach the caller's record only when the whole
// record has been read, so a fault halfway never leaves a record half old and half new.
#include <cjson/cJSON.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>

#include "app/Log.h"
#include "model/Base64.h"
#include "model/ProfileFile.h"
#include "model/ProfileFit.h"

namespace norvane {
namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
using ViceTable = TuningModel::Array2<int32_t, kSourceCount, kInputSlots>;

// The whole text as one JSON value; null when it is not JSON or has anything but whitespace
// after the value (an embedded zero byte included).
Json parseStrict(std::string_view text) {
    const std::string buf(text);
    const char* end = nullptr;
    Json root(cJSON_ParseWithLengthOpts(buf.c_str(), buf.size() + 1, &end, true), cJSON_Delete);
    if (root && end != buf.c_str() + buf.size()) root.reset();
    return root;
}

// A number the record can hold. cJSON reads an overflowing literal such as 1e999 as infinity;
// such a number is refused like a value of the wrong type, because it has no meaning in any
// field and would be written back as null.
bool finiteNumber(const cJSON* item, double& out) {
    if (!cJSON_IsNumber(item) || !std::isfinite(item->valuedouble)) return false;
    out = item->valuedouble;
    return true;
}

// Integers are the JSON number truncated toward zero, saturated at the int32 range.
int32_t truncInt(double v) {
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Float fields saturate at the float range, so a huge number does not become infinity.
float narrowFloat(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// The n-th (from 0) member of `obj` named `key`: the whole config profile repeats the vice keys
// at its top level.
const cJSON* nthMember(const cJSON* obj, const char* key, int n) {
    if (!cJSON_IsObject(obj)) return nullptr;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, obj) {
        if (item->string != nullptr && std::strcmp(item->string, key) == 0 && n-- == 0) {
            return item;
        }
    }
    return nullptr;
}

struct ViceItems {
    const cJSON* source = nullptr;
    const cJSON* channel = nullptr;
    const cJSON* gain = nullptr;
};

ViceItems viceTriple(const cJSON* holder, int n) {
    return {nthMember(holder, "csmViceSource", n), nthMember(holder, "csmViceCh", n),
            nthMember(holder, "csmViceGain", n)};
}

// Reads the parts of a record. Each function returns false at the first fault and leaves the
// name of the key at fault in fault() for the log.
class RecordReader {
public:
    const char* fault() const { return mFault ? mFault : "?"; }

    bool intField(const cJSON* obj, const char* key, int32_t& out) {
        double v = 0;
        if (!finiteNumber(member(obj, key), v)) return fail(key);
        out = truncInt(v);
        return true;
    }

    bool floatField(const cJSON* obj, const char* key, float& out) {
        double v = 0;
        if (!finiteNumber(member(obj, key), v)) return fail(key);
        out = narrowFloat(v);
        return true;
    }

    // The head values after "model": "mainVolume", "subVolume", "mainVolumeMute".
    bool readHead(const cJSON* root, TuningModel& m) {
        return intField(root, "mainVolume", m.mainVolume) &&
               intField(root, "subVolume", m.subVolume) &&
               intField(root, "mainVolumeMute", m.mainVolumeMute);
    }

    // The record body from `body`, and the vice arrays from `vice` where they are present and
    // well formed.
    bool readBody(const cJSON* body, const ViceItems& vice, TuningModel& m) {
        if (!cJSON_IsObject(body)) return fail("record");
        if (!arrayField(body, "inputs", m.inputs)) return false;
        if (!arrayField(body, "inputMixVolume", m.inputMixVolume)) return false;
        readVice(vice.source, m.csmViceSource);
        readVice(vice.channel, m.csmViceCh);
        readVice(vice.gain, m.csmViceGain);
        if (!arrayField(body, "outputs", m.outputs) ||
            !arrayField(body, "linkOutputs", m.linkOutputs) ||
            !arrayField(body, "showChEqualizer", m.showChEqualizer) ||
            !intField(body, "currChannel", m.currChannel) ||
            !intField(body, "linkMode", m.linkMode) || !intField(body, "lockMode", m.lockMode)) {
            return false;
        }
        const cJSON* channels = member(body, "channels");
        if (!exactArray(channels, kOutputCount)) return fail("channels");
        int c = 0;
        const cJSON* ch = nullptr;
        cJSON_ArrayForEach(ch, channels) {
            if (!readChannel(ch, m, c++)) return false;
        }
        return true;
    }

private:
    static const cJSON* member(const cJSON* obj, const char* key) {
        return cJSON_IsObject(obj) ? cJSON_GetObjectItemCaseSensitive(obj, key) : nullptr;
    }

    static bool exactArray(const cJSON* item, int size) {
        return cJSON_IsArray(item) && cJSON_GetArraySize(item) == size;
    }

    bool fail(const char* key) {
        if (mFault == nullptr) mFault = key;
        return false;
    }

    // An array of exactly N numbers, or of N such arrays, into `out`.
    template <size_t N>
    static bool readArray(const cJSON* arr, std::array<int32_t, N>& out) {
        if (!exactArray(arr, static_cast<int>(N))) return false;
        size_t i = 0;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, arr) {
            double v = 0;
            if (!finiteNumber(item, v)) return false;
            out[i++] = truncInt(v);
        }
        return true;
    }
    template <typename Row, size_t N>
    static bool readArray(const cJSON* arr, std::array<Row, N>& out) {
        if (!exactArray(arr, static_cast<int>(N))) return false;
        size_t i = 0;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, arr) {
            if (!readArray(item, out[i++])) return false;
        }
        return true;
    }

    template <typename T>
    bool arrayField(const cJSON* obj, const char* key, T& out) {
        return readArray(member(obj, key), out) || fail(key);
    }

    // A vice array is optional: a missing or misshaped one is skipped, and the rows read before
    // the first bad row stay.
    static void readVice(const cJSON* arr, ViceTable& out) {
        if (!exactArray(arr, kSourceCount)) return;
        size_t s = 0;
        const cJSON* row = nullptr;
        cJSON_ArrayForEach(row, arr) {
            std::array<int32_t, kInputSlots> values{};
            if (!readArray(row, values)) return;
            out[s++] = values;
        }
    }

    bool readFilter(const cJSON* xo, const char* key, CrossoverFilter& out) {
        const cJSON* obj = member(xo, key);
        if (!cJSON_IsObject(obj)) return fail(key);
        int32_t fs = 0, type = 0, slope = 0, bypass = 0;
        if (!intField(obj, "fs", fs) || !intField(obj, "type", type) ||
            !intField(obj, "slope", slope) || !intField(obj, "bypass", bypass)) {
            return false;
        }
        out = CrossoverFilter::restore(fs, type, slope, bypass);
        return true;
    }

    bool readChannel(const cJSON* obj, TuningModel& m, int c) {
        if (!cJSON_IsObject(obj)) return fail("channels");
        OutputChannel& ch = m.channels[static_cast<size_t>(c)];
        int32_t eqSize = 0, gain = 0, bypass = 0;
        if (!intField(obj, "eqSize", eqSize)) return false;
        // The row has room for kMaxBands bands; a larger count is refused, not cut.
        if (eqSize < 0 || eqSize > kMaxBands) return fail("eqSize");
        // The volume is whole dB: the fraction of the number is dropped.
        if (!intField(obj, "gain", gain) || !intField(obj, "mute", ch.mute) ||
            !floatField(obj, "delay", ch.delay) || !intField(obj, "phase", ch.phase) ||
            !intField(obj, "bypass", bypass)) {
            return false;
        }
        ch.eqSize = eqSize;
        ch.gain = static_cast<float>(gain);
        ch.bypass = (bypass & 0xFF) != 0;  // the flag is one byte: the low byte counts

        const cJSON* xo = member(obj, "crossover");
        if (!cJSON_IsObject(xo)) return fail("crossover");
        if (!intField(xo, "bpType", ch.crossover.bpType) ||
            !readFilter(xo, "hp", ch.crossover.hp) || !readFilter(xo, "lp", ch.crossover.lp)) {
            return false;
        }

        const cJSON* eq = member(obj, "eqArray");
        if (!exactArray(eq, eqSize)) return fail("eqArray");
        const std::span<EqBand> row = m.eqArray(c);
        size_t b = 0;
        const cJSON* band = nullptr;
        cJSON_ArrayForEach(band, eq) {
            if (!cJSON_IsObject(band)) return fail("eqArray");
            EqBand& out = row[b++];
            int32_t enable = 0;
            if (!intField(band, "freq", out.freq) || !floatField(band, "eqFactor", out.eqFactor) ||
                !floatField(band, "eqGain", out.eqGain) || !intField(band, "enable", enable)) {
                return false;
            }
            out.enable = enable != 0;
        }
        return true;
    }

    const char* mFault = nullptr;
};

// Checks "model". Empty when it is 77; else the result to return, the live record reset.
std::string checkModel(const cJSON* root, const char* what) {
    const cJSON* model =
        cJSON_IsObject(root) ? cJSON_GetObjectItemCaseSensitive(root, "model") : nullptr;
    double v = 0;
    if (!finiteNumber(model, v)) {
        DebugLogA("%s: no model number\n", what);
        return kProfileLoadError;
    }
    if (truncInt(v) != kProfileModel) {
        DebugLogA("%s: model %d is not %d\n", what, truncInt(v), kProfileModel);
        return kSoftwareNotMatch;
    }
    return {};
}

// A scene name from its Base64 text: the decoded bytes in a zeroed 16-byte field, read as
// UTF-16LE. Text that is not clean Base64 decodes as far as it goes; bytes past 16 are dropped.
SceneName decodeSceneName(const char* text) {
    std::array<uint8_t, 16> bytes{};
    base64Decode(text, bytes);
    SceneName name{};
    for (size_t i = 0; i < name.size(); ++i) {
        name[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return name;
}

bool readSceneNames(const cJSON* root, std::array<SceneName, kSceneCount>& names) {
    const cJSON* arr = cJSON_GetObjectItemCaseSensitive(root, "sceneName");
    if (!cJSON_IsArray(arr) || cJSON_GetArraySize(arr) != kSceneCount) return false;
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, arr) {
        if (!cJSON_IsString(item) || item->valuestring == nullptr) return false;
    }
    size_t k = 0;
    cJSON_ArrayForEach(item, arr) names[k++] = decodeSceneName(item->valuestring);
    return true;
}

ProfileResult loadFailed(TuningModel& live, std::string key, std::vector<std::string> why = {}) {
    live.resetToDefaults();
    return {false, std::move(key), std::move(why)};
}

}  // namespace

ProfileResult ReadSceneProfileText(std::string_view text, TuningModel& live) {
    const Json root = parseStrict(text);
    if (!root) {
        DebugLogA("scene profile: not JSON\n");
        return {false, kProfileOpenError};
    }
    if (std::string key = checkModel(root.get(), "scene profile"); !key.empty()) {
        return loadFailed(live, std::move(key));
    }
    auto staged = std::make_unique<TuningModel>(live);
    RecordReader r;
    if (!r.readHead(root.get(), *staged) ||
        !r.readBody(root.get(), viceTriple(root.get(), 0), *staged)) {
        DebugLogA("scene profile: bad \"%s\"\n", r.fault());
        return loadFailed(live, kProfileLoadError);
    }
    std::vector<std::string> changed;
    if (!FitToDeviceRanges(*staged, "live", changed)) {
        DebugLogA("scene profile: %s\n", changed.back().c_str());
        return loadFailed(live, kProfileLoadError, std::move(changed));
    }
    live = *staged;
    return {true, {}, std::move(changed)};
}

ProfileResult ReadWholeProfileText(std::string_view text, TuningRecords& records) {
    const Json root = parseStrict(text);
    if (!root) {
        DebugLogA("whole profile: not JSON\n");
        return {false, kProfileLoadError};
    }
    TuningModel& live = records.currentProfile;
    if (std::string key = checkModel(root.get(), "whole profile"); !key.empty()) {
        return loadFailed(live, std::move(key));
    }

    auto staged = std::make_unique<TuningModel>(live);
    RecordReader r;
    if (!r.readHead(root.get(), *staged)) {
        DebugLogA("whole profile: bad \"%s\"\n", r.fault());
        return loadFailed(live, kProfileLoadError);
    }
    // The names are kept even when a later part of the file is at fault.
    if (!readSceneNames(root.get(), records.sceneName)) {
        DebugLogA("whole profile: bad \"sceneName\"\n");
        return loadFailed(live, kProfileLoadError);
    }
    const cJSON* current = cJSON_GetObjectItemCaseSensitive(root.get(), "currentProfile");
    std::vector<std::string> changed;
    if (!r.readBody(current, viceTriple(root.get(), 0), *staged)) {
        DebugLogA("whole profile: bad \"currentProfile\" (\"%s\")\n", r.fault());
        return loadFailed(live, kProfileLoadError);
    }
    if (!FitToDeviceRanges(*staged, "live", changed)) {
        DebugLogA("whole profile: %s\n", changed.back().c_str());
        return loadFailed(live, kProfileLoadError, std::move(changed));
    }

    const cJSON* scenes = cJSON_GetObjectItemCaseSensitive(root.get(), "sceneArray");
    if (!cJSON_IsArray(scenes) || cJSON_GetArraySize(scenes) != kSceneCount) {
        DebugLogA("whole profile: bad \"sceneArray\"\n");
        return loadFailed(live, kProfileLoadError);
    }
    // Scene k takes the vice triple after the live record's: the file's own order. Each scene
    // is kept once it has been read in full.
    auto scene = std::make_unique<TuningModel>();
    int k = 0;
    const cJSON* obj = nullptr;
    cJSON_ArrayForEach(obj, scenes) {
        TuningModel& target = records.sceneArray[static_cast<size_t>(k)];
        *scene = target;
        if (!r.readBody(obj, viceTriple(root.get(), k + 1), *scene)) {
            DebugLogA("whole profile: bad scene %d (\"%s\")\n", k + 1, r.fault());
            return loadFailed(live, kProfileLoadError);
        }
        if (!FitToDeviceRanges(*scene, "scene " + std::to_string(k + 1), changed)) {
            DebugLogA("whole profile: %s\n", changed.back().c_str());
            return loadFailed(live, kProfileLoadError, std::move(changed));
        }
        target = *scene;
        ++k;
    }
    live = *staged;
    return {true, {}, std::move(changed)};
}

}  // namespace norvane
