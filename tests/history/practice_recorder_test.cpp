// The run's recorder on a history of its own: sessions follow the setup and the source, notes
// are written as they end, a silent run leaves nothing; and the CSV exports read back.
#include "history/practice_recorder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "history/history_csv.h"
#include "music/note_table.h"

namespace tonvara {
namespace {

constexpr std::int64_t kStart = 1'800'000'000'000;

class RecorderTest : public testing::Test {
  protected:
    RecorderTest()
        : history_(std::string(dir_.path().toStdString()) + "/practice.sqlite",
                   [this](const HistoryNotice& n) { notices_.push_back(n.kind); }),
          recorder_(history_, setup_, [this] { return now_; }) {}

    // `passes` passes of one block each, of a note `cents` off equal temperament under the
    // setup's A4, or silence for note -1.
    void Play(int note, double cents, int passes,
              PracticeSource source = PracticeSource::Microphone,
              const std::string& playedAlong = {}) {
        std::array<double, kSpectrumBins> spectrum{};
        for (int i = 0; i < passes; ++i) {
            PitchReading r;
            r.mode = AnalysisMode::Precision;
            r.hasPitch = note >= 0;
            r.history.back() =
                note >= 0 ? ShiftByCents(EqualTemperedFrequency(setup_.FreqOfA4(), note), cents)
                          : 0.0;
            const PrecisionReading precise{sample_, r};
            recorder_.Hear({++number_, sample_, spectrum, r, std::span(&precise, 1)}, source,
                           playedAlong);
            sample_ += kBlockSamples;
            now_ += 186;
        }
    }

    QTemporaryDir dir_;
    std::vector<HistoryNoticeKind> notices_;
    PracticeHistory history_;
    PlayerSetup setup_;
    std::int64_t now_ = kStart;
    std::uint64_t number_ = 0;
    std::uint64_t sample_ = 0;
    PracticeRecorder recorder_;
};

TEST_F(RecorderTest, SessionsFollowTheSetupAndTheSourceAndNotesAreWrittenAsTheyEnd) {
    int changes = 0;
    recorder_.SetChangeListener([&changes] { ++changes; });
    setup_.SetKey(kKeyD);
    setup_.SetFreqOfA4(442.0);
    setup_.SetTuning(1);
    Play(-1, 0.0, 30);  // a long silence first: the session begins, nothing is written
    Play(41, 4.0, 8);
    Play(43, -6.0, 8);
    Play(-1, 0.0, 2);
    EXPECT_EQ(history_.Sessions(0, kStart * 2).size(), 1u);
    const std::int64_t first = history_.Sessions(0, kStart * 2)[0].id;
    EXPECT_EQ(history_.Notes(first).size(), 2u);
    EXPECT_EQ(history_.Sessions(0, kStart * 2)[0].record.startedMs, kStart);
    EXPECT_EQ(history_.Sessions(0, kStart * 2)[0].record.setup.tuning, 1);
    EXPECT_EQ(history_.Sessions(0, kStart * 2)[0].record.setup.reference.FreqOfA4(), 442.0);

    Play(45, 1.0, 8, PracticeSource::File);  // held as the source changes: ended by it
    Play(-1, 0.0, 1, PracticeSource::File);
    setup_.SetKey(MusicKey(7));
    Play(46, 2.0, 8);
    Play(-1, 0.0, 60);  // silence: the session is marked as still going
    recorder_.Finish();
    const auto sessions = history_.Sessions(0, kStart * 2);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[1].record.setup.source, PracticeSource::File);
    EXPECT_EQ(sessions[2].record.setup.reference.Key(), MusicKey(7));
    // A note's time counts from its own session's start, not the program's.
    ASSERT_EQ(history_.Notes(sessions[2].id).size(), 1u);
    EXPECT_NEAR(history_.Notes(sessions[2].id)[0].event.startSeconds, 0.093, 0.001);
    EXPECT_GE(sessions[2].endedMs, now_ - PracticeRecorder::kTouchEveryMs);
    ASSERT_EQ(history_.Degrees(0, kStart * 2).size(), 4u);
    EXPECT_NEAR(history_.Degrees(0, kStart * 2)[0].equalMeanCents, 4.0, 1e-6);
    EXPECT_EQ(recorder_.Session()->Setup().reference, setup_.Degrees());
    EXPECT_EQ(changes, 3 + 4);  // three sessions, four notes
}

// What a session is measured under begins the next one when it changes, once, and a note held
// across the change ends with it; the analysis mode and the drone are not part of a session.
TEST_F(RecorderTest, EachChangeOfWhatASessionIsMeasuredUnderBeginsOneSession) {
    const struct {
        const char* change;
        std::function<void(PlayerSetup&)> make;
        bool newSession;
    } cases[] = {
        {"A4", [](PlayerSetup& s) { s.SetFreqOfA4(443.0); }, true},
        {"key", [](PlayerSetup& s) { s.SetKey(kKeyD); }, true},
        {"profile", [](PlayerSetup& s) { s.SetProfile(IntonationProfile::Just()); }, true},
        {"tuning", [](PlayerSetup& s) { s.SetTuning(kZhonghuTuning); }, true},
        {"mode", [](PlayerSetup& s) { s.SetMode(AnalysisMode::Precision); }, false},
        {"drone",
         [](PlayerSetup& s) {
             s.SetDrone({DroneSource::Fifth, 4, 30});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        PlayerSetup setup;
        PracticeRecorder recorder(history_, setup, [this] { return now_; });
        const std::size_t stored = history_.Sessions(0, kStart * 2).size();
        std::array<double, kSpectrumBins> spectrum{};
        PitchReading r;
        r.mode = AnalysisMode::Precision;
        r.hasPitch = true;
        const auto hear = [&](int passes) {
            for (int i = 0; i < passes; ++i) {
                r.history.back() = EqualTemperedFrequency(setup.FreqOfA4(), 45);
                const PrecisionReading precise{sample_, r};
                recorder.Hear({++number_, sample_, spectrum, r, std::span(&precise, 1)},
                              PracticeSource::Microphone);
                sample_ += kBlockSamples;
            }
        };
        hear(8);
        const PracticeSession* before = recorder.Session();
        c.make(setup);
        // The note held across a change of setup is ended, and counted, by it.
        EXPECT_EQ(before->Notes().size(), c.newSession ? 1u : 0u);
        hear(8);
        EXPECT_EQ(recorder.Session()->Setup().reference, setup.Degrees());
        EXPECT_EQ(recorder.Session()->Setup().tuning, setup.Tuning());
        recorder.Finish();
        EXPECT_EQ(history_.Sessions(0, kStart * 2).size() - stored, c.newSession ? 2u : 1u);
    }
}

TEST_F(RecorderTest, TrainingRunsAreKept) {
    int changes = 0;
    recorder_.SetChangeListener([&changes] { ++changes; });
    recorder_.RecordTrainingRun({kStart, kKeyD, "five", 4.0, {{41, 4}, {43, {}}}});
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(history_.TrainingRuns(0, kStart + 1).size(), 1u);
    EXPECT_EQ(history_.TrainingRuns(0, kStart + 1)[0].record.notes.size(), 2u);
}

TEST_F(RecorderTest, AProfileMeasuresTheDegreesAndNamesTheSession) {
    setup_.SetKey(kKeyD);
    setup_.SetProfile(IntonationProfile::Just());
    Play(45, -15.0, 8);  // F#4, 5/4 above D: 13.69 cents below its equal-tempered place
    Play(-1, 0.0, 1);
    setup_.SetProfile({});
    Play(45, -15.0, 8);  // the same note in equal temperament: another session
    recorder_.Finish();
    const auto sessions = history_.Sessions(0, kStart * 2);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(ProfileRecordName(sessions[0].record.setup.reference.Profile()), "just");
    EXPECT_EQ(ProfileRecordName(sessions[1].record.setup.reference.Profile()), "equal");
    const auto degrees = history_.Degrees(0, kStart * 2);
    ASSERT_EQ(degrees.size(), 2u);
    // Both kept from equal temperament: the same note is the same figure.
    EXPECT_NEAR(degrees[0].equalMeanCents, -15.0, 0.01);
    EXPECT_NEAR(degrees[1].equalMeanCents, -15.0, 0.01);
}

// The session going is forgotten with the rest; what is played after the reset is kept as a
// new session, and the history stays on.
TEST_F(RecorderTest, AResetInTheMiddleOfASessionStartsAnother) {
    setup_.SetKey(kKeyD);
    Play(41, 4.0, 8);
    Play(-1, 0.0, 1);
    ASSERT_EQ(history_.Sessions(0, kStart * 2).size(), 1u);
    EXPECT_TRUE(recorder_.ResetHistory());
    EXPECT_TRUE(history_.Sessions(0, kStart * 2).empty());
    EXPECT_TRUE(recorder_.Session() == nullptr || recorder_.Session()->Notes().empty());
    Play(43, -6.0, 8);
    Play(-1, 0.0, 1);
    recorder_.Finish();
    const auto sessions = history_.Sessions(0, kStart * 2);
    ASSERT_EQ(sessions.size(), 1u);
    ASSERT_EQ(history_.Notes(sessions[0].id).size(), 1u);
    EXPECT_EQ(history_.Notes(sessions[0].id)[0].event.note, 43);
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(history_.Available());
}

TEST_F(RecorderTest, ASilentRunLeavesNothing) {
    setup_.SetKey(kKeyD);
    Play(-1, 0.0, 100);
    recorder_.Finish();
    EXPECT_TRUE(history_.Sessions(0, kStart * 2).empty());
}

// The fields of each line after the header.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text, std::string& header) {
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// Played along with a file, the microphone's notes are a session of their own, tagged with the
// file's name in the history and its exports.
TEST_F(RecorderTest, WhatWasPlayedAlongWithIsKeptAndExported) {
    Play(48, 3.0, 8);
    Play(48, 3.0, 8, PracticeSource::Microphone, "lesson, part 2.mp3");
    Play(48, 3.0, 8, PracticeSource::Microphone, "scales.wav");
    Play(-1, 0.0, 1, PracticeSource::Microphone, "scales.wav");
    recorder_.Finish();
    const auto sessions = history_.Sessions(0, kStart * 2);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].record.setup.playedAlong, "");
    EXPECT_EQ(sessions[1].record.setup.playedAlong, "lesson, part 2.mp3");
    EXPECT_EQ(sessions[2].record.setup.playedAlong, "scales.wav");
    EXPECT_EQ(sessions[1].record.setup.source, PracticeSource::Microphone);

    std::ostringstream degrees;
    WriteDegreesCsv(degrees, sessions, history_.Degrees(0, kStart * 2));
    std::istringstream lines(degrees.str());
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[1].ends_with(",0.000,")) << rows[1];
    EXPECT_TRUE(rows[2].ends_with(",\"lesson, part 2.mp3\"")) << rows[2];
    EXPECT_TRUE(rows[3].ends_with(",scales.wav")) << rows[3];
}

TEST_F(RecorderTest, ExportsReadBack) {
    setup_.SetKey(MusicKey(10));
    Play(49, -7.5, 8);   // Bb4: 1 in octave 4
    Play(48, 12.25, 8);  // A4: 7 of Bb3, in octave 4
    Play(-1, 0.0, 1);
    recorder_.Finish();
    const auto sessions = history_.Sessions(0, kStart * 2);

    std::ostringstream degrees;
    WriteDegreesCsv(degrees, sessions, history_.Degrees(0, kStart * 2));
    std::string header;
    auto rows = ReadCsv(degrees.str(), header);
    EXPECT_EQ(header,
              "session_start,key,profile,a4,source,degree,octave,count,seconds,mean_cents,"
              "sd_cents,trend_cents_per_minute,played_along");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2027-01-15T08:00:00Z", "bB", "equal", "440.0",
                                                 "microphone", "7", "4", "1", "1.486", "12.25",
                                                 "0.00", "0.000"}));
    EXPECT_EQ(rows[1][5], "1");
    EXPECT_EQ(rows[1][9], "-7.50");

    std::ostringstream notes;
    WriteNotesCsv(notes, sessions, history_.Notes(sessions[0].id));
    rows = ReadCsv(notes.str(), header);
    EXPECT_EQ(header,
              "session_start,key,profile,source,start_seconds,seconds,degree,octave,note,"
              "note_name,mean_cents,vibrato_cents,played_along");
    ASSERT_EQ(rows.size(), 2u);
    // The note begins where its first window is centred: these passes tell no level to say
    // when the sound rose.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2027-01-15T08:00:00Z", "bB", "equal",
                                                 "microphone", "0.093", "1.486", "1", "4", "49",
                                                 "#A/bB4", "-7.50", "0.00"}));
    EXPECT_EQ(rows[1][6], "7");

    // The session in memory exports as the history does.
    std::ostringstream live;
    const PracticeSession& session = *recorder_.Session();
    WriteDegreesCsv(live, {StoredFrom(session, 1, kStart, now_)}, StoredDegreesFrom(session, 1));
    EXPECT_EQ(live.str(), degrees.str());
    EXPECT_EQ(StoredNotesFrom(session, 1).size(), 2u);
}

}  // namespace
}  // namespace tonvara
