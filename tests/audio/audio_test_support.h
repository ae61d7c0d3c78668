#pragma once
// Helpers shared by the audio tests: a message sink that records, blocks filled with a marker
// value and a scratch folder.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/recording_store.h"
#include "platform/message_sink.h"
#include "tests/support/recorded_messages.h"

namespace tonvara::test {

// A block whose every sample is `marker`, so a stored block shows where it came from.
inline std::vector<std::int16_t> MarkedBlock(int marker) {
    return std::vector<std::int16_t>(kBlockSamples, static_cast<std::int16_t>(marker));
}

inline void AppendMarked(RecordingStore& store, int marker) {
    const auto block = MarkedBlock(marker);
    store.AppendCaptureBlock(ConstStoreBlock(block.data(), kBlockSamples));
}

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tonvara-audio-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace tonvara::test
