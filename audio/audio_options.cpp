/*
 * Holds one process-wide options object, created on the first call.
 */
#include "audio/audio_options.h"

namespace tonvara {

AudioOptions& AudioOpts() {
    static AudioOptions options;
    return options;
}

}  // namespace tonvara
