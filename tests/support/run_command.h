#pragma once
// Runs the program, or any shell command line, the way a player types it, and keeps what it
// printed and how it ended.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace tonvara::test {

struct CommandRun {
    int status = -1;  // the exit status; -1 when it did not exit normally or could not start
    std::string out;
};

// stdout is captured; stderr joins it when the line says 2>&1.
inline CommandRun RunCommand(const std::string& line) {
    CommandRun run;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), chunk.size(), pipe))
        run.out += chunk.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// `program arguments` with no display and no sound server reachable, as the terminal modes
// must manage.
inline CommandRun RunWithoutDisplayOrServer(const std::string& program,
                                            const std::string& arguments) {
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY PULSE_SERVER=unix:/nonexistent " +
                      program + " " + arguments);
}

}  // namespace tonvara::test
