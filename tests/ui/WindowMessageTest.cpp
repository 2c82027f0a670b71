/*
 * Checks that messages posted to a window's message target are handled on the UI thread in posting
 * order, that a window destroyed first drops its queued messages and frees their records, and that
 * window timers notify by id until killed. RecordingWindow's onMessage hook captures each handled
 * message, and CountedRecord tracks through a shared atomic how many records are still alive.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "UiTestSupport.h"

namespace norvane::ui {
namespace {

// Raises the shared count when built and lowers it when destroyed, so the count equals the number
// of records not yet freed.
struct CountedRecord : EventRecord {
    explicit CountedRecord(std::atomic<int>* alive, int value) : alive(alive), value(value) {
        ++*alive;
    }
    ~CountedRecord() override { --*alive; }
    std::atomic<int>* alive;
    int value;
};

TEST(WindowMessages, PostedFromAnyThreadArriveInOrderOnTheUiThread) {
    test::RecordingWindow window;
    std::atomic<int> alive{0};
    std::vector<int> seen;
    bool onUiThread = true;
    window.onMessage = [&](WindowMessage& m) {
        onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
        auto* record = dynamic_cast<CountedRecord*>(m.record.get());
        seen.push_back(record ? record->value : -1);
        EXPECT_EQ(m.message, 1234u);
        EXPECT_EQ(m.wParam, static_cast<uintptr_t>(record ? record->value : 0));
    };
    // A weak pointer lets the sender post only while the target exists; once the window is gone,
    // lock() yields null.
    std::weak_ptr<MessageTarget> target = window.messageTarget();
    std::thread sender([&] {
        for (int i = 0; i < 200; ++i)
            if (auto t = target.lock())
                t->post(WindowMessage{1234, static_cast<uintptr_t>(i), 0,
                                      std::make_unique<CountedRecord>(&alive, i)});
    });
    sender.join();
    EXPECT_TRUE(seen.empty());  // nothing is handled on the sending thread
    // QTRY_COMPARE runs the event loop while it waits, and that is when the queued messages get
    // handled.
    QTRY_COMPARE(static_cast<int>(seen.size()), 200);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    EXPECT_TRUE(onUiThread);
    EXPECT_EQ(alive.load(), 0);  // every record was freed after its handling
}

TEST(WindowMessages, ClosedWindowDropsMessagesAndRecords) {
    std::atomic<int> alive{0};
    int handled = 0;
    std::weak_ptr<MessageTarget> target;
    {
        test::RecordingWindow window;
        window.onMessage = [&](WindowMessage&) { ++handled; };
        target = window.messageTarget();
        // Queued but never handled: the window goes away first.
        target.lock()->post(WindowMessage{1275, 0, 0, std::make_unique<CountedRecord>(&alive, 1)});
        // The queued message still owns its record, so one is alive.
        EXPECT_EQ(alive.load(), 1);
    }
    // Destroying the window freed the record of the message it never handled.
    EXPECT_EQ(alive.load(), 0);
    EXPECT_TRUE(target.expired());
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 0);
}

TEST(WindowTimers, TickByIdUntilKilled) {
    test::RecordingWindow window;
    window.setWindowTimer(4114, 10);
    window.setWindowTimer(7, 15);
    QTRY_VERIFY(std::count_if(window.notes.begin(), window.notes.end(), [](const Notification& n) {
                    return n.is(notify::kTimer) && n.index == 7;
                }) >= 2);
    for (const Notification& n : window.notes) {
        EXPECT_TRUE(n.is(notify::kTimer));
        EXPECT_EQ(n.sender, &window);
        EXPECT_TRUE(n.index == 4114 || n.index == 7);
    }
    window.killWindowTimer(4114);
    window.killWindowTimer(7);
    EXPECT_FALSE(window.hasWindowTimer(7));
    window.notes.clear();
    // The wait is longer than either interval (10 and 15 ms), so any timer still running would
    // tick at least once.
    QTest::qWait(50);
    EXPECT_TRUE(window.notes.empty());
}

}  // namespace
}  // namespace norvane::ui
