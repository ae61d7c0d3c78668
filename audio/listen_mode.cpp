/*
 * Runs pitch analysis as a console program: it opens capture, pumps the notice loop on the calling
 * thread and prints one tab-separated row per captured block. Analysis and printing happen inside
 * the block observer, so the loop has to keep running for rows to appear. The run ends at the time
 * limit or on SIGINT or SIGTERM. The message sink and the signal handlers are process-wide and are
 * replaced only for the duration of the run.
 */
#include "audio/listen_mode.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "analysis/note_table.h"
#include "analysis/sample_intake.h"
#include "analysis/spectrum_analyzer.h"
#include "audio/wave_capture.h"
#include "platform/message_sink.h"
#include "platform/notice_queue.h"

namespace tonvara {
namespace {

// A handler may portably write only a few types, this one among them; the handler just sets the
// flag and the loop polls it.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// Installs the stop handlers for the lifetime of the object, restoring the previous ones.
class StopSignals {
  public:
    StopSignals() {
        // Cleared before the handlers go in: a stop left from an earlier run must not end this
        // one, and a signal right after installation must not be wiped.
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

// Device errors go to `err` as plain lines.
class StreamSink final : public MessageSink {
  public:
    explicit StreamSink(std::ostream& err) : err_(err) {}
    void Warning(const std::string& text) override { err_ << "tonvara: " << text << '\n'; }
    void Error(const std::string& text) override { err_ << "tonvara: " << text << '\n'; }

  private:
    std::ostream& err_;
};

}  // namespace

int RunListenMode(std::optional<double> seconds, std::ostream& out, std::ostream& err) {
    StreamSink sink(err);
    MessageSink& previousSink = Messages();
    // The sink is a local object, so each way out of this function has to reinstall the previous
    // one.
    InstallMessageSink(&sink);
    StopSignals signals;

    // Its own analyser, run on this thread right after each block, so every block gets its line.
    auto analyzer = std::make_unique<SpectrumAnalyzer>(Doreme());
    auto playerFeed = std::make_unique<FilePlayerFeed>();
    SampleIntake intake(analyzer->Handoff(), *playerFeed);
    NoticeQueue loop;
    // Declared after the analyser, intake and loop it works with, so it is destroyed before them.
    auto capture = std::make_unique<WaveCapture>(intake);
    capture->Init(loop.Executor());

    std::size_t block = 0;
    capture->SetBlockObserver([&](int) {
        analyzer->RunPendingPass();
        const PitchReading reading = analyzer->ReadPitchReading();
        char line[160];
        // The time is the start of the block, counted from the first one: with 8192 samples at
        // 44100 Hz, block 1 prints 0.185760.
        std::snprintf(line, sizeof line, "%zu\t%.6f\t%.3f\t%d\t%s\t%.3f\n", block,
                      static_cast<double>(block * kBlockSamples) / kAnalysisFormat.samplesPerSecond,
                      reading.Current(), reading.noteIndex,
                      std::string(NoteDisplayName(reading.noteIndex)).c_str(),
                      reading.deviationCents);
        // Flushed per row, so a program reading through a pipe sees each block as it comes.
        out << line << std::flush;
        ++block;
    });

    int status = 0;
    // The column header waits for a successful open; a failed run writes nothing to `out` and
    // returns 1.
    if (capture->OpenCapture().ok()) {
        out << "block\ttime\tf0_hz\tnote\tname\tcents\n" << std::flush;
        using Clock = std::chrono::steady_clock;
        const auto until = seconds ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(*seconds))
                                   : Clock::time_point::max();
        // Short waits, so a stop signal is seen within 50 ms.
        while (!stopRequested && Clock::now() < until) {
            loop.RunOne(std::chrono::milliseconds(50));
        }
        // Closing comes first, then the notices still queued are run while capture and analyser
        // exist.
        capture->CloseCapture();
        loop.RunPending();
    } else {
        status = 1;
    }
    InstallMessageSink(&previousSink);
    return status;
}

}  // namespace tonvara
