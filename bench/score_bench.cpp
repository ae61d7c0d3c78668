// Costs of pieces: opening a 300-bar score (target 200 ms, text and MusicXML) and, on the UI
// thread, the follower taking a played note and aligning the whole take again, and with it what
// the Pieces window gathers for its view (target 0.1 ms a pass; a note ends at most once a pass).

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "music/degree_reference.h"
#include "music/note_table.h"
#include "score/jianpu_text.h"
#include "score/musicxml_reader.h"
#include "score/performance.h"
#include "score/play_along.h"
#include "score/score_follower.h"

namespace {

using namespace tonvara;

constexpr int kBars = 300;

// 300 bars of 4/4 under 1 = D: quarters, eighths, sixteenths, dashes and octave marks.
std::string ThreeHundredBars() {
    const char* const bars[] = {"| 1 2 3 4 ", "| 5_6_ 5_3_ 2 - ", "| 3__4__5__6__ 5 1' 7 ",
                                "| 6, - 5, 0 "};
    std::string text = "title: bench\n1=D 4/4 ♩=96\n";
    for (int i = 0; i < kBars; ++i) {
        text += bars[i % 4];
        if (i % 4 == 3) {
            text += "|\n";
        }
    }
    return text;
}

// The same bars as MusicXML, written plainly (the reader's cost is in its elements).
std::string ThreeHundredBarsXml() {
    std::string xml =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"/></part-list>"
        "<part id=\"P1\">";
    for (int i = 0; i < kBars; ++i) {
        xml += "<measure number=\"" + std::to_string(i + 1) + "\">";
        if (i == 0) {
            xml +=
                "<attributes><divisions>4</divisions><key><fifths>2</fifths></key><time>"
                "<beats>4</beats><beat-type>4</beat-type></time></attributes>";
        }
        for (int n = 0; n < 8; ++n) {
            xml += "<note><pitch><step>" + std::string(1, "DEFGABCD"[n]) +
                   "</step><octave>4</octave></pitch><duration>2</duration><voice>1</voice>"
                   "<type>eighth</type><beam number=\"1\">begin</beam><stem>up</stem></note>";
        }
        xml += "</measure>";
    }
    return xml + "</part></score-partwise>";
}

void OpenTextScore(benchmark::State& state) {
    const std::string text = ThreeHundredBars();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseJianpuText(text));
    }
}
BENCHMARK(OpenTextScore)->Unit(benchmark::kMillisecond);

void OpenMusicXmlScore(benchmark::State& state) {
    const std::string xml = ThreeHundredBarsXml();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseMusicXml(xml));
    }
}
BENCHMARK(OpenMusicXmlScore)->Unit(benchmark::kMillisecond);

// One played note more, late in a take of the whole 300-bar score (the alignment of every
// earlier note is rebuilt with it); each iteration plays the next note of the score.
void FollowerTakesANote(benchmark::State& state) {
    const Score score = *ParseJianpuText(ThreeHundredBars()).score;
    const Performance performance = Perform(score);
    const DegreeReference reference(kDefaultFreqOfA4, score.Key());
    std::vector<HeardNote> played;
    for (const PerformedNote& note : performance.notes) {
        played.push_back(
            {note.onset, note.onset + note.seconds, reference.NoteReferenceHz(note.note)});
    }
    const std::size_t start = played.size() * 3 / 4;
    std::optional<ScoreFollower> follower;
    std::size_t next = played.size();
    for (auto _ : state) {
        if (next == played.size()) {
            state.PauseTiming();
            follower.emplace(performance, reference, FollowMode::InTime);
            for (next = 0; next < start; ++next) {
                follower->Play(played[next]);
            }
            state.ResumeTiming();
        }
        follower->Play(played[next++]);
        benchmark::DoNotOptimize(follower->Notes().data());
    }
    state.counters["notes"] = static_cast<double>(performance.notes.size());
}
BENCHMARK(FollowerTakesANote)->Unit(benchmark::kMicrosecond);

// What the Pieces window does on the UI thread as a note ends, late in a 300-bar piece: the run
// hears it, and every written note's result and every bar's figures are gathered for the view.
void PlayAlongTakesANote(benchmark::State& state) {
    const Score score = *ParseJianpuText(ThreeHundredBars()).score;
    const DegreeReference reference(kDefaultFreqOfA4, score.Key());
    const Performance performance = Perform(score);
    std::vector<HeardNote> played;
    for (const PerformedNote& note : performance.notes) {
        played.push_back(
            {note.onset, note.onset + note.seconds, reference.NoteReferenceHz(note.note)});
    }
    const std::size_t start = played.size() * 3 / 4;
    std::optional<PlayAlong> run;
    std::size_t next = played.size();
    for (auto _ : state) {
        if (next == played.size()) {
            state.PauseTiming();
            run.emplace(score, reference, PlayAlongSetup{}, 0.0);
            for (next = 0; next < start; ++next) {
                run->Hear(played[next]);
            }
            state.ResumeTiming();
        }
        run->Hear(played[next++]);
        benchmark::DoNotOptimize(run->WrittenResults());
        benchmark::DoNotOptimize(run->WrittenBars());
        benchmark::DoNotOptimize(run->Current());
    }
}
BENCHMARK(PlayAlongTakesANote)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
