// The main window as the controller's view: control states, dialogs and the loading window.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>

#include "app/Log.h"
#include "app/TextCatalog.h"
#include "model/InputSource.h"
#include "ui/LoadingWnd.h"
#include "ui/MainWnd.h"
#include "ui/MsgCheckBoxWnd.h"
#include "ui/MsgWnd.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

void check(QWidget* w, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(on);
}

void setSlider(QWidget* w, int value) {
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) s->setValue(value);
}

bool validChannel(int ch) {
    return ch >= 0 && ch < CMainWnd::kOutputChannels;
}

// How long a short notice stays in the connection line.
constexpr int kNoticeMs = 6000;

}  // namespace

void CMainWnd::setConnectState(ConnectState state) {
    mShownState = state;
    showConnectionHint();
    auto* button = findControl<QAbstractButton>(QStringLiteral("btnConnect"));
    if (!button) return;
    button->setCheckable(true);
    // Red while there is no usable connection, white and selected once connected.
    switch (state) {
        case ConnectState::Disconnected:
            setText(button, QStringLiteral("${btn_disconnected}"));
            button->setStyleSheet(QStringLiteral("color: #FF0000;"));
            button->setChecked(false);
            break;
        case ConnectState::Connecting:
            setText(button, QStringLiteral("${btn_connecting}"));
            button->setStyleSheet(QStringLiteral("color: #FF0000;"));
            button->setChecked(false);
            break;
        case ConnectState::Connected:
            setText(button, QStringLiteral("${btn_connected}"));
            button->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
            button->setChecked(true);
            break;
    }
}

void CMainWnd::showConnectionHint() {
    QWidget* hint = control("connection_hint");
    if (!hint) return;
    if (mShownState == ConnectState::Connected) {
        setText(hint, qs(TextWithValue("${connected_via}", mManager.transportName())));
        hint->setStyleSheet(QStringLiteral("color: #8d96a3;"));
    } else {
        // Edits made now are not sent (nor during the read-back): say so where the user looks.
        setText(hint, QStringLiteral("${not_connected_hint}"));
        hint->setStyleSheet(QString());
    }
}

void CMainWnd::showEqualizerTitle() {
    const int ch = std::clamp(mManager.live().currChannel, 0, kOutputChannels - 1);
    const QString role = resolveText(text(control("ch_output_btn_%d", ch)));
    const QString output =
        resolveText(QStringLiteral("${output_ch") + QString::number(ch + 1) + QLatin1Char('}'));
    setText(control("section_eq"), resolveText(QStringLiteral("${equalizer}")) +
                                       QString::fromUtf8(" — ") + output +
                                       QString::fromUtf8(" · ") + role);
}

void CMainWnd::showMessage(const std::string& text) {
    ShowMessage(this, QStringLiteral("${tips}"), qs(text), {QStringLiteral("${confirm}")}, 1);
}

int CMainWnd::ask(const std::string& text, const std::vector<std::string>& buttons) {
    QStringList texts;
    for (const std::string& b : buttons) texts << qs(b);
    return ShowMessage(this, QStringLiteral("${tips}"), qs(text), texts);
}

int CMainWnd::askLinkDirection() {
    return ShowChoice(
        this, QStringLiteral("${tips}"), QStringLiteral("${link_tips}"),
        {QStringLiteral("${copy_left_to_right}"), QStringLiteral("${copy_right_to_left}")});
}

void CMainWnd::showLoading(bool show) {
    if (mLoading) {
        // At most one loading window: the open one ends before another starts.
        QPointer<CLoadingWnd> open = mLoading;
        mLoading = nullptr;
        open->close(1);
    }
    if (!show || mClosing) return;
    auto* loading = new CLoadingWnd(this);
    if (!loading->create()) {
        delete loading;
        return;
    }
    mLoading = loading;
    // Modal: the nested loop keeps handling device messages, and the close message (or the
    // next loading request) ends it from there.
    loading->showModal();
    if (mLoading == loading) mLoading = nullptr;
    loading->deleteLater();
}

void CMainWnd::deviceInLoader() {
    // The firmware-upgrade window does not exist yet: the notice alone tells the user.
    showMessage("${device_status_unnormal}");
}

// The forced update is offered by the firmware-upgrade windows, which the program does not
// have yet; the offer and the device's return during an update are logged.
void CMainWnd::forceUpdate() {
    DebugLogA("forced update due; no upgrade window to offer it\n");
}

void CMainWnd::forcedUpdateDeviceBack() {
    DebugLogA("device back during a forced update\n");
}

bool CMainWnd::upgradeWindowOpen() const {
    return false;
}

// The mixer and firmware-upgrade windows, which close around a connection, do not exist yet.
void CMainWnd::closeChildWindows(bool upgradeWindowToo) {
    (void)upgradeWindowToo;
}

void CMainWnd::settingNotTaken(const std::string& setting) {
    QWidget* hint = control("connection_hint");
    if (!hint) return;
    // A short notice in the connection line; the line says its usual again after a while.
    setText(hint, qs(TextWithValue("${setting_not_taken}", setting)));
    hint->setStyleSheet(QStringLiteral("color: #f0a23b;"));
    QTimer::singleShot(kNoticeMs, this, [this] { showConnectionHint(); });
}

void CMainWnd::pluggedOut() {
    // Shown after the device-change handler has returned, so that the removal is complete
    // (and other posted messages flow) before the notice's own loop runs.
    QMetaObject::invokeMethod(
        this, [this] { showMessage("${device_plugout}"); }, Qt::QueuedConnection);
}

void CMainWnd::showChannelVolume(int ch, int sliderTenths, const std::string& text) {
    if (!validChannel(ch)) return;
    setSlider(control("slider_ch_volume_%d", ch), sliderTenths);
    setText(control("edit_ch_volume_%d", ch), qs(text));
}

void CMainWnd::showChannelDelay(int ch, int sliderMicros, const std::string& text) {
    if (!validChannel(ch)) return;
    setSlider(control("slider_ch_delay_%d", ch), sliderMicros);
    setText(control("edit_ch_delay_%d", ch), qs(text));
}

void CMainWnd::showChannelMute(int ch, bool muted) {
    if (validChannel(ch)) check(control("ch_mute_%d", ch), muted);
}

void CMainWnd::showChannelPhase(int ch, bool reversed, const std::string& text) {
    if (!validChannel(ch)) return;
    check(control("ch_phase_%d", ch), reversed);
    setText(control("ch_phase_%d", ch), qs(text));
}

void CMainWnd::showSynchronize(int ch, bool checked) {
    if (validChannel(ch)) check(control("ch_synchronize_%d", ch), checked);
}

void CMainWnd::showChannelSelection(const std::array<bool, 6>& selected,
                                    const std::vector<int>& checkedSpeakers) {
    for (int ch = 0; ch < kOutputChannels; ++ch)
        check(control("ch_enable_%d", ch), selected[static_cast<size_t>(ch)]);
    for (int role = 1; role <= kSpeakerIcons; ++role)
        check(control("speaker_%d", role), std::find(checkedSpeakers.begin(), checkedSpeakers.end(),
                                                     role) != checkedSpeakers.end());
}

void CMainWnd::channelSelected(int ch) {
    if (validChannel(ch)) showEqualizerTitle();
}

void CMainWnd::showRoleButton(int ch, const std::string& text) {
    if (!validChannel(ch)) return;
    setText(control("ch_output_btn_%d", ch), qs(text));
    showEqualizerTitle();
}

void CMainWnd::showSpeakerIcons(const std::vector<int>& visibleRoles) {
    for (int role = 1; role <= kSpeakerIcons; ++role)
        if (QWidget* icon = control("speaker_%d", role))
            icon->setVisible(std::find(visibleRoles.begin(), visibleRoles.end(), role) !=
                             visibleRoles.end());
}

void CMainWnd::setRoleButtonsEnabled(bool enabled) {
    for (int ch = 0; ch < kOutputChannels; ++ch)
        if (QWidget* w = control("ch_output_btn_%d", ch)) w->setEnabled(enabled);
}

void CMainWnd::setSynchronizeEnabled(bool enabled) {
    for (int ch = 0; ch < kOutputChannels; ++ch)
        if (QWidget* w = control("ch_synchronize_%d", ch)) w->setEnabled(enabled);
}

void CMainWnd::showLinkButton(bool checked, bool enabled) {
    if (QWidget* w = control("btn_link_output")) {
        check(w, checked);
        w->setEnabled(enabled);
    }
}

void CMainWnd::showLockButton(bool checked) {
    check(control("btn_lock_output"), checked);
}

void CMainWnd::showMainVolume(int position, const std::string& text) {
    setSlider(control("slider_main_volume"), position);
    setText(control("edit_main_volume"), qs(text));
}

void CMainWnd::showMainMute(bool muted) {
    check(control("main_mute"), muted);
}

void CMainWnd::showAmpState(bool on) {
    QWidget* button = control("btn_amp_onoff");
    check(button, on);
    setText(button, on ? QStringLiteral("${amp_on}") : QStringLiteral("${amp_off}"));
}

void CMainWnd::showSource(int source) {
    if (auto* combo = findControl<QComboBox>(QStringLiteral("btn_input_source")))
        if (source >= 0 && source < combo->count()) combo->setCurrentIndex(source);
    // Inputs 3 and 4 exist only for a four-channel source.
    const bool four = sourceInputCount(source) == 4;
    for (int ch = 0; ch < kOutputChannels; ++ch)
        for (int input : {3, 4})
            if (QWidget* option = findControl(QString::asprintf("option_ch_in%d_%d", input, ch))) {
                option->setVisible(four);
                option->setEnabled(four);
            }
}

void CMainWnd::showChannelInputs(int ch, int mask) {
    if (!validChannel(ch)) return;
    for (int input = 0; input < 4; ++input)
        check(findControl(QString::asprintf("option_ch_in%d_%d", input + 1, ch)),
              ((mask >> input) & 1) != 0);
}

}  // namespace norvane::ui
