/*
 * Holds one process-wide set of metronome options, default-built on first call.
 */
#include "metronome/metronome_options.h"

namespace tonvara {

MetronomeOptions& MetronomeOpts() {
    static MetronomeOptions options;
    return options;
}

}  // namespace tonvara
