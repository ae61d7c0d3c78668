#include "audio/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>

#include "analysis/analysis_sizes.h"

namespace tonvara {
namespace {

static_assert(std::endian::native == std::endian::little,
              "samples are written in memory order, which WAV requires to be little-endian");

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutTag(std::uint8_t* at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(tag[i]);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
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

bool TakeModeOfExisting(int fd, const std::string& path) {
    struct stat existing;
    if (::stat(path.c_str(), &existing) != 0)
        return true;
    return ::fchmod(fd, existing.st_mode & 07777) == 0;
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

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t sampleBytes) {
    std::array<std::uint8_t, kWavHeaderBytes> h{};
    PutTag(&h[0], "RIFF");
    Put32(&h[4], sampleBytes + kWavHeaderBytes - 8);
    PutTag(&h[8], "WAVE");
    PutTag(&h[12], "fmt ");
    Put32(&h[16], 18);
    Put16(&h[20], 1);                // PCM
    Put16(&h[22], 1);                // mono
    Put32(&h[24], kSampleRate);      // samples per second
    Put32(&h[28], 2 * kSampleRate);  // bytes per second
    Put16(&h[32], 2);                // block alignment
    Put16(&h[34], 16);               // bits per sample
    Put16(&h[36], 0);                // extra format bytes
    PutTag(&h[38], "data");
    Put32(&h[42], sampleBytes);
    return h;
}

WavWriteResult WriteWavFile(const std::string& path, std::span<const std::int16_t> samples) {
    // The RIFF size field counts everything after it; more would wrap into a corrupt file.
    if (samples.size_bytes() > UINT32_MAX - (kWavHeaderBytes - 8))
        return WavWriteResult::WriteFailed;
    const std::filesystem::path target(path);
    std::string temp;
    const int fd = CreateTemporaryBeside(target, temp);
    if (fd < 0)
        return WavWriteResult::CannotCreate;

    const auto header = WavHeader(static_cast<std::uint32_t>(samples.size_bytes()));
    bool ok = TakeModeOfExisting(fd, path) && WriteAll(fd, header.data(), header.size()) &&
              WriteAll(fd, samples.data(), samples.size_bytes()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return SyncFolderOf(target) ? WavWriteResult::Ok : WavWriteResult::WriteFailed;
    ::unlink(temp.c_str());
    return WavWriteResult::WriteFailed;
}

}  // namespace tonvara
