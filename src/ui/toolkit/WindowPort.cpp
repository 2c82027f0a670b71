/*
 * Each post becomes a heap MessageEvent queued to the window while one is attached; the mutex
 * keeps a post and detach from overlapping.
 */
#include "ui/toolkit/WindowPort.h"

#include <QCoreApplication>

namespace norvane::ui {

QEvent::Type MessageEvent::eventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void WindowPort::post(WindowMessage msg) {
    std::lock_guard lock(mMutex);
    if (mWindow) QCoreApplication::postEvent(mWindow, new MessageEvent(std::move(msg)));
}

void WindowPort::detach() {
    std::lock_guard lock(mMutex);
    mWindow = nullptr;
}

}  // namespace norvane::ui
