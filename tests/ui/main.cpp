// The UI tests run in one QApplication on Qt's offscreen platform, with the program's own skin
// package loaded and English selected, as at the program's start.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/Language.h"
#include "app/TextCatalog.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinData.h"

namespace norvane::ui::test {
namespace {
Skin theSkin;
}
const Skin& skin() {
    return theSkin;
}
}  // namespace norvane::ui::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QString error;
    if (!norvane::ui::test::theSkin.load(norvane::ui::kSkinArchiveData,
                                         norvane::ui::kSkinArchiveSize, norvane::ui::kSkinPassword,
                                         &error)) {
        fprintf(stderr, "skin package: %s\n", qPrintable(error));
        return 1;
    }
    norvane::ui::test::theSkin.provideTexts(norvane::TextCatalog::Global());
    if (!norvane::LoadLanguages(norvane::TextCatalog::Global(), norvane::kLanEnglish)) return 1;
    return RUN_ALL_TESTS();
}
