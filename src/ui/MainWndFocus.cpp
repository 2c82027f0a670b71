// The keyboard ring of the main window's edits: Left and Right move along it, Enter moves down
// a band column. Leaving an edit commits it (its "killfocus").
//
// The ring: hp_freq, lp_freq, edit_main_volume, the band frequencies, Q factors and gains of
// the edited output, the six channel volumes, the six channel delays, and round again.
#include <QScrollArea>
#include <algorithm>

#include "ui/MainWnd.h"

namespace norvane::ui {

int CMainWnd::focusBands() const {
    const TuningModel& live = mManager.records().currentProfile;
    const int ch = std::clamp(live.currChannel, 0, kOutputChannels - 1);
    return std::clamp(static_cast<int>(live.channels[static_cast<size_t>(ch)].eqSize), 0, kEqBands);
}

QStringList CMainWnd::focusRing() const {
    const int bands = focusBands();
    QStringList ring{QStringLiteral("hp_freq"), QStringLiteral("lp_freq"),
                     QStringLiteral("edit_main_volume")};
    for (const char* row : {"eq_freq_%1", "eq_q_%1", "eq_gain_%1"})
        for (int b = 0; b < bands; ++b) ring << QString::fromLatin1(row).arg(b);
    for (const char* column : {"edit_ch_volume_%1", "edit_ch_delay_%1"})
        for (int ch = 0; ch < kOutputChannels; ++ch) ring << QString::fromLatin1(column).arg(ch);
    return ring;
}

void CMainWnd::moveFocus(const Notification& n) {
    const int bands = focusBands();
    // An edit that is hidden or disabled (the frequency and Q rows in graphic mode) takes no
    // focus: the ring passes over it.
    auto shown = [this](const QString& name) {
        QWidget* w = findControl(name);
        return w && w->isVisibleTo(this) && w->isEnabled();
    };
    QString target;
    if (n.is(notify::kReturn)) {
        // Down a band column: frequency, Q, gain, then the next band's frequency.
        const int band = n.userIndex();
        if (band < 0 || bands <= 0) return;
        if (n.nameStartsWith("eq_freq_"))
            target = QStringLiteral("eq_q_%1").arg(band);
        else if (n.nameStartsWith("eq_q_"))
            target = QStringLiteral("eq_gain_%1").arg(band);
        else if (n.nameStartsWith("eq_gain_"))
            target = QStringLiteral("eq_%1_%2")
                         .arg(shown(QStringLiteral("eq_freq_0")) ? QLatin1String("freq")
                                                                 : QLatin1String("gain"))
                         .arg((band + 1) % bands);
    } else {
        const QStringList ring = focusRing();
        const qsizetype at = ring.indexOf(n.name);
        if (at < 0) return;
        const bool right = n.is(notify::kValueChangedRight);
        const QString lastQ = QStringLiteral("eq_q_%1").arg(bands - 1);
        // In the graphic equalizer the frequency and Q rows take no focus: the ring skips them.
        if (right && n.name == QLatin1String("edit_main_volume"))
            target = shown(QStringLiteral("eq_freq_0")) ? QStringLiteral("eq_freq_0")
                                                        : QStringLiteral("eq_gain_0");
        else if (!right && n.name == QLatin1String("eq_gain_0"))
            target = shown(lastQ) ? lastQ : QStringLiteral("edit_main_volume");
        else
            target = ring[(at + (right ? 1 : ring.size() - 1)) % ring.size()];
    }
    QWidget* next = findControl(target);
    if (!next) return;
    for (QWidget* p = next->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
            scroll->ensureWidgetVisible(next);
            break;
        }
    next->setFocus(Qt::TabFocusReason);
}

}  // namespace norvane::ui
