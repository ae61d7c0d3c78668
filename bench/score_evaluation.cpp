// The whole chain of --score on every bundled piece: takes with a known detune on every note
// (uniform within 25 cents either way), at the tempo asked for, generated (exact truth, with and
// without vibrato) and rendered by fluidsynth's violin (its samples' own tuning and vibrato
// taken out by an in-tune render of the same piece: the figure is the measured difference
// against the detune); then the generated take with one of its first notes left out and a note
// added after its 8th, which must be named missed and extra. Prints per piece the notes, how many
// were matched, the mean and largest error in cents, and how many played notes were named extra
// (none was played).
//
//   score_evaluation [--tempo PERCENT] [--pieces N] [--no-render]

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "headless/score_report.h"
#include "score/performance.h"
#include "score/score_file.h"
#include "tests/score/generated_take.h"
#include "tests/score/score_render.h"

namespace {

using namespace tonvara;

struct Figures {
    int notes = 0;
    int matched = 0;
    double sumError = 0.0;
    double maxError = 0.0;
    int beyond = 0;  // notes more than 1.5 cents off
    int extras = 0;  // played notes named extra in a take that has none

    void Add(double error) {
        ++matched;
        beyond += std::abs(error) > 1.5;
        sumError += std::abs(error);
        maxError = std::max(maxError, std::abs(error));
    }
    void Print(const char* what) const {
        std::printf(
            "  %-10s %4d/%-4d matched, error mean %.2f max %.2f cents, %d beyond 1.5, %d extra\n",
            what, matched, notes, matched > 0 ? sumError / matched : 0.0, maxError, beyond, extras);
    }
};

std::vector<ScoredNote> Follow(const Performance& performance, const DegreeReference& reference,
                               const std::vector<std::int16_t>& samples,
                               std::vector<ExtraNote>* extras = nullptr) {
    ScoreFollower follower(performance, reference, FollowMode::Free);
    for (const HeardNote& note : HeardNotesOfTake(samples, reference)) {
        follower.Play(note);
    }
    follower.Finish();
    if (extras) {
        *extras = follower.Extras();
    }
    return follower.Notes();
}

}  // namespace

int main(int argc, char** argv) {
    double tempo = 0.7;
    std::size_t most = 1000;
    bool render = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--tempo") && i + 1 < argc) {
            tempo = std::atof(argv[++i]) / 100.0;
        } else if (!std::strcmp(argv[i], "--pieces") && i + 1 < argc) {
            most = static_cast<std::size_t>(std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--no-render")) {
            render = false;
        }
    }
    std::vector<std::filesystem::path> pieces;
    for (const auto& entry : std::filesystem::directory_iterator(TONVARA_PIECES)) {
        pieces.push_back(entry.path());
    }
    std::sort(pieces.begin(), pieces.end());
    pieces.resize(std::min(pieces.size(), most));
    // A folder of this run's own: two runs at once would otherwise render over each other's
    // takes and measure the mixture.
    std::string work =
        (std::filesystem::temp_directory_path() / "tonvara-score-evaluation-XXXXXX").string();
    if (!mkdtemp(work.data())) {
        std::perror("score_evaluation: a folder for the renders");
        return 1;
    }
    const NoteTable table;
    Figures all[3];
    int faultsNamed = 0, faultsTried = 0;
    std::mt19937 random(36);
    for (const auto& path : pieces) {
        const Score score = *ReadScoreFile(path.string()).score;
        const DegreeReference reference(kDefaultFreqOfA4, score.Key());
        const Performance performance = Perform(score, tempo);
        std::vector<double> detunes;
        for (std::size_t k = 0; k < performance.notes.size(); ++k) {
            detunes.push_back(std::uniform_real_distribution<double>(-25.0, 25.0)(random));
        }
        std::printf("%s (%zu notes, %.0f %%)\n", path.filename().c_str(), performance.notes.size(),
                    tempo * 100);
        const char* names[] = {"generated", "vibrato", "violin"};
        for (int kind = 0; kind < 3; ++kind) {
            Figures figures;
            figures.notes = static_cast<int>(performance.notes.size());
            std::vector<ScoredNote> scored, inTune;
            std::vector<ExtraNote> extras;
            if (kind < 2) {
                test::TakeChanges changes;
                changes.detuneCents = detunes;
                changes.vibratoCents = kind == 1 ? 20.0 : 0.0;
                scored =
                    Follow(performance, reference,
                           test::GeneratedTake(performance, reference, changes).samples, &extras);
            } else {
                if (!render) {
                    continue;
                }
                const auto detuned = test::RenderScoreTake(performance, detunes, {}, {}, work);
                const auto plain = test::RenderScoreTake(performance, {}, {}, {}, work);
                if (!detuned || !plain) {
                    std::printf("  fluidsynth failed\n");
                    continue;
                }
                scored = Follow(performance, reference, detuned->samples, &extras);
                inTune = Follow(performance, reference, plain->samples);
            }
            for (std::size_t k = 0; k < scored.size(); ++k) {
                if (scored[k].played < 0 || (!inTune.empty() && inTune[k].played < 0)) {
                    continue;
                }
                figures.Add(scored[k].cents - (inTune.empty() ? 0.0 : inTune[k].cents) -
                            detunes[k]);
            }
            figures.extras = static_cast<int>(extras.size());
            figures.Print(names[kind]);
            all[kind].notes += figures.notes;
            all[kind].matched += figures.matched;
            all[kind].sumError += figures.sumError;
            all[kind].maxError = std::max(all[kind].maxError, figures.maxError);
            all[kind].beyond += figures.beyond;
            all[kind].extras += figures.extras;
        }
        // The first note from the 4th on with other pitches either side (of two equal notes
        // with one played, the first counts as played).
        int drop = 3;
        while (drop + 1 < static_cast<int>(performance.notes.size()) &&
               (performance.notes[drop].note == performance.notes[drop - 1].note ||
                performance.notes[drop].note == performance.notes[drop + 1].note)) {
            ++drop;
        }
        if (performance.notes.size() > 8 && drop < 7) {
            test::TakeChanges changes;
            changes.dropped = {drop};
            changes.added = {{7, performance.notes[7].note + 6}};
            std::vector<ExtraNote> extras;
            const std::vector<ScoredNote> scored =
                Follow(performance, reference,
                       test::GeneratedTake(performance, reference, changes).samples, &extras);
            int missed = 0;
            for (const ScoredNote& note : scored) {
                missed += note.verdict == NoteVerdict::Missed;
            }
            const bool named = missed == 1 && scored[drop].verdict == NoteVerdict::Missed &&
                               extras.size() == 1 && extras[0].after == 7;
            faultsNamed += named;
            ++faultsTried;
            std::printf("  missed and extra %s\n", named ? "named right" : "NOT named right");
        }
    }
    std::printf("all pieces\n");
    all[0].Print("generated");
    all[1].Print("vibrato");
    if (render) {
        all[2].Print("violin");
    }
    std::printf("  missed and extra named right in %d of %d pieces\n", faultsNamed, faultsTried);
    std::filesystem::remove_all(work);
    return 0;
}
