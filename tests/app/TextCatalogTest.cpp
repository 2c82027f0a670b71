/*
 * Checks TextCatalog, which maps "${...}" keys to texts for each language. AddLanguage reads a
 * language document into a named slot and makes that language current; the document is given
 * either inline or as a path served by SetFileSource. SetLanguage picks a slot by name, and
 * GetText resolves a text against the current language. The last test goes through LoadLanguages
 * and the configuration file, where the stored "lan" number picks the language.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/ConfigFile.h"
#include "app/Language.h"
#include "app/TempDir.h"
#include "app/TextCatalog.h"

namespace norvane {
namespace {

// Each entry tests one rule. "{\n}" becomes a line break, the element name matches without regard
// to case, and a repeated id keeps the later value. Entries without a value, other elements and
// keys without "${" never come back from GetText.
const char* kEnglish =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Language>
  <Text id="${tips}" value="Tips"/>
  <Text id="${two_lines}" value="first{\n}second"/>
  <TEXT id="${upper}" value="element name in capitals"/>
  <Text id="${dup}" value="old"/>
  <Text id="${dup}" value="new"/>
  <Text id="${no_value}"/>
  <Other id="${other}" value="not a text"/>
  <Text id="plain" value="a key without the prefix"/>
</Language>)";

const char* kChinese = R"(<Language><Text id="${tips}" value="提示"/></Language>)";

class TextCatalogTest : public ::testing::Test {
protected:
    // English and Chinese fill two slots. English is then chosen again, since each AddLanguage
    // makes its own language current.
    void SetUp() override {
        ASSERT_TRUE(catalog.AddLanguage(kEnglish, "en"));
        ASSERT_TRUE(catalog.AddLanguage(kChinese, "cn_zh"));
        ASSERT_TRUE(catalog.SetLanguage("en"));
    }
    TextCatalog catalog;
};

TEST_F(TextCatalogTest, ResolvesTexts) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"${tips}", "Tips"},
        {"${two_lines}", "first\nsecond"},
        {"${upper}", "element name in capitals"},
        {"${dup}", "new"},               // a repeated id replaces the value
        {"${no_value}", "${no_value}"},  // incomplete entries are ignored
        {"${other}", "${other}"},        // only Text elements count
        {"${missing}", "${missing}"},    // a missing key shows as itself
        {"tips", "tips"},                // no "${": never looked up
        {"plain", "plain"},              // ... even when it equals a stored id
        {"12 dB", "12 dB"},
        {"a{\\n}b", "a{\\n}b"},    // plain texts stay exactly as they are
        {"${tips} ", "${tips} "},  // the whole text is the key
    };
    // Null and empty both give "", and any text not found comes back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(catalog.GetText(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST_F(TextCatalogTest, SwitchesLanguageByNameWithoutRegardToCase) {
    EXPECT_TRUE(catalog.SetLanguage("CN_ZH"));
    // GetLanguage returns the name as it was registered, not as it was passed.
    EXPECT_EQ(catalog.GetLanguage(), "cn_zh");
    EXPECT_EQ(catalog.GetText("${tips}"), "提示");
    // Keys are not borrowed from another language, so a key missing in Chinese shows as itself.
    EXPECT_EQ(catalog.GetText("${two_lines}"), "${two_lines}");  // not in this language

    EXPECT_FALSE(catalog.SetLanguage("ru"));  // no such slot: nothing changes
    EXPECT_EQ(catalog.GetLanguage(), "cn_zh");
    EXPECT_EQ(catalog.GetText("${tips}"), "提示");
}

// With two slots in use, a third language is accepted and a fourth refused with an error. The
// current language and its texts stay as they were.
TEST_F(TextCatalogTest, ThirdLanguageIsAcceptedAndAFourthChangesNothing) {
    EXPECT_TRUE(catalog.AddLanguage(R"(<L><Text id="${tips}" value="Hinweis"/></L>)", "de"));
    EXPECT_EQ(catalog.GetLanguage(), "de");  // a new language becomes current

    std::string error;
    EXPECT_FALSE(catalog.AddLanguage(R"(<L><Text id="${tips}" value="x"/></L>)", "fr", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(catalog.GetLanguage(), "de");
    EXPECT_EQ(catalog.GetText("${tips}"), "Hinweis");
    EXPECT_FALSE(catalog.SetLanguage("fr"));
}

TEST(TextCatalog, FailedLoadsUseNoSlot) {
    TextCatalog catalog;
    // Serves files from memory: one readable document, one with an unclosed element, and no file
    // for any other path.
    catalog.SetFileSource([](const std::string& path) -> std::optional<std::string> {
        if (path == "lan/good.xml") return std::string(R"(<L><Text id="${a}" value="A"/></L>)");
        if (path == "lan/broken.xml") return std::string("<L><Text id=\"${a}\" value=\"A\"></L>");
        return std::nullopt;
    });
    // A missing file, a broken file, inline XML that does not parse and empty text all fail, and
    // none of them sets a language.
    EXPECT_FALSE(catalog.AddLanguage("lan/missing.xml", "x"));
    EXPECT_FALSE(catalog.AddLanguage("lan/broken.xml", "x"));
    EXPECT_FALSE(catalog.AddLanguage("<unclosed>", "x"));
    EXPECT_FALSE(catalog.AddLanguage("", "x"));
    EXPECT_EQ(catalog.GetLanguage(), "");
    EXPECT_EQ(catalog.GetText("${a}"), "${a}");

    // Three successes after four failures show that the failed loads took no slot.
    for (const char* name : {"one", "two", "three"})
        EXPECT_TRUE(catalog.AddLanguage("lan/good.xml", name)) << name;
    EXPECT_EQ(catalog.GetText("${a}"), "A");
    // Keys lists the ids stored for one language, chosen by name.
    EXPECT_EQ(catalog.Keys("two"), std::vector<std::string>{"${a}"});
}

// The stored "lan" value picks the language; values naming no language leave the last
// registered one (Chinese) current, and a missing value means English.
TEST(TextCatalog, LanguageFollowsTheConfiguration) {
    test::TempDir dir;
    // Points the configuration lookup at the temp folder, so ConfigFilePath lands there.
    test::EnvVar xdg("XDG_CONFIG_HOME", dir.path().c_str());
    const std::map<std::string, std::string> files = {
        {kLanguageFileEnglish, R"(<L><Text id="${confirm}" value="OK"/></L>)"},
        {kLanguageFileChinese, R"(<L><Text id="${confirm}" value="确定"/></L>)"},
        {kLanguageFileRussian, R"(<L><Text id="${confirm}" value="ОК"/></L>)"},
    };
    const struct {
        const char* stored;  // null: no configuration file
        const char* language;
        const char* confirm;
    } cases[] =
        {
            {nullptr, "en", "OK"}, {"0", "en", "OK"},      {"1", "cn_zh", "确定"},
            {"2", "ru", "ОК"},     {"5", "cn_zh", "确定"}, {"-1", "cn_zh", "确定"},
            {"junk", "en", "OK"},  // a value without digits reads as 0
        };
    for (const auto& c : cases) {
        // Removing the folder each round keeps a value from an earlier case from being read.
        std::filesystem::remove_all(dir.file(kConfigFolder));
        if (c.stored) {
            std::filesystem::create_directories(dir.file(kConfigFolder));
            test::writeFile(ConfigFilePath(), std::string("[config]\nlan=") + c.stored + "\n");
        }
        TextCatalog catalog;
        catalog.SetFileSource([&](const std::string& path) -> std::optional<std::string> {
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional(it->second);
        });
        // kLanEnglish is the value ReadConfigInt falls back to when nothing is stored.
        EXPECT_TRUE(LoadLanguages(catalog, ReadConfigInt(kConfigKeyLanguage, kLanEnglish)));
        EXPECT_EQ(catalog.GetLanguage(), c.language) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(catalog.GetText("${confirm}"), c.confirm) << (c.stored ? c.stored : "(none)");
    }
}

}  // namespace
}  // namespace norvane
