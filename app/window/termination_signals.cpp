/*
 * Turns SIGINT and SIGTERM into a callback on the event loop: the handler writes one byte to a
 * socket pair, and the notifier at the other end reads it and calls onSignal. The pair is shared
 * by the whole process because a handler receives no object.
 */
#include "app/window/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace tonvara {
namespace {

// The handler may only write to a descriptor; the notifier reads it on the UI thread.
int signalPipe[2] = {-1, -1};

extern "C" void WriteSignalByte(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        return;  // the signals keep their default effect
    }
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Takes one byte per activation. The notifier fires again while data remains, so two quick
        // signals still give two calls.
        if (::read(signalPipe[1], &byte, 1) == 1 && onSignal_) {
            onSignal_();
        }
    });
    SetHandler(SIGINT, WriteSignalByte);
    SetHandler(SIGTERM, WriteSignalByte);
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    // The default effects return before the descriptors close; otherwise a late signal would write
    // to a closed or reused descriptor.
    SetHandler(SIGINT, SIG_DFL);
    SetHandler(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

}  // namespace tonvara
