#pragma once
// A byte source over memory, so the WAV reader runs on the fuzzer's input without a file.

#include <algorithm>
#include <cstring>
#include <span>

#include "player/byte_source.h"

namespace tonvara {

class MemoryByteSource final : public ByteSource {
  public:
    explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t Size() const override { return bytes_.size(); }
    ReadOutcome ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (offset >= bytes_.size()) {
            return {};
        }
        const std::size_t n = std::min<std::size_t>(out.size(), bytes_.size() - offset);
        if (n > 0) {
            std::memcpy(out.data(), bytes_.data() + offset, n);
        }
        return {n, false};
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace tonvara
