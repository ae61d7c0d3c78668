#pragma once
// The terminal tuner: captures the default source through the device layer, analyses every block
// as it comes (BlockAnalysis) and prints one line per block in the format of the headless
// analysis ("block\ttime\tf0_hz\tnote\tname\tcents"), flushed per line. Needs no display.
// Main thread; takes over SIGINT and SIGTERM while it runs.

#include <chrono>
#include <iosfwd>
#include <optional>

#include "analysis/block_analysis.h"
#include "platform/audio_device.h"

namespace tonvara {

// Listens to an input of `devices` for `seconds` (none: until SIGINT or SIGTERM), then closes
// capture and returns 0. A capture device that does not open, or whose sound server goes away,
// gets its error line on `err` and 1.
// When a listen of `seconds` started at `now` ends: never without a duration, nor when the
// duration reaches past what the clock can count.
std::chrono::steady_clock::time_point ListenDeadline(std::chrono::steady_clock::time_point now,
                                                     std::optional<double> seconds);

// Notes and cents are named from `options.freqOfA4`.
int RunListenMode(AudioDeviceFactory& devices, std::optional<double> seconds, std::ostream& out,
                  std::ostream& err, const AnalysisOptions& options = {});

}  // namespace tonvara
