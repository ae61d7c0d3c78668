#pragma once
// In-memory values of the audio engine that outlive a run (kept in the settings). The engine
// owns them; read and written on the UI thread only.

#include <string>

namespace tonvara {

struct AudioOptions {
    int recTimeIndex = 1;       // index into the record-time table; the store clamps it
    int recRepeating = 1;       // loop recording: 0 off, any other value on
    std::string inputDevice{};  // the capture source's name; empty: the server's default
};

}  // namespace tonvara
