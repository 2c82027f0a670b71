/*
 * Reads the English, Chinese and Russian language files from the test skin package into
 * key-to-text maps and checks them against each other and against the program. The first test
 * requires all three to hold the same keys with non-empty texts and the same sequence of printf
 * conversions, and only the listed format keys may hold any conversion at all. The second test
 * walks the source and skin directories, strips comments with withoutComments, and collects every
 * "${...}" key it finds. Each collected key must then have a text in all three languages.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "UiTestSupport.h"
#include "app/MiniXml.h"
#include "ui/toolkit/Skin.h"

namespace norvane::ui {
namespace {

// Key -> text of a language file as the package holds it.
std::map<std::string, std::string> languageFile(const char* path) {
    std::map<std::string, std::string> texts;
    const auto data = test::skin().read(QString::fromLatin1(path));
    EXPECT_TRUE(data) << path;
    // EXPECT rather than ASSERT here, because gtest's ASSERT only works in functions returning
    // void. The empty map makes the caller's key checks fail with their own messages.
    if (!data) return texts;
    std::string error;
    const auto root = xml::Parse(data->toStdString(), &error);
    EXPECT_TRUE(root) << path << ": " << error;
    if (!root) return texts;
    for (const auto& el : root->children) {
        // Element names are compared ignoring case; children of any other name are skipped.
        if (!xml::EqualsIgnoreCase(el.name, "Text")) continue;
        // emplace keeps the first text of a repeated id, and its false second member reports the
        // duplicate.
        const bool fresh = texts.emplace(*el.attribute("id"), *el.attribute("value")).second;
        EXPECT_TRUE(fresh) << path << ": " << *el.attribute("id") << " twice";
    }
    return texts;
}

// The printf conversions of a text, in order ("%d%s"); "%%" is no conversion.
std::string conversions(const std::string& text) {
    // Flags, width, precision and length modifier are matched but not captured, so only the
    // conversion letter survives. For example "%-5.2ld of %s, 50%%" gives "%d%s". The expression
    // is static, so it is compiled only once.
    static const QRegularExpression conversion(
        QStringLiteral("%(?:%|[-+ #0]*\\d*(?:\\.\\d+)?(?:l|ll|h|hh|z)?([a-zA-Z]))"));
    std::string out;
    for (auto it = conversion.globalMatch(QString::fromStdString(text)); it.hasNext();) {
        const auto m = it.next();
        // "%%" matches the first alternative, which captures nothing, and is skipped.
        if (m.captured(0) != QLatin1String("%%")) out += "%" + m.captured(1).toStdString();
    }
    return out;
}

TEST(LanguageFiles, EveryKeyInEveryLanguageWithTheSamePlaceholders) {
    const auto en = languageFile("lan/lan_en.xml");
    // A file that parsed to almost nothing would let the key comparisons below pass trivially.
    ASSERT_GT(en.size(), 100u);
    for (const char* path : {"lan/lan_cn.xml", "lan/lan_ru.xml"}) {
        SCOPED_TRACE(path);
        const auto other = languageFile(path);
        for (const auto& [key, text] : en) {
            // ASSERT, because other.at(key) below would throw for a missing key.
            ASSERT_TRUE(other.count(key)) << key << " has no text";
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_FALSE(other.at(key).empty()) << key;
            EXPECT_EQ(conversions(text), conversions(other.at(key))) << key;
            EXPECT_EQ(text.find("${"), std::string::npos) << key;
        }
        // Keys only the other language has would slip past the loop above, so they are checked
        // here.
        for (const auto& entry : other)
            EXPECT_TRUE(en.count(entry.first)) << entry.first << " has no English text";
    }
    // The texts that are used as printf formats hold what their callers pass.
    const std::map<std::string, std::string> formats = {
        {"${load_scene_tips1}", "%d%s"},      {"${load_scene_tips2}", "%d"},
        {"${save_scene_overwrite}", "%d"},    {"${same_name_tips}", "%s%d%s"},
        {"${update_tips}", "%d%d%d%d"},       {"${update_progress_mcu}", "%d"},
        {"${connected_via}", "%s"},           {"${setting_not_taken}", "%s"},
        {"${device_connect_fail_tcp}", "%s"}, {"${readback_incomplete}", "%d%s"},
    };
    // The ids are stored with their "${" and "}", as the map keys show. en.at throws if a listed
    // key is missing from the English file.
    for (const auto& [key, expected] : formats) EXPECT_EQ(conversions(en.at(key)), expected) << key;
    for (const auto& [key, text] : en)
        if (!formats.count(key)) {
            // Every key outside the list must be free of conversions, so a stray "%d" in a plain
            // text is caught.
            EXPECT_EQ(conversions(text), "") << key << " is not used as a format";
        }
}

// The text without its comments (C++ "//" and "/* */", XML "<!-- -->"): comments may show key
// patterns ("${itemKey}") that are no keys. String and character literals are kept whole.
QString withoutComments(const QString& text, bool xmlFile) {
    // The match is lazy and crosses lines, so each "<!-- -->" pair is removed separately. An
    // unclosed comment is left in place.
    if (xmlFile) {
        static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                                QRegularExpression::DotMatchesEverythingOption);
        return QString(text).remove(comment);
    }
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // The loop stops on the newline, which is written back, so line structure is kept and the
        // newline is consumed by ++i.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < text.size() && text[i] != QLatin1Char('\n')) ++i;
            out += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype start = i;
            // A backslash skips the next character, so an escaped quote does not end the literal.
            // A "//" inside a string is not taken for a comment.
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == QLatin1Char('\\')) ++i;
            out += text.mid(start, i - start + 1);
        } else {
            out += c;
        }
    }
    return out;
}

// Every ${key} written in the program's code or in the skin's layouts and menus has a text in
// every language.
TEST(LanguageFiles, CodeAndLayoutsUseOnlyKnownKeys) {
    const auto en = languageFile("lan/lan_en.xml");
    const auto cn = languageFile("lan/lan_cn.xml");
    const auto ru = languageFile("lan/lan_ru.xml");
    // '}', '"' and backslash are excluded inside the braces, so a match cannot run across the end
    // of a string literal.
    static const QRegularExpression key(QStringLiteral("\\$\\{[^}\"\\\\]*\\}"));
    std::set<std::string> used;
    int files = 0;
    for (const char* dir : {"/src", "/skin"}) {
        QDirIterator it(QStringLiteral(NORVANE_SOURCE_DIR) + QLatin1String(dir),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                         QStringLiteral("*.xml")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            ++files;
            // .ui and .xml files get the XML comment rule; everything else gets the C++ rules.
            const bool xmlFile = it.filePath().endsWith(QLatin1String(".ui")) ||
                                 it.filePath().endsWith(QLatin1String(".xml"));
            const QString text = withoutComments(QString::fromUtf8(f.readAll()), xmlFile);
            for (auto m = key.globalMatch(text); m.hasNext();) {
                // A row layout's "%n" becomes the row number: its first row's key stands for all.
                const std::string k = m.next()
                                          .captured(0)
                                          .replace(QLatin1String("%n"), QLatin1String("1"))
                                          .toStdString();
                used.insert(k);
                EXPECT_TRUE(en.count(k)) << k << " used in " << it.filePath().toStdString();
            }
        }
    }
    // Guards against a wrong NORVANE_SOURCE_DIR, which would find no files and pass vacuously.
    EXPECT_GT(files, 50);
    EXPECT_GT(used.size(), 50u);
    // Only the keys actually used are checked in the other languages here; the first test compares
    // whole files.
    for (const auto& k : used) {
        EXPECT_TRUE(cn.count(k)) << k;
        EXPECT_TRUE(ru.count(k)) << k;
    }
}

}  // namespace
}  // namespace norvane::ui
