#include "audio/two_block_output.h"

#include <utility>

namespace tonvara {

AudioStatus TwoBlockOutput::Open(NoticeExecutor post, std::function<void()> onNotice) {
    for (int i = 0; i < 2; ++i) {
        headers_[i].data = reinterpret_cast<std::uint8_t*>(blocks_[i].data());
        headers_[i].length = sizeof(blocks_[i]);
    }
    auto device = devices_.CreateOutput();
    // Which buffer came back does not matter: the owner refills the first done one, as a
    // notice may arrive after its buffer has been queued again.
    const AudioStatus status =
        device->Open(kAnalysisFormat, std::move(post),
                     [onNotice = std::move(onNotice)](AudioBuffer&) { onNotice(); });
    if (status.ok())
        device_ = std::move(device);
    return status;
}

void TwoBlockOutput::Close() {
    if (!device_)
        return;
    device_->Reset();
    device_->Close();
}

void TwoBlockOutput::Write(int i) {
    // Write errors are not acted on: a broken stream simply stops sending notices.
    if (IsOpen())
        device_->Write(headers_[i]);
}

int TwoBlockOutput::FirstDone() const {
    for (int i = 0; i < 2; ++i) {
        if (headers_[i].IsDone())
            return i;
    }
    return -1;
}

}  // namespace tonvara
