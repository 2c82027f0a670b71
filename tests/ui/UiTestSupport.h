#pragma once
// Helpers of the UI tests: fixture files, a window that records what it receives, and a way to
// act on a modal dialog once it runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <vector>

#include "app/TextCatalog.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SkinWindow.h"

namespace norvane::ui::test {

// The program's skin package, loaded once for the whole test run (main.cpp).
const Skin& skin();

inline QByteArray testData(const char* name) {
    QFile f(QStringLiteral(NORVANE_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}

// A window that keeps every notification and window message it receives.
class RecordingWindow : public SkinWindow {
public:
    explicit RecordingWindow(QWidget* owner = nullptr)
        : SkinWindow(::norvane::ui::test::skin(), owner) {
        connect(this, &SkinWindow::notified, this,
                [this](const Notification& n) { notes.push_back(n); });
    }
    // "type name userdata index" of each notification, for compact comparisons.
    std::vector<std::string> summary() const {
        std::vector<std::string> out;
        for (const Notification& n : notes)
            out.push_back(QStringLiteral("%1 %2 %3 %4")
                              .arg(n.type, n.name, n.userData)
                              .arg(n.index)
                              .toStdString());
        return out;
    }
    std::vector<Notification> notes;
    std::function<void(WindowMessage&)> onMessage;
    using SkinWindow::deliver;

protected:
    bool handleMessage(WindowMessage& msg) override {
        if (onMessage) onMessage(msg);
        return true;
    }
};

// Calls `action` with the first visible top-level window titled `caption` whose modal loop
// runs, once it is active. A dialog still open after five seconds is ended with -1 so that a
// failing test does not hang.
inline void whenModal(const QString& caption, std::function<void(SkinWindow*)> action) {
    auto* poll = new QTimer(qApp);
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, caption, action, elapsed] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<SkinWindow*>(w);
            if (window && window->isVisible() && window->windowTitle() == caption &&
                window->isModalRunning()) {
                poll->stop();
                poll->deleteLater();
                // As a user meets it: active, with the focus. (qWaitForWindowActive counts a window
                // whose owner is active as active, so wait for the focus window itself.)
                EXPECT_TRUE(QTest::qWaitFor(
                    [window] { return QGuiApplication::focusWindow() == window->windowHandle(); },
                    2000));
                action(window);
                return;
            }
        }
        if ((*elapsed += 5) > 5000) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "no modal window " << caption.toStdString();
        }
    });
    poll->start(5);
}

// Ends every modal window still running with -1 after `ms` (a guard for action failures),
// unless the returned guard is gone by then: a guard outliving its test would end another
// test's dialog.
[[nodiscard]] inline std::unique_ptr<QTimer> endModalsAfter(int ms) {
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<SkinWindow*>(w); window && window->isModalRunning())
                window->endModal(-1);
    });
    timer->start(ms);
    return timer;
}

// The centre of a slider's handle when it stands at `value`.
inline QPoint sliderHandleAt(QSlider* s, int value) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.upsideDown = s->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    if (s->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s).center();
}

// Drags a slider's handle with the mouse as a person does: presses the handle, moves it through
// `stops` (calling `afterMove` after each) and releases it at the last stop.
inline void dragSlider(QSlider* s, const std::vector<int>& stops,
                       const std::function<void(int)>& afterMove = {}) {
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, sliderHandleAt(s, s->value()));
    for (int stop : stops) {
        QTest::mouseMove(s, sliderHandleAt(s, stop));
        if (afterMove) afterMove(stop);
    }
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, sliderHandleAt(s, stops.back()));
}

// Turns the mouse wheel over a control by `angle` eighths of a degree (120: one step away
// from the user).
inline void turnWheel(QWidget* w, int angle) {
    QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Selects a language for a scope, English again afterwards.
class LanguageScope {
public:
    explicit LanguageScope(const char* name) { TextCatalog::Global().SetLanguage(name); }
    ~LanguageScope() { TextCatalog::Global().SetLanguage("en"); }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};

}  // namespace norvane::ui::test
