#pragma once
// Files that fight back, for the tests of writers: a disk that fills up, and a pipe named as
// the file to write, which holds a writer in open() until something reads it.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tonvara::test {

// While it lives, no file of the process can grow past `bytes`: a write beyond fails (EFBIG)
// as one on a full disk does (ENOSPC). Files already larger stay as they are.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Without this the process would be killed by the signal instead of seeing the error.
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// A pipe at `path` that nobody reads. Should a writer still be waiting on it after `patience`,
// it is read (and emptied) so that the writer, and the test, go on; Waited() says it was.
class UnreadPipe {
  public:
    UnreadPipe(std::string path, std::chrono::seconds patience) : path_(std::move(path)) {
        unlink(path_.c_str());
        made_ = mkfifo(path_.c_str(), 0600) == 0;
        rescuer_ = std::thread([this, patience] {
            const auto end = std::chrono::steady_clock::now() + patience;
            while (!done_ && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (done_)
                return;
            waited_ = true;
            // Not blocking: a writer waiting in open() is already counted, so the reads wait for
            // its bytes and end when it closes.
            const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0)
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            char sink[4096];
            while (fd >= 0 && read(fd, sink, sizeof sink) > 0) {
            }
            if (fd >= 0)
                close(fd);
        });
    }
    ~UnreadPipe() {
        done_ = true;
        rescuer_.join();
        unlink(path_.c_str());
    }
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;

    bool Made() const { return made_; }
    bool Waited() const { return waited_; }
    bool StillAPipe() const {
        struct stat s {};
        return stat(path_.c_str(), &s) == 0 && S_ISFIFO(s.st_mode);
    }

  private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> done_{false};
    std::atomic<bool> waited_{false};
    std::thread rescuer_;
};

}  // namespace tonvara::test
