#pragma once
// The main window against an in-process virtual amplifier, shown on the offscreen platform,
// with a private runtime folder for its single-instance lock.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <functional>
#include <memory>
#include <vector>

#include "UiTestSupport.h"
#include "app/TempDir.h"
#include "device/protocol/Protocol.h"
#include "emu/VirtualAmplifier.h"
#include "ui/MainWnd.h"

namespace norvane::ui {

class MainWndDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(amp());
        ASSERT_TRUE(window.create());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.startHotPlug();
    }

    template <class T = QWidget>
    T* ctl(const QString& name) {
        T* w = window.findControl<T>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QAbstractButton* connectButton() { return ctl<QAbstractButton>(QStringLiteral("btnConnect")); }
    bool waitFor(ConnectState state) {
        return QTest::qWaitFor(
            [&] {
                return window.manager().connectState() == state &&
                       !window.manager().readBackRunning();
            },
            10000);
    }
    void connectByButton() {
        QTest::mouseClick(connectButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor(ConnectState::Connected));
    }
    // The commands the amplifier received since the last call, once the queue has sent all.
    std::vector<emu::ReceivedCommand> sent() {
        EXPECT_TRUE(window.manager().link().WaitQueueIdle(5000));
        auto got = amp()->received();
        amp()->clearReceived();
        return got;
    }
    // The payloads of the settings of one subcommand the amplifier received since the last call.
    std::vector<std::vector<uint8_t>> payloadsOf(uint8_t sub) {
        std::vector<std::vector<uint8_t>> out;
        for (const emu::ReceivedCommand& c : sent())
            if (c.sub == sub && c.op == proto::OP_SET) out.push_back(c.payload);
        return out;
    }
    const std::shared_ptr<emu::VirtualAmplifier>& amp() const { return window.amplifier(); }
    // Runs `act` and returns the text of the message dialog it leads to (confirming it), or
    // an empty text when none came within five seconds.
    QString noticeAfter(const std::function<void()>& act) {
        QString notice;
        test::whenModal(QStringLiteral("msgwnd"), [&](SkinWindow* w) {
            notice = w->findControl<QLabel>(QStringLiteral("MessageText"))->text();
            QTest::mouseClick(w->findControl<QAbstractButton>(QStringLiteral("confirm_btn")),
                              Qt::LeftButton);
        });
        act();
        (void)QTest::qWaitFor([&] { return !notice.isEmpty(); }, 5000);
        return notice;
    }

    norvane::test::TempDir dir;
    norvane::test::EnvVar runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
    CMainWnd window{test::skin(), "virtual"};
};

}  // namespace norvane::ui
