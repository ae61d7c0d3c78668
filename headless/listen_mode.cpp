#include "headless/listen_mode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <memory>
#include <ostream>
#include <string>

#include "analysis/window_analysis.h"
#include "audio/capture_window.h"
#include "audio/microphone_capture.h"
#include "headless/analysis_tsv.h"
#include "platform/message_sink.h"
#include "platform/notice_queue.h"
#include "platform/terminal_text.h"

namespace tonvara {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// Installs the stop handlers for the lifetime of the object, restoring the previous ones.
class StopSignals {
  public:
    StopSignals() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = &RequestStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace

std::chrono::steady_clock::time_point ListenDeadline(std::chrono::steady_clock::time_point now,
                                                     std::optional<double> seconds) {
    using Clock = std::chrono::steady_clock;
    // Converted in floating point, so a span beyond the clock's range cannot wrap round.
    if (!seconds || std::chrono::duration<double>(*seconds) >= Clock::time_point::max() - now)
        return Clock::time_point::max();
    return now +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*seconds));
}

int RunListenMode(AudioDeviceFactory& devices, const std::string& sourceName,
                  std::optional<double> seconds, std::ostream& out, std::ostream& err,
                  const AnalysisOptions& options) {
    StreamMessageSink messages(err);
    StopSignals signals;

    // Each window is analysed on this thread as soon as it is captured, so every pass gets its
    // line: the classic analysis's once per block, the precision analysis's after every
    // fragment whose window holds no lost sound, as often as the window reads.
    const NoteTable notes(options.freqOfA4);
    auto analysis = std::make_unique<WindowAnalysis>(options.mode);
    auto samples = std::make_unique<std::array<double, kBlockSamples>>();
    const bool precision = options.mode == AnalysisMode::Precision;
    std::size_t line = 0;
    CaptureWindow window;
    NoticeQueue loop;
    auto capture = std::make_unique<MicrophoneCapture>(
        devices, messages, loop.Executor(),
        [&](std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap) {
            const bool blockDone = window.Add(fragment, followsGap);
            if (!(precision ? window.Unbroken() : blockDone))
                return;
            std::ranges::copy(window.Samples(), samples->begin());
            const PitchReading& reading =
                analysis->Analyse(*samples, window.Start(), notes, options.droneHz).reading;
            if (precision)
                WritePrecisionTsvLine(out, line, window.Start(), reading);
            else
                WriteTsvLine(out, line, reading);
            ++line;
            out << std::flush;
        });
    capture->Init();
    capture->SetSourceName(sourceName);

    int status = 0;
    if (capture->OpenCapture().ok()) {
        // Capture falls back to the default source on its own; on a terminal, say so. Only the
        // open knows: a monitor source is captured although no list of sources names it.
        if (capture->OnDefaultInstead()) {
            err << "No capture source is named \"" << ForTerminal(sourceName)
                << "\"; listening to the default source.\n";
        }
        if (options.mode == AnalysisMode::Precision)
            WritePrecisionTsvHeader(out);
        else
            WriteTsvHeader(out);
        out << std::flush;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point until = ListenDeadline(Clock::now(), seconds);
        // Short waits, so a stop signal or a lost server is seen within 50 ms.
        while (!stopRequested && Clock::now() < until && !capture->Lost()) {
            loop.RunOne(std::chrono::milliseconds(50));
        }
        // A lost server ends the run as a failure; its one line is among the notices run here.
        if (capture->Lost()) {
            status = 1;
        }
        capture->CloseCapture();
        loop.RunPending();
    } else {
        status = 1;
    }
    return status;
}

}  // namespace tonvara
