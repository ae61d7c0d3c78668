#pragma once
// The one report of a lost sound server. Every open device on the server notices the loss on its
// own server thread; the player hears of it once, until a device opens again. Shared by the
// devices of one PulseAudioDevices.

#include <atomic>

#include "platform/audio_device.h"
#include "platform/message_sink.h"

namespace tonvara {

class ServerLossReport {
  public:
    // messages: where the loss is said; it must outlive every device. post: the thread it is
    // said on (the UI thread's loop); without one, the loop of the device that noticed it.
    ServerLossReport(MessageSink& messages, NoticeExecutor post);

    // A device's connection or stream broke while open. Any thread.
    void Report(const NoticeExecutor& ownerPost);
    // A device opened, so a later loss is reported again.
    void Rearm();

  private:
    MessageSink& messages_;
    const NoticeExecutor post_;
    std::atomic<bool> reported_{false};
};

}  // namespace tonvara
