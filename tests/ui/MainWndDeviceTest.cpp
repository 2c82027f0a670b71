// The main window against an in-process virtual amplifier: connecting and reading back, the
// Connect button, hot plug, and the routing of control notifications to device commands.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <map>
#include <thread>

#include "MainWndFixture.h"
#include "UiTestSupport.h"
#include "app/ConfigFile.h"
#include "app/TempDir.h"
#include "app/TextCatalog.h"
#include "device/protocol/Protocol.h"
#include "emu/VirtualAmplifier.h"
#include "platform/DeviceWatcher.h"
#include "ui/MainWnd.h"
#include "ui/toolkit/SkinText.h"

namespace norvane::ui {
namespace {

using namespace proto;

// Tests the main window against an in-process virtual amplifier, driving it by clicks, key presses
// and injected hot-plug events and checking both the widgets and the commands the amplifier
// recorded. Each MainWndDevice test starts with the fixture's window created, shown and listening
// for hot plug, but not connected; connectByButton() clicks Connect and waits until the read-back
// has finished. sent() waits for the send queue to drain and then clears the record, so calling it
// once before an action leaves only that action's commands for the next call. noticeAfter()
// confirms the message dialog an action leads to and returns its text. The last tests check
// device-name parsing and, against an emulator in a child process, a dropped TCP relay.
TEST_F(MainWndDevice, ConnectingReadsTheDeviceIntoTheControls) {
    amp()->editState([](emu::AmpState& s) {
        s.scenes[0].ch[2].gain = -12;
        s.scenes[0].ch[2].mute = 1;
        s.scenes[0].ch[4].phase = 1;
        s.scenes[0].ch[1].role = 9;  // front right woofer
    });
    connectByButton();
    // The slider counts ten steps per dB: the gain of -12 set in the amplifier reads back as -120
    // on the slider and as "-12dB" in the edit.
    EXPECT_EQ(ctl<QAbstractSlider>(QStringLiteral("slider_ch_volume_2"))->value(), -120);
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("edit_ch_volume_2"))->text(), QStringLiteral("-12dB"));
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("ch_mute_2"))->isChecked());
    EXPECT_FALSE(ctl<QAbstractButton>(QStringLiteral("ch_mute_1"))->isChecked());
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("ch_phase_4"))->isChecked());
    EXPECT_EQ(ctl<QAbstractButton>(QStringLiteral("ch_phase_4"))->text(),
              resolveText(QStringLiteral("${reverse phase}")));
    EXPECT_EQ(ctl<QAbstractButton>(QStringLiteral("ch_output_btn_1"))->text(),
              resolveText(QStringLiteral("${front_right_woofer}")));
    EXPECT_TRUE(ctl(QStringLiteral("speaker_9"))->isVisibleTo(&window));
    EXPECT_FALSE(ctl(QStringLiteral("speaker_12"))->isVisibleTo(&window));  // nobody holds it now
}

TEST_F(MainWndDevice, ConnectButtonTogglesWithItsTextsAndColours) {
    auto* button = connectButton();
    EXPECT_EQ(button->text(), resolveText(QStringLiteral("${btn_disconnected}")));
    // While disconnected the button's style sheet carries red; once connected it carries white
    // instead.
    EXPECT_TRUE(button->styleSheet().contains(QLatin1String("#FF0000")));
    connectByButton();
    EXPECT_EQ(button->text(), resolveText(QStringLiteral("${btn_connected}")));
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(button->styleSheet().contains(QLatin1String("#FFFFFF")));
    // A second click disconnects, saying goodbye to the device.
    amp()->clearReceived();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitFor(ConnectState::Disconnected));
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->text(), resolveText(QStringLiteral("${btn_disconnected}")));
    ASSERT_FALSE(amp()->received().empty());
    // Without a device the click reports the failure (the removal itself is told first).
    EXPECT_EQ(noticeAfter([&] { amp()->unplug(); }),
              resolveText(QStringLiteral("${device_plugout}")));
    // The amplifier is unplugged at this point, so the click cannot connect: it shows the failure
    // notice and the state stays Disconnected.
    EXPECT_EQ(noticeAfter([&] { QTest::mouseClick(button, Qt::LeftButton); }),
              resolveText(QStringLiteral("${device_connect_fail_virtual}")));
    EXPECT_EQ(window.manager().connectState(), ConnectState::Disconnected);
}

// What the screen shows, not only what the widgets hold: the button's text is drawn red while
// disconnected and white once connected.
TEST_F(MainWndDevice, ConnectButtonIsDrawnInItsStateColour) {
    // Grabs the button as it is drawn and counts the pixels that pass the given colour test.
    auto count = [this](auto pixelTest) {
        const QImage image = connectButton()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += pixelTest(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // A pixel counts as red with a strong red channel and weak green and blue, and as white with
    // all three channels strong.
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; };
    auto white = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    // More than 20 pixels means text was actually drawn in that colour; zero pixels of the other
    // colour means nothing of the previous state is left.
    EXPECT_GT(count(red), 20);
    EXPECT_EQ(count(white), 0);
    connectByButton();
    EXPECT_GT(count(white), 20);
    EXPECT_EQ(count(red), 0);
}

TEST_F(MainWndDevice, UnplugShowsTheNoticeAndPlugInConnectsAgain) {
    connectByButton();
    EXPECT_EQ(noticeAfter([&] { amp()->unplug(); }),
              resolveText(QStringLiteral("${device_plugout}")));
    EXPECT_EQ(window.manager().connectState(), ConnectState::Disconnected);
    EXPECT_EQ(connectButton()->text(), resolveText(QStringLiteral("${btn_disconnected}")));
    amp()->plug();
    EXPECT_TRUE(waitFor(ConnectState::Connected));
}

// A device event makes an open notice stale: the arrival closes it and connects.
TEST_F(MainWndDevice, PlugInClosesTheOpenNoticeAndConnects) {
    // Unplugging first leaves no device, so the click further down fails and opens a notice that
    // nothing else closes.
    EXPECT_EQ(noticeAfter([&] { amp()->unplug(); }),
              resolveText(QStringLiteral("${device_plugout}")));
    bool shown = false;
    QTimer guard;  // ends a notice that nothing closed, so that a failure does not hang
    guard.setSingleShot(true);
    // If the notice is still open after eight seconds, every running modal SkinWindow is ended
    // with -1 so that the click returns.
    QObject::connect(&guard, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<SkinWindow*>(w); d && d->isModalRunning()) d->endModal(-1);
    });
    guard.start(8000);
    // The callback runs while the notice is open; plugging in from inside it means only the
    // window's own handling of the arrival can close the notice.
    test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow*) {
        shown = true;
        amp()->plug();  // the failure notice is left open
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(connectButton(), Qt::LeftButton);  // no device: "${device_connect_fail}"
    EXPECT_TRUE(shown);
    // A limit of four seconds, half the guard's eight, tells closing by the arrival apart from
    // closing by the guard.
    EXPECT_LT(clock.elapsed(), 4000);  // closed by the arrival, not by the guard
    EXPECT_TRUE(waitFor(ConnectState::Connected));
    // Once the arrival has been handled, no message window may be left visible.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QLatin1String("msgwnd"));
}

TEST_F(MainWndDevice, UnplugDuringAnUpgradeShowsNoNotice) {
    connectByButton();
    // With a forced update marked as running, the removal must disconnect without showing the
    // unplug notice.
    window.manager().SetForcedUpdateRunning(true);
    amp()->unplug();
    ASSERT_TRUE(waitFor(ConnectState::Disconnected));
    // The wait gives a notice that is raised later a chance to appear before the check.
    QTest::qWait(300);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == QLatin1String("msgwnd"));
    // The flag is cleared again so that the fixture's teardown sees the normal state.
    window.manager().SetForcedUpdateRunning(false);
}

// A second arrival while connected (another interface of the device, a second amplifier)
// keeps the connection that is up.
TEST_F(MainWndDevice, ArrivalWhileConnectedKeepsTheConnection) {
    connectByButton();
    amp()->plug();  // already plugged: the listener still reports an arrival
    // The window's arrival handler is called directly to deliver the arrival while a connection is
    // up.
    window.manager().DevicePlugin();
    QTest::qWait(200);
    EXPECT_EQ(window.manager().connectState(), ConnectState::Connected);
}

// Each control notification reaches the device as its command.
TEST_F(MainWndDevice, ControlsReachTheDevice) {
    connectByButton();
    // selectAll makes the typed text replace the edit's contents; Return commits it.
    auto typeInto = [this](const char* edit, const char* text) {
        auto* e = ctl<QLineEdit>(QString::fromLatin1(edit));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(text));
        QTest::keyClick(e, Qt::Key_Return);
    };
    // The key goes to the control after it has taken focus, as it would from a user.
    auto press = [this](const char* name, Qt::Key key) {
        QWidget* w = ctl(QString::fromLatin1(name));
        w->setFocus();
        QTest::keyClick(w, key);
    };
    // Each row pairs an action with the subcommand it must produce; an empty payload accepts any
    // payload for that subcommand, as in the input-option row.
    const struct {
        const char* what;
        std::function<void()> act;
        uint8_t sub;
        std::vector<uint8_t> payload;
    } rows[] = {
        {"channel volume slider, one step down",
         [&] { press("slider_ch_volume_1", Qt::Key_Left); },
         dsp::TRIM,
         {0, 0, 1, 1, 1}},
        {"channel volume edit",
         [&] { typeInto("edit_ch_volume_3", "-7"); },
         dsp::TRIM,
         {0, 0, 3, 3, 7}},
        {"channel mute option",
         [&] {
             QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("ch_mute_2")), Qt::LeftButton);
         },
         dsp::MUTE_CH,
         {0, 0, 2, 2, 1}},
        {"main volume slider to the top",
         [&] { press("slider_main_volume", Qt::Key_End); },
         dsp::MAIN_VOLUME,
         {0}},
        {"main volume edit 1", [&] { typeInto("edit_main_volume", "1"); }, dsp::MAIN_VOLUME, {66}},
        {"main volume edit 10",
         [&] { typeInto("edit_main_volume", "10"); },
         dsp::MAIN_VOLUME,
         {24}},
        {"input option",
         [&] {
             QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("option_ch_in2_4")),
                               Qt::LeftButton);
         },
         dsp::MIX_CH,
         {}},
    };
    // The sent() call before each action throws away earlier commands, so got holds only what that
    // row's action caused.
    for (const auto& row : rows) {
        sent();
        row.act();
        const auto got = sent();
        ASSERT_FALSE(got.empty()) << row.what;
        // any_of is used because a single action may send several commands; one matching command
        // is enough.
        const bool anyOf = std::any_of(got.begin(), got.end(), [&](const emu::ReceivedCommand& c) {
            return c.sub == row.sub && (row.payload.empty() || c.payload == row.payload);
        });
        EXPECT_TRUE(anyOf) << row.what;
    }
    // The edits left their values in the controls: "-7" is shown with its unit, and the main
    // volume slider follows the last edit, 10, rather than the earlier press of End.
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("edit_ch_volume_3"))->text(), QStringLiteral("-7dB"));
    EXPECT_EQ(ctl<QAbstractSlider>(QStringLiteral("slider_main_volume"))->value(), 10);
}

// Counts the pixels of a control's image that pass a colour test.
int pixelsOf(QWidget* w, const std::function<bool(const QColor&)>& test) {
    // Shared form of the pixel count used in the earlier colour test, taking the control and the
    // colour test as arguments.
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The amplifier switch is drawn white while the amplifier plays and red once it is off.
TEST_F(MainWndDevice, AmplifierSwitchShowsItsStateInColour) {
    connectByButton();
    auto* button = ctl<QAbstractButton>(QStringLiteral("btn_amp_onoff"));
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 70 && c.blue() < 70; };
    auto white = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    EXPECT_GT(pixelsOf(button, white), 20);
    EXPECT_EQ(pixelsOf(button, red), 0);
    // A click turns the amplifier off: the button text becomes the "off" text, its drawing turns
    // red, and the virtual amplifier records ampMute as 1.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), resolveText(QStringLiteral("${amp_off}")));
    EXPECT_GT(pixelsOf(button, red), 20);
    EXPECT_EQ(amp()->state().ampMute, 1);
}

// While no amplifier is connected the window says that edits go nowhere; once connected it
// names the transport.
TEST_F(MainWndDevice, ConnectionLineSaysWhetherEditsAreSent) {
    auto* hint = ctl<QLabel>(QStringLiteral("connection_hint"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), resolveText(QStringLiteral("${not_connected_hint}")));
    connectByButton();
    // Once connected, the hint fills the transport name, here "virtual", into the "connected via"
    // text.
    EXPECT_EQ(hint->text(), QString::fromStdString(TextWithValue("${connected_via}", "virtual")));
    QTest::mouseClick(connectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor(ConnectState::Disconnected));
    EXPECT_EQ(hint->text(), resolveText(QStringLiteral("${not_connected_hint}")));
}

// The speaker marks on the car are the click targets, large enough to hit: a click selects the
// output that holds the role.
TEST_F(MainWndDevice, SpeakerMarksSelectTheirOutput) {
    connectByButton();
    // Sizes are checked relative to 96 dpi: at a display scale of 144 the factor is 1.5, so each
    // mark must be at least 36 pixels wide and high.
    const double scale = window.displayScale() / 96.0;
    for (int role = 1; role <= CMainWnd::kSpeakerIcons; ++role) {
        QWidget* mark = ctl(QStringLiteral("speaker_%1").arg(role));
        EXPECT_GE(mark->width(), static_cast<int>(24 * scale)) << role;
        EXPECT_GE(mark->height(), static_cast<int>(24 * scale)) << role;
        EXPECT_FALSE(mark->toolTip().isEmpty()) << role;
    }
    // Output 4 holds the right rear full-range role after the read-back.
    auto* mark = ctl<QAbstractButton>(QStringLiteral("speaker_18"));
    ASSERT_TRUE(mark->isVisible());
    // The click lands three pixels from the right edge, so the mark's whole width has to accept
    // the click, not only its centre.
    QTest::mouseClick(mark, Qt::LeftButton, Qt::NoModifier,
                      QPoint(mark->width() - 3, mark->height() / 2));
    // speaker_18 leads to channel index 3, the fourth output, which becomes the selected channel
    // while channel 0 is unselected.
    EXPECT_TRUE(ctl<QAbstractButton>(QStringLiteral("ch_enable_3"))->isChecked());
    EXPECT_FALSE(ctl<QAbstractButton>(QStringLiteral("ch_enable_0"))->isChecked());
    EXPECT_TRUE(mark->isChecked());
    EXPECT_TRUE(ctl<QLabel>(QStringLiteral("section_eq"))
                    ->text()
                    .contains(resolveText(QStringLiteral("${rear_right_full}"))));
}

// The option menu ticks the language shown.
TEST_F(MainWndDevice, LanguageMenuTicksTheCurrentLanguage) {
    std::map<QString, bool> ticked;
    // The click on the option button does not return while the menu is open, so this timer reads
    // the language ticks from inside the open menu and then closes it.
    QTimer::singleShot(100, [&] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top) return;
        if (auto* languages = top->findChild<QMenu*>(QStringLiteral("option_item_language")))
            for (QAction* a : languages->actions()) ticked[a->objectName()] = a->isChecked();
        top->close();
    });
    // Closes any popup still open after five seconds so that a failed lookup does not block the
    // click forever.
    QTimer::singleShot(5000, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("btn_option")), Qt::LeftButton);
    EXPECT_EQ(ticked,
              (std::map<QString, bool>{{QStringLiteral("option_item_language_en"), true},
                                       {QStringLiteral("option_item_language_cn"), false},
                                       {QStringLiteral("option_item_language_ru"), false}}));
}

// The role menu shows which roles are taken, and a choice sends the output's new type.
TEST_F(MainWndDevice, RoleMenuSetsTheOutputType) {
    connectByButton();
    sent();
    bool heldTicked = false;
    // Runs while the role menu is open: it records the tick of the role output 0 holds, opens the
    // front-left submenu with Right, picks the high-frequency entry and confirms it with Return.
    QTimer::singleShot(100, [&] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top) return;
        auto* group = top->findChild<QMenu*>(QStringLiteral("output_group_front_left"));
        if (!group) return;
        for (QAction* a : group->actions())
            if (a->objectName() == QLatin1String("output_menu_front_left_all_freq"))
                heldTicked = a->isChecked();
        top->setActiveAction(group->menuAction());
        QTest::keyClick(top, Qt::Key_Right);
        // The short wait lets the submenu open before an entry in it is made active.
        QTest::qWait(50);
        for (QAction* a : group->actions())
            if (a->objectName() == QLatin1String("output_menu_front_left_high_freq"))
                group->setActiveAction(a);
        QTest::keyClick(group, Qt::Key_Return);
    });
    QTimer::singleShot(5000, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("ch_output_btn_0")), Qt::LeftButton);
    EXPECT_TRUE(heldTicked);  // output 1 holds "front left full range" after the read-back
    const auto got = sent();
    ASSERT_FALSE(got.empty());
    // The role choice must be the first command the amplifier receives after the menu closes.
    EXPECT_EQ(got.front(), (emu::ReceivedCommand{1, dsp::CH_TYPE, OP_SET, {0, 0, 0, 0, 1}}));
    EXPECT_EQ(ctl<QAbstractButton>(QStringLiteral("ch_output_btn_0"))->text(),
              resolveText(QStringLiteral("${front_left_tweeter}")));
    // Once the output has taken the tweeter role, that role's speaker mark is shown on the car.
    EXPECT_TRUE(ctl(QStringLiteral("speaker_1"))->isVisibleTo(&window));
}

// Choosing a source switches the device, shows inputs 3 and 4 only for the four-channel source,
// and polls the main volume until the device reports it.
TEST_F(MainWndDevice, SourceSwitchPollsTheMainVolume) {
    connectByButton();
    sent();
    auto* sources = ctl<QComboBox>(QStringLiteral("btn_input_source"));
    // setCurrentIndex does not emit activated, which Qt only emits on user interaction, so the
    // signal is emitted by hand. Index 5 is the four-channel source, which shows the third input
    // row.
    sources->setCurrentIndex(5);
    emit sources->activated(5);
    EXPECT_TRUE(ctl(QStringLiteral("option_ch_in3_0"))->isVisible());
    ASSERT_TRUE(window.manager().mainVolumePolling());
    // The first tick queries the volume; its answer ends the polling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.manager().mainVolumePolling(); }, 5000));
    const auto got = sent();
    // The source command comes first and the volume query second.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], (emu::ReceivedCommand{1, dsp::SOURCE, OP_SET, {0x56}}));
    EXPECT_EQ(got[1].sub, dsp::MAIN_VOLUME);
    EXPECT_EQ(got[1].op, OP_GET);
    // Index 2 is a two-channel source: the third and fourth input rows are hidden and the second
    // stays visible.
    sources->setCurrentIndex(2);
    emit sources->activated(2);
    EXPECT_FALSE(ctl(QStringLiteral("option_ch_in3_0"))->isVisible());
    EXPECT_FALSE(ctl(QStringLiteral("option_ch_in4_5"))->isVisible());
    EXPECT_TRUE(ctl(QStringLiteral("option_ch_in2_5"))->isVisible());
}

TEST_F(MainWndDevice, LanguageSwitchStoresAndShowsEveryTextAgain) {
    // The configuration folder is pointed at the test's temporary folder, so the stored "lan"
    // value lands there and is read back from there.
    norvane::test::EnvVar config{"XDG_CONFIG_HOME", dir.path().c_str()};
    test::LanguageScope english("en");
    connectByButton();
    // The edit is given the key "${off}" rather than a resolved text, so each switch of language
    // has to resolve it again.
    window.manager().SetChVolumeEdit(1, "${off}");
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("edit_ch_volume_1"))->text(), QStringLiteral("Off"));
    window.switchLanguage("cn_zh", 1);
    // The number passed to switchLanguage is what gets stored under "lan".
    EXPECT_EQ(ReadConfigInt("lan", 0), 1);
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("edit_ch_volume_1"))->text(), QString::fromUtf8("关"));
    EXPECT_EQ(connectButton()->text(), QString::fromUtf8("已连接"));
    EXPECT_TRUE(ctl<QLabel>(QStringLiteral("soft_version"))
                    ->text()
                    .startsWith(resolveText(QStringLiteral("${soft_version}"))));
    window.switchLanguage("ru", 2);
    EXPECT_EQ(ReadConfigInt("lan", 0), 2);
    EXPECT_EQ(connectButton()->text(), QString::fromUtf8("Подключено"));
    EXPECT_EQ(ctl<QLineEdit>(QStringLiteral("edit_ch_volume_1"))->text(),
              resolveText(QStringLiteral("${off}")));
    // Units follow the language too.
    EXPECT_TRUE(ctl<QLineEdit>(QStringLiteral("edit_ch_delay_0"))
                    ->text()
                    .endsWith(QString::fromUtf8(" мс")));
}

// Left and Right move along the ring of edits, Enter down a band column.
TEST_F(MainWndDevice, FocusRingOfEdits) {
    // The last band index is where the ring wraps, for example from eq_gain_0 back to eq_q of that
    // band.
    const int last = CMainWnd::kEqBands - 1;
    struct Move {
        QString from;
        Qt::Key key;
        QString to;
    };
    auto check = [&](const std::vector<Move>& moves) {
        for (const Move& m : moves) {
            QWidget* from = ctl(m.from);
            from->setFocus();
            // The key is sent only once focus has actually arrived, since focus changes may be
            // delivered later than setFocus returns.
            ASSERT_TRUE(QTest::qWaitFor([&] { return from->hasFocus(); }, 2000))
                << m.from.toStdString();
            QTest::keyClick(from, m.key);
            EXPECT_EQ(
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                m.to)
                << m.from.toStdString() << " key " << m.key;
        }
    };
    // Each click on the equalizer mode button shows the tip notice for the mode it switches to;
    // the first click brings up the parametric tip.
    auto switchMode = [&] {
        return noticeAfter([&] {
            QTest::mouseClick(ctl<QAbstractButton>(QStringLiteral("btn_arg_eq")), Qt::LeftButton);
        });
    };
    // The frequency and Q rows take input in parametric mode only.
    EXPECT_EQ(switchMode(), resolveText(QStringLiteral("${peq_mode_tips}")));
    // Left and Right wrap at the ends of the ring, eq_gain_0 going left to the last Q edit and the
    // last gain going right to the first channel volume, while Return moves through frequency, Q
    // and gain and then on to the next band, with the last gain wrapping to eq_freq_0.
    check({
        {QStringLiteral("edit_ch_delay_5"), Qt::Key_Right, QStringLiteral("hp_freq")},
        {QStringLiteral("hp_freq"), Qt::Key_Left, QStringLiteral("edit_ch_delay_5")},
        {QStringLiteral("edit_main_volume"), Qt::Key_Right, QStringLiteral("eq_freq_0")},
        {QStringLiteral("eq_freq_0"), Qt::Key_Left, QStringLiteral("edit_main_volume")},
        {QStringLiteral("eq_gain_0"), Qt::Key_Left, QStringLiteral("eq_q_%1").arg(last)},
        {QStringLiteral("eq_gain_%1").arg(last), Qt::Key_Right, QStringLiteral("edit_ch_volume_0")},
        {QStringLiteral("edit_ch_volume_5"), Qt::Key_Right, QStringLiteral("edit_ch_delay_0")},
        {QStringLiteral("eq_freq_3"), Qt::Key_Return, QStringLiteral("eq_q_3")},
        {QStringLiteral("eq_q_3"), Qt::Key_Return, QStringLiteral("eq_gain_3")},
        {QStringLiteral("eq_gain_3"), Qt::Key_Return, QStringLiteral("eq_freq_4")},
        {QStringLiteral("eq_gain_%1").arg(last), Qt::Key_Return, QStringLiteral("eq_freq_0")},
    });
    // In graphic mode the ring jumps over the frequency and Q rows, and Enter goes from gain to
    // gain.
    EXPECT_EQ(switchMode(), resolveText(QStringLiteral("${geq_mode_tips}")));
    // In graphic mode the frequency edits are disabled, which is why the ring skips them.
    EXPECT_FALSE(ctl(QStringLiteral("eq_freq_0"))->isEnabled());
    check({
        {QStringLiteral("eq_gain_3"), Qt::Key_Return, QStringLiteral("eq_gain_4")},
        {QStringLiteral("edit_main_volume"), Qt::Key_Right, QStringLiteral("eq_gain_0")},
        {QStringLiteral("eq_gain_0"), Qt::Key_Left, QStringLiteral("edit_main_volume")},
    });
}

TEST_F(MainWndDevice, DisplayChangeDisconnectsClosesAndAsksForARestart) {
    connectByButton();
    amp()->clearReceived();
    // A display change must request a restart, hide the window within two seconds and disconnect,
    // with the goodbye as the last command recorded.
    window.displayChanged();
    EXPECT_TRUE(window.restartRequested());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    EXPECT_EQ(window.manager().connectState(), ConnectState::Disconnected);
    EXPECT_EQ(amp()->received().back(), (emu::ReceivedCommand{3, 0x1F, OP_SET, {0}}));  // goodbye
}

// Closing while the device is read back does not wait for events nobody will apply.
TEST_F(MainWndDevice, ClosingDuringTheReadBackEndsPromptly) {
    // A separate window is used so the test can destroy it in the middle of the read-back; the
    // two-millisecond latency per command keeps the read-back running for a while.
    auto other = std::make_unique<CMainWnd>(test::skin(), "virtual");
    ASSERT_TRUE(other->create());
    other->amplifier()->setLatency(std::chrono::milliseconds(2));
    other->manager().ConnectDevice(false);  // its messages are not handled: the test never yields
    ASSERT_TRUE(other->manager().readBackRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // well into the read-back
    QElapsedTimer clock;
    clock.start();
    // Destruction has to come well inside three seconds even though the read-back's events are
    // never processed.
    other.reset();
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(MainWndDevice, DelaySliderShowsForTheEditedChannelOnly) {
    // Focusing a channel's delay edit shows that channel's delay slider in place of its empty
    // filler, and every other channel's slider stays hidden.
    ctl(QStringLiteral("edit_ch_delay_3"))->setFocus();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return ctl(QStringLiteral("slider_ch_delay_3"))->isVisible(); }));
    for (int ch : {0, 1, 2, 4, 5})
        EXPECT_FALSE(ctl(QString::asprintf("slider_ch_delay_%d", ch))->isVisible()) << ch;
    EXPECT_FALSE(ctl(QStringLiteral("control_empty_3"))->isVisible());
    // Moving focus away hides the slider again and brings the filler back.
    ctl(QStringLiteral("edit_main_volume"))->setFocus();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !ctl(QStringLiteral("slider_ch_delay_3"))->isVisible(); }));
    EXPECT_TRUE(ctl(QStringLiteral("control_empty_3"))->isVisible());
}

TEST(DeviceNames, OnlyTheAmplifierIsAccepted) {
    // Only names with the HID prefix and exactly this vendor and product pair are accepted, also
    // behind the "\\?\" prefix; a different product or vendor, a USB-prefixed name and the empty
    // name are all rejected.
    const std::pair<const char*, bool> cases[] = {
        {"HID#VID_0483&PID_5750#hidraw3", true},  {"\\\\?\\HID#VID_0483&PID_5750#7&1a2b", true},
        {"HID#VID_0483&PID_5751#hidraw3", false}, {"HID#VID_0482&PID_5750#hidraw3", false},
        {"USB#VID_0483&PID_5750", false},         {"", false},
    };
    for (auto [name, accepted] : cases)
        EXPECT_EQ(CMainWnd::IsAmplifierName(name), accepted) << name;
}

TEST(DeviceNames, HidrawNamesComeFromTheSysfsPath) {
    // The name comes from the bus:vendor:product.instance folder above "hidraw" plus the last path
    // part, with hex letters in lower case, as 04B4 becoming 04b4. A path without that folder,
    // with no instance suffix, or with no hidraw part yields an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:0483:5750.0002/hidraw/hidraw3",
         "HID#VID_0483&PID_5750#hidraw3"},
        {"/devices/virtual/misc/uhid/0005:04B4:0A1F.0010/hidraw/hidraw0",
         "HID#VID_04b4&PID_0a1f#hidraw0"},
        {"/devices/pci0000:00/hidraw/hidraw1", ""},
        {"/devices/x/0003:0483:5750/hidraw/hidraw1", ""},
        {"/devices/x/0003:0483:5750.0002", ""},
    };
    for (auto [path, name] : cases) EXPECT_EQ(platform::HidrawDeviceName(path), name) << path;
}

}  // namespace
}  // namespace norvane::ui

#include "support/ChildProcess.h"

namespace norvane::ui {
namespace {

// An emulator in another process on `port` (0: any free port); the port it listens on, or 0.
uint16_t startEmulator(std::unique_ptr<norvane::test::ChildProcess>& child, uint16_t port) {
    // Starts the command-line tool's emulator listening on the loopback address; with port 0 it
    // picks a free port itself.
    child = std::make_unique<norvane::test::ChildProcess>(std::vector<std::string>{
        norvane::test::dspctlPath(), "emulate", "--listen", "127.0.0.1:" + std::to_string(port)});
    // Waits up to ten seconds for the first line of output, which names the port actually in use.
    const std::string line = child->readLine(10000);
    const std::string prefix = "listening on 127.0.0.1:";
    // rfind with position 0 is a starts-with test; any other first line yields 0, which the
    // callers treat as failure.
    return line.rfind(prefix, 0) == 0 ? static_cast<uint16_t>(std::stoi(line.substr(prefix.size())))
                                      : 0;
}

// With the window connected over TCP to the emulator, stopping the emulator must show the unplug
// notice and disconnect, and starting it again on the same port must reconnect through hot plug
// alone.
TEST(MainWndRelay, DroppedRelayIsARemovalAndItsReturnAnArrival) {
    norvane::test::TempDir dir;
    norvane::test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
    std::unique_ptr<norvane::test::ChildProcess> emulator;
    const uint16_t port = startEmulator(emulator, 0);
    ASSERT_NE(port, 0);

    CMainWnd window{test::skin(), "tcp:127.0.0.1:" + std::to_string(port)};
    ASSERT_TRUE(window.create());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.startHotPlug();
    auto connectedAndIdle = [&] {
        return window.manager().connectState() == ConnectState::Connected &&
               !window.manager().readBackRunning();
    };
    window.manager().ConnectDevice(true);
    ASSERT_TRUE(QTest::qWaitFor(connectedAndIdle, 10000));

    QString notice;
    // Confirms the unplug notice as soon as it opens and keeps its text for the check below.
    test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow* w) {
        notice = w->findControl<QLabel>(QStringLiteral("MessageText"))->text();
        QTest::mouseClick(w->findControl<QAbstractButton>(QStringLiteral("confirm_btn")),
                          Qt::LeftButton);
    });
    emulator->stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice.isEmpty(); }, 10000));
    EXPECT_EQ(notice, resolveText(QStringLiteral("${device_plugout}")));
    EXPECT_EQ(window.manager().connectState(), ConnectState::Disconnected);

    // The emulator is restarted on the same port so that the address the window was given reaches
    // it again.
    ASSERT_EQ(startEmulator(emulator, port), port);
    EXPECT_TRUE(QTest::qWaitFor(connectedAndIdle, 10000));
    window.close();
}

}  // namespace
}  // namespace norvane::ui
