#include "player/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tonvara {

OpenedFile FileByteSource::Open(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come; the mode is
    // only dropped once the descriptor is known to be a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {OpenedFile::kNotRegular, nullptr};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return {};
    }
    return {OpenedFile::kOpened, std::unique_ptr<FileByteSource>(new FileByteSource(
                                     fd, static_cast<std::uint64_t>(info.st_size)))};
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

}  // namespace tonvara
