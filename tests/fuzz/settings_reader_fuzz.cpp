// The settings file is read at every start and may have been edited by hand: whatever it holds,
// every value must read as a number in its range (or its default), the custom intonation table
// inside its bound, and anything said about it in one line.

#include <stdlib.h>

#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/settings.h"

namespace {

// Each input becomes an ini file in this scratch folder, is loaded through ProfileStore and
// Settings, and the values read back are checked against their ranges. A failed check aborts,
// which the fuzzer reports as a crash. The folder is made once before the first input and shared
// by all runs, each of which deletes its file at the end.
std::filesystem::path folder;

void Check(bool holds) {
    if (!holds)
        std::abort();
}

bool OneLine(const std::string& text) {
    return text.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Writable arrays, not literals, because mkdtemp replaces the X's in place; it returns null on
    // failure, which selects the fallback.
    char pattern[] = "/dev/shm/tonvara-settings-fuzz-XXXXXX";
    char fallback[] = "/tmp/tonvara-settings-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made ? made : mkdtemp(fallback);
    // Registered after the global folder was constructed, so it runs before that path is
    // destroyed. An abort skips exit handlers.
    std::atexit([] { std::filesystem::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tonvara;
    const std::filesystem::path path = folder / "Tonvara.ini";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        ProfileStore store(QString::fromStdString(path.string()));
        const Settings settings(store);
        const SetupValues& setup = settings.SetupAtStart();
        Check(setup.freqOfA4 >= kLowestFreqOfA4 && setup.freqOfA4 <= kHighestFreqOfA4);
        Check(setup.key.Tonic() >= 0 && setup.key.Tonic() <= 11);
        Check(setup.tuning >= -12 && setup.tuning <= 12);
        for (int step = 0; step < kChromaticSteps; ++step) {
            // A strict comparison: an offset equal to the bound fails, and so does NaN, for which
            // every ordering is false.
            Check(std::abs(settings.CustomOffsets()[step]) < kMaxStepOffsetCents);
            Check(std::abs(setup.profile.OffsetCents(step)) < kMaxStepOffsetCents);
        }
        Check(OneLine(settings.CustomTableProblem()));
        Check(settings.MetronomeTempo() >= 30 && settings.MetronomeTempo() <= 300);
        Check(settings.MetronomeRhythm() >= 0 && settings.MetronomeRhythm() <= 6);
        Check(settings.VerticalRatioKey() >= 0 && settings.VerticalRatioKey() <= 6);
        Check(settings.HarmonicsKind() == 0 || settings.HarmonicsKind() == 1);
        Check(settings.TrainingNoteSeconds() >= 1 && settings.TrainingNoteSeconds() <= 3);
        const ListenTo listenTo = settings.ListenWhilePlaying();
        Check(listenTo == ListenTo::Recording || listenTo == ListenTo::Me ||
              listenTo == ListenTo::Both);
        // These three results are not checked; the calls only have to survive whatever the file
        // holds.
        settings.RememberedMicLevel("alsa_input.usb");
        settings.Placement();
        settings.MasterPaneWidth();
    }
    std::filesystem::remove_all(path);
    return 0;
}
