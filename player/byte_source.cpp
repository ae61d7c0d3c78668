#include "player/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tonvara {

std::unique_ptr<FileByteSource> FileByteSource::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileByteSource>(
        new FileByteSource(fd, static_cast<std::uint64_t>(info.st_size)));
}

FileByteSource::~FileByteSource() {
    ::close(fd_);
}

ReadOutcome FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    ReadOutcome outcome;
    while (outcome.got < out.size()) {
        const ssize_t n = ::pread(fd_, out.data() + outcome.got, out.size() - outcome.got,
                                  static_cast<off_t>(offset + outcome.got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            outcome.failed = true;
            return outcome;
        }
        if (n == 0) {
            return outcome;  // the file ends here
        }
        outcome.got += static_cast<std::size_t>(n);
    }
    return outcome;
}

WholeFile ReadWholeFile(const std::string& path, std::size_t limit) {
    WholeFile whole;
    const std::unique_ptr<FileByteSource> file = FileByteSource::Open(path);
    if (!file) {
        return whole;
    }
    constexpr std::size_t kStep = 1 << 16;
    if (file->Size() > limit) {
        whole.outcome = WholeFile::kTooLarge;
        return whole;
    }
    whole.bytes.reserve(static_cast<std::size_t>(file->Size()));
    for (;;) {
        const std::size_t have = whole.bytes.size();
        if (have > limit) {
            whole.outcome = WholeFile::kTooLarge;
            whole.bytes = {};
            return whole;
        }
        whole.bytes.resize(have + kStep);
        const ReadOutcome outcome = file->ReadAt(have, std::span(whole.bytes).subspan(have, kStep));
        whole.bytes.resize(have + outcome.got);
        if (outcome.failed) {
            whole.outcome = WholeFile::kReadFailed;
            whole.bytes = {};
            return whole;
        }
        if (outcome.got < kStep) {
            whole.outcome = WholeFile::kRead;
            return whole;
        }
    }
}

}  // namespace tonvara
