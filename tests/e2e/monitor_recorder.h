#pragma once
// Test helper: records the private test server's sink monitor with parec into a raw file of
// 16-bit mono samples at 44100 Hz, and reads such a file back.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tonvara {

// parec writing the sink's monitor as raw 16-bit mono samples into a file, for as long as the
// object lives.
class MonitorRecorder {
  public:
    explicit MonitorRecorder(const std::filesystem::path& rawFile) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int fd = ::open(rawFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDOUT_FILENO);
            ::execlp("parec", "parec", "-d", "tsink.monitor", "--latency-msec=20", "--format=s16le",
                     "--rate=44100", "--channels=1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~MonitorRecorder() { Stop(); }
    bool Started() const { return pid_ > 0; }
    void Stop() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

inline std::vector<std::int16_t> ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace tonvara
