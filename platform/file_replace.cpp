#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace tonvara {
namespace {

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a file of a short name of our own beside the target, so any target name the folder
// can hold also works for it. A new file gets 0666 less the umask from the kernel itself: the
// umask is process-wide, and reading it by setting it would race with other threads. The file
// replacing an existing one takes that one's permissions.
int CreateTemporaryBeside(const std::filesystem::path& target, std::string& name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, ".tonvara-%08x.tmp", static_cast<unsigned>(random()));
        name = (target.parent_path() / leaf).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable: until the folder's entry reaches the disk, a crash could
// leave the old file, or none.
bool SyncFolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder at all; that is no failure of this write.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

}  // namespace

FileReplaceResult ReplaceFileWith(const std::string& path,
                                  std::initializer_list<std::span<const std::uint8_t>> parts) {
    // stat() looks at what the path names without opening it: a pipe is never waited on.
    std::filesystem::path target(path);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return FileReplaceResult::NotRegular;
    if (!exists && errno != ENOENT)
        return FileReplaceResult::CannotCreate;
    if (exists) {
        // Through a link to the file it names, which the rename then replaces.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr)
            target = resolved;
    }

    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return FileReplaceResult::CannotCreate;
    bool ok = !exists || ::fchmod(fd, existing.st_mode & 07777) == 0;
    for (const std::span<const std::uint8_t> part : parts)
        ok = ok && WriteAll(fd, part);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0)
        return SyncFolderOf(target) ? FileReplaceResult::Written : FileReplaceResult::WriteFailed;
    ::unlink(temporary.c_str());
    return FileReplaceResult::WriteFailed;
}

}  // namespace tonvara
