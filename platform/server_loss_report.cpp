/*
 * Posts the server-lost error to the message sink at most once until re-armed, through its own
 * executor or else the caller's.
 */
#include "platform/server_loss_report.h"

#include <utility>

namespace tonvara {

ServerLossReport::ServerLossReport(MessageSink& messages, NoticeExecutor post)
    : messages_(messages), post_(std::move(post)) {}

void ServerLossReport::Report(const NoticeExecutor& ownerPost) {
    if (reported_.exchange(true)) {
        return;
    }
    const NoticeExecutor& post = post_ ? post_ : ownerPost;
    if (post) {
        // The closure holds a reference, so the sink must outlive the posted call.
        post([&messages = messages_] {
            messages.Error(FormatDeviceError(AudioStatus::Error(DeviceError::ServerLost)));
        });
    }
}

void ServerLossReport::Rearm() {
    reported_.store(false);
}

}  // namespace tonvara
