// What the tuner listens to while a file plays, on the engine with virtual devices: the file
// ("recording", as it always was), the microphone ("me"), or both, each on its own pass bus,
// every pass saying which audio it read; and the file's name for the practice history.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"

namespace tonvara {
namespace {

using namespace std::chrono_literals;

constexpr int kD4 = 41;  // note indices
constexpr int kA4 = 48;

struct Heard {
    AudioSource source;
    int note;
    bool operator==(const Heard&) const = default;
};

class ListenToTest : public testing::TestWithParam<AnalysisMode> {
  protected:
    ListenToTest() {
        setup_.SetMode(GetParam());
        engine_.Start("no memory");
        // The file player sounds D4: its feed holds a D4 snippet, as the playback thread cuts.
        const std::vector<std::int16_t> d4 =
            test::Tone(293.665, kBlockSamples, test::Harmonics({6000, 3000}));
        std::ranges::copy(d4, engine_.PlayerFeed().block.begin());
        engine_.PlayerFeed().active = true;
        engine_.Listening().SetPlayedFile("lesson 3.mp3");
        main_ = engine_.Analyzer().Passes().Subscribe(
            [this](const AnalysisPass& pass) { heard_.push_back(Of(pass)); });
        alongside_ = engine_.AlongsideAnalyzer().Passes().Subscribe(
            [this](const AnalysisPass& pass) { alongsideHeard_.push_back(Of(pass)); });
    }
    ~ListenToTest() override {
        engine_.Stop();
        notices_.RunPending();
    }

    static Heard Of(const AnalysisPass& pass) { return {pass.source, pass.reading.noteIndex}; }

    // The microphone hears A4 for `blocks` blocks, each analysed before the next comes; the
    // passes of the last block are kept.
    void Play(int blocks) {
        const std::vector<std::int16_t> a4 =
            test::Tone(440.0, kBlockSamples, test::Harmonics({6000, 3000}));
        for (int b = 0; b < blocks; ++b) {
            heard_.clear();
            alongsideHeard_.clear();
            const std::uint64_t passes = engine_.Analyzer().PassCount();
            const std::uint64_t alongside = engine_.AlongsideAnalyzer().PassCount();
            const bool both = engine_.Selection().Alongside();
            devices_.LastInput()->Inject(a4.data(), a4.size());
            const auto until = std::chrono::steady_clock::now() + 2s;
            while ((engine_.Analyzer().PassCount() == passes ||
                    (both && engine_.AlongsideAnalyzer().PassCount() == alongside)) &&
                   std::chrono::steady_clock::now() < until) {
                notices_.RunPending();
                std::this_thread::sleep_for(1ms);
            }
            std::this_thread::sleep_for(20ms);
            notices_.RunPending();
        }
    }
    // What the passes of the last block read, all alike.
    static std::vector<Heard> Distinct(std::vector<Heard> heard) {
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        return heard;
    }

    test::RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    PlayerSetup setup_;
    AudioEngine engine_{devices_, messages_, notices_.Executor(), setup_};
    std::vector<Heard> heard_;
    std::vector<Heard> alongsideHeard_;
    PassSubscription main_;
    PassSubscription alongside_;
};

TEST_P(ListenToTest, RecordingIsTheDefaultAndTheTunerReadsTheFile) {
    EXPECT_EQ(engine_.Listening().Listening(), ListenTo::Recording);
    Play(3);
    EXPECT_EQ(Distinct(heard_), (std::vector<Heard>{{AudioSource::File, kD4}}));
    EXPECT_TRUE(alongsideHeard_.empty());
    EXPECT_EQ(engine_.Selection().PlayedAlongWith(), "") << "the file itself is practised";
}

TEST_P(ListenToTest, MeReadsTheMicrophoneWhileTheFilePlays) {
    engine_.Listening().SetListenTo(ListenTo::Me);
    Play(3);
    EXPECT_EQ(Distinct(heard_), (std::vector<Heard>{{AudioSource::Microphone, kA4}}));
    EXPECT_TRUE(alongsideHeard_.empty());
    EXPECT_EQ(engine_.Selection().PlayedAlongWith(), "lesson 3.mp3");
}

TEST_P(ListenToTest, BothReadsTheMicrophoneAndTheFileBesideIt) {
    engine_.Listening().SetListenTo(ListenTo::Both);
    Play(3);
    EXPECT_EQ(Distinct(heard_), (std::vector<Heard>{{AudioSource::Microphone, kA4}}));
    EXPECT_EQ(Distinct(alongsideHeard_), (std::vector<Heard>{{AudioSource::File, kD4}}));
    EXPECT_EQ(engine_.Selection().PlayedAlongWith(), "lesson 3.mp3");

    // The file stops: the tuner is back on the microphone alone, and nothing is played along.
    engine_.PlayerFeed().active = false;
    Play(2);
    EXPECT_EQ(Distinct(heard_), (std::vector<Heard>{{AudioSource::Microphone, kA4}}));
    EXPECT_TRUE(alongsideHeard_.empty());
    EXPECT_EQ(engine_.Selection().PlayedAlongWith(), "");
}

INSTANTIATE_TEST_SUITE_P(Analyses, ListenToTest,
                         testing::Values(AnalysisMode::Classic, AnalysisMode::Precision),
                         [](const auto& info) {
                             return info.param == AnalysisMode::Classic ? "Classic" : "Precision";
                         });

}  // namespace
}  // namespace tonvara
