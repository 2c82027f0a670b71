// Every text of the main window fits its control, in every language and at every display
// scale: labels, buttons, options and combo boxes with each text they can show, and every edit
// with the widest value it can hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <map>
#include <vector>

#include "UiTestSupport.h"
#include "app/Language.h"
#include "app/TempDir.h"
#include "app/TextCatalog.h"
#include "control/DelayUnits.h"
#include "model/OutputRole.h"
#include "ui/MainWnd.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

// Texts a control shows in turn, by name prefix ("${key}" texts are resolved).
std::map<QString, QStringList> alternativeTexts() {
    QStringList roles;
    for (int r = 0; r < kRoleCount; ++r)
        roles << QString::fromUtf8(outputRoleInfo(r).buttonText.data());
    return {
        {QStringLiteral("ch_phase_"),
         {QStringLiteral("${positive_phase}"), QStringLiteral("${reverse phase}")}},
        {QStringLiteral("btn_amp_onoff"),
         {QStringLiteral("${amp_on}"), QStringLiteral("${amp_off}")}},
        {QStringLiteral("btnConnect"),
         {QStringLiteral("${btn_disconnected}"), QStringLiteral("${btn_connecting}"),
          QStringLiteral("${btn_connected}")}},
        {QStringLiteral("btn_arg_eq"),
         {QStringLiteral("${geq_mode}"), QStringLiteral("${peq_mode}")}},
        {QStringLiteral("btn_bypass"),
         {QStringLiteral("${bypass_eq}"), QStringLiteral("${restore_eq}")}},
        {QStringLiteral("ch_output_btn_"), roles},
    };
}

// The widest values an edit holds, by name prefix.
std::map<QString, QStringList> widestValues() {
    QStringList delays;
    for (DelayUnit unit : {DelayUnit::Milliseconds, DelayUnit::Centimetres, DelayUnit::Inches})
        delays << QString::fromStdString(delayText(kMaxDelayMs, unit));
    const QString off = resolveText(QStringLiteral("${off}"));
    return {
        {QStringLiteral("edit_ch_delay_"), delays},
        {QStringLiteral("edit_ch_volume_"), {QStringLiteral("-59dB"), off}},
        {QStringLiteral("edit_main_volume"), {QStringLiteral("40"), off}},
        {QStringLiteral("eq_freq_"), {QStringLiteral("20000")}},
        {QStringLiteral("eq_q_"), {QStringLiteral("8.88"), QStringLiteral("0.50")}},
        {QStringLiteral("eq_gain_"), {QStringLiteral("-18.0"), QStringLiteral("12.0")}},
        {QStringLiteral("hp_freq"), {QStringLiteral("20000Hz")}},
        {QStringLiteral("lp_freq"), {QStringLiteral("20000Hz")}},
    };
}

QStringList byPrefix(const std::map<QString, QStringList>& table, const QString& name) {
    for (const auto& [prefix, texts] : table)
        if (name.startsWith(prefix)) return texts;
    return {};
}

// The width an edit needs to show `text` whole: the text, the edit's own margins (two pixels
// each side) and its frame and padding, which its size hint holds around seventeen x's.
int editNeeds(QLineEdit* e, const QString& text) {
    const QFontMetrics fm(e->font());
    const QMargins tm = e->textMargins(), cm = e->contentsMargins();
    const int inner = 4 + tm.left() + tm.right() + cm.left() + cm.right();
    const int chrome =
        e->sizeHint().width() - (fm.horizontalAdvance(QLatin1Char('x')) * 17 + inner);
    return fm.horizontalAdvance(text) + inner + chrome;
}

struct Misfit {
    QString name, text;
    int needs, has;
};

// Checks one control with each text it can show; adds what does not fit to `out`.
void checkControl(QWidget* w, std::vector<Misfit>& out) {
    const QString name = w->objectName();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        for (const QString& value : byPrefix(widestValues(), name)) {
            const int needs = editNeeds(e, value);
            if (needs > e->width()) out.push_back({name, value, needs, e->width()});
        }
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    QStringList texts = byPrefix(alternativeTexts(), name);
    if (texts.isEmpty() && button) texts << text(button);
    if (texts.isEmpty() && label && label->pixmap().isNull()) texts << text(label);
    for (const QString& text : texts) {
        if (text.isEmpty()) continue;
        setText(w, text);
        w->ensurePolished();
        if (label && label->wordWrap()) {
            // A text that wraps fits when its lines fit the label's height.
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                out.push_back({name, resolveText(text) + " (height)", needs, label->height()});
            continue;
        }
        const int needs = w->sizeHint().width();
        if (needs > w->width()) out.push_back({name, resolveText(text), needs, w->width()});
    }
    if (!texts.isEmpty()) setText(w, texts.front());
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->sizeHint().width() > combo->width())
            out.push_back(
                {name, QStringLiteral("(widest item)"), combo->sizeHint().width(), combo->width()});
    }
}

TEST(TextFit, EveryTextFitsInEveryLanguageAtEveryScale) {
    norvane::test::TempDir dir;
    norvane::test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
    CMainWnd window{test::skin()};
    ASSERT_TRUE(window.create());
    const std::string before = TextCatalog::Global().GetLanguage();
    for (const char* language : {kLanguageEnglish, kLanguageChinese, kLanguageRussian}) {
        TextCatalog::Global().SetLanguage(language);
        ASSERT_EQ(TextCatalog::Global().GetLanguage(), language);
        window.retranslate();
        for (int dpi : {77, 96, 120, 144, 192}) {
            window.setDisplayScale(dpi);
            std::vector<Misfit> misfits;
            for (QWidget* w : window.findChildren<QWidget*>())
                if (w->isVisibleTo(&window)) checkControl(w, misfits);
            for (const Misfit& m : misfits)
                ADD_FAILURE() << language << " at " << dpi << " dpi: " << m.name.toStdString()
                              << " \"" << m.text.toStdString() << "\" needs " << m.needs
                              << " px, has " << m.has;
        }
    }
    TextCatalog::Global().SetLanguage(before);
}

// On a large screen every band shows at once; on a small one the bands scroll.
TEST(BandColumns, AllBandsShowSideBySideOnALargeScreen) {
    norvane::test::TempDir dir;
    norvane::test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
    CMainWnd window{test::skin()};
    ASSERT_TRUE(window.create());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto lastBandShows = [&] {
        QApplication::processEvents();
        auto* scroll = window.findControl<QScrollArea>(QStringLiteral("eq_scroll"));
        QWidget* last = window.findControl(QStringLiteral("eq_band_30"));
        const QPoint right = last->mapTo(scroll->viewport(), QPoint(last->width() - 1, 0));
        return right.x() < scroll->viewport()->width();
    };
    for (int dpi : {144, 192}) {
        window.setDisplayScale(dpi);
        EXPECT_TRUE(lastBandShows()) << dpi;
    }
    window.setDisplayScale(96);
    EXPECT_FALSE(lastBandShows());
}

}  // namespace
}  // namespace norvane::ui
