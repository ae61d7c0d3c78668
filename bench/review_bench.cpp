// The take review's costs: finding the notes of a 5-minute take (what --notes does after reading
// the file; its target is a second for the whole process), opening a 30-minute recording (the
// window shown and its first picture painted; target a second) and the notes of all of it, and
// a picture of the view painted as a scroll repaints it (a frame at 60 a second is 16.7 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "app/core/notation_choice.h"
#include "audio/take_player.h"
#include "music/note_table.h"
#include "notes/take_notes.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/test_signals.h"
#include "ui/review/review_paint.h"
#include "ui/review/review_window.h"

namespace {

using namespace tonvara;

// A minute of playing: a scale up and down under 1 = D, legato, bowed again and with vibrato in
// turn; repeated to the length asked for.
std::shared_ptr<const std::vector<std::int16_t>> TakeOf(double minutes) {
    const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2};
    std::vector<test::MelodyNote> melody;
    for (int i = 0; melody.size() < 75; ++i) {
        test::MelodyNote note;
        note.hz =
            EqualTemperedFrequency(440.0, 41 + steps[i % 14]) * std::exp2((i % 5 - 2) / 1200.0);
        note.seconds = 0.7;
        if (i % 3 == 1) {
            note.gapSeconds = 0.1;
            note.dipDb = 20.0;
        }
        if (i % 4 == 2) {
            note.vibratoHz = 5.5;
            note.vibratoCents = 25.0;
        }
        melody.push_back(note);
    }
    const std::vector<std::int16_t> minute =
        test::PlayMelody(melody, {1.0, 0.6, 0.4, 0.25, 0.15}, 8000.0, 0.0, 0.0).samples;
    auto take = std::make_shared<std::vector<std::int16_t>>();
    const auto wanted = static_cast<std::size_t>(minutes * 60.0 * kSampleRate);
    while (take->size() < wanted)
        take->insert(take->end(), minute.begin(),
                     minute.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(minute.size(), wanted - take->size())));
    return take;
}

const std::shared_ptr<const std::vector<std::int16_t>>& ThirtyMinutes() {
    static const auto take = TakeOf(30.0);
    return take;
}

void FiveMinuteTakesNotes(benchmark::State& state) {
    const auto take = TakeOf(5.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindTakeNotes(*take, {.reference = {440.0, kKeyD}}).notes.size());
}
BENCHMARK(FiveMinuteTakesNotes)->Unit(benchmark::kMillisecond)->UseRealTime();

void ThirtyMinuteTakesNotes(benchmark::State& state) {
    const auto& take = ThirtyMinutes();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindTakeNotes(*take, {.reference = {440.0, kKeyD}}).notes.size());
}
BENCHMARK(ThirtyMinuteTakesNotes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// From the player's press to the window on screen with its first picture: the notes come in
// behind it.
void OpenThirtyMinuteRecording(benchmark::State& state) {
    const auto& take = ThirtyMinutes();
    VirtualAudioDevices devices;
    test::RecordedMessages messages;
    NoticeQueue notices;
    TakePlayer player(devices, messages, notices.Executor());
    NotationChoice notation;
    const PlayerSetup setup({.key = kKeyD});
    for (auto _ : state) {
        ReviewWindow window(std::make_unique<TakeAnalysisRun>(take, setup.Degrees()), "take.wav",
                            setup, UiLanguage::English, notation, player, nullptr);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        benchmark::DoNotOptimize(window.grab().width());
        state.PauseTiming();
        window.WaitForNotes();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenThirtyMinuteRecording)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One frame of a scroll: the picture of the view repainted, for a view of half a minute and of
// the whole 30 minutes (every contour point in view, a pixel's worth at a time).
void ScrollFrame(benchmark::State& state) {
    static const TakeNotes notes = FindTakeNotes(*ThirtyMinutes(), {.reference = {440.0, kKeyD}});
    QImage image(1200, 520, QImage::Format_ARGB32_Premultiplied);
    ReviewPicture picture;
    picture.notes = &notes.notes;
    picture.contourHz = &notes.contourHz;
    picture.contourFirst = notes.contourFirst;
    picture.reference = DegreeReference(440.0, kKeyD);
    PitchRangeOf(notes.notes, 440.0, picture.lowCents, picture.highCents);
    const double view = static_cast<double>(state.range(0));
    double start = 0.0;
    for (auto _ : state) {
        picture.fromSeconds = start;
        picture.toSeconds = start + view;
        QPainter painter(&image);
        PaintTakeReview(painter, QRectF(0, 0, 1200, 520), picture);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        start = std::fmod(start + view / 60.0, std::max(1.0, notes.seconds - view));
    }
    // The last frame, to look at.
    const QString folder = qEnvironmentVariable("TONVARA_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(folder + QStringLiteral("/review_scroll_%1s.png").arg(state.range(0)));
}
BENCHMARK(ScrollFrame)
    ->ArgName("seconds_in_view")
    ->Arg(30)
    ->Arg(1800)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Windows and painting need an application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
