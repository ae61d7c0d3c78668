/*
 * Runs the aubiopitch command-line program through the shell and reads its pitch track from the
 * text it prints.
 */
#include "yin_reference.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tonvara::room {

bool YinAvailable() {
    // Finding the program on the path is enough if its help call exits with an error.
    return std::system("aubiopitch --help >/dev/null 2>&1") == 0 ||
           std::system("command -v aubiopitch >/dev/null 2>&1") == 0;
}

std::vector<double> YinTrack(const std::string& wavPath) {
    const std::string command = "aubiopitch -i '" + wavPath + "' -p yin -B 8192 -H 8192 -u Hz";
    std::vector<double> track;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return track;
    double seconds = 0.0, hz = 0.0;
    // Only the pitch is kept, so an entry's index stands for its time; reading stops at the first
    // pair that doesn't parse.
    while (std::fscanf(pipe.get(), "%lf %lf", &seconds, &hz) == 2)
        track.push_back(hz);
    return track;
}

}  // namespace tonvara::room
