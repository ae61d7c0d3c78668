#pragma once
// Runs the program, or any shell command line, the way a player types it, and keeps what it
// printed and how it ended; none runs past its deadline.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/types.h>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace tonvara::test {

struct MeasuredRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not start
    std::string out;
    long peakKiB = 0;       // the program's peak resident size
    bool timedOut = false;  // killed at the deadline
};

// The command line run by the shell (or, with `replaceShell`, the command replacing the shell,
// so its peak resident size is the program's own), stdout captured; stderr joins it when the
// line says 2>&1. Once `deadline` has passed, it is killed with everything it started, and its
// output says so.
inline MeasuredRun RunMeasured(const std::string& line, std::chrono::seconds deadline,
                               bool replaceShell = true) {
    MeasuredRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string command = replaceShell ? "exec " + line : line;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::array<char, 512> chunk;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd readable{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            run.timedOut = true;
            run.out += "\n[still running after " + std::to_string(deadline.count()) +
                       " s, killed: " + line + "]\n";
            break;
        }
        const ssize_t n = read(out[0], chunk.data(), chunk.size());
        if (n <= 0)
            break;
        run.out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) && !run.timedOut ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

using CommandRun = MeasuredRun;

// The command line as a player types it into a shell; 60 s at most.
inline CommandRun RunCommand(const std::string& line,
                             std::chrono::seconds deadline = std::chrono::seconds(60)) {
    return RunMeasured(line, deadline, false);
}

// `program arguments` with no display and no sound server reachable, as the terminal modes
// must manage.
inline CommandRun RunWithoutDisplayOrServer(const std::string& program,
                                            const std::string& arguments) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent " +
                      program + " " + arguments);
}

}  // namespace tonvara::test
