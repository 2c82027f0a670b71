#include "ui/AppShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/AppInfo.h"
#include "app/ConfigFile.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/StartupLog.h"
#include "app/TextCatalog.h"
#include "ui/MainWnd.h"
#include "ui/QuitSignals.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinData.h"

namespace norvane::ui {

int RunDesktop(int argc, char** argv) {
    StartLogIfMarked();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norvane-dsp"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    InstallQuitOnSignals();

    QString error;
    if (!Skin::global().load(kSkinArchiveData, kSkinArchiveSize, kSkinPassword, &error)) {
        QMessageBox::critical(nullptr, QString::fromLatin1(kMainWindowTitle),
                              QStringLiteral("The skin package cannot be read: %1").arg(error));
        return 1;
    }
    TextCatalog& texts = TextCatalog::Global();
    Skin::global().provideTexts(texts);
    const int lan = ReadConfigInt(kConfigKeyLanguage, kLanEnglish);
    LoadLanguages(texts, lan);
    DebugLogA("language %d: %s\n", lan, texts.GetLanguage().c_str());

    int code = 0;
    {
        CMainWnd window;
        if (!window.create()) {
            QMessageBox::critical(nullptr, QString::fromLatin1(kMainWindowTitle),
                                  QStringLiteral("The main window's layout is missing."));
            return 1;
        }
        window.show();
        // The guard's notice needs a running event loop and a visible owner.
        QTimer::singleShot(0, &window, [&window] { window.guardSingleInstance(); });
        code = QApplication::exec();
    }
    DebugLogA("exit %d\n", code);
    Skin::global().unload();
    LogClose();
    return 0;
}

}  // namespace norvane::ui
