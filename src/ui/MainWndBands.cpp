// The band columns of the equalizer (point, frequency, Q, gain and the gain slider). The layout
// gives each band a column wide enough for its texts at the normal size, in a row that scrolls;
// on a screen with room for all bands (a large display scale) the columns share the row's width
// instead, touching like the cells of a table, with their texts at the largest size that still
// fits every value.
#include <QAbstractButton>
#include <QFontMetrics>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>

#include "ui/MainWnd.h"

namespace norvane::ui {
namespace {

// The smallest text size that reads well in a table cell, in screen pixels.
constexpr int kMinCellFontPx = 10;
// The widest texts of a band's edits: frequency, Q, gain.
const char* const kWidestCellTexts[] = {"20000", "8.88", "-18.0"};

// The width an edit needs to show `text` whole: its size hint holds its frame, padding and
// margins around the width of seventeen x's.
int neededWidth(const QLineEdit* edit, const QString& text) {
    const QFontMetrics fm(edit->font());
    return edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17 +
           fm.horizontalAdvance(text);
}

QString cellStyle(int px) {
    return QStringLiteral("font-size: %1px; padding: 0px;").arg(px);
}

// The largest font size (pixels, at most `largest`) at which every widest text fits `edit`
// made `width` pixels wide; 0 when even the smallest readable size does not fit. Leaves the
// edit in its normal style.
int cellFontPx(QLineEdit* edit, int width, int largest) {
    int found = 0;
    for (int px = largest; px >= kMinCellFontPx && found == 0; --px) {
        edit->setStyleSheet(cellStyle(px));
        const bool fits = std::all_of(
            std::begin(kWidestCellTexts), std::end(kWidestCellTexts),
            [&](const char* t) { return neededWidth(edit, QString::fromLatin1(t)) <= width; });
        if (fits) found = px;
    }
    edit->setStyleSheet(QString());
    return found;
}

}  // namespace

void CMainWnd::scaleApplied(int dpi) {
    (void)dpi;
    layoutBands();
    layoutCurveScale();
}

void CMainWnd::layoutBands() {
    auto* scroll = findControl<QScrollArea>(QStringLiteral("eq_scroll"));
    QWidget* row = findControl(QStringLiteral("eq_bands"));
    auto* first = findControl<QLineEdit>(QStringLiteral("eq_freq_0"));
    if (!scroll || !row || !row->layout() || !first) return;
    // The display scale has just set every column back to the layout's size; the cells take
    // the skin's style again.
    for (int b = 0; b < kEqBands; ++b)
        for (const char* pattern : {"eq_freq_%d", "eq_q_%d", "eq_gain_%d", "pt_enable_%d"})
            if (QWidget* cell = control(pattern, b)) cell->setStyleSheet(QString());
    first->ensurePolished();
    const int column = scroll->width() / kEqBands;
    const int normalPx = QFontInfo(first->font()).pixelSize();
    const int px = column >= first->width() ? 0 : cellFontPx(first, column, normalPx);
    if (px == 0) return;  // the layout's columns scroll

    row->layout()->setSpacing(0);
    for (int b = 0; b < kEqBands; ++b) {
        QWidget* band = control("eq_band_%d", b);
        if (!band) continue;
        band->setFixedWidth(column);
        for (const char* pattern : {"eq_freq_%d", "eq_q_%d", "eq_gain_%d"}) {
            if (QWidget* edit = control(pattern, b)) {
                edit->setGeometry(0, edit->y(), column, edit->height());
                edit->setStyleSheet(cellStyle(px));
            }
        }
        if (QWidget* slider = control("eq_slider_%d", b))
            slider->setGeometry(0, slider->y(), column, slider->height());
        if (QWidget* enable = control("pt_enable_%d", b)) {
            enable->setGeometry(2, enable->y(), column - 2, enable->height());
            enable->setStyleSheet(QStringLiteral("font-size: %1px; spacing: 2px;").arg(px));
        }
    }
}

}  // namespace norvane::ui
