/*
 * Builds and runs the main window. The constructor picks a transport (falling back to usb) and
 * hands the window to the controller as its view. create() builds the layout, its repeated rows
 * and a default record, then applies the display scale. startUp() takes the single-instance lock,
 * connects silently, starts hot plug and watches the screens for changes. Both closing and
 * destruction go through shutDownDevice, which stops the watcher, disconnects and keeps delivering
 * posted events while a read-back runs.
 */
#include "ui/MainWnd.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListView>
#include <QMetaObject>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/AppInfo.h"
#include "app/ConfigFile.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/TextCatalog.h"
#include "control/DelayUnits.h"
#include "model/OutputRole.h"
#include "ui/MsgWnd.h"
#include "ui/VersionLabels.h"
#include "ui/toolkit/CustomControls.h"
#include "ui/toolkit/DisplayScaler.h"
#include "ui/toolkit/PopupMenu.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {

namespace {

// When usb also gives no backend, that empty choice is returned as it is.
BackendChoice chooseBackend(const std::string& device) {
    std::string error;
    BackendChoice choice = makeBackend(device, error);
    if (!choice.backend) {
        DebugLogA("device %s: %s; using usb\n", device.c_str(), error.c_str());
        choice = makeBackend("usb", error);
    }
    return choice;
}

}  // namespace

// The lock is only constructed here; it is taken later, in guardSingleInstance.
CMainWnd::CMainWnd(const Skin& skin, const std::string& device)
    : SkinWindow(skin),
      mInstanceLock(std::string(kInstanceNamePrefix) + kModelName),
      mManager(chooseBackend(device), *this) {
    setObjectName(QStringLiteral("MainWnd"));
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    resize(kMainWindowWidth, kMainWindowHeight);
    move(0, 0);
    // The controller posts its messages to this target, and handleMessage passes them back to the
    // controller.
    mManager.SetMainWindow(messageTarget());
}

// Runs the shutdown even without a close event; after closeEvent it runs a second time.
CMainWnd::~CMainWnd() {
    shutDownDevice();
}

void CMainWnd::shutDownDevice() {
    // Set first, so that handleMessage stops forwarding to the controller and plug events are
    // ignored while the device goes down.
    mClosing = true;
    if (mWatcher) mWatcher->stop();
    mManager.DisconnectDevice();  // a waiting query ends when the device closes
    // A read-back still running waits until the events it caused are applied. A closing
    // window drops them instead (which releases the wait), so hand over what is posted until
    // the read-back ends.
    QElapsedTimer waited;
    waited.start();
    // Polls every 2 ms for at most 15 s, so a read-back that never ends cannot hang the exit.
    while (mManager.readBackRunning() && waited.elapsed() < 15000) {
        // Delivers only the events posted to this window, which releases the read-back's wait.
        QCoreApplication::sendPostedEvents(this);
        QThread::msleep(2);
    }
}

// A negative index takes the pattern as the name; otherwise ("ch_mute_%d", 2) looks up
// "ch_mute_2".
QWidget* CMainWnd::control(const char* pattern, int index) const {
    return findControl(index < 0 ? QString::fromLatin1(pattern)
                                 : QString::asprintf(pattern, index));
}

bool CMainWnd::create() {
    if (!buildLayout(QStringLiteral("XML_MAIN"), createCustomControl)) {
        DebugLogA("main window: layout XML_MAIN is missing\n");
        return false;
    }
    // Each row is built with its index, so the controls that are later addressed as pattern plus
    // index exist; a missing container skips its rows without a message.
    if (QWidget* strips = findControl(QStringLiteral("channel_settings")))
        for (int ch = 0; ch < kOutputChannels; ++ch)
            buildInto(strips, QStringLiteral("XML_CHANNEL_STRIP"), ch);
    if (QWidget* bands = findControl(QStringLiteral("eq_bands")))
        for (int band = 0; band < kEqBands; ++band)
            buildInto(bands, QStringLiteral("XML_EQ_BAND"), band);
    // The source selector lists every source code in order; the amplifier has four of them.
    if (auto* sources = findControl<QComboBox>(QStringLiteral("btn_input_source")))
        if (auto* view = qobject_cast<QListView*>(sources->view()))
            for (int s : {1, 4, 6, 7, 8}) view->setRowHidden(s, true);
    // The scale labels must exist before setDisplayScale below, whose layout pass places them.
    createCurveScale();
    // A speaker mark tells which role it stands for.
    for (int role = 1; role <= kSpeakerIcons; ++role)
        if (QWidget* mark = control("speaker_%d", role))
            ui::setToolTip(
                mark,
                QString::fromUtf8(outputRoleInfo(role).buttonText.data(),
                                  static_cast<qsizetype>(outputRoleInfo(role).buttonText.size())));
    showVersions();
    // A default-constructed record, freed at the end of this statement, fills the controls until a
    // device is read.
    showRecord(*std::make_unique<TuningModel>());
    // The equalizer editor shows the controller's record (the defaults until a device is read).
    mManager.SetCurChannelChange(mManager.live().currChannel);
    setConnectState(ConnectState::Disconnected);
    const int dpi = QueryDisplayScale();
    DebugLogA("display scale %d\n", dpi);
    setDisplayScale(dpi);
    // Centring after the scale is applied centres the scaled size.
    centre();
    return true;
}

void CMainWnd::showVersions() {
    ShowVersionLabels(*this);
}

void CMainWnd::showRecord(const TuningModel& record) {
    // Null controls and controls that are not buttons are skipped.
    auto check = [](QWidget* w, bool on) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(on);
    };
    // An out-of-range channel is clamped, for example 9 to 5 and -1 to 0, so exactly one strip's
    // enable is checked.
    const int current = std::clamp(record.currChannel, 0, kOutputChannels - 1);

    // Output strips. A role's button text is the text of its item in the output menu.
    PopupMenu roles(this);
    roles.load(QStringLiteral("XML_OUTPUT_MENU"));
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const OutputChannel& out = record.channels[static_cast<size_t>(ch)];
        const std::string_view item =
            outputRoleInfo(record.outputs[static_cast<size_t>(ch)]).itemKey;
        setText(
            control("ch_output_btn_%d", ch),
            roles.itemText(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size()))));
        check(control("ch_enable_%d", ch), ch == current);
        check(control("ch_show_%d", ch), record.showChEqualizer[static_cast<size_t>(ch)] != 0);
        check(control("ch_mute_%d", ch), out.mute != 0);
        check(control("ch_phase_%d", ch), out.phase != 0);
        setText(control("ch_phase_%d", ch), out.phase ? QStringLiteral("${reverse phase}")
                                                      : QStringLiteral("${positive_phase}"));
        // The slider counts tenths of a dB: a gain of 3.46 gives lround(34.6) = 35.
        const int tenths = static_cast<int>(std::lround(out.gain * 10.0f));
        if (auto* slider = qobject_cast<QAbstractSlider*>(control("slider_ch_volume_%d", ch))) {
            slider->setValue(tenths);
            // The slider's minimum reads as "Off". Any other gain shows whole dB, truncated toward
            // zero, so -3.7 reads "-3dB".
            setText(control("edit_ch_volume_%d", ch),
                    slider->value() == slider->minimum()
                        ? QStringLiteral("${off}")
                        : QStringLiteral("%1dB").arg(static_cast<int>(out.gain)));
        }
        // The delay is written in the controller's current unit.
        setText(control("edit_ch_delay_%d", ch),
                QString::fromStdString(delayText(out.delay, mManager.delayUnit())));
    }

    // Main volume (the slider keeps a stored value outside its range at its limit) and the
    // amplifier switch. A record that no amplifier has filled yet holds no main volume (its
    // reset value lies outside the slider's range): the edit shows a dash rather than "Off".
    if (auto* slider = findControl<QAbstractSlider>(QStringLiteral("slider_main_volume"))) {
        slider->setValue(record.mainVolume);
        // This tests the stored value, not the clamped slider: with a range of 0 to 60, a stored
        // 200 leaves the slider at 60 but shows a dash.
        const bool known =
            record.mainVolume >= slider->minimum() && record.mainVolume <= slider->maximum();
        setText(control("edit_main_volume"), !known ? QString::fromUtf8("–")
                                             : slider->value() == slider->minimum()
                                                 ? QStringLiteral("${off}")
                                                 : QString::number(slider->value()));
    }
    check(control("main_mute"), record.mainVolumeMute != 0);
    check(control("btn_amp_onoff"), record.ampOn != 0);
    setText(control("btn_amp_onoff"),
            record.ampOn ? QStringLiteral("${amp_on}") : QStringLiteral("${amp_off}"));
    showEqualizerTitle();
}

bool CMainWnd::guardSingleInstance() {
    using Result = platform::SingleInstanceLock::Result;
    // Only AlreadyRunning stops the start-up; Acquired and Failed both let this instance run.
    switch (mInstanceLock.Acquire()) {
        case Result::Acquired:
            return true;
        case Result::Failed:
            DebugLogA("single-instance lock %s cannot be taken; running anyway\n",
                      mInstanceLock.Path().c_str());
            return true;
        case Result::AlreadyRunning:
            break;
    }
    DebugLogA("another instance is running\n");
    ShowMessage(this, QStringLiteral("${tips}"), QStringLiteral("${mutex_tips}"),
                {QStringLiteral("${confirm}")}, 1);
    // Queued, so the close runs from the event loop after startUp has returned rather than inside
    // it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return false;
}

void CMainWnd::startUp() {
    if (!guardSingleInstance()) return;
    mManager.ConnectDevice(false);
    startHotPlug();
    // A change of the screens restarts the program, which then picks its scale anew.
    auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &CMainWnd::displayChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    // A new screen is watched from now on and also counts as a change.
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        displayChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &CMainWnd::displayChanged);
}

void CMainWnd::displayChanged() {
    // Several screen signals can arrive together; only the first one queues a close.
    if (mRestart) return;
    DebugLogA("display changed: restarting\n");
    // Read through restartRequested once the window has closed.
    mRestart = true;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainWnd::switchLanguage(const char* name, int storedValue) {
    DebugLogA("change language to %s - %d\n", name, storedValue);
    // The language is set before retranslate, so that the skin texts resolve in the new language.
    TextCatalog::Global().SetLanguage(name);
    WriteConfigInt(kConfigKeyLanguage, storedValue);
    retranslate();
    DebugLogA("change language finish\n");
    // The volume edits are texts formatted by the controller, so they are refreshed separately.
    mManager.UpdateAllVolumeEdit();
    mManager.SetDelayUnit(mManager.delayUnit());  // the unit's word is the language's
    showVersions();
    // The connection hint and the equalizer title are also formatted from language texts.
    showConnectionHint();
    showEqualizerTitle();
}

void CMainWnd::closeEvent(QCloseEvent* event) {
    DebugLogA("main window closes\n");
    // The device is shut down before the base close handling runs.
    shutDownDevice();
    SkinWindow::closeEvent(event);
    // Ends the event loop even if other top-level windows are still open.
    QCoreApplication::quit();
}

}  // namespace norvane::ui
