#pragma once
// A byte source over bytes already in memory (a fuzzer's input, a test's file). Plain C++;
// any thread.

#include <algorithm>
#include <cstdint>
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
