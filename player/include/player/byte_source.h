#pragma once
// Checked reading of the files the player opens: every read reports how much it got and
// whether the system failed it (EIO from a failing disk, say), so a reader never mistakes a
// read error for the end of the file. Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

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

// Every reader's line for a path that names a pipe, a device or a folder.
inline constexpr const char* kNotRegularFile =
    "Not a regular file: pipes, devices and folders are not read.";

class FileByteSource;

struct OpenedFile {
    enum Outcome { kOpened, kCannotOpen, kNotRegular } outcome = kCannotOpen;
    std::unique_ptr<FileByteSource> file;  // set when kOpened
};

// A regular file opened for reading; closed when destroyed.
class FileByteSource final : public ByteSource {
  public:
    // Opening never waits: a pipe with no writer or a device is refused, not read.
    static OpenedFile Open(const std::string& path);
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

}  // namespace tonvara
