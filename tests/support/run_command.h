#pragma once
// Runs the program, or any shell command line, the way a player types it, and keeps what it
// printed and how it ended; none runs past its deadline.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace tonvara::test {

struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not start
    std::string out;
};

struct MeasuredRun : CommandRun {
    long peakKiB = 0;       // the program's peak resident size
    bool timedOut = false;  // killed at the deadline
};

struct EarlyRun : MeasuredRun {
    bool stoppedEarly = false;  // killed once the output held the lines wanted
};

// The command line run by the shell (or, with `replaceShell`, the command replacing the shell,
// so its peak resident size is the program's own), stdout captured; stderr joins it when the
// line says 2>&1. Once `deadline` has passed, it is killed with everything it started, and its
// output says so. With `lines` > 0, it is stopped as soon as its output holds that many lines,
// which tells a program that prints as it goes from one that prints at the end.
inline EarlyRun RunUntilLines(const std::string& line, std::chrono::seconds deadline,
                              std::size_t lines, bool replaceShell = true) {
    EarlyRun run;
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
        if (lines > 0 &&
            static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n')) >= lines) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            run.stoppedEarly = true;
            break;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // Killed after its last line but before it could exit on its own: not early after all.
    run.stoppedEarly = run.stoppedEarly && WIFSIGNALED(status);
    run.status = WIFEXITED(status) && !run.timedOut ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// The command replacing the shell, so its peak resident size is the program's own.
inline MeasuredRun RunMeasured(const std::string& line, std::chrono::seconds deadline) {
    return RunUntilLines(line, deadline, 0);
}

// The command line as a player types it into a shell; 60 s at most.
inline CommandRun RunCommand(const std::string& line,
                             std::chrono::seconds deadline = std::chrono::seconds(60)) {
    const MeasuredRun run = RunUntilLines(line, deadline, 0, false);
    return {run.status, run.out};
}

// `program arguments` with no display and no sound server reachable, as the terminal modes
// must manage.
inline CommandRun RunWithoutDisplayOrServer(const std::string& program,
                                            const std::string& arguments) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent " +
                      program + " " + arguments);
}

}  // namespace tonvara::test
