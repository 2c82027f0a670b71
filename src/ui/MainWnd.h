#pragma once
// The main window (CMainWnd, layout XML_MAIN): the program's one top-level window, titled
// "Norvane DSP Audio", 1230 x 650 at 100 % scale, centred and not resizable. It builds the
// repeated rows of its layout (the six output channel strips and the equalizer band columns),
// applies the display scale and holds the single-instance lock for the whole run.
//
// It owns the tuning controller and is its view: the controls' notifications become controller
// operations (MainWndRouting.cpp), the controller's refreshes and questions become control
// states and dialogs (MainWndView.cpp), and every posted window message goes to the controller
// (MainWndDevice.cpp, with hot plug).

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "control/ControlView.h"
#include "control/EqualizerManager.h"
#include "device/transport/Backends.h"
#include "model/TuningModel.h"
#include "platform/DeviceWatcher.h"
#include "platform/SingleInstance.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui {

class CLoadingWnd;

class CMainWnd : public SkinWindow, public ControlView {
    Q_OBJECT
public:
    static constexpr int kOutputChannels = 6;
    static constexpr int kEqBands = 31;
    static constexpr int kSpeakerIcons = 24;
    // Posted by the hot-plug sources: wParam 1 arrival, 0 removal; the record names the device.
    static constexpr uint32_t kWmDeviceChange = WM_DEVICE_CHANGE;

    // `device` is the transport: "usb" (default), "virtual" or "tcp:HOST:PORT". A name that is
    // none of these is logged and taken as "usb"; callers check names with makeBackend first.
    // `skin` holds the program's layouts, images and style; it must outlive the window.
    explicit CMainWnd(const Skin& skin, const std::string& device = "usb");
    ~CMainWnd() override;

    // Builds the layout and its rows, applies the display scale and centres the window.
    // False when the layout is missing.
    bool create();

    // The single-instance guard: takes the lock named after the model. When another instance
    // holds it, shows "${mutex_tips}" and, once the notice is confirmed, posts itself a close
    // so that this instance ends. Returns whether this instance may run. A lock that cannot be
    // taken for another reason is logged and the program runs.
    bool guardSingleInstance();
    // The start-up after the window is shown: the guard, then (when this instance runs) a
    // silent connection attempt and the hot-plug watch.
    void startUp();
    // Watches for the device coming and going: udev for USB, the amplifier's own plug events
    // for the virtual one. A tcp connection has no plug events.
    void startHotPlug();

    // Shows the software version and the built-in firmware version (again after a language
    // switch: they are formatted from language texts).
    void showVersions();
    // Shows a tuning record in the controls of the layout: the band row and crossover of the
    // current output, every output strip's role, volume, mute and phase, the main volume and
    // the amplifier switch. At start-up this is the default record, until a device is read.
    void showRecord(const TuningModel& record);
    // Selects a language ("en", "cn_zh", "ru"), stores `storedValue` as "lan" and shows every
    // text again. A language without texts is stored but not shown.
    void switchLanguage(const char* name, int storedValue);

    // The screens changed (one added or removed, a resolution changed): the window closes,
    // disconnecting, and asks for the program to start again with a new display scale.
    void displayChanged();
    bool restartRequested() const { return mRestart; }

    EqualizerManager& manager() { return mManager; }
    // The in-process amplifier behind a "virtual" device, else null.
    const std::shared_ptr<emu::VirtualAmplifier>& amplifier() const { return mManager.amplifier(); }
    // Whether a device name is the amplifier's: it holds "HID", "0483" and "5750".
    static bool IsAmplifierName(const std::string& name);

    // --- ControlView ---------------------------------------------------------------------
    void showMessage(const std::string& text) override;
    int ask(const std::string& text, const std::vector<std::string>& buttons) override;
    int askLinkDirection() override;
    void settingNotTaken(const std::string& setting) override;
    void setConnectState(ConnectState state) override;
    void showLoading(bool show) override;
    void closeChildWindows(bool upgradeWindowToo) override;
    void pluggedOut() override;
    void deviceInLoader() override;
    void forceUpdate() override;
    void forcedUpdateDeviceBack() override;
    bool upgradeWindowOpen() const override;
    void showChannelVolume(int ch, int sliderTenths, const std::string& text) override;
    void showChannelDelay(int ch, int sliderMicros, const std::string& text) override;
    void showChannelMute(int ch, bool muted) override;
    void showChannelPhase(int ch, bool reversed, const std::string& text) override;
    void showSynchronize(int ch, bool checked) override;
    void showChannelSelection(const std::array<bool, 6>& selected,
                              const std::vector<int>& checkedSpeakers) override;
    void channelSelected(int ch) override;
    void showBandRow(int b, const BandRow& row) override;
    void showCrossover(Filter filter, const CrossoverShown& shown) override;
    void showBypassButton(bool bypassed) override;
    void showEqMode(bool parametric) override;
    void showCurve(const CurveScene& scene) override;
    GainRange bandGainRange() const override;
    void showRoleButton(int ch, const std::string& text) override;
    void showSpeakerIcons(const std::vector<int>& visibleRoles) override;
    void setRoleButtonsEnabled(bool enabled) override;
    void setSynchronizeEnabled(bool enabled) override;
    void showLinkButton(bool checked, bool enabled) override;
    void showLockButton(bool checked) override;
    void showMainVolume(int position, const std::string& text) override;
    void showMainMute(bool muted) override;
    void showAmpState(bool on) override;
    void showSource(int source) override;
    void showChannelInputs(int ch, int mask) override;

protected:
    void notify(const Notification& n) override;
    bool handleMessage(WindowMessage& msg) override;
    void closeEvent(QCloseEvent* event) override;
    void scaleApplied(int dpi) override;

private:
    QWidget* control(const char* pattern, int index = -1) const;
    // The text of a control (an edit) named by `pattern` and `index`.
    std::string controlText(const char* pattern, int index = -1) const;
    // The line under the Connect button: that edits go nowhere while not connected, or the
    // transport in use.
    void showConnectionHint();
    // The equalizer's title names the output it edits and that output's speaker role.
    void showEqualizerTitle();
    // The band columns (MainWndBands.cpp): all bands side by side when the screen has the
    // room, else the layout's columns in a scrolling row.
    void layoutBands();
    // The notification routing table (MainWndRouting.cpp).
    struct Route {
        enum Match { Prefix, Name };  // name starts with, or equals (without regard to case)
        const char* type;
        const char* name;
        Match match;
        void (*handler)(CMainWnd&, const Notification&);
        bool final = false;  // the toolkit's default handling does not follow
        bool matches(const Notification& n) const;
    };
    static const std::vector<Route>& routes();
    static std::vector<Route> buttonRoutes();     // clicks and options
    static std::vector<Route> editRoutes();       // sliders, edits, focus and combo boxes
    static std::vector<Route> equalizerRoutes();  // the equalizer editor (MainWndEqualizer.cpp)
    static std::vector<Route> curveRoutes();      // the response chart's drags (MainWndCurve.cpp)
    // The scale beside and under the response chart: made once, placed at every display scale.
    void createCurveScale();
    void layoutCurveScale();
    // Band b's three edits committed together.
    void commitBand(int b);
    void openOutputMenu(int ch, QWidget* anchor);
    void openOptionMenu(QWidget* anchor);
    void menuChosen(const QString& item);
    void showDelaySlider(int ch);
    // The keyboard ring of edits (MainWndFocus.cpp).
    int focusBands() const;
    QStringList focusRing() const;
    void moveFocus(const Notification& n);
    void deviceChanged(bool arrived, const std::string& name);
    void closeMessageDialog();
    void shutDownDevice();

    platform::SingleInstanceLock mInstanceLock;
    EqualizerManager mManager;
    std::unique_ptr<platform::DeviceWatcher> mWatcher;
    QPointer<CLoadingWnd> mLoading;
    int mMenuChannel = -1;
    bool mClosing = false;
    bool mRestart = false;
    ConnectState mShownState = ConnectState::Disconnected;
};

}  // namespace norvane::ui
