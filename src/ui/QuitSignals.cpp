/*
 * Turns quit signals into an orderly exit through a socket pair. The handler writes one byte to
 * one end. A QSocketNotifier on the other end runs in the event loop, drains the pending bytes,
 * closes all windows and exits the loop with 0.
 */
#include "ui/QuitSignals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>

#include "app/Log.h"

namespace norvane::ui {
namespace {

int gSignalFds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only write() is called here, which is async-signal-safe; on the non-blocking socket a full
    // buffer drops the byte instead of stalling the handler.
    [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &byte, 1);
}

}  // namespace

bool InstallQuitOnSignals() {
    // A second call returns true without installing anything again.
    if (gSignalFds[0] >= 0) return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalFds) != 0)
        return false;
    auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char buf[16];
        while (::read(gSignalFds[1], buf, sizeof buf) > 0) {
        }
        DebugLogA("quit requested by a signal\n");
        QApplication::closeAllWindows();
        QCoreApplication::exit(0);
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    return true;
}

}  // namespace norvane::ui
