/*
 * Runs recorded samples through intake and analyser block by block and prints one tab-separated
 * line for each. Everything happens in the calling thread: each block is taken in, analysed and
 * read back before the next.
 */
#include "analysis/analysis_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

#include "analysis/note_table.h"
#include "analysis/sample_intake.h"
#include "analysis/spectrum_analyzer.h"

namespace tonvara {

void WriteAnalysisTable(std::span<const std::int16_t> samples, std::ostream& out) {
    auto analyzer = std::make_unique<SpectrumAnalyzer>(Doreme());
    auto playerFeed = std::make_unique<FilePlayerFeed>();
    SampleIntake intake(analyzer->Handoff(), *playerFeed);
    // The file stands in for the microphone, its blocks alternating between the two capture
    // blocks as the device's buffers do.
    auto captureBlocks = std::make_unique<std::array<std::array<std::int16_t, kBlockSamples>, 2>>();
    intake.SetCaptureBlocks((*captureBlocks)[0].data(), (*captureBlocks)[1].data());

    out << "block\ttime\tf0_hz\tnote\tname\tcents\n";
    // Integer division drops the tail: 20000 samples give 2 blocks and leave 3616 unread.
    const std::size_t blocks = samples.size() / kBlockSamples;
    for (std::size_t i = 0; i < blocks; ++i) {
        auto& capture = (*captureBlocks)[i % 2];
        std::copy_n(samples.begin() + i * kBlockSamples, kBlockSamples, capture.begin());
        intake.IntakeCaptureBlock(static_cast<int>(i % 2));
        // Must follow each intake at once, since the handoff keeps only the newest block.
        analyzer->RunPendingPass();
        const PitchReading reading = analyzer->ReadPitchReading();
        char line[160];
        // Block 1 starts at 8192 / 44100 = 0.185760 s. The temporary string gives %s a terminated
        // name and lives until snprintf returns.
        std::snprintf(line, sizeof line, "%zu\t%.6f\t%.3f\t%d\t%s\t%.3f\n", i,
                      static_cast<double>(i * kBlockSamples) / kSampleRate, reading.Current(),
                      reading.noteIndex, std::string(NoteDisplayName(reading.noteIndex)).c_str(),
                      reading.deviationCents);
        out << line;
    }
}

}  // namespace tonvara
