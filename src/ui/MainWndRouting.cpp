// The main window's routing: each notification of its controls becomes one controller
// operation, reading the sender's index from its user data and its value from the control.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>

#include "app/Language.h"
#include "app/Log.h"
#include "app/TextCatalog.h"
#include "ui/AboutWnd.h"
#include "ui/MainWnd.h"
#include "ui/toolkit/PopupMenu.h"

namespace norvane::ui {
namespace {

bool checkedOf(const Notification& n) {
    auto* b = qobject_cast<QAbstractButton*>(n.sender.data());
    return b && b->isChecked();
}

int sliderOf(const Notification& n) {
    auto* s = qobject_cast<QAbstractSlider*>(n.sender.data());
    return s ? s->value() : 0;
}

std::string editOf(const Notification& n) {
    auto* e = qobject_cast<QLineEdit*>(n.sender.data());
    return e ? e->text().toStdString() : std::string();
}

}  // namespace

void CMainWnd::notify(const Notification& n) {
    if (n.is(notify::kClick)) {
        if (n.nameIs("maxbtn")) return;  // the window keeps its size
        if (!n.nameIs("minbtn")) routeClick(n);
    } else if (n.is(notify::kSelectChanged)) {
        const int ch = n.userIndex();
        if (n.nameStartsWith("ch_mute_"))
            mManager.SetChMute(ch, checkedOf(n));
        else if (n.nameStartsWith("ch_phase_"))
            mManager.SetChPhase(ch, checkedOf(n));
        else if (n.nameStartsWith("ch_synchronize_"))
            mManager.SetChSynchronize(ch, checkedOf(n));
        else if (n.nameStartsWith("main_mute"))
            mManager.SetMainMute(checkedOf(n));
        else if (n.nameStartsWith("option_ch_in") && n.name.size() > 12 &&
                 n.name[12] >= QLatin1Char('1') && n.name[12] <= QLatin1Char('6'))
            mManager.SetChannelInput(n.name[12].digitValue(), ch, checkedOf(n));
    } else if (n.is(notify::kValueChanged) || n.is(notify::kMoveValueChanged)) {
        if (n.nameStartsWith("slider_main_volume"))
            mManager.SetMainVolume(sliderOf(n));
        else if (n.nameStartsWith("slider_ch_volume_"))
            mManager.SetChVolume(n.userIndex(), sliderOf(n));
        else if (n.nameStartsWith("slider_ch_delay_"))
            mManager.SetChDelay(n.userIndex(), sliderOf(n));
    } else if (n.is(notify::kValueChangedUp) || n.is(notify::kValueChangedDown)) {
        const bool up = n.is(notify::kValueChangedUp);
        if (n.nameStartsWith("edit_main_volume"))
            mManager.SetMainVolumeUp(up);
        else if (n.nameStartsWith("edit_ch_volume_"))
            mManager.SetChVolumeUp(n.userIndex(), up);
        else if (n.nameStartsWith("edit_ch_delay_"))
            mManager.SetChDelayUp(n.userIndex(), up);
    } else if (n.is(notify::kValueChangedLeft) || n.is(notify::kValueChangedRight)) {
        moveFocus(n);
    } else if (n.is(notify::kReturn) &&
               (n.nameStartsWith("eq_freq_") || n.nameStartsWith("eq_q_") ||
                n.nameStartsWith("eq_gain_"))) {
        moveFocus(n);  // the band's commit follows from the focus it loses
    } else if (n.is(notify::kKillFocus) || n.is(notify::kReturn)) {
        routeEdit(n);
    } else if (n.is(notify::kSetFocus)) {
        const bool delay =
            n.nameStartsWith("edit_ch_delay_") || n.nameStartsWith("slider_ch_delay_");
        showDelaySlider(delay ? n.userIndex() : -1);
    } else if (n.is(notify::kItemSelect)) {
        if (n.nameStartsWith("comb_ch_unit") && n.index >= 0 && n.index <= 2)
            mManager.SetDelayUnit(static_cast<DelayUnit>(n.index));
        else if (n.nameIs("btn_input_source"))
            mManager.SetInputSource(n.index);
    } else if (n.is(notify::kTimer) && n.index == kGetMainVolumeTimer) {
        DebugLogA("GET_MAIN_VOLUME_TIMER, getMainVolumeTimer=%d\n", mMainVolumePolls);
        if (mMainVolumePolls > 0 && mManager.connectState() == ConnectState::Connected) {
            pollMainVolume();
            --mMainVolumePolls;
        } else {
            killWindowTimer(kGetMainVolumeTimer);
        }
    }
    SkinWindow::notify(n);
}

void CMainWnd::pollMainVolume() {
    if (mPollRunning) return;  // the last query still waits for its answer
    joinPoll();
    mPollRunning = true;
    mPoll = std::thread([this] {
        mManager.link().Get_Main_Volume();  // the answer arrives as a device event
        mPollRunning = false;
    });
}

void CMainWnd::joinPoll() {
    if (mPoll.joinable()) mPoll.join();
}

void CMainWnd::routeClick(const Notification& n) {
    const int index = n.userIndex();
    if (n.nameStartsWith("ch_output_btn"))
        openOutputMenu(index, n.sender);
    else if (n.nameStartsWith("btnConnect"))
        mManager.ConnectDevice(true);
    else if (n.nameStartsWith("btn_amp_onoff"))
        mManager.SetAmpOnOff();
    else if (n.nameStartsWith("btn_option"))
        openOptionMenu(n.sender);
    else if (n.nameStartsWith("btn_reset_output"))
        mManager.SetOutputReset();
    else if (n.nameStartsWith("ch_enable_"))
        mManager.SetCurChannelChange(index);
    else if (n.nameStartsWith("speaker_"))
        mManager.SetSpeakerFocus(index);
    else if (n.nameStartsWith("btn_lock_output"))
        mManager.SetOutpuLock();
    else if (n.nameStartsWith("btn_link_output"))
        mManager.SetOutputLink();
}

void CMainWnd::routeEdit(const Notification& n) {
    if (n.nameIs("edit_main_volume"))
        mManager.SetMainVolumeEdit(editOf(n));
    else if (n.nameStartsWith("edit_ch_delay_"))
        mManager.SetChDelayEdit(n.userIndex(), editOf(n));
    else if (n.nameStartsWith("edit_ch_volume_"))
        mManager.SetChVolumeEdit(n.userIndex(), editOf(n));
}

void CMainWnd::showDelaySlider(int ch) {
    for (int c = 0; c < kOutputChannels; ++c) {
        if (QWidget* slider = control("slider_ch_delay_%d", c)) slider->setVisible(c == ch);
        if (QWidget* placeholder = control("control_empty_%d", c)) placeholder->setVisible(c != ch);
    }
}

void CMainWnd::openOutputMenu(int ch, QWidget* anchor) {
    if (ch < 0 || ch >= kOutputChannels) return;
    mMenuChannel = ch;
    PopupMenu menu(this, displayScale());
    if (!menu.load(QStringLiteral("XML_OUTPUT_MENU"))) return;
    for (const EqualizerManager::RoleMenuItem& item : mManager.OutputMenuItems(ch)) {
        const QString name = QString::fromStdString(item.key);
        menu.setItemEnabled(name, item.enabled);
        menu.setItemChecked(name, item.inUse);
    }
    const MenuChoice choice = menu.exec(anchor);
    if (choice.chosen()) menuChosen(choice.name);
}

void CMainWnd::openOptionMenu(QWidget* anchor) {
    PopupMenu menu(this, displayScale());
    if (!menu.load(QStringLiteral("XML_OPTION_MENU"))) return;
    // The firmware upgrade and the factory reset come with their own windows; until then
    // their items stay disabled.
    menu.setItemEnabled(QStringLiteral("option_item_firmware_upgrade"), false);
    menu.setItemEnabled(QStringLiteral("option_item_reset_default"), false);
    // The language shown is ticked.
    const std::string current = TextCatalog::Global().GetLanguage();
    menu.setItemChecked(QStringLiteral("option_item_language_en"), current == kLanguageEnglish);
    menu.setItemChecked(QStringLiteral("option_item_language_cn"), current == kLanguageChinese);
    menu.setItemChecked(QStringLiteral("option_item_language_ru"), current == kLanguageRussian);
    const MenuChoice choice = menu.exec(anchor);
    if (choice.chosen()) menuChosen(choice.name);
}

void CMainWnd::menuChosen(const QString& item) {
    const std::string current = TextCatalog::Global().GetLanguage();
    if (item.startsWith(QLatin1String("output_menu")) ||
        item.startsWith(QLatin1String("output_item"))) {
        mManager.SetOutputValue(mMenuChannel, item.toStdString());
    } else if (item.startsWith(QLatin1String("option_item_about"))) {
        AboutDeviceInfo info;
        info.model = mManager.modelNumber();
        info.mainVersion = mManager.live().mainVersion;
        info.slaveVersion = mManager.live().slaveVersion;
        ShowAbout(this, info);
    } else if (item.compare(QLatin1String("option_item_language"), Qt::CaseInsensitive) == 0) {
        if (current == kLanguageChinese)
            switchLanguage(kLanguageEnglish, kLanEnglish);
        else
            switchLanguage(kLanguageChinese, kLanChinese);
    } else if (item == QLatin1String("option_item_language_en")) {
        if (current != kLanguageEnglish) switchLanguage(kLanguageEnglish, kLanEnglish);
    } else if (item == QLatin1String("option_item_language_cn")) {
        if (current != kLanguageChinese) switchLanguage(kLanguageChinese, kLanChinese);
    } else if (item == QLatin1String("option_item_language_ru")) {
        if (current != kLanguageRussian) switchLanguage(kLanguageRussian, kLanRussian);
    }
}

}  // namespace norvane::ui
