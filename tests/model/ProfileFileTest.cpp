/*
 * Tests the reading and writing of scene profiles (one TuningModel) and whole profiles
 * (TuningRecords: a current profile, ten scenes and ten names) as JSON text through cJSON.
 * Expected text is built by hand from small list helpers rather than by the writer. Fault cases
 * write a valid file, parse it, change one thing and print it again. vary fills records with
 * seed-dependent values and setUnstoredFields marks fields the files leave out, so round trips and
 * refused loads can be judged by whole-record equality. Writes are checked for replacing the file
 * whole and for keeping the old file when they fail.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/TempDir.h"
#include "model/Base64.h"
#include "model/ProfileFile.h"

namespace norvane {
namespace {

// ---- Expected text, spelled out independently of the writer ----

std::string list(const std::vector<std::string>& items) {
    // Joins already-formatted JSON items with commas inside brackets, with no spaces, the spacing
    // the exact-text comparisons expect.
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? "," : "") + items[i];
    return s + "]";
}
std::string ints(std::initializer_list<int> values) {
    std::vector<std::string> items;
    for (int v : values) items.push_back(std::to_string(v));
    return list(items);
}
// Nesting two calls builds a matrix: repeated(repeated(x, 8), 9) gives 9 rows of 8.
std::string repeated(const std::string& item, int n) {
    return list(std::vector<std::string>(static_cast<size_t>(n), item));
}

// A reset channel: roles 6, 12, 15, 18 are full range (no filters), 22 and 23 subwoofers.
std::string resetChannel(int c) {
    // 5.8000001907348633 is 5.8f widened to double and printed with enough digits to read back the
    // same float.
    static const int kFreqs[31] = {20,   25,   31,   40,    50,    63,    80,   100,
                                   125,  160,  200,  250,   315,   400,   500,  630,
                                   800,  1000, 1250, 1600,  2000,  2500,  3150, 4000,
                                   5000, 6300, 8000, 10000, 12500, 16000, 20000};
    std::vector<std::string> bands;
    for (int f : kFreqs) {
        bands.push_back("{\"freq\":" + std::to_string(f) +
                        ",\"eqFactor\":5.8000001907348633,\"eqGain\":0,\"enable\":1}");
    }
    // Channels 4 and 5 hold roles 22 and 23, whose pair differs from the open, bypassed pair that
    // channels 0 to 3 get.
    const std::string crossover =
        c < 4 ? R"({"bpType":0,"hp":{"fs":20,"type":3,"slope":0,"bypass":1},)"
                R"("lp":{"fs":20000,"type":3,"slope":0,"bypass":1}})"
              : R"({"bpType":3,"hp":{"fs":30,"type":1,"slope":4,"bypass":0},)"
                R"("lp":{"fs":50,"type":1,"slope":2,"bypass":0}})";
    // Key order here is the order the writer must emit, since the tests compare whole strings and
    // any reordering fails.
    return R"({"eqSize":31,"gain":0,"mute":0,"delay":0,"phase":0,"bypass":1,"crossover":)" +
           crossover + ",\"eqArray\":" + list(bands) + "}";
}

// The body of a reset record without its head fields. The vice triple is optional because a whole
// profile carries it beside each body rather than inside it.
std::string resetBody(bool withVice) {
    std::vector<std::string> channels;
    for (int c = 0; c < 6; ++c) channels.push_back(resetChannel(c));
    // Nine input sources, each six entries long: sources 4 and 5 use the four-entry pattern, the
    // rest the two-entry one.
    const std::string two = ints({1, 2, 1, 2, 3, 3}), four = ints({1, 2, 4, 8, 3, 3});
    std::string body =
        "\"channels\":" + list(channels) +
        ",\"inputs\":" + list({two, two, two, two, four, four, two, two, two}) +
        ",\"inputMixVolume\":" + repeated(repeated(ints({100, 100, 100, 100, 75, 75}), 8), 9);
    // In a reset record csmViceSource holds 9 and the other two vice arrays hold 0, each as 9 rows
    // of 8.
    if (withVice) {
        body += ",\"csmViceSource\":" + repeated(repeated("9", 8), 9) +
                ",\"csmViceCh\":" + repeated(repeated("0", 8), 9) +
                ",\"csmViceGain\":" + repeated(repeated("0", 8), 9);
    }
    return body + R"(,"outputs":[6,12,15,18,22,23],"linkOutputs":[-1,-1,-1,-1,-1,-1],)"
                  R"("showChEqualizer":[0,0,0,0,0,0],"currChannel":0,"linkMode":0,"lockMode":0)";
}

// ---- Records with every stored field away from its reset value ----

// Fields the files do not carry, set on a record that a file is read into: a load must leave
// them alone.
void setUnstoredFields(TuningModel& m) {
    // 77 equals the model in the written text, so equality after a load holds whether or not the
    // reader copies it.
    m.model = 77;
    m.source = 5;
    m.ampOn = 0;
    m.inputMixPhase[2][1][3] = 1;
    m.syncChannels[2] = 1;
    m.syncRefGain[4] = -9.0f;
    m.noiseThreshold = -30;
    m.karaoke.micVolume = 11;
    m.compressor.compRatio[1] = 4.0f;
}

// Every stored field, different for each seed. Gains are whole dB (the files keep whole dB);
// band counts differ per channel, including 0; one filter keeps a bypass that disagrees with
// its slope.
void vary(TuningModel& m, int seed, bool head) {
    // Head fields belong to the live record only; scene bodies in a whole profile have no head, so
    // scenes are varied without them.
    if (head) {
        m.mainVolume = 17 + seed;
        m.subVolume = -1 - seed;
        m.mainVolumeMute = 1;
    }
    // Band counts cycle with the seed, so seeds six apart give each channel the same count; 0 and
    // 1 cover an empty row and a single-band row.
    const int sizes[6] = {31, 20, 11, 0, 1, 30};
    for (int c = 0; c < 6; ++c) {
        OutputChannel& ch = m.channels[static_cast<size_t>(c)];
        ch.eqSize = sizes[(c + seed) % 6];
        // Gains are whole negative dB from -1 down to -(6 + seed), well inside the reader's -60 dB
        // limit.
        ch.gain = static_cast<float>(-(c + seed + 1));
        ch.mute = (c + seed) & 1;
        // Delay keeps a fraction: channel 2 with seed 1 gets 0.1·3 + 1 = 1.3.
        ch.delay = 0.1f * static_cast<float>(c + 1) + static_cast<float>(seed);
        ch.phase = c & 1;
        ch.bypass = (c + seed) % 2 == 0;
        ch.crossover.bpType = (c + seed) % 4;
        // Channel 1's high-pass stores bypass 1 with slope 3, and channel 2's low-pass stores
        // slope 0 with bypass 0. Only restore allows either pairing.
        ch.crossover.hp = CrossoverFilter::restore(30 + 10 * c + seed, 1 + c % 3, 2 + c, c == 1);
        ch.crossover.lp = CrossoverFilter::restore(5000 + seed, 3 - c % 3, c == 2 ? 0 : 1, 0);
        // Only bands below eqSize are set; the bands past the count keep their old values, as a
        // load leaves them too.
        for (int b = 0; b < ch.eqSize; ++b) {
            m.eqArray(c)[static_cast<size_t>(b)] =
                EqBand{-12.5f + 0.3f * static_cast<float>(b), 0.7f + 0.11f * static_cast<float>(b),
                       25 + 600 * b + seed, b % 3 != 0};
        }
    }
    for (int s = 0; s < 9; ++s) {
        // The moduli keep each value in a small range, and the round-trip tests show these values
        // come back unchanged.
        for (int o = 0; o < 6; ++o) m.inputs[s][o] = (s * 6 + o + seed) % 64;
        for (int i = 0; i < 8; ++i) {
            for (int o = 0; o < 6; ++o) m.inputMixVolume[s][i][o] = (s + i + o + seed) % 101;
            m.csmViceSource[s][i] = (s + i + seed) % 10;
            m.csmViceCh[s][i] = (i + seed) % 2;
            m.csmViceGain[s][i] = (s + i + 3 * seed) % 49 - 32;  // -32..16 dB
        }
    }
    for (int o = 0; o < 6; ++o) {
        // % 25 gives role codes 0..24, the range defaultCrossoverFor maps.
        m.outputs[o] = (4 * o + seed) % 25;
        m.showChEqualizer[o] = (o + seed) & 1;
    }
    m.linkOutputs = {1, 0, 3, 2, -1, seed % 6};
    m.currChannel = seed % 6;
    m.linkMode = 1;
    m.lockMode = seed & 1;
}

SceneName nameOf(std::u16string_view text) {
    return makeSceneName(text);
}

// ---- JSON editing for the fault cases ----

using Json = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
using Edit = std::function<void(cJSON*)>;

cJSON* at(cJSON* obj, const char* key) {
    return cJSON_GetObjectItemCaseSensitive(obj, key);
}
cJSON* channel(cJSON* body, int c) {
    return cJSON_GetArrayItem(at(body, "channels"), c);
}
cJSON* band(cJSON* body, int c, int b) {
    return cJSON_GetArrayItem(at(channel(body, c), "eqArray"), b);
}
// The assertion fails when the key is absent, so an edit aimed at a misspelled key cannot pass
// unnoticed.
void put(cJSON* obj, const char* key, cJSON* item) {
    ASSERT_TRUE(cJSON_ReplaceItemInObjectCaseSensitive(obj, key, item)) << key;
}
void putNumber(cJSON* obj, const char* key, double v) {
    put(obj, key, cJSON_CreateNumber(v));
}
// Checks presence first, because deleting an absent key does nothing in cJSON and the case would
// test nothing.
void drop(cJSON* obj, const char* key) {
    ASSERT_NE(at(obj, key), nullptr) << key;
    cJSON_DeleteItemFromObjectCaseSensitive(obj, key);
}

// Parses the text, applies the edit to the tree and prints it without formatting. If the parse
// fails, the test is marked failed and empty text is returned.
std::string edited(const std::string& text, const Edit& edit) {
    Json root(cJSON_Parse(text.c_str()), cJSON_Delete);
    EXPECT_TRUE(root);
    if (!root) return {};
    edit(root.get());
    // The printed buffer comes from cJSON's allocator, so it is released with cJSON_free once
    // copied.
    char* printed = cJSON_PrintUnformatted(root.get());
    std::string out(printed);
    cJSON_free(printed);
    return out;
}

// ---- Fixture ----

class ProfileFileTest : public ::testing::Test {
protected:
    // reset refers into ownedModel: a default-constructed record, whose text the first test pins
    // as the reset profile.
    std::unique_ptr<TuningModel> ownedModel = std::make_unique<TuningModel>();
    TuningModel& reset = *ownedModel;
    // Each test gets its own temporary folder, so folderEntries can prove no stray file was left.
    test::TempDir dir;

    // A record as the load target: some stored and unstored values away from reset.
    std::unique_ptr<TuningModel> target() const {
        // Unstored fields marked and stored fields varied with seed 2, so a load that resets,
        // keeps or overwrites shows against resetCopy or a saved copy.
        auto m = std::make_unique<TuningModel>();
        setUnstoredFields(*m);
        vary(*m, 2, true);
        return m;
    }
    static TuningModel resetCopy(const TuningModel& m) {
        // Works on a copy: after a refused scene load the live record must equal this reset copy.
        TuningModel copy = m;
        copy.resetToDefaults();
        return copy;
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
};

// The whole text is compared byte for byte: the head, then the reset body with its vice triple.
TEST_F(ProfileFileTest, ResetSceneProfileIsExactText) {
    const std::string expected =
        R"({"model":77,"model_name":"DSP_K7_ULT","mainVolume":-5,"subVolume":0,)"
        R"("mainVolumeMute":0,)" +
        resetBody(true) + "}";
    EXPECT_EQ(SceneProfileText(reset), expected);
}

TEST_F(ProfileFileTest, WholeProfileLayout) {
    auto records = std::make_unique<TuningRecords>();
    records->sceneName[0] = nameOf(u"ABC");
    // Marks csmViceGain[8][7] with k + 1 in each scene, so the ten vice triples after
    // currentProfile can be told apart from the live record's 0.
    for (int k = 0; k < 10; ++k) records->sceneArray[k].csmViceGain[8][7] = k + 1;
    const std::string text = WholeProfileText(*records);

    Json root(cJSON_Parse(text.c_str()), cJSON_Delete);
    ASSERT_TRUE(root);
    std::vector<std::string> keys;
    std::vector<int> triples;  // csmViceGain[8][7] of each vice triple, in file order
    const cJSON* item = nullptr;
    // cJSON keeps duplicate keys and iterates an object's members in order, so every repeated vice
    // triple is seen.
    cJSON_ArrayForEach(item, root.get()) {
        keys.push_back(item->string);
        if (keys.back() == "csmViceGain") {
            triples.push_back(cJSON_GetArrayItem(cJSON_GetArrayItem(item, 8), 7)->valueint);
        }
    }
    // The head, names, the live record's vice triple and its body come first, then one vice triple
    // per scene, then the scene bodies.
    std::vector<std::string> want = {
        "model",     "model_name",    "mainVolume", "subVolume",   "mainVolumeMute",
        "sceneName", "csmViceSource", "csmViceCh",  "csmViceGain", "currentProfile"};
    for (int k = 0; k < 10; ++k)
        want.insert(want.end(), {"csmViceSource", "csmViceCh", "csmViceGain"});
    want.push_back("sceneArray");
    EXPECT_EQ(keys, want);
    // 0 is the live record's triple; then 1 to 10 show the k-th triple after currentProfile
    // belongs to sceneArray[k - 1].
    EXPECT_EQ(triples, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // Names: the 16-byte UTF-16LE field in Base64, so always 24 characters.
    const cJSON* names = at(root.get(), "sceneName");
    ASSERT_EQ(cJSON_GetArraySize(names), 10);
    EXPECT_STREQ(cJSON_GetArrayItem(names, 0)->valuestring, "QQBCAEMAAAAAAAAAAAAAAA==");
    EXPECT_STREQ(cJSON_GetArrayItem(names, 1)->valuestring, "AAAAAAAAAAAAAAAAAAAAAA==");

    // The bodies without their vice arrays, in the same text as a scene profile's.
    const std::string body = "{" + resetBody(false) + "}";
    // Bodies inside the whole profile lack the vice triple, which sits beside them at the top
    // level.
    char* current = cJSON_PrintUnformatted(at(root.get(), "currentProfile"));
    EXPECT_EQ(current, body);
    cJSON_free(current);
    const cJSON* scenes = at(root.get(), "sceneArray");
    ASSERT_EQ(cJSON_GetArraySize(scenes), 10);
    char* last = cJSON_PrintUnformatted(cJSON_GetArrayItem(scenes, 9));
    EXPECT_EQ(last, body);
    cJSON_free(last);
}

TEST_F(ProfileFileTest, BandCountBeyondTheRowIsWrittenAsTheRowHoldsIt) {
    // A file announcing 40 or -1 bands is refused by the fault cases below, so the writer must
    // have written 31 and 0 with matching bands for this read to succeed.
    reset.channels[1].eqSize = 40;
    reset.channels[2].eqSize = -3;
    const std::string text = SceneProfileText(reset);
    auto back = std::make_unique<TuningModel>();
    ASSERT_TRUE(ReadSceneProfileText(text, *back).ok);
    EXPECT_EQ(back->channels[1].eqSize, 31);
    EXPECT_EQ(back->channels[2].eqSize, 0);
}

TEST_F(ProfileFileTest, SceneProfileRoundTrip) {
    // source and loaded share the unstored fields before vary changes the stored ones. Equality
    // after the load therefore means every stored field came through and no unstored one moved.
    auto source = std::make_unique<TuningModel>();
    setUnstoredFields(*source);
    auto loaded = std::make_unique<TuningModel>(*source);
    vary(*source, 1, true);

    const std::string path = dir.file("a.spf");
    const ProfileResult w = WriteSceneProfile(path, *source);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.messageKey, kProfileSaveOk);
    // The file holds exactly the text SceneProfileText makes, nothing more.
    EXPECT_EQ(test::readFile(path), SceneProfileText(*source));

    const ProfileResult r = ReadSceneProfile(path, *loaded);
    EXPECT_TRUE(r.ok);
    // A successful read leaves messageKey empty, whereas a successful write reports
    // kProfileSaveOk.
    EXPECT_EQ(r.messageKey, "");
    EXPECT_TRUE(*loaded == *source);
}

TEST_F(ProfileFileTest, WholeProfileRoundTrip) {
    auto source = std::make_unique<TuningRecords>();
    auto loaded = std::make_unique<TuningRecords>();
    setUnstoredFields(source->currentProfile);
    setUnstoredFields(loaded->currentProfile);
    vary(source->currentProfile, 0, true);
    // Scenes get seeds 1 to 10 and no head fields. The last name holds a lone surrogate, 0xFFFF
    // and embedded zeros, which must pass through Base64 unchanged.
    for (int k = 0; k < 10; ++k) vary(source->sceneArray[k], k + 1, false);
    source->sceneName = {nameOf(u"ABC"), nameOf(u"12345678"), nameOf(u"\u73b0\u573a"),
                         SceneName{u'A', 0, u'Z', 0xD800, 0xFFFF, 0, 0, 7}};

    const std::string path = dir.file("a.wpf");
    ASSERT_TRUE(WriteWholeProfile(path, *source).ok);
    const ProfileResult r = ReadWholeProfile(path, *loaded);
    ASSERT_TRUE(r.ok) << r.messageKey;
    EXPECT_TRUE(loaded->currentProfile == source->currentProfile);
    for (int k = 0; k < 10; ++k) EXPECT_TRUE(loaded->sceneArray[k] == source->sceneArray[k]) << k;
    EXPECT_EQ(loaded->sceneName, source->sceneName);
}

// ---- Reading a scene profile: refused files ----

TEST_F(ProfileFileTest, SceneProfileFaultsResetTheLiveRecord) {
    // Each case changes one thing in a valid reset file. It expects refusal with the given key and
    // a live record equal to resetCopy, never half-loaded nor left as it was.
    const std::string good = SceneProfileText(reset);
    const struct {
        const char* what;
        Edit edit;
        const char* key;
    } cases[] = {
        {"model 76", [](cJSON* r) { putNumber(r, "model", 76); }, kSoftwareNotMatch},
        {"model missing", [](cJSON* r) { drop(r, "model"); }, kProfileLoadError},
        {"model as text", [](cJSON* r) { put(r, "model", cJSON_CreateString("77")); },
         kProfileLoadError},
        {"mainVolume missing", [](cJSON* r) { drop(r, "mainVolume"); }, kProfileLoadError},
        {"30 bands for eqSize 31",
         [](cJSON* r) { cJSON_DeleteItemFromArray(at(channel(r, 2), "eqArray"), 30); },
         kProfileLoadError},
        {"eqSize 40 with 40 bands",
         [](cJSON* r) {
             // Even forty bands matching eqSize 40 are refused: the count itself must fit the
             // 31-band row.
             putNumber(channel(r, 0), "eqSize", 40);
             for (int b = 31; b < 40; ++b) {
                 cJSON_AddItemToArray(at(channel(r, 0), "eqArray"),
                                      cJSON_Duplicate(band(r, 0, 0), true));
             }
         },
         kProfileLoadError},
        {"eqSize -1 without bands",
         [](cJSON* r) {
             // A negative count with an empty array is refused, not read as zero bands.
             putNumber(channel(r, 5), "eqSize", -1);
             put(channel(r, 5), "eqArray", cJSON_CreateArray());
         },
         kProfileLoadError},
        {"eqArray not an array",
         [](cJSON* r) { put(channel(r, 1), "eqArray", cJSON_CreateObject()); }, kProfileLoadError},
        {"inputs with 8 sources", [](cJSON* r) { cJSON_DeleteItemFromArray(at(r, "inputs"), 8); },
         kProfileLoadError},
        {"inputMixVolume row of 5",
         [](cJSON* r) {
             // Removes one entry from row [3][2], leaving five where six are needed.
             cJSON* row = cJSON_GetArrayItem(cJSON_GetArrayItem(at(r, "inputMixVolume"), 3), 2);
             cJSON_DeleteItemFromArray(row, 0);
         },
         kProfileLoadError},
        {"outputs with 7",
         [](cJSON* r) { cJSON_AddItemToArray(at(r, "outputs"), cJSON_CreateNumber(0)); },
         kProfileLoadError},
        {"linkOutputs with text",
         [](cJSON* r) {
             cJSON_ReplaceItemInArray(at(r, "linkOutputs"), 1, cJSON_CreateString("1"));
         },
         kProfileLoadError},
        {"channels with 5", [](cJSON* r) { cJSON_DeleteItemFromArray(at(r, "channels"), 5); },
         kProfileLoadError},
        {"channel not an object",
         [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, "channels"), 1, cJSON_CreateNumber(1)); },
         kProfileLoadError},
        {"currChannel missing", [](cJSON* r) { drop(r, "currChannel"); }, kProfileLoadError},
        {"gain as boolean", [](cJSON* r) { put(channel(r, 3), "gain", cJSON_CreateTrue()); },
         kProfileLoadError},
        {"delay null", [](cJSON* r) { put(channel(r, 3), "delay", cJSON_CreateNull()); },
         kProfileLoadError},
        {"hp without bypass",
         [](cJSON* r) { drop(at(at(channel(r, 4), "crossover"), "hp"), "bypass"); },
         kProfileLoadError},
        {"bpType missing", [](cJSON* r) { drop(at(channel(r, 4), "crossover"), "bpType"); },
         kProfileLoadError},
        {"freq as text", [](cJSON* r) { put(band(r, 5, 30), "freq", cJSON_CreateString("20")); },
         kProfileLoadError},
        {"band without enable", [](cJSON* r) { drop(band(r, 0, 7), "enable"); }, kProfileLoadError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each case, since a refused load resets it.
        auto live = target();
        const TuningModel expected = resetCopy(*live);
        const ProfileResult r = ReadSceneProfileText(edited(good, c.edit), *live);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messageKey, c.key);
        EXPECT_TRUE(*live == expected);
    }
}

TEST_F(ProfileFileTest, NumbersBeyondEveryRangeAreRefusedOrSaturated) {
    const std::string good = SceneProfileText(reset);
    auto replaceFirst = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // Replaces only the first occurrence. Each search text first appears in channel 0 or the
        // head; "gain" cannot match inside "eqGain" because of the leading quote.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // cJSON reads 1e999 as infinity: no field can hold it.
    for (const std::string& text : {replaceFirst("\"delay\":0", "\"delay\":1e999"),
                                    replaceFirst("\"mainVolume\":-5", "\"mainVolume\":-1e999"),
                                    replaceFirst("\"freq\":20,", "\"freq\":1e400,")}) {
        auto live = target();
        EXPECT_EQ(ReadSceneProfileText(text, *live).messageKey, kProfileLoadError);
        EXPECT_TRUE(*live == resetCopy(*live));
    }
    // Finite numbers beyond a field's type saturate, and then come into the amplifier's range,
    // each change noted.
    std::string text = replaceFirst("\"delay\":0", "\"delay\":1e300");
    // Fixed replace lengths: "freq":20, is 10 characters, "currChannel":0 is 15 and "gain":0 is 8.
    text.replace(text.find("\"freq\":20,"), 10, "\"freq\":3e10,");
    text.replace(text.find("\"currChannel\":0"), 15, "\"currChannel\":-1e12");
    text.replace(text.find("\"gain\":0"), 8, "\"gain\":-9e99");
    auto live = target();
    const ProfileResult r = ReadSceneProfileText(text, *live);
    ASSERT_TRUE(r.ok);
    // 1e300 ends as the 15 ms delay limit, 3e10 Hz as 20000, and -9e99 dB as -60. currChannel
    // stays at INT32_MIN, and r.changed holds three entries for these four edits.
    EXPECT_EQ(live->channels[0].delay, 15.0f);
    EXPECT_EQ(live->eqArray(0)[0].freq, 20000);
    EXPECT_EQ(live->currChannel, INT32_MIN);
    EXPECT_EQ(live->channels[0].gain, -60.0f);
    EXPECT_EQ(r.changed.size(), 3u);
}

// ---- Reading a scene profile: accepted files ----

TEST_F(ProfileFileTest, SceneProfileValueRules) {
    const std::string good = SceneProfileText(reset);
    const auto before = target();
    const struct {
        const char* what;
        Edit edit;
        std::function<void(const TuningModel&)> check;
    } cases[] = {
        {"gain is whole dB",
         [](cJSON* r) {
             // Gain truncates toward zero to whole dB: -3.5 gives -3, -59.9 gives -59, and -0.5
             // gives 0.
             putNumber(channel(r, 0), "gain", -3.5);
             putNumber(channel(r, 1), "gain", -59.9);
             putNumber(channel(r, 2), "gain", -0.5);
         },
         [](const TuningModel& m) {
             EXPECT_EQ(m.channels[0].gain, -3.0f);
             EXPECT_EQ(m.channels[1].gain, -59.0f);
             EXPECT_EQ(m.channels[2].gain, 0.0f);
         }},
        {"integers truncate, delay keeps its fraction",
         [](cJSON* r) {
             // 77.9 truncates to the accepted model 77; the other integers truncate toward zero:
             // 12.99 to 12, -2.7 to -2, 1000.9 Hz to 1000.
             putNumber(r, "model", 77.9);
             putNumber(r, "mainVolume", 12.99);
             putNumber(r, "subVolume", -2.7);
             putNumber(channel(r, 1), "delay", 1.25);
             putNumber(band(r, 1, 4), "freq", 1000.9);
         },
         [](const TuningModel& m) {
             EXPECT_EQ(m.mainVolume, 12);
             EXPECT_EQ(m.subVolume, -2);
             EXPECT_EQ(m.channels[1].delay, 1.25f);
             EXPECT_EQ(m.eqArray(1)[4].freq, 1000);
         }},
        {"bypass is the low byte, enable any non-zero",
         [](cJSON* r) {
             // 256 has low byte 0, so bypass is off, while 257 has low byte 1. enable is true for
             // 2 and -1 but false for 0.5, so the number is truncated before the non-zero test.
             putNumber(channel(r, 2), "bypass", 256);
             putNumber(channel(r, 3), "bypass", 257);
             putNumber(band(r, 0, 1), "enable", 2);
             putNumber(band(r, 0, 2), "enable", 0.5);
             putNumber(band(r, 0, 3), "enable", -1);
         },
         [](const TuningModel& m) {
             EXPECT_FALSE(m.channels[2].bypass);
             EXPECT_TRUE(m.channels[3].bypass);
             EXPECT_TRUE(m.eqArray(0)[1].enable);
             EXPECT_FALSE(m.eqArray(0)[2].enable);
             EXPECT_TRUE(m.eqArray(0)[3].enable);
         }},
        {"crossover values keep their ranges and the stored bypass",
         [](cJSON* r) {
             // hp: fs 25000 clamps to 20000, type 0 becomes 1 and slope -3 becomes 0. Its stored
             // bypass 0 is kept despite slope 0, as with restore.
             cJSON* xo = at(channel(r, 0), "crossover");
             putNumber(xo, "bpType", 2);
             cJSON* hp = at(xo, "hp");
             putNumber(hp, "fs", 25000);
             putNumber(hp, "type", 0);
             putNumber(hp, "slope", -3);
             putNumber(hp, "bypass", 0);
             cJSON* lp = at(xo, "lp");
             putNumber(lp, "fs", 800);
             putNumber(lp, "type", 2);
             putNumber(lp, "slope", 4);
             putNumber(lp, "bypass", 1);
         },
         [](const TuningModel& m) {
             const Crossover& xo = m.channels[0].crossover;
             EXPECT_EQ(xo.bpType, 2);
             EXPECT_EQ(xo.hp, CrossoverFilter::restore(20000, 1, 0, 0));
             EXPECT_EQ(xo.lp, CrossoverFilter::restore(800, 2, 4, 1));
         }},
        {"missing vice gain keeps the record's", [](cJSON* r) { drop(r, "csmViceGain"); },
         [&](const TuningModel& m) {
             EXPECT_EQ(m.csmViceGain, before->csmViceGain);
             EXPECT_EQ(m.csmViceSource, reset.csmViceSource);
         }},
        {"misshaped vice arrays: rows before the fault stay",
         [](cJSON* r) {
             // Source row 3 loses an entry, csmViceCh gains a tenth row, and gain row 5 gets text
             // at [7].
             cJSON_DeleteItemFromArray(cJSON_GetArrayItem(at(r, "csmViceSource"), 3), 0);
             cJSON_AddItemToArray(at(r, "csmViceCh"), cJSON_CreateArray());
             cJSON_ReplaceItemInArray(cJSON_GetArrayItem(at(r, "csmViceGain"), 5), 7,
                                      cJSON_CreateString("0"));
         },
         [&](const TuningModel& m) {
             // Rows before the first bad row take the file's values and rows from it on keep the
             // record's, so source rows 0..2 and gain rows 0..4 come from the file.
             for (size_t s = 0; s < 9; ++s) {
                 EXPECT_EQ(m.csmViceSource[s],
                           s < 3 ? reset.csmViceSource[s] : before->csmViceSource[s])
                     << s;
                 EXPECT_EQ(m.csmViceGain[s], s < 5 ? reset.csmViceGain[s] : before->csmViceGain[s])
                     << s;
             }
             EXPECT_EQ(m.csmViceCh, before->csmViceCh);  // ten rows: skipped whole
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto live = target();
        const ProfileResult r = ReadSceneProfileText(edited(good, c.edit), *live);
        ASSERT_TRUE(r.ok) << r.messageKey;
        c.check(*live);
    }
}

TEST_F(ProfileFileTest, TextThatIsNotJsonTouchesNothing) {
    const std::string good = SceneProfileText(reset);
    // Empty text, plain words, a cut file, trailing characters, and a NUL followed by more text
    // are all not JSON. The NUL case shows the whole string is parsed, not just up to the first
    // NUL.
    for (const std::string& text : {std::string(), std::string("not json"), good.substr(0, 5000),
                                    good + " x", good + std::string(1, '\0') + "{}"}) {
        auto live = target();
        const TuningModel before = *live;
        // Unlike a refused load, text that is not JSON leaves the live record exactly as it was.
        EXPECT_EQ(ReadSceneProfileText(text, *live).messageKey, kProfileOpenError);
        EXPECT_TRUE(*live == before);

        auto records = std::make_unique<TuningRecords>();
        vary(records->currentProfile, 3, true);
        records->sceneName[0] = nameOf(u"keep");
        const auto copy = std::make_unique<TuningRecords>(*records);
        // The whole-profile reader reports the same texts as a load error rather than an open
        // error, yet changes neither the live record nor the names.
        EXPECT_EQ(ReadWholeProfileText(text, *records).messageKey, kProfileLoadError);
        EXPECT_TRUE(records->currentProfile == copy->currentProfile);
        EXPECT_EQ(records->sceneName, copy->sceneName);
    }
    // Whitespace after the object is still JSON.
    EXPECT_TRUE(ReadSceneProfileText(good + "\r\n", reset).ok);
    // Valid JSON of another shape is a load error.
    EXPECT_EQ(ReadSceneProfileText("[77]", reset).messageKey, kProfileLoadError);
}

TEST_F(ProfileFileTest, UnreadableFilesAreOpenErrors) {
    // Extending an empty file to one byte past kMaxProfileFileSize makes a file too big to open. A
    // missing file and a folder count as unopenable too.
    const std::string big = dir.file("big.spf");
    {
        test::writeFile(big, "");
        std::filesystem::resize_file(big, kMaxProfileFileSize + 1);
    }
    for (const std::string& path : {dir.file("missing.spf"), dir.path(), big}) {
        SCOPED_TRACE(path);
        auto live = target();
        const TuningModel before = *live;
        EXPECT_EQ(ReadSceneProfile(path, *live).messageKey, kProfileOpenError);
        EXPECT_TRUE(*live == before);
        auto records = std::make_unique<TuningRecords>();
        EXPECT_EQ(ReadWholeProfile(path, *records).messageKey, kProfileOpenError);
    }
}

// ---- Reading a whole config profile ----

class WholeProfileReadTest : public ProfileFileTest {
protected:
    // fileRecords is what gets written and records what gets read into; before is a copy of
    // records taken at the end of SetUp.
    std::unique_ptr<TuningRecords> fileRecords;
    std::unique_ptr<TuningRecords> records;
    std::unique_ptr<TuningRecords> before;

    void SetUp() override {
        fileRecords = std::make_unique<TuningRecords>();
        records = std::make_unique<TuningRecords>();
        vary(fileRecords->currentProfile, 0, true);
        for (int k = 0; k < 10; ++k) {
            vary(fileRecords->sceneArray[k], k + 1, false);
            fileRecords->sceneName[k] =
                nameOf(u"file" + std::u16string(1, static_cast<char16_t>(u'0' + k)));
        }
        vary(records->currentProfile, 5, true);
        setUnstoredFields(records->currentProfile);
        // Seeds six apart give the same band counts, so the bands past a channel's count (which
        // a load leaves alone) match between file and records.
        for (int k = 0; k < 10; ++k) vary(records->sceneArray[k], k + 7, false);
        records->sceneName.fill(nameOf(u"old"));
        before = std::make_unique<TuningRecords>(*records);
    }

    ProfileResult read(const Edit& edit) {
        // Writes fileRecords to text, applies the edit, and reads the result into records.
        return ReadWholeProfileText(edited(WholeProfileText(*fileRecords), edit), *records);
    }
    void expectLiveReset() {
        EXPECT_TRUE(records->currentProfile == resetCopy(before->currentProfile));
    }
    // Scenes below `firstKept` come from the file, the others are as they were.
    void expectScenesReadUpTo(int firstKept) {
        for (int k = 0; k < 10; ++k) {
            const TuningModel& want =
                k < firstKept ? fileRecords->sceneArray[k] : before->sceneArray[k];
            EXPECT_TRUE(records->sceneArray[k] == want) << k;
        }
    }
};

TEST_F(WholeProfileReadTest, NineScenesRefusedAfterTheNamesWereReplaced) {
    // With nine scenes the names are already replaced and the live record reset, yet no scene is
    // stored. The scene array is therefore checked as a whole before any scene is copied.
    const ProfileResult r =
        read([](cJSON* root) { cJSON_DeleteItemFromArray(at(root, "sceneArray"), 9); });
    EXPECT_EQ(r.messageKey, kProfileLoadError);
    EXPECT_EQ(records->sceneName, fileRecords->sceneName);
    expectLiveReset();
    expectScenesReadUpTo(0);
}

TEST_F(WholeProfileReadTest, FaultInAScene) {
    // Scene 4's first channel holds one band fewer than it announces.
    const ProfileResult r = read([](cJSON* root) {
        cJSON* scene4 = cJSON_GetArrayItem(at(root, "sceneArray"), 3);
        // Index 3 uses seed 4, whose channel 0 count is sizes[4] = 1, so one band exists to delete
        // and the row then falls short.
        ASSERT_GE(cJSON_GetArraySize(at(channel(scene4, 0), "eqArray")), 1);
        cJSON_DeleteItemFromArray(at(channel(scene4, 0), "eqArray"), 0);
    });
    EXPECT_EQ(r.messageKey, kProfileLoadError);
    EXPECT_EQ(records->sceneName, fileRecords->sceneName);
    expectLiveReset();
    // Scenes 0 to 2 come from the file and 3 to 9 keep their old values, so scenes are stored one
    // at a time in order until the fault.
    expectScenesReadUpTo(3);
}

// Faults in the head or the names leave the old names. Faults from currentProfile on come after
// the names were replaced. Every case resets the live record and keeps every scene.
TEST_F(WholeProfileReadTest, EarlierFaultsKeepNamesAndScenes) {
    const struct {
        const char* what;
        Edit edit;
        const char* key;
        bool namesRead;
    } cases[] = {
        {"model 76", [](cJSON* r) { putNumber(r, "model", 76); }, kSoftwareNotMatch, false},
        {"head value missing", [](cJSON* r) { drop(r, "mainVolumeMute"); }, kProfileLoadError,
         false},
        {"nine names", [](cJSON* r) { cJSON_DeleteItemFromArray(at(r, "sceneName"), 0); },
         kProfileLoadError, false},
        {"name not a string",
         [](cJSON* r) { cJSON_ReplaceItemInArray(at(r, "sceneName"), 9, cJSON_CreateNumber(0)); },
         kProfileLoadError, false},
        {"no currentProfile", [](cJSON* r) { drop(r, "currentProfile"); }, kProfileLoadError, true},
        {"currentProfile at fault", [](cJSON* r) { drop(at(r, "currentProfile"), "lockMode"); },
         kProfileLoadError, true},
        {"sceneArray an object", [](cJSON* r) { put(r, "sceneArray", cJSON_CreateObject()); },
         kProfileLoadError, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs again so each case starts from fresh records, since each load changes them.
        SetUp();
        const ProfileResult r = read(c.edit);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messageKey, c.key);
        EXPECT_EQ(records->sceneName, c.namesRead ? fileRecords->sceneName : before->sceneName);
        expectLiveReset();
        expectScenesReadUpTo(0);
    }
}

TEST_F(WholeProfileReadTest, SceneViceArraysFollowTheFileOrder) {
    // Without the scenes' triples each scene keeps its own vice arrays; the live record still
    // takes the first triple.
    const ProfileResult r = read([](cJSON* root) {
        // Deletes the second occurrence of each vice key ten times. This strips the ten per-scene
        // triples and keeps the first, which is the live record's.
        for (const char* key : {"csmViceSource", "csmViceCh", "csmViceGain"}) {
            for (int k = 0; k < 10; ++k) {
                cJSON* item = root->child;
                int seen = 0;
                while (item && !(std::string(item->string) == key && seen++ == 1))
                    item = item->next;
                ASSERT_NE(item, nullptr);
                cJSON_Delete(cJSON_DetachItemViaPointer(root, item));
            }
        }
    });
    ASSERT_TRUE(r.ok) << r.messageKey;
    // The live record still takes its vice gain from the file. Scenes keep their own vice arrays
    // yet take the rest of their body, as outputs shows.
    EXPECT_EQ(records->currentProfile.csmViceGain, fileRecords->currentProfile.csmViceGain);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(records->sceneArray[k].csmViceSource, before->sceneArray[k].csmViceSource) << k;
        EXPECT_EQ(records->sceneArray[k].csmViceGain, before->sceneArray[k].csmViceGain) << k;
        EXPECT_EQ(records->sceneArray[k].outputs, fileRecords->sceneArray[k].outputs) << k;
    }
}

TEST_F(WholeProfileReadTest, NamesDecodeAsFarAsTheyAreBase64) {
    // None of these malformed names fails the load; each is decoded only as far as it goes.
    const ProfileResult r = read([](cJSON* root) {
        cJSON* names = at(root, "sceneName");
        cJSON_ReplaceItemInArray(names, 0, cJSON_CreateString("QQBCAEMA"));  // no padding
        cJSON_ReplaceItemInArray(names, 1, cJSON_CreateString("QQBC!EMA"));  // stops at '!'
        cJSON_ReplaceItemInArray(names, 2, cJSON_CreateString(std::string(40, 'A').c_str()));
        cJSON_ReplaceItemInArray(names, 3, cJSON_CreateString(""));
        // 18 bytes: the two past the 16-byte field are dropped.
        cJSON_ReplaceItemInArray(names, 4, cJSON_CreateString("MQAyADMANAA1ADYANwA4ADkA"));
    });
    ASSERT_TRUE(r.ok) << r.messageKey;
    EXPECT_EQ(records->sceneName[0], nameOf(u"ABC"));
    // Decoding stops at the first character outside the alphabet and keeps the bytes decoded
    // before it.
    EXPECT_EQ(records->sceneName[1], nameOf(u"AB"));
    EXPECT_EQ(records->sceneName[2], SceneName{});
    EXPECT_EQ(records->sceneName[3], SceneName{});
    EXPECT_EQ(records->sceneName[4], nameOf(u"12345678"));
}

// ---- Writing ----

TEST_F(ProfileFileTest, WriteReplacesTheFileWhole) {
    const std::string path = dir.file("p.spf");
    // The old content is longer than the new text, so a write that did not truncate would leave
    // its tail. Only p.spf remains afterwards.
    test::writeFile(path, std::string(100000, 'x'));  // longer than the new text
    ASSERT_TRUE(WriteSceneProfile(path, reset).ok);
    EXPECT_EQ(test::readFile(path), SceneProfileText(reset));
    auto records = std::make_unique<TuningRecords>();
    const ProfileResult w = WriteWholeProfile(path, *records);
    EXPECT_TRUE(w.ok);
    EXPECT_EQ(w.messageKey, kProfileSaveOk);
    EXPECT_EQ(test::readFile(path), WholeProfileText(*records));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"p.spf"});
}

// The file size limit makes every write past 64 bytes fail, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Saves the old limit and handler. SIGXFSZ is ignored because exceeding RLIMIT_FSIZE
        // otherwise ends the process; ignored, the write fails with EFBIG instead.
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mOld;
        limit.rlim_cur = bytes;
        // Only the soft limit changes, so the destructor can raise it back to the saved value.
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

TEST_F(ProfileFileTest, FailedWriteKeepsTheOldFile) {
    const std::string path = dir.file("old.spf");
    const std::string old = SceneProfileText(reset);
    test::writeFile(path, old);
    vary(reset, 4, true);
    auto records = std::make_unique<TuningRecords>();
    {
        // 64 bytes is far below either text, so both writes fail part way. The block ends the
        // limit before the file is read back.
        FileSizeLimit limit(64);
        const ProfileResult a = WriteSceneProfile(path, reset);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.messageKey, kProfileCreateError);
        const ProfileResult b = WriteWholeProfile(path, *records);
        EXPECT_FALSE(b.ok);
        EXPECT_EQ(b.messageKey, kProfileCreateError);
    }
    EXPECT_EQ(test::readFile(path), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.spf"});  // no temporary file left
}

TEST_F(ProfileFileTest, PlacesThatCannotTakeTheFile) {
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    test::writeFile(folder + "/inside", "keep");
    // A path through missing folders, an existing folder, and that folder with a trailing slash
    // are all refused. The file inside stays as it was and nothing new appears.
    for (const std::string& path : {dir.file("no/such/folder/p.spf"), folder, folder + "/"}) {
        SCOPED_TRACE(path);
        const ProfileResult r = WriteSceneProfile(path, reset);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messageKey, kProfileCreateError);
    }
    EXPECT_EQ(test::readFile(folder + "/inside"), "keep");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"folder"});
}

TEST_F(ProfileFileTest, ReadOnlyFolderKeepsTheOldFile) {
    const std::string path = dir.file("ro.spf");
    test::writeFile(path, "old");
    ::chmod(dir.path().c_str(), 0555);
    // Gives write permission back even when the test skips or fails, so the temporary folder can
    // be removed.
    struct Restore {
        std::string p;
        ~Restore() { ::chmod(p.c_str(), 0700); }
    } restore{dir.path()};
    // Root and some file systems ignore mode bits; the write cannot be made to fail then, so the
    // test is skipped.
    if (::access(dir.path().c_str(), W_OK) == 0)
        GTEST_SKIP() << "permissions do not bind this user";
    // The folder takes no new entries, so the write fails and the old file keeps its content.
    const ProfileResult r = WriteSceneProfile(path, reset);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, kProfileCreateError);
    EXPECT_EQ(test::readFile(path), "old");
}

// ---- One channel object on its own ----

std::string channelText(const TuningModel& m, int c, JsonFloats floats) {
    // ProfileChannelJson returns an owned tree, or null for a channel outside 0..5. A null result
    // prints as "(null)", so the comparison fails readably.
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> obj(ProfileChannelJson(m, c, floats),
                                                        cJSON_Delete);
    if (!obj) return "(null)";
    char* text = cJSON_PrintUnformatted(obj.get());
    std::string out(text);
    cJSON_free(text);
    return out;
}

TEST_F(ProfileFileTest, ChannelObjectIsTheFilesChannelWithExactOrShortestFloats) {
    // Channels 0 and 4 cover both crossover shapes of the reset text.
    for (int c : {0, 4}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(channelText(reset, c, JsonFloats::Exact), resetChannel(c));
        std::string shortest = resetChannel(c);
        // The shortest form differs from the exact one only in eqFactor; every other reset number
        // is whole and prints the same either way.
        for (size_t at; (at = shortest.find("5.8000001907348633")) != std::string::npos;) {
            shortest.replace(at, std::string("5.8000001907348633").size(), "5.8");
        }
        EXPECT_EQ(channelText(reset, c, JsonFloats::Shortest), shortest);
    }
    EXPECT_EQ(ProfileChannelJson(reset, -1, JsonFloats::Exact), nullptr);
    EXPECT_EQ(ProfileChannelJson(reset, 6, JsonFloats::Exact), nullptr);
}

TEST_F(ProfileFileTest, ShortestFloatTextReadsBackAsTheSameFloat) {
    // Each value's shortest text must read back through strtof to the same float, including the
    // largest finite float and the smallest subnormal.
    const std::pair<float, const char*> cases[] = {
        {5.8f, "5.8"},
        {-7.9f, "-7.9"},
        {0.1f, "0.1"},
        {4.029f, "4.029"},
        {2.5f, "2.5"},
        {1e-7f, "1e-07"},
        {16777216.0f, "16777216"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_TRUE_MIN, "1e-45"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        auto m = std::make_unique<TuningModel>(reset);
        m->channels[0].gain = value;
        const std::string text = channelText(*m, 0, JsonFloats::Shortest);
        // 7 is the length of "gain":, and the value ends at the next comma.
        const size_t at = text.find("\"gain\":") + 7;
        const std::string printed = text.substr(at, text.find(',', at) - at);
        EXPECT_EQ(printed, expected);
        EXPECT_EQ(std::strtof(printed.c_str(), nullptr), value);
    }
}

// ---- Base64 ----

TEST(Base64, EncodeAndDecode) {
    const struct {
        std::string bytes, text;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00\x3f", 4), "//4APw=="},
    };
    for (const auto& c : cases) {
        const std::span<const uint8_t> in(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                          c.bytes.size());
        EXPECT_EQ(base64Encode(in), c.text);
        std::array<uint8_t, 16> out{};
        // Decoding into a 16-byte buffer returns the byte count, with "=" padding accepted.
        ASSERT_EQ(base64Decode(c.text, out), c.bytes.size()) << c.text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), c.bytes.size()), c.bytes);
    }
    std::array<uint8_t, 2> small{};
    EXPECT_EQ(base64Decode("Zm9vYmFy", small), 2u);  // stops when the buffer is full
    EXPECT_EQ(small[1], 'o');
    std::array<uint8_t, 8> out{};
    EXPECT_EQ(base64Decode("Zm9v Zm9v", out), 3u);  // stops at the first foreign character
    EXPECT_EQ(base64Decode("Z", out), 0u);          // six bits make no byte
}

}  // namespace
}  // namespace norvane
