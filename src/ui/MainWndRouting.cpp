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
#include "ui/SenderValues.h"
#include "ui/toolkit/PopupMenu.h"

namespace norvane::ui {

// One row per kind of control: the notification type, the control-name prefix (or the whole
// name), and what the notification does. The first matching row handles a notification; the
// toolkit's default handling then runs as well, unless the row is final.
std::vector<CMainWnd::Route> CMainWnd::buttonRoutes() {
    using N = const Notification&;
    using W = CMainWnd&;
    // The first row is final and does nothing, so the toolkit's default for "maxbtn" is skipped
    // and the window keeps its size. "minbtn" is not final, so after its empty handler the default
    // runs and minimises.
    return {
        // Clicks. The window keeps its size; the toolkit minimises.
        {notify::kClick, "maxbtn", Route::Name, [](W, N) {}, true},
        {notify::kClick, "minbtn", Route::Name, [](W, N) {}},
        {notify::kClick, "ch_output_btn", Route::Prefix,
         [](W w, N n) { w.openOutputMenu(n.userIndex(), n.sender); }},
        {notify::kClick, "btnConnect", Route::Prefix,
         [](W w, N) { w.mManager.ConnectDevice(true); }},
        {notify::kClick, "btn_amp_onoff", Route::Prefix, [](W w, N) { w.mManager.SetAmpOnOff(); }},
        {notify::kClick, "btn_option", Route::Prefix, [](W w, N n) { w.openOptionMenu(n.sender); }},
        {notify::kClick, "btn_reset_output", Route::Prefix,
         [](W w, N) { w.mManager.SetOutputReset(); }},
        {notify::kClick, "ch_enable_", Route::Prefix,
         [](W w, N n) { w.mManager.SetCurChannelChange(n.userIndex()); }},
        {notify::kClick, "speaker_", Route::Prefix,
         [](W w, N n) { w.mManager.SetSpeakerFocus(n.userIndex()); }},
        {notify::kClick, "btn_lock_output", Route::Prefix,
         [](W w, N) { w.mManager.SetOutpuLock(); }},
        {notify::kClick, "btn_link_output", Route::Prefix,
         [](W w, N) { w.mManager.SetOutputLink(); }},
        // Options.
        {notify::kSelectChanged, "ch_mute_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChMute(n.userIndex(), checkedOf(n)); }},
        {notify::kSelectChanged, "ch_phase_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChPhase(n.userIndex(), checkedOf(n)); }},
        {notify::kSelectChanged, "ch_synchronize_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChSynchronize(n.userIndex(), checkedOf(n)); }},
        {notify::kSelectChanged, "main_mute", Route::Prefix,
         [](W w, N n) { w.mManager.SetMainMute(checkedOf(n)); }},
        {notify::kSelectChanged, "option_ch_in", Route::Prefix,
         [](W w, N n) {
             // option_ch_in<k>_<output>: input k (1..6) of the output in the user data.
             const int input = n.name.size() > 12 ? n.name[12].digitValue() : -1;
             // "option_ch_in" is 12 characters, so index 12 is the digit k. For option_ch_in3_2
             // the input is 3, and the output comes from user data. digitValue() gives -1 for a
             // non-digit, so a malformed or short name reaches the controller never.
             if (input >= 1 && input <= 6)
                 w.mManager.SetChannelInput(input, n.userIndex(), checkedOf(n));
         }},
    };
}

std::vector<CMainWnd::Route> CMainWnd::editRoutes() {
    using N = const Notification&;
    using W = CMainWnd&;
    // The Left, Right and SetFocus rows with an empty prefix match every name of their type, so
    // any more specific row for those types must come earlier. Here the two delay SetFocus rows
    // precede the catch-all: a delay edit or slider shows its own channel's slider, and any other
    // focus hides them all.
    return {
        // Sliders, while dragged and when released.
        {notify::kValueChanged, "slider_main_volume", Route::Prefix,
         [](W w, N n) { w.mManager.SetMainVolume(sliderOf(n)); }},
        {notify::kMoveValueChanged, "slider_main_volume", Route::Prefix,
         [](W w, N n) { w.mManager.SetMainVolume(sliderOf(n)); }},
        {notify::kValueChanged, "slider_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolume(n.userIndex(), sliderOf(n)); }},
        {notify::kMoveValueChanged, "slider_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolume(n.userIndex(), sliderOf(n)); }},
        {notify::kValueChanged, "slider_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelay(n.userIndex(), sliderOf(n)); }},
        {notify::kMoveValueChanged, "slider_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelay(n.userIndex(), sliderOf(n)); }},
        // Steps of edits: Up and Down keys, wheel.
        {notify::kValueChangedUp, "edit_main_volume", Route::Prefix,
         [](W w, N) { w.mManager.SetMainVolumeUp(true); }},
        {notify::kValueChangedDown, "edit_main_volume", Route::Prefix,
         [](W w, N) { w.mManager.SetMainVolumeUp(false); }},
        {notify::kValueChangedUp, "edit_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolumeUp(n.userIndex(), true); }},
        {notify::kValueChangedDown, "edit_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolumeUp(n.userIndex(), false); }},
        {notify::kValueChangedUp, "edit_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelayUp(n.userIndex(), true); }},
        {notify::kValueChangedDown, "edit_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelayUp(n.userIndex(), false); }},
        // The keyboard ring: Left and Right along it, Enter down a band column (the band's
        // commit follows from the focus it loses).
        {notify::kValueChangedLeft, "", Route::Prefix, [](W w, N n) { w.moveFocus(n); }},
        {notify::kValueChangedRight, "", Route::Prefix, [](W w, N n) { w.moveFocus(n); }},
        {notify::kReturn, "eq_freq_", Route::Prefix, [](W w, N n) { w.moveFocus(n); }},
        {notify::kReturn, "eq_q_", Route::Prefix, [](W w, N n) { w.moveFocus(n); }},
        {notify::kReturn, "eq_gain_", Route::Prefix, [](W w, N n) { w.moveFocus(n); }},
        // Commits of edits.
        {notify::kKillFocus, "edit_main_volume", Route::Name,
         [](W w, N n) { w.mManager.SetMainVolumeEdit(editOf(n)); }},
        {notify::kReturn, "edit_main_volume", Route::Name,
         [](W w, N n) { w.mManager.SetMainVolumeEdit(editOf(n)); }},
        {notify::kKillFocus, "edit_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelayEdit(n.userIndex(), editOf(n)); }},
        {notify::kReturn, "edit_ch_delay_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChDelayEdit(n.userIndex(), editOf(n)); }},
        {notify::kKillFocus, "edit_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolumeEdit(n.userIndex(), editOf(n)); }},
        {notify::kReturn, "edit_ch_volume_", Route::Prefix,
         [](W w, N n) { w.mManager.SetChVolumeEdit(n.userIndex(), editOf(n)); }},
        // Focus: a channel's delay slider shows while its delay is edited.
        {notify::kSetFocus, "edit_ch_delay_", Route::Prefix,
         [](W w, N n) { w.showDelaySlider(n.userIndex()); }},
        {notify::kSetFocus, "slider_ch_delay_", Route::Prefix,
         [](W w, N n) { w.showDelaySlider(n.userIndex()); }},
        {notify::kSetFocus, "", Route::Prefix, [](W w, N) { w.showDelaySlider(-1); }},
        // Combo boxes.
        {notify::kItemSelect, "comb_ch_unit", Route::Prefix,
         [](W w, N n) {
             // Only item indices 0 to 2 are cast to DelayUnit. A selection outside them, such as
             // -1 for no item, is dropped.
             if (n.index >= 0 && n.index <= 2)
                 w.mManager.SetDelayUnit(static_cast<DelayUnit>(n.index));
         }},
        {notify::kItemSelect, "btn_input_source", Route::Name,
         [](W w, N n) { w.mManager.SetInputSource(n.index); }},
    };
}

const std::vector<CMainWnd::Route>& CMainWnd::routes() {
    // The table is built once, on the first call, and kept for the life of the program. Its order
    // is buttons, equalizer, curves, then edits, and that order decides which row wins when two
    // could match.
    static const std::vector<Route> table = [] {
        std::vector<Route> all = buttonRoutes();
        // The equalizer's rows come before the edits' rows that take any name.
        for (const std::vector<Route>& more : {equalizerRoutes(), curveRoutes(), editRoutes()})
            all.insert(all.end(), more.begin(), more.end());
        return all;
    }();
    return table;
}

bool CMainWnd::Route::matches(const Notification& n) const {
    if (!n.is(type)) return false;
    // Name needs the whole sender name to be equal; Prefix needs it only to start with the row's
    // name. An empty Prefix therefore matches every sender of that notification type.
    return match == Name ? n.nameIs(name) : n.nameStartsWith(name);
}

// At most one row handles a notification: the first that matches. A final row returns before the
// toolkit's handling; any other breaks out of the loop so SkinWindow::notify still runs. A
// notification that matches no row goes straight to the toolkit.
void CMainWnd::notify(const Notification& n) {
    for (const Route& route : routes()) {
        if (!route.matches(n)) continue;
        route.handler(*this, n);
        if (route.final) return;
        break;
    }
    SkinWindow::notify(n);
}

void CMainWnd::showDelaySlider(int ch) {
    // With ch of -1, or any value outside the channels, every delay slider is hidden and every
    // placeholder shown. Otherwise exactly one channel shows its slider, and its placeholder hides
    // to free the slot.
    for (int c = 0; c < kOutputChannels; ++c) {
        if (QWidget* slider = control("slider_ch_delay_%d", c)) slider->setVisible(c == ch);
        if (QWidget* placeholder = control("control_empty_%d", c)) placeholder->setVisible(c != ch);
    }
}

void CMainWnd::openOutputMenu(int ch, QWidget* anchor) {
    if (ch < 0 || ch >= kOutputChannels) return;
    // Stored before the menu runs because menuChosen receives only the item name. It reads the
    // output from here, so this must be set before exec().
    mMenuChannel = ch;
    PopupMenu menu(this, displayScale());
    // If the menu cannot be loaded, nothing opens and nothing is chosen; mMenuChannel still holds
    // the new channel.
    if (!menu.load(QStringLiteral("XML_OUTPUT_MENU"))) return;
    // Each item the controller lists is matched to a menu item by its key, which sets whether it
    // is enabled and ticked.
    for (const EqualizerManager::RoleMenuItem& item : mManager.OutputMenuItems(ch)) {
        const QString name = QString::fromStdString(item.key);
        menu.setItemEnabled(name, item.enabled);
        menu.setItemChecked(name, item.inUse);
    }
    // A dismissed menu reports no choice and nothing is dispatched.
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
    // Items are dispatched by name: output items by prefix, the about item by prefix, and the
    // language items by exact name.
    const std::string current = TextCatalog::Global().GetLanguage();
    if (item.startsWith(QLatin1String("output_menu")) ||
        item.startsWith(QLatin1String("output_item"))) {
        // The chosen output item applies to the channel of the last output menu opened.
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
        // Picking the language already shown does nothing, so the switch runs only on a real
        // change.
        if (current != kLanguageEnglish) switchLanguage(kLanguageEnglish, kLanEnglish);
    } else if (item == QLatin1String("option_item_language_cn")) {
        if (current != kLanguageChinese) switchLanguage(kLanguageChinese, kLanChinese);
    } else if (item == QLatin1String("option_item_language_ru")) {
        if (current != kLanguageRussian) switchLanguage(kLanguageRussian, kLanRussian);
    }
}

}  // namespace norvane::ui
