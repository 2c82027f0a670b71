#pragma once
// Window messages for Qt windows. A WindowPort is the MessageTarget of one window: any thread
// may post to it, and each message arrives on the user-interface thread as a MessageEvent.
// The window detaches the port when it is destroyed; later posts (and messages still queued
// for the window) are dropped together with their records.

#include <QEvent>
#include <QObject>
#include <mutex>

#include "core/MessageTarget.h"

namespace norvane::ui {

class MessageEvent : public QEvent {
public:
    explicit MessageEvent(WindowMessage message)
        : QEvent(eventType()), mMessage(std::move(message)) {}
    static QEvent::Type eventType();
    WindowMessage& message() { return mMessage; }

private:
    WindowMessage mMessage;
};

class WindowPort final : public MessageTarget {
public:
    explicit WindowPort(QObject* window) : mWindow(window) {}
    void post(WindowMessage msg) override;
    // Called by the window's destructor on its own thread; no post reaches the window after.
    void detach();

private:
    std::mutex mMutex;  // guards mWindow
    QObject* mWindow;
};

}  // namespace norvane::ui
