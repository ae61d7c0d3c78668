#pragma once
// Writing a file the player names, whole or not at all. The path must name a regular file or
// nothing: a pipe, a device or a folder is refused at once, without being opened, so a save
// never waits for a reader of a pipe. The bytes go to a temporary file beside the target and
// are renamed over it only once they are all on the disk, so a failed write (a full disk)
// leaves the file that was there as it was. A link is followed: the file it names is replaced.
// Plain C++; any thread; blocking file I/O.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace tonvara {

enum class FileReplaceResult {
    Written,
    NotRegular,    // the path names a pipe, a device or a folder; nothing was touched
    CannotCreate,  // the folder is missing or not writable; nothing was written
    WriteFailed,   // a write failed part-way (a full disk, a quota); the temporary file is gone
};

// Replaces the file at `path` with `parts`, one after the other.
FileReplaceResult ReplaceFileWith(const std::string& path,
                                  std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace tonvara
