#include "ui/practice/practice_run.h"

#include <QDateTime>
#include <QWidget>
#include <string>

#include "app/texts/texts.h"
#include "history/profile_record.h"
#include "music/scala_scale.h"
#include "ui/practice/practice_window.h"
#include "ui/tools/scale_training_dialog.h"

namespace tonvara {
namespace {

std::int64_t NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// A scale-training run as the practice history keeps it.
TrainingRunRecord TrainingRecordOf(const ExerciseRun& run, std::int64_t endedMs) {
    TrainingRunRecord record{
        endedMs, run.key, run.kind == ScaleKind::FiveNotes ? "five" : "seven", std::nullopt, {}};
    if (run.averageCents)
        record.averageCents = *run.averageCents;
    // Targets and cents are paired by index, so cents must be at least as long as targets.
    for (std::size_t i = 0; i < run.targets.size(); ++i)
        record.notes.push_back({run.targets[i], run.cents[i]});
    return record;
}

// What the practice history's troubles say, in the player's language, each once.
PracticeHistory::NoticeListener HistoryNotices(MessageSink& messages, UiLanguage language) {
    return [&messages, language](const HistoryNotice& notice) {
        TextId id = TextId::HistoryFailed;
        switch (notice.kind) {
            case HistoryNoticeKind::SetAside:
                id = TextId::HistorySetAside;
                break;
            case HistoryNoticeKind::Unavailable:
                id = TextId::HistoryUnavailable;
                break;
            case HistoryNoticeKind::Newer:
                id = TextId::HistoryNewer;
                break;
            case HistoryNoticeKind::Busy:
                id = TextId::HistoryBusy;
                break;
            case HistoryNoticeKind::Failed:
                break;
        }
        std::string text(Text(id, language));
        for (const std::string& path : {notice.path, notice.setAsidePath}) {
            const std::size_t at = text.find("%s");
            if (at != std::string::npos)
                text.replace(at, 2, path);
        }
        messages.Warning(text);
    };
}

// The offsets of a profile a history names as this run knows them: the custom table the
// settings keep, a Scala file as the setup holds it or as it reads now. Asked only while an
// older history is brought forward.
HistoryProfiles ProfilesKnownNow(const AppContext& context) {
    return [&context](const std::string& record) -> std::optional<IntonationProfile> {
        const IntonationProfile named = ProfileOfRecord(record);
        if (named.Kind() == ProfileKind::Custom)
            return IntonationProfile::Custom(context.settings.CustomOffsets());
        if (named.Kind() != ProfileKind::Scala)
            return named;
        if (context.setup.Profile().Source() == record)
            return context.setup.Profile();
        std::string unreadable;
        return ReadScalaProfile(record, unreadable);
    };
}

// Turns the widget that asked into its top-level window, which becomes the practice window's
// parent; null stays null.
QWidget* WindowOf(QWidget* widget) {
    return widget != nullptr ? widget->window() : nullptr;
}

}  // namespace

PracticeRun::PracticeRun(PracticeAudio audio, AppContext& context,
                         const std::filesystem::path& historyPath, TickClock* trainingClock)
    : context_(context),
      history_(historyPath, HistoryNotices(context.messages, context.language), {},
               ProfilesKnownNow(context)),
      recorder_(history_, context.setup, NowMs),
      scaleTraining_(std::make_shared<QPointer<ScaleTrainingDialog>>()),
      window_(std::make_shared<QPointer<PracticeWindow>>()) {
    passes_ = audio.passes.Subscribe([this, audio](const AnalysisPass& pass) {
        // The loop recording played back was heard once already, as it was played.
        if (pass.source == AudioSource::Recording)
            return;
        // In a scale-training run only the answers are the player's, under the run's key; the
        // countdown and the guide tones are not.
        if (*scaleTraining_ && (*scaleTraining_)->Running()) {
            if ((*scaleTraining_)->Answering())
                recorder_.Hear(pass, PracticeSource::Training, {}, (*scaleTraining_)->RunKey());
            return;
        }
        PracticeSource source = PracticeSource::Microphone;
        if (pass.source == AudioSource::File)
            source = PracticeSource::File;
        // The microphone heard while a file plays ("me", "both"): played along with it.
        recorder_.Hear(pass, source,
                       source == PracticeSource::Microphone ? audio.selection.PlayedAlongWith()
                                                            : std::string());
    });
    context.tools.Set(Tool::ScaleTraining, [this, audio, &context, trainingClock](QWidget* parent) {
        ScaleTrainingDialog* dialog = OpenScaleTraining(
            *scaleTraining_, audio.tones, [audio] { return audio.passes.LatestReading(); },
            context.language, parent, {.setup = &context.setup, .settings = &context.settings},
            trainingClock);
        dialog->SetRunListener([this](const ExerciseRun& run) {
            recorder_.RecordTrainingRun(TrainingRecordOf(run, NowMs()));
        });
    });
    context.tools.Set(Tool::Practice, [this, &context](QWidget* parent) {
        OpenPracticeWindow(*window_, recorder_, context.language, context.notation,
                           WindowOf(parent),
                           {.review = [&context](QWidget* from, const std::string& file) {
                               context.ReviewTake(file, from);
                           }});
    });
}

PracticeWindow* PracticeRun::Window() const {
    return window_->data();
}

ScaleTrainingDialog* PracticeRun::ScaleTraining() const {
    return scaleTraining_->data();
}

PracticeRun::~PracticeRun() {
    context_.tools.Set(Tool::ScaleTraining, {});
    context_.tools.Set(Tool::Practice, {});
    // Either may still be open without a parent (a test's); both hold on to the recorder.
    delete window_->data();
    // Deleting null does nothing, so a window already closed needs no test: its QPointer has
    // turned null.
    delete scaleTraining_->data();
}

}  // namespace tonvara
