#include "ui/AppShell.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/AppInfo.h"
#include "app/ConfigFile.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/StartupLog.h"
#include "app/TextCatalog.h"
#include "device/transport/Backends.h"
#include "ui/MainWnd.h"
#include "ui/QuitSignals.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinData.h"

namespace norvane::ui {

namespace {

constexpr const char* kUsage =
    "usage: norvane-dsp [--device usb|virtual|tcp:HOST:PORT]\n"
    "  --device D  the amplifier: usb (default), virtual (an in-process virtual amplifier)\n"
    "              or tcp:HOST:PORT (one served by norvane-dspctl emulate or relay)\n";

// The --device value ("usb" when absent); false on a malformed command line.
bool parseDevice(int argc, char** argv, std::string& device) {
    device = "usb";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--device" && i + 1 < argc)
            device = argv[++i];
        else if (arg.rfind("--device=", 0) == 0)
            device = arg.substr(9);
        else if (arg == "--device" || arg == "--help" || arg == "-h")
            return false;
    }
    std::string error;
    if (!makeBackend(device, error).backend) {
        std::fprintf(stderr, "norvane-dsp: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunDesktop(int argc, char** argv) {
    std::string device;
    if (!parseDevice(argc, argv, device)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    StartLogIfMarked();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norvane-dsp"));
    QApplication::setStyle(QStringLiteral("Fusion"));
    InstallQuitOnSignals();

    QString error;
    Skin skin;
    if (!skin.load(kSkinArchiveData, kSkinArchiveSize, kSkinPassword, &error)) {
        QMessageBox::critical(nullptr, QString::fromLatin1(kMainWindowTitle),
                              QStringLiteral("The skin package cannot be read: %1").arg(error));
        return 1;
    }
    TextCatalog& texts = TextCatalog::Global();
    skin.provideTexts(texts);
    const int lan = ReadConfigInt(kConfigKeyLanguage, kLanEnglish);
    LoadLanguages(texts, lan);
    DebugLogA("language %d: %s\n", lan, texts.GetLanguage().c_str());

    int code = 0;
    bool restart = false;
    {
        CMainWnd window(skin, device);
        if (!window.create()) {
            QMessageBox::critical(nullptr, QString::fromLatin1(kMainWindowTitle),
                                  QStringLiteral("The main window's layout is missing."));
            return 1;
        }
        window.show();
        // The guard's notice needs a running event loop and a visible owner; the silent
        // connection attempt and the hot-plug watch follow it.
        QTimer::singleShot(0, &window, [&window] { window.startUp(); });
        code = QApplication::exec();
        restart = window.restartRequested();
    }
    // Started only now that this instance has let go of its single-instance lock; with the
    // same arguments, so that it talks to the same device.
    if (restart && !QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                            QCoreApplication::arguments().mid(1)))
        DebugLogA("the program cannot be started again\n");
    DebugLogA("exit %d\n", code);
    TextCatalog::Global().SetFileSource({});  // the skin that provided the files is going
    skin.unload();
    LogClose();
    return 0;
}

}  // namespace norvane::ui
