// Building the text of the profile files. The key order is part of the format: other tools
// compare and diff these files, so every object is built in exactly the order below.
#include <cjson/cJSON.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <type_traits>

#include "model/Base64.h"
#include "model/ProfileFile.h"

namespace norvane {
namespace {

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The double nearest to the shortest decimal that reads back as `value`; cJSON prints such a
// double with just those digits (5.8f becomes 5.8, not 5.8000001907348633).
double shortestDouble(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double out = value;
    if (std::isfinite(value) && written.ec == std::errc()) std::from_chars(text, written.ptr, out);
    return out;
}

// Builds one document and remembers whether every item made it in: cJSON leaves a key out
// (and does not free its item) when an allocation fails, and a file missing a key must never
// be written as if it were whole.
class Builder {
public:
    explicit Builder(JsonFloats floats = JsonFloats::Exact) : mFloats(floats) {}
    bool failed() const { return mFailed; }

    void add(cJSON* obj, const char* key, cJSON* item) {
        if (obj == nullptr || item == nullptr || !cJSON_AddItemToObject(obj, key, item)) fail(item);
    }
    void append(cJSON* arr, cJSON* item) {
        if (arr == nullptr || item == nullptr || !cJSON_AddItemToArray(arr, item)) fail(item);
    }

    void addInt(cJSON* obj, const char* key, int32_t value) {
        add(obj, key, cJSON_CreateNumber(value));
    }
    // Float32 fields are widened first: the file holds the exact value of the float. Output
    // for people takes the shortest decimal that reads back as the same float instead.
    void addFloat(cJSON* obj, const char* key, float value) {
        add(obj, key,
            cJSON_CreateNumber(mFloats == JsonFloats::Shortest ? shortestDouble(value)
                                                               : static_cast<double>(value)));
    }

    template <size_t N>
    cJSON* intArray(const std::array<int32_t, N>& values) {
        cJSON* arr = cJSON_CreateArray();
        for (int32_t v : values) append(arr, cJSON_CreateNumber(v));
        return arr;
    }
    template <typename T, size_t N>
    cJSON* nestedArray(const std::array<T, N>& rows) {
        cJSON* arr = cJSON_CreateArray();
        for (const T& row : rows) {
            if constexpr (std::is_same_v<typename T::value_type, int32_t>) {
                append(arr, intArray(row));
            } else {
                append(arr, nestedArray(row));
            }
        }
        return arr;
    }

    cJSON* filterObject(const CrossoverFilter& f) {
        cJSON* obj = cJSON_CreateObject();
        addInt(obj, "fs", f.fs());
        addInt(obj, "type", f.type());
        addInt(obj, "slope", f.slope());
        addInt(obj, "bypass", f.bypass());
        return obj;
    }

    cJSON* channelObject(const TuningModel& m, int c) {
        const OutputChannel& ch = m.channels[static_cast<size_t>(c)];
        // The band count is written as the row holds it (0..31), so the file always carries
        // as many bands as it announces.
        const int bands = m.eqSizeFor(c);
        cJSON* obj = cJSON_CreateObject();
        addInt(obj, "eqSize", bands);
        addFloat(obj, "gain", ch.gain);
        addInt(obj, "mute", ch.mute);
        addFloat(obj, "delay", ch.delay);
        addInt(obj, "phase", ch.phase);
        addInt(obj, "bypass", ch.bypass ? 1 : 0);

        cJSON* xo = cJSON_CreateObject();
        addInt(xo, "bpType", ch.crossover.bpType);
        add(xo, "hp", filterObject(ch.crossover.hp));
        add(xo, "lp", filterObject(ch.crossover.lp));
        add(obj, "crossover", xo);

        cJSON* eq = cJSON_CreateArray();
        const std::span<const EqBand> row = m.eqArray(c);
        for (int b = 0; b < bands; ++b) {
            const EqBand& band = row[static_cast<size_t>(b)];
            cJSON* bo = cJSON_CreateObject();
            addInt(bo, "freq", band.freq);
            addFloat(bo, "eqFactor", band.eqFactor);
            addFloat(bo, "eqGain", band.eqGain);
            addInt(bo, "enable", band.enable ? 1 : 0);
            append(eq, bo);
        }
        add(obj, "eqArray", eq);
        return obj;
    }

    void addHead(cJSON* root, const TuningModel& live) {
        addInt(root, "model", kProfileModel);
        add(root, "model_name", cJSON_CreateString(kProfileModelName));
        addInt(root, "mainVolume", live.mainVolume);
        addInt(root, "subVolume", live.subVolume);
        addInt(root, "mainVolumeMute", live.mainVolumeMute);
    }

    void addVice(cJSON* obj, const TuningModel& m) {
        add(obj, "csmViceSource", nestedArray(m.csmViceSource));
        add(obj, "csmViceCh", nestedArray(m.csmViceCh));
        add(obj, "csmViceGain", nestedArray(m.csmViceGain));
    }

    // The record body; the three vice arrays are left out when `withVice` is false (the whole
    // config profile keeps them at its top level).
    void addBody(cJSON* obj, const TuningModel& m, bool withVice) {
        cJSON* channels = cJSON_CreateArray();
        for (int c = 0; c < kOutputCount; ++c) append(channels, channelObject(m, c));
        add(obj, "channels", channels);
        add(obj, "inputs", nestedArray(m.inputs));
        add(obj, "inputMixVolume", nestedArray(m.inputMixVolume));
        if (withVice) addVice(obj, m);
        add(obj, "outputs", intArray(m.outputs));
        add(obj, "linkOutputs", intArray(m.linkOutputs));
        add(obj, "showChEqualizer", intArray(m.showChEqualizer));
        addInt(obj, "currChannel", m.currChannel);
        addInt(obj, "linkMode", m.linkMode);
        addInt(obj, "lockMode", m.lockMode);
    }

private:
    void fail(cJSON* item) {
        cJSON_Delete(item);
        mFailed = true;
    }

    const JsonFloats mFloats;
    bool mFailed = false;
};

// The 16-byte name field as UTF-16LE bytes.
std::array<uint8_t, 16> nameBytes(const SceneName& name) {
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < name.size(); ++i) {
        bytes[2 * i] = static_cast<uint8_t>(name[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
    }
    return bytes;
}

std::string print(const Json& root, const Builder& b) {
    if (!root || b.failed()) return {};
    char* text = cJSON_PrintUnformatted(root.get());
    if (text == nullptr) return {};
    std::string out(text);
    cJSON_free(text);
    return out;
}

}  // namespace

cJSON* ProfileChannelJson(const TuningModel& m, int channel, JsonFloats floats) {
    if (channel < 0 || channel >= kOutputCount) return nullptr;
    Builder b(floats);
    cJSON* obj = b.channelObject(m, channel);
    if (b.failed()) {
        cJSON_Delete(obj);
        return nullptr;
    }
    return obj;
}

std::string SceneProfileText(const TuningModel& live) {
    Json root(cJSON_CreateObject(), cJSON_Delete);
    Builder b;
    b.addHead(root.get(), live);
    b.addBody(root.get(), live, true);
    return print(root, b);
}

std::string WholeProfileText(const TuningRecords& records) {
    Json root(cJSON_CreateObject(), cJSON_Delete);
    Builder b;
    b.addHead(root.get(), records.currentProfile);

    cJSON* names = cJSON_CreateArray();
    for (const SceneName& name : records.sceneName) {
        const std::array<uint8_t, 16> bytes = nameBytes(name);
        b.append(names, cJSON_CreateString(base64Encode(bytes).c_str()));
    }
    b.add(root.get(), "sceneName", names);

    b.addVice(root.get(), records.currentProfile);
    cJSON* current = cJSON_CreateObject();
    b.addBody(current, records.currentProfile, false);
    b.add(root.get(), "currentProfile", current);

    // One vice triple per stored scene, in scene order: the same keys repeat at the top level.
    for (const TuningModel& scene : records.sceneArray) b.addVice(root.get(), scene);

    cJSON* scenes = cJSON_CreateArray();
    for (const TuningModel& scene : records.sceneArray) {
        cJSON* obj = cJSON_CreateObject();
        b.addBody(obj, scene, false);
        b.append(scenes, obj);
    }
    b.add(root.get(), "sceneArray", scenes);
    return print(root, b);
}

}  // namespace norvane
