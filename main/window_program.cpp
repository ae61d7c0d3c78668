/*
 * Resolves the running binary's own path, derives two candidate paths from its directory, and
 * replaces the process image with the first one that is executable.
 */
#include "window_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tonvara {

int RunWindowProgram(char** argv) {
    std::error_code error;
    // The link names the file actually running, whatever argv[0] or PATH says.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        std::fprintf(stderr, "tonvara: cannot find the window program: %s\n",
                     error.message().c_str());
        return 1;
    }
    const std::filesystem::path dir = self.parent_path();
    const std::filesystem::path installed =
        (dir / TONVARA_WINDOW_PROGRAM_FROM_BINDIR).lexically_normal();
    const std::filesystem::path beside = dir / TONVARA_WINDOW_PROGRAM_NAME;
    // The installed path is tried first; if the chosen program then fails to start, the other is
    // not tried.
    for (const std::filesystem::path& program : {installed, beside}) {
        if (::access(program.c_str(), X_OK) == 0) {
            ::execv(program.c_str(), argv);
            // Reached only on failure, since a successful execv does not return.
            std::fprintf(stderr, "tonvara: cannot start %s: %s\n", program.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    std::fprintf(stderr, "tonvara: the window program is missing (looked for %s and %s)\n",
                 installed.c_str(), beside.c_str());
    return 1;
}

}  // namespace tonvara
