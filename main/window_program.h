#pragma once
// Hands this process over to the windowed tuner's own program.

namespace tonvara {

// Runs the window program in this process's place with the same arguments, so the window
// keeps this process's identity (signals, parent, desktop launch). The program is looked for
// beside this one's own file (a build tree) and where it is installed relative to it, never by
// the environment. Returns only when it cannot be run, with 1 after one line on stderr.
int RunWindowProgram(char** argv);

}  // namespace tonvara
