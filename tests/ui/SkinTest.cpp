/*
 * Tests the skin package embedded in the program and the Skin built on it. SkinArchive opens the
 * raw data, but entries read only with the right password. Truncated or non-zip data is refused,
 * and a damaged entry fails on read. The Skin tests use the shared test::skin() to check that
 * every id in the index names an entry and that images come scaled to the requested dpi.
 */
#include <gtest/gtest.h>

#include <QPixmap>

#include "UiTestSupport.h"
#include "app/MiniXml.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinArchive.h"
#include "ui/toolkit/SkinData.h"

namespace norvane::ui {
namespace {

TEST(SkinArchive, OpensOnlyWithTheRightPassword) {
    SkinArchive archive;
    ASSERT_TRUE(archive.open(kSkinArchiveData, kSkinArchiveSize, kSkinPassword));
    std::string error;
    // A backslash separator is accepted as well as a slash.
    const auto index = archive.read(QStringLiteral("xml\\res.xml"), &error);  // either separator
    ASSERT_TRUE(index) << error;
    EXPECT_TRUE(index->contains("XML_MAIN"));
    EXPECT_FALSE(archive.read(QStringLiteral("xml/none.xml"), &error));

    SkinArchive wrong;
    // Opening succeeds even with a wrong password; the failure shows only on read, with an error
    // that mentions the password.
    ASSERT_TRUE(wrong.open(kSkinArchiveData, kSkinArchiveSize, "tobrel-fina-wexlom"));
    EXPECT_FALSE(wrong.read(QStringLiteral("xml/res.xml"), &error));
    EXPECT_NE(error.find("password"), std::string::npos) << error;

    Skin skin;
    QString why;
    // A failed load leaves the skin unloaded and puts a reason in why.
    EXPECT_FALSE(skin.load(kSkinArchiveData, kSkinArchiveSize, "", &why));
    EXPECT_FALSE(skin.isLoaded());
    EXPECT_FALSE(why.isEmpty());
}

TEST(SkinArchive, RefusesDamagedPackages) {
    std::string error;
    SkinArchive archive;
    const char junk[] = "PK\x03\x04 not really a zip archive";
    EXPECT_FALSE(archive.open(junk, sizeof junk, kSkinPassword, &error));
    // Half the size cuts off the end of the package, where a zip keeps its central directory.
    EXPECT_FALSE(archive.open(kSkinArchiveData, kSkinArchiveSize / 2, kSkinPassword, &error));

    // A flipped byte inside the first entry's data: the read fails instead of giving garbage.
    QByteArray copy(reinterpret_cast<const char*>(kSkinArchiveData),
                    static_cast<qsizetype>(kSkinArchiveSize));
    // The first entry is read once while intact, so the later failure can only come from the
    // flipped byte.
    ASSERT_TRUE(archive.open(copy.constData(), static_cast<size_t>(copy.size()), kSkinPassword));
    const QString first = archive.entries().value(0);
    ASSERT_TRUE(archive.read(first));
    archive.close();
    copy[120] = static_cast<char>(copy[120] ^ 0x5A);
    // The directory is untouched, so open still succeeds and the damage shows only on read.
    ASSERT_TRUE(
        archive.open(copy.constData(), static_cast<size_t>(copy.size()), kSkinPassword, &error))
        << error;
    EXPECT_FALSE(archive.read(first, &error));
}

// Every id of the index names an entry of the package, and every image has its six variants.
TEST(Skin, IndexNamesWhatThePackageHolds) {
    const Skin& skin = test::skin();
    const auto index = skin.read(QString::fromLatin1(Skin::kIndexPath));
    ASSERT_TRUE(index);
    auto root = xml::Parse(index->toStdString());
    ASSERT_TRUE(root);
    // A separate archive lists the entries, independent of the Skin under test.
    const QStringList entries = [] {
        SkinArchive a;
        a.open(kSkinArchiveData, kSkinArchiveSize, kSkinPassword);
        return a.entries();
    }();
    int images = 0;
    for (const auto& el : root->children) {
        const QString id = QString::fromStdString(*el.attribute("id"));
        // Xml elements name layouts; every other element counts as an image.
        if (el.name == "Xml") {
            EXPECT_TRUE(entries.contains(skin.layoutPath(id))) << id.toStdString();
            continue;
        }
        ++images;
        const QString path = skin.imagePath(id);
        const QString stem = path.chopped(4);
        for (const char* suffix : {"", "@80", "@100", "@125", "@150", "@200"})
            EXPECT_TRUE(entries.contains(stem + QLatin1String(suffix) + QLatin1String(".png")))
                << path.toStdString() << suffix;
    }
    // Requiring more than ten images guards against an index that parsed to almost nothing.
    EXPECT_GT(images, 10);
    EXPECT_FALSE(skin.styleSheet().isEmpty());
}

TEST(Skin, ImagesComeInTheVariantOfTheScale) {
    const Skin& skin = test::skin();
    const QPixmap plain = skin.image(QStringLiteral("IMG_LOGO"), 96);
    ASSERT_FALSE(plain.isNull());
    const struct {
        int dpi;
        double factor;
    } cases[] = {{77, 0.8}, {120, 1.25}, {144, 1.5}, {192, 2.0}};
    for (const auto& c : cases) {
        const QPixmap scaled = skin.image(QStringLiteral("IMG_LOGO"), c.dpi);
        EXPECT_EQ(scaled.width(), qRound(plain.width() * c.factor)) << c.dpi;
    }
    // By path as well as by id; an unknown image is null.
    EXPECT_EQ(skin.image(QStringLiteral("images/logo.png"), 144).size(),
              skin.image(QStringLiteral("IMG_LOGO"), 144).size());
    EXPECT_TRUE(skin.image(QStringLiteral("IMG_NONE"), 96).isNull());
}

}  // namespace
}  // namespace norvane::ui
