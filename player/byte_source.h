#pragma once
// Checked reading of the files the player opens: every read reports how much it got and
// whether the system failed it (EIO from a failing disk, say), so a reader never mistakes a
// read error for the end of the file. Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tonvara {

struct ReadOutcome {
    std::size_t got = 0;  // bytes read; fewer than asked when the source ended first
    bool failed = false;  // the system refused the read
};

// Bytes read at any offset.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // The size the source states (a file's size on disk; 0 for files such as /proc/self/mem
    // whose size is unknown).
    virtual std::uint64_t Size() const = 0;
    // Reads out.size() bytes starting at offset.
    virtual ReadOutcome ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

// A regular file opened for reading; closed when destroyed.
class FileByteSource final : public ByteSource {
  public:
    // Nothing when the path cannot be opened or is not a regular file (a folder, say).
    static std::unique_ptr<FileByteSource> Open(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    ReadOutcome ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

  private:
    FileByteSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

    int fd_;
    std::uint64_t size_;
};

struct WholeFile {
    enum Outcome { kRead, kCannotOpen, kReadFailed, kTooLarge } outcome = kCannotOpen;
    std::vector<std::uint8_t> bytes;
};

// Reads a whole file, up to `limit` bytes (kTooLarge beyond). Reads until the file ends
// rather than trusting its stated size. Throws std::bad_alloc when memory runs out.
WholeFile ReadWholeFile(const std::string& path, std::size_t limit);

}  // namespace tonvara
