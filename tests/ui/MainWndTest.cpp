/*
 * Tests the main window without any device: its fixed, centred size and the controls of every
 * output and equalizer row, that no text key is left unresolved in any of the three languages, and
 * that a second instance is turned away while the first keeps its lock. Each test gets a private
 * runtime folder through the MainWndTest fixture, so the single-instance lock does not clash with
 * other runs.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "UiTestSupport.h"
#include "app/TempDir.h"
#include "platform/SingleInstance.h"
#include "ui/MainWnd.h"
#include "ui/toolkit/DisplayScaler.h"

namespace norvane::ui {
namespace {

// Every text a user can see in the window or its tooltips.
QStringList visibleTexts(QWidget* root) {
    // Uses isVisibleTo(root), so the texts can be collected from a window that was never shown;
    // tooltips are added for every visible widget, including empty ones.
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) out << b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) out << e->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        out << w->toolTip();
    }
    return out;
}

// A private XDG_RUNTIME_DIR holds the single-instance lock for each test.
class MainWndTest : public ::testing::Test {
protected:
    norvane::test::TempDir dir;
    norvane::test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
};

TEST_F(MainWndTest, FixedCentredWindowWithEveryRow) {
    CMainWnd window{test::skin()};
    ASSERT_TRUE(window.create());
    window.show();
    const int dpi = window.displayScale();
    EXPECT_EQ(dpi, QueryDisplayScale());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Norvane DSP Audio"));
    // The size is scaled from 1230 by 650 at the queried display scale, and minimum equal to
    // maximum makes it fixed.
    EXPECT_EQ(window.size(), QSize(scaled(1230, dpi), scaled(650, dpi)));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QRect screen = window.screen()->availableGeometry();
    // A tolerance of two pixels allows for rounding when the window is centred.
    EXPECT_LE((window.frameGeometry().center() - screen.center()).manhattanLength(), 2);
    for (int ch = 0; ch < CMainWnd::kOutputChannels; ++ch)
        for (const char* name :
             {"ch_enable_%1", "ch_output_btn_%1", "slider_ch_volume_%1", "edit_ch_volume_%1",
              "ch_mute_%1", "ch_phase_%1", "edit_ch_delay_%1", "ch_synchronize_%1"}) {
            QWidget* w = window.findControl(QString::fromLatin1(name).arg(ch));
            ASSERT_NE(w, nullptr) << name << ch;
            // Each control carries its channel index as user data, for example "3" for the
            // controls of channel 3.
            EXPECT_EQ(userData(w), QString::number(ch)) << name << ch;
        }
    for (int band = 0; band < CMainWnd::kEqBands; ++band)
        for (const char* name : {"pt_enable_%1", "eq_freq_%1", "eq_q_%1", "eq_gain_%1"})
            ASSERT_NE(window.findControl(QString::fromLatin1(name).arg(band)), nullptr)
                << name << band;
    EXPECT_EQ(window.findControl<QLineEdit>(QStringLiteral("eq_freq_30"))->text(),
              QStringLiteral("20000"));
    // Before any device is read, the first channel is the selected one and the debug button is
    // hidden.
    EXPECT_TRUE(window.findControl<QAbstractButton>(QStringLiteral("ch_enable_0"))->isChecked());
    EXPECT_FALSE(window.findControl(QStringLiteral("btn_debug"))->isVisibleTo(&window));
}

TEST_F(MainWndTest, NoKeyIsLeftUnresolvedInAnyLanguage) {
    norvane::test::EnvVar config{"XDG_CONFIG_HOME", dir.path().c_str()};  // the switch stores "lan"
    CMainWnd window{test::skin()};
    ASSERT_TRUE(window.create());
    const struct {
        const char* language;
        const char* connect;
        const char* role0;
        const char* channel0;
        const char* delayUnit;
    } cases[] = {
        {"cn_zh", "连接设备", "左前全频", "通道1", " 毫秒"},
        {"en", "Connect device", "FL Full Range", "CH1", " ms"},
        {"ru", "Подключить", "ПЛ широкополосн.", "Вых.1", " мс"},
    };
    for (const auto& c : cases) {
        test::LanguageScope scope(c.language);
        // switchLanguage stores "lan", which is why the configuration folder is redirected to the
        // temporary folder above.
        window.switchLanguage(c.language, 0);
        const QStringList texts = visibleTexts(&window);
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(QLatin1String("${"))) << c.language << " " << t.toStdString();
        // Reads a button's text when the name belongs to a button and a line edit's text
        // otherwise.
        auto shownText = [&](const char* name) {
            return window.findControl<QAbstractButton>(QString::fromLatin1(name))
                       ? window.findControl<QAbstractButton>(QString::fromLatin1(name))->text()
                       : window.findControl<QLineEdit>(QString::fromLatin1(name))->text();
        };
        EXPECT_EQ(shownText("btnConnect"), QString::fromUtf8(c.connect));
        EXPECT_EQ(shownText("ch_output_btn_0"), QString::fromUtf8(c.role0));
        EXPECT_EQ(shownText("ch_enable_0"), QString::fromUtf8(c.channel0));
        EXPECT_TRUE(shownText("edit_ch_delay_3").endsWith(QString::fromUtf8(c.delayUnit)))
            << c.language;
        // No amplifier has been read: the main volume is not known, which is not "Off".
        EXPECT_EQ(shownText("edit_main_volume"), QString::fromUtf8("–"));
        // The equalizer names the output it edits.
        EXPECT_TRUE(window.findControl<QLabel>(QStringLiteral("section_eq"))
                        ->text()
                        .contains(QString::fromUtf8(c.role0)));
    }
}

// A second instance shows the notice, closes once it is confirmed, and leaves the first alone.
TEST_F(MainWndTest, SecondInstanceIsTurnedAway) {
    CMainWnd first{test::skin()};
    ASSERT_TRUE(first.create());
    first.show();
    ASSERT_TRUE(first.guardSingleInstance());

    CMainWnd second{test::skin()};
    ASSERT_TRUE(second.create());
    second.show();
    bool noticed = false;
    // Ends any modal still running after eight seconds so that a failure does not hang the test.
    const auto modalGuard = test::endModalsAfter(8000);
    test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow* w) {
        noticed = true;
        // The notice belongs to the second window, offers only the confirm button, and is shown
        // while the second window is still visible.
        EXPECT_EQ(w->parentWidget(), &second);
        EXPECT_EQ(w->findControl<QLabel>(QStringLiteral("MessageText"))->text(),
                  QStringLiteral("Norvane DSP Audio is already running."));
        EXPECT_FALSE(w->findControl(QStringLiteral("cancel_btn"))->isVisible());
        EXPECT_TRUE(second.isVisible());  // still there until the notice is confirmed
        QTest::mouseClick(w->findControl<QAbstractButton>(QStringLiteral("confirm_btn")),
                          Qt::LeftButton);
    });
    // The guard returns false only after the notice has been confirmed, and the second window then
    // closes while the first stays.
    EXPECT_FALSE(second.guardSingleInstance());
    EXPECT_TRUE(noticed);
    QTRY_VERIFY(!second.isVisible());
    EXPECT_TRUE(first.isVisible());
    // A lock taken directly under the same name still reports AlreadyRunning, so the first window
    // keeps holding it.
    platform::SingleInstanceLock third("VELMARIX_DSP_K7_ULT");
    EXPECT_EQ(third.Acquire(), platform::SingleInstanceLock::Result::AlreadyRunning);
}

}  // namespace
}  // namespace norvane::ui
