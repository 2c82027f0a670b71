// The equalizer editor of the main window: the routing of its band rows, crossover controls and
// buttons to the controller, and the controls as the controller's EqualizerView shows them.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>

#include "ui/MainWnd.h"
#include "ui/SenderValues.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

// Sets an edit's text unless it already shows it (which would reset its cursor).
void showText(QWidget* w, const std::string& text) {
    // qobject_cast gives null for a missing control or one that is not a QLineEdit, so such
    // widgets are left alone. Comparing first means that when the controller re-sends the text an
    // edit already holds, a focused edit keeps its cursor and selection.
    auto* edit = qobject_cast<QLineEdit*>(w);
    const QString t = QString::fromStdString(text);
    if (edit && edit->text() != t) setText(edit, t);
}

// A combo item that cannot be chosen: hidden in the list and skipped by the keys.
void offerItem(QComboBox* combo, int row, bool offered) {
    // The two halves are independent. The row is hidden only when the combo's view is a QListView,
    // and disabled only when its model is a QStandardItemModel. A row the model does not have (a
    // null item) is skipped.
    if (auto* view = qobject_cast<QListView*>(combo->view())) view->setRowHidden(row, !offered);
    if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
        if (QStandardItem* item = model->item(row)) item->setEnabled(offered);
}

}  // namespace

// Returns an empty string when no control has that pattern and index, or when the control is not a
// line edit. Callers therefore send "" to the controller rather than failing.
std::string CMainWnd::controlText(const char* pattern, int index) const {
    auto* edit = qobject_cast<QLineEdit*>(control(pattern, index));
    return edit ? edit->text().toStdString() : std::string();
}

// Sends all three texts of band b together. Whichever edit lost focus, the other two go along
// exactly as they read now, so a half-typed neighbour is committed too.
void CMainWnd::commitBand(int b) {
    mManager.SetChEqEdit(b, controlText("eq_freq_%d", b), controlText("eq_q_%d", b),
                         controlText("eq_gain_%d", b));
}

std::vector<CMainWnd::Route> CMainWnd::equalizerRoutes() {
    using N = const Notification&;
    using W = CMainWnd&;
    // Only the gain comes from the slider. The band's current frequency and Q texts travel with it
    // so the controller gets the whole band. The same handler serves the drag and the release.
    auto bandSlider = [](W w, N n) {
        const int b = n.userIndex();
        w.mManager.SetChEqSlider(b, sliderOf(n), w.controlText("eq_freq_%d", b),
                                 w.controlText("eq_q_%d", b));
    };
    // Passing -1 to showDelaySlider matches no channel, so entering a band edit hides every
    // channel's delay slider before the controller is asked to show that band.
    auto bandFocus = [](W w, N n) {
        w.showDelaySlider(-1);
        w.mManager.UpdateEqualizer(n.userIndex());
    };
    auto commit = [](W w, N n) { w.commitBand(n.userIndex()); };
    // Every row matches by prefix, so "eq_freq_" covers eq_freq_0, eq_freq_1 and so on. The band
    // number comes from the sender's user data, never from the name.
    std::vector<Route> routes = {
        // Band rows.
        {notify::kClick, "pt_enable_", Route::Prefix,
         [](W w, N n) { w.mManager.OnEqEnable(n.userIndex()); }},
        {notify::kValueChanged, "eq_slider_", Route::Prefix, bandSlider},
        {notify::kMoveValueChanged, "eq_slider_", Route::Prefix, bandSlider},
        {notify::kValueChangedUp, "eq_freq_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqFreqUp(n.userIndex(), true); }},
        {notify::kValueChangedDown, "eq_freq_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqFreqUp(n.userIndex(), false); }},
        {notify::kValueChangedUp, "eq_q_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqQUp(n.userIndex(), true); }},
        {notify::kValueChangedDown, "eq_q_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqQUp(n.userIndex(), false); }},
        {notify::kValueChangedUp, "eq_gain_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqGainUp(n.userIndex(), true); }},
        {notify::kValueChangedDown, "eq_gain_", Route::Prefix,
         [](W w, N n) { w.mManager.SetEqGainUp(n.userIndex(), false); }},
        // Crossover.
        {notify::kValueChangedUp, "hp_freq", Route::Prefix,
         [](W w, N) { w.mManager.SetHpFreqUp(true); }},
        {notify::kValueChangedDown, "hp_freq", Route::Prefix,
         [](W w, N) { w.mManager.SetHpFreqUp(false); }},
        {notify::kValueChangedUp, "lp_freq", Route::Prefix,
         [](W w, N) { w.mManager.SetLpFreqUp(true); }},
        {notify::kValueChangedDown, "lp_freq", Route::Prefix,
         [](W w, N) { w.mManager.SetLpFreqUp(false); }},
        {notify::kKillFocus, "hp_freq", Route::Prefix,
         [](W w, N n) { w.mManager.SetHpFreq(editOf(n)); }},
        {notify::kReturn, "hp_freq", Route::Prefix,
         [](W w, N n) { w.mManager.SetHpFreq(editOf(n)); }},
        {notify::kKillFocus, "lp_freq", Route::Prefix,
         [](W w, N n) { w.mManager.SetLpFreq(editOf(n)); }},
        {notify::kReturn, "lp_freq", Route::Prefix,
         [](W w, N n) { w.mManager.SetLpFreq(editOf(n)); }},
        {notify::kItemSelect, "hp_type", Route::Prefix,
         [](W w, N n) { w.mManager.SetHpType(n.index); }},
        {notify::kItemSelect, "lp_type", Route::Prefix,
         [](W w, N n) { w.mManager.SetLpType(n.index); }},
        {notify::kItemSelect, "hp_slop", Route::Prefix,
         [](W w, N n) { w.mManager.SetHpSlope(n.index); }},
        {notify::kItemSelect, "lp_slop", Route::Prefix,
         [](W w, N n) { w.mManager.SetLpSlope(n.index); }},
        // Buttons and the curves shown.
        {notify::kClick, "btn_reset_eq", Route::Prefix,
         [](W w, N) { w.mManager.SetOutputEqReset(); }},
        {notify::kClick, "btn_bypass", Route::Prefix, [](W w, N) { w.mManager.SetOutputBypass(); }},
        {notify::kClick, "btn_arg_eq", Route::Prefix, [](W w, N) { w.mManager.SetEqMode(); }},
        {notify::kSelectChanged, "ch_show_", Route::Prefix,
         [](W w, N n) { w.mManager.ShowChannelCurve(n.userIndex(), checkedOf(n)); }},
    };
    // Leaving one of a band's edits commits all three; entering one highlights the band.
    for (const char* edit : {"eq_freq_", "eq_q_", "eq_gain_"}) {
        // In routes() these rows come before editRoutes(), whose SetFocus row with an empty prefix
        // matches every name. Without that order, entering a band edit would only hide the delay
        // sliders and never reach bandFocus.
        routes.push_back({notify::kKillFocus, edit, Route::Prefix, commit});
        routes.push_back({notify::kSetFocus, edit, Route::Prefix, bandFocus});
    }
    return routes;
}

// An out-of-range band, including a negative one, changes nothing.
void CMainWnd::showBandRow(int b, const BandRow& row) {
    if (b < 0 || b >= kEqBands) return;
    showText(control("eq_freq_%d", b), row.freqText);
    showText(control("eq_q_%d", b), row.qText);
    showText(control("eq_gain_%d", b), row.gainText);
    if (auto* slider = qobject_cast<QAbstractSlider*>(control("eq_slider_%d", b)))
        slider->setValue(row.sliderTenths);
    if (auto* point = qobject_cast<QAbstractButton*>(control("pt_enable_%d", b)))
        point->setChecked(row.pointOn);
    // The gain edit, slider and point follow only row.enabled. Frequency and Q also need
    // freqQEditable, so a row can be live with its frequency and Q locked.
    for (const char* pattern : {"eq_gain_%d", "eq_slider_%d", "pt_enable_%d"})
        if (QWidget* w = control(pattern, b)) w->setEnabled(row.enabled);
    for (const char* pattern : {"eq_freq_%d", "eq_q_%d"})
        if (QWidget* w = control(pattern, b)) w->setEnabled(row.enabled && row.freqQEditable);
}

void CMainWnd::showCrossover(Filter filter, const CrossoverShown& shown) {
    // One function serves both crossover halves: the filter only picks the "hp" or "lp" prefix of
    // the four control names.
    const QString p = QLatin1String(filter == Filter::HighPass ? "hp" : "lp");
    if (auto* type = findControl<QComboBox>(p + QLatin1String("_type"))) {
        offerItem(type, 0, false);  // no filter of type 0: a filter is switched off by its slope
        // A typeIndex of 0, or one past the combo's items, leaves the current selection as it is.
        if (shown.typeIndex > 0 && shown.typeIndex < type->count())
            type->setCurrentIndex(shown.typeIndex);
    }
    if (auto* slope = findControl<QComboBox>(p + QLatin1String("_slop"))) {
        // Slopes 1, 3, 5 and 7 are offered or withheld together. The count check keeps a shorter
        // combo from touching rows it lacks; for example, with 4 items only rows 1 and 3 change.
        for (int odd : {1, 3, 5, 7})
            if (odd < slope->count()) offerItem(slope, odd, !shown.oddSlopesHidden);
        // Unlike the type, a slope index of 0 is accepted and selected.
        if (shown.slopeIndex >= 0 && shown.slopeIndex < slope->count())
            slope->setCurrentIndex(shown.slopeIndex);
    }
    showText(findControl(p + QLatin1String("_freq")), shown.freqText);
}

void CMainWnd::showBypassButton(bool bypassed) {
    setText(control("btn_bypass"),
            bypassed ? QStringLiteral("${restore_eq}") : QStringLiteral("${bypass_eq}"));
}

// Band 0's slider stands for every band. Without it a default-constructed GainRange is returned.
EqualizerView::GainRange CMainWnd::bandGainRange() const {
    if (auto* slider = qobject_cast<QAbstractSlider*>(control("eq_slider_%d", 0)))
        return {slider->minimum(), slider->maximum()};
    return {};
}

}  // namespace norvane::ui
