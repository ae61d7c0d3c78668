#pragma once
// The terminal tuner: captures a source through the device layer, runs the analysis pass on each
// window as it comes (WindowAnalysis, on this thread) and prints one line per pass in the format
// of the headless analysis ("block\ttime\tf0_hz\tnote\tname\tcents"), flushed per line: the
// classic analysis once per block, the precision analysis after every captured fragment (43
// lines a second, each timed at its window's start), as the window reads them. Needs no display.
// Main thread; takes over SIGINT and SIGTERM while it runs.

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>

#include "analysis/block_analysis.h"
#include "platform/audio_device.h"

namespace tonvara {

// When a listen of `seconds` started at `now` ends: never without a duration, nor when the
// duration reaches past what the clock can count.
std::chrono::steady_clock::time_point ListenDeadline(std::chrono::steady_clock::time_point now,
                                                     std::optional<double> seconds);

// Listens to the source named `sourceName` (empty: the default source) on `devices` for `seconds`
// (none: until SIGINT or SIGTERM), reading the pitch as `options` say (mode, and the A4 notes and
// cents are named from), then closes capture and returns 0. A source of that name that does not
// exist is said on `err`, and the default source is heard instead. A capture device that does
// not open gets its error line on `err` and 1; so does a sound server that goes away, its line
// said wherever `devices` say it.
int RunListenMode(AudioDeviceFactory& devices, const std::string& sourceName,
                  std::optional<double> seconds, std::ostream& out, std::ostream& err,
                  const AnalysisOptions& options = {});

}  // namespace tonvara
