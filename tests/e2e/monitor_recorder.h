#pragma once
// Test helper: parec writing the private server's sink monitor as raw 16-bit mono samples at
// 44100 Hz into a file, for as long as the object lives, and the reader of such a file.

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

namespace tonvara::test {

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
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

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

inline std::vector<std::int16_t> ReadRawSamples(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

}  // namespace tonvara::test
