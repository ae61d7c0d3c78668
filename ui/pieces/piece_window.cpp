#include "ui/pieces/piece_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "app/core/settings.h"
#include "audio/capture_clock.h"
#include "format/audio_format.h"
#include "history/practice_history.h"
#include "history/practice_recorder.h"
#include "metronome/click_track.h"
#include "metronome/meter_table.h"
#include "music/drone_note.h"
#include "score/performed_beats.h"
#include "score/score_file.h"
#include "ui/common/ui_text.h"
#include "ui/pieces/score_view.h"

namespace tonvara {

namespace {

constexpr int kLowestTempoPercent = 40;
constexpr int kHighestTempoPercent = 200;
// How long the guide tone sounds, and how far ahead of its note's beat it starts in time.
constexpr int kGuideToneMs = 250;
constexpr double kGuideLeadBeats = 1.0;
// An in-time run ends this many beats after its last note was due, played or not.
constexpr double kRunOverBeats = 2.0;
constexpr int kBeatTimerMs = 20;
// The readings of when the metronome's track is heard that place the run's clock: half a
// second of them, in the count-in as a rule.
constexpr int kClockReadings = 25;
// A bar's worst note is ringed when it is further off than this (out of the green).
constexpr double kRingedBeyondCents = 5.0;

QString Format(TextId id, UiLanguage language, std::initializer_list<QString> values) {
    QString text = UiText(id, language);
    for (const QString& value : values) {
        text = text.arg(value);
    }
    return text;
}

// The metronome's meter for a time signature's beats: its own where it has one, else "1".
int MeterFor(int beats) {
    for (int i = 0; i < kMeterCount; ++i) {
        if (kMeterTable[i].beatsPerBar == beats &&
            kMeterTable[i].label.find('+') == std::string_view::npos) {
            return i;
        }
    }
    return 0;
}

const char* ModeName(FollowMode mode) {
    return mode == FollowMode::InTime ? "in time" : "free";
}

// A beat's click as the metronome accents its meter: the first beat of a bar full, a middle
// one of the longer meters at 30 %, the others at 10 %.
double AccentOf(const PerformedBeat& beat) {
    const MeterRow& row = kMeterTable[MeterFor(beat.beats)];
    if (row.beatsPerBar == beat.beats && beat.index < kMaxBeatsPerBar) {
        return row.accents[beat.index];
    }
    return beat.index == 0 ? 1.0 : 0.1;
}

// The metronome's part for the beats: the count-in once, then the rest, repeated every
// `repeatSeconds` when that is above 0 (bars going round).
ClickTrack TrackOf(const std::vector<PerformedBeat>& beats, double countInSeconds,
                   double repeatSeconds) {
    std::vector<PlannedClick> clicks;
    for (const PerformedBeat& beat : beats) {
        clicks.push_back(
            {std::llround((countInSeconds + beat.seconds) * kSampleRate), AccentOf(beat)});
    }
    return ClickTrack(std::move(clicks), std::llround(countInSeconds * kSampleRate),
                      std::llround(repeatSeconds * kSampleRate));
}

}  // namespace

QString BundledPiecesFolder() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/pieces");
    if (QFileInfo(beside).isDir()) {
        return beside;
    }
    return QStringLiteral(TONVARA_INSTALLED_PIECES);
}

PieceRunRecord RecordOfRun(const PlayAlong& run, const std::string& path, std::int64_t startedMs,
                           double freqOfA4, const std::string& profile) {
    PieceRunRecord record;
    const Score& score = run.Played();
    const Performance& performance = run.Performed();
    record.path = path;
    record.title = score.title;
    record.startedMs = startedMs;
    record.tempoPercent = static_cast<int>(std::lround(run.Setup().tempoScale * 100.0));
    record.mode = ModeName(run.Setup().mode);
    record.key = score.Key();
    record.freqOfA4 = freqOfA4;
    record.profile = profile;
    const bool loop = run.Setup().firstBar >= 0;
    record.firstBar = loop ? score.bars[run.Setup().firstBar].number : 1;
    record.lastBar = loop ? score.bars[std::max(run.Setup().firstBar, run.Setup().lastBar)].number
                          : (score.bars.empty() ? 1 : score.bars.back().number);
    record.extraNotes = static_cast<int>(run.Follower().Extras().size());
    const std::vector<ScoredNote>& scored = run.Follower().Notes();
    for (std::size_t k = 0; k < performance.notes.size(); ++k) {
        const ScoredNote& s = scored[k];
        PieceNoteResult note;
        note.bar = performance.notes[k].barNumber;
        note.note = performance.notes[k].note;
        note.verdict =
            VerdictName(s.verdict == NoteVerdict::Pending ? NoteVerdict::Missed : s.verdict);
        if (s.played >= 0) {
            note.cents = s.cents;
            note.onsetSeconds = s.onset;
            if (!std::isnan(s.lagSeconds)) {
                note.lagSeconds = s.lagSeconds;
            }
        }
        record.notes.push_back(note);
    }
    return record;
}

PieceWindow::PieceWindow(PiecesAudio audio, AppContext& context, PracticeHistory& history,
                         const QString& piecesFolder, QWidget* parent, Hooks hooks)
    : ToolDialog(parent),
      audio_(std::move(audio)),
      context_(context),
      history_(history),
      piecesFolder_(piecesFolder),
      hooks_(std::move(hooks)) {
    if (!hooks_.openFile) {
        hooks_.openFile = [](QWidget* owner, const QString& filter) {
            return QFileDialog::getOpenFileName(owner, {}, {}, filter);
        };
    }
    if (!hooks_.nowMs) {
        hooks_.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
    setWindowTitle(UiText(TextId::PiecesCaption, context_.language));
    BuildControls();
    beat_.setInterval(kBeatTimerMs);
    connect(&beat_, &QTimer::timeout, this, [this] { Tick(); });
    guideOff_.setSingleShot(true);
    connect(&guideOff_, &QTimer::timeout, this, [this] { audio_.tones.StopTone(); });
    ListBundledPieces();
    resize(900, 640);
}

PieceWindow::~PieceWindow() {
    Stop();
}

void PieceWindow::BuildControls() {
    const UiLanguage language = context_.language;
    pieceBox_ = new QComboBox(this);
    pieceBox_->setAccessibleName(UiText(TextId::PiecesPiece, language));
    open_ = new QPushButton(UiText(TextId::PiecesOpen, language), this);
    tempo_ = new QSpinBox(this);
    tempo_->setRange(kLowestTempoPercent, kHighestTempoPercent);
    tempo_->setValue(100);
    tempo_->setSuffix(QStringLiteral(" %"));
    tempo_->setAccessibleName(UiText(TextId::PiecesTempo, language));
    free_ = new QRadioButton(UiText(TextId::PiecesFree, language), this);
    inTime_ = new QRadioButton(UiText(TextId::PiecesInTime, language), this);
    free_->setChecked(true);
    countIn_ = new QCheckBox(UiText(TextId::PiecesCountIn, language), this);
    countIn_->setChecked(true);
    metronome_ = new QCheckBox(UiText(TextId::PiecesMetronome, language), this);
    drone_ = new QCheckBox(UiText(TextId::PiecesDrone, language), this);
    guide_ = new QCheckBox(UiText(TextId::PiecesGuideTone, language), this);
    wholePiece_ = new QPushButton(UiText(TextId::PiecesWholePiece, language), this);
    start_ = new QPushButton(UiText(TextId::PiecesStart, language), this);
    view_ = new ScoreView(language, this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setFocusPolicy(Qt::NoFocus);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* tempoLabel = new QLabel(UiText(TextId::PiecesTempo, language), this);
    tempoLabel->setBuddy(tempo_);
    auto* top = new QHBoxLayout;
    top->addWidget(pieceBox_, 1);
    top->addWidget(open_);
    auto* options = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{tempoLabel, tempo_, free_, inTime_, countIn_,
                                                      metronome_, drone_, guide_}) {
        options->addWidget(w);
    }
    options->addStretch(1);
    options->addWidget(wholePiece_);
    options->addWidget(start_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status_);

    connect(pieceBox_, &QComboBox::activated, this, [this](int index) { ChoosePiece(index); });
    connect(open_, &QPushButton::clicked, this, [this] {
        const QString path =
            hooks_.openFile(this, UiText(TextId::PiecesOpenFilter, context_.language));
        if (!path.isEmpty()) {
            OpenScore(path);
        }
    });
    connect(start_, &QPushButton::clicked, this, [this] { Running() ? Stop() : Start(); });
    connect(wholePiece_, &QPushButton::clicked, this, [this] {
        loopFirst_ = loopLast_ = -1;
        ScoreMarks marks = view_->Marks();
        marks.loopFirst = marks.loopLast = -1;
        view_->SetMarks(marks);
    });
    view_->SetLoopListener([this](int first, int last) {
        loopFirst_ = first;
        loopLast_ = last;
    });
    view_->SetPlaceListener([this](const QRect& place) {
        scroll_->ensureVisible(place.center().x(), place.center().y(), 0, place.height() / 2 + 8);
    });
    setTabOrder(pieceBox_, open_);
    setTabOrder(open_, tempo_);
    setTabOrder(tempo_, free_);
    setTabOrder(free_, inTime_);
    setTabOrder(inTime_, countIn_);
    setTabOrder(countIn_, metronome_);
    setTabOrder(metronome_, drone_);
    setTabOrder(drone_, guide_);
    setTabOrder(guide_, wholePiece_);
    setTabOrder(wholePiece_, start_);
    setTabOrder(start_, view_);
}

void PieceWindow::ListBundledPieces() {
    const QDir folder(piecesFolder_);
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.jianpu")}, QDir::Files, QDir::Name)) {
        const ScoreReadResult read = ReadScoreFile(file.absoluteFilePath().toStdString());
        if (read.score) {
            pieceBox_->addItem(QString::fromStdString(read.score->title), file.absoluteFilePath());
        }
    }
    // The piece last played along with comes back, else the first of the list.
    const QString last = QString::fromStdString(context_.settings.LastPiece());
    if ((last.isEmpty() || !OpenScore(last)) && pieceBox_->count() > 0) {
        ChoosePiece(0);
    }
}

void PieceWindow::ChoosePiece(int index) {
    const QString path = pieceBox_->itemData(index).toString();
    if (!path.isEmpty() && path != path_) {
        OpenScore(path);
    }
}

bool PieceWindow::OpenScore(const QString& path) {
    Stop();
    ScoreReadResult read = ReadScoreFile(path.toStdString());
    if (!read.score) {
        status_->setText(
            Format(TextId::PiecesCannotOpen, context_.language,
                   {QFileInfo(path).fileName(), QString::fromStdString(read.fault.Text())}));
        return false;
    }
    view_->SetScore(nullptr);
    score_ = std::move(read.score);
    path_ = path;
    context_.settings.SetLastPiece(path.toStdString());
    loopFirst_ = loopLast_ = -1;
    view_->SetScore(&*score_);
    // The list holds every score opened, the one on show chosen.
    int listed = pieceBox_->findData(path);
    if (listed < 0) {
        pieceBox_->insertItem(0, QString::fromStdString(score_->title), path);
        listed = 0;
    }
    pieceBox_->setCurrentIndex(listed);
    QStringList said;
    for (const std::string& note : read.notes) {
        said << QString::fromStdString(note);
    }
    status_->setText(said.isEmpty() ? QString()
                                    : Format(TextId::PiecesReadPast, context_.language,
                                             {said.join(QStringLiteral("; "))}));
    return true;
}

void PieceWindow::Start() {
    if (!score_ || Running()) {
        return;
    }
    // The player's A4 and intonation, under the score's own "1 =".
    // While a piece is played along with, "1 =" is the piece's: the graph, the meter, the drone
    // and the practice count in it. The run measures from the setup as it stands at its start.
    context_.setup.SetKey(score_->Key());
    sounding_ = false;
    reference_ = std::make_unique<DegreeReference>(context_.setup.Degrees());
    runStartedMs_ = hooks_.nowMs();
    ScoreMarks cleared = view_->Marks();
    cleared.notes.clear();
    cleared.bars.clear();
    view_->SetMarks(cleared);
    // The run begins now, until the metronome's track, once heard, says better.
    trackStart_ = Now();
    trackStartSum_ = 0.0;
    trackReadings_ = 0;
    countInSeconds_ = 0.0;
    loopPasses_ = 0;
    BeginRun(trackStart_);
    StartSounds();
    run_->SetFirstOnset(RunFirstOnset());
    start_->setText(UiText(TextId::PiecesStop, context_.language));
    beat_.start();
}

double PieceWindow::Now() const {
    return static_cast<double>(audio_.captureClock.CapturePositionNow()) / kSampleRate;
}

double PieceWindow::RunFirstOnset() const {
    return trackStart_ + countInSeconds_ + loopPasses_ * run_->Performed().seconds;
}

void PieceWindow::RefineClock() {
    const std::int64_t heard = audio_.metronome.TrackPositionHeard();
    if (heard < 0 || trackReadings_ >= kClockReadings) {
        return;
    }
    // The sound the output plays now reaches the microphone now (through the air, a few
    // milliseconds at most): so the track's sample 0 was heard `heard` samples ago.
    trackStartSum_ += (static_cast<double>(audio_.captureClock.CapturePositionNow()) -
                       static_cast<double>(heard)) /
                      kSampleRate;
    trackStart_ = trackStartSum_ / ++trackReadings_;
    run_->SetFirstOnset(RunFirstOnset());
}

void PieceWindow::BeginRun(double firstOnset) {
    PlayAlongSetup setup;
    setup.tempoScale = tempo_->value() / 100.0;
    setup.mode = inTime_->isChecked() ? FollowMode::InTime : FollowMode::Free;
    setup.firstBar = loopFirst_;
    setup.lastBar = loopLast_;
    run_ = std::make_unique<PlayAlong>(*score_, *reference_, setup, firstOnset);
    guided_ = -1;
    ShowMarks();
}

void PieceWindow::StartSounds() {
    // The metronome clicks the performance's own beats, its tempo changes and the player's tempo
    // included, in place of its loop (given back after the run).
    const Performance& performance = run_->Performed();
    const std::vector<PerformedBeat> beats =
        PerformedBeats(*score_, performance, countIn_->isChecked(), metronome_->isChecked());
    countInSeconds_ = CountInSeconds(beats);
    if (!beats.empty()) {
        MetronomeEngine& metronome = audio_.metronome;
        metronomeWasPlaying_ = metronome.IsPlaying() && !metronome.PlaysTrack();
        metronome.Init(audio_.uiLoop);
        const bool loop = loopFirst_ >= 0 && metronome_->isChecked();
        metronome.StartTrack(TrackOf(beats, countInSeconds_, loop ? performance.seconds : 0.0));
    }
    if (drone_->isChecked()) {
        const PlayerSetup& setup = context_.setup;
        audio_.drone.SoundDrone(DroneFrequency(setup.Degrees(), setup.Tuning(), setup.Drone()));
    }
}

void PieceWindow::StopSounds() {
    if (audio_.metronome.PlaysTrack()) {
        audio_.metronome.Stop();
    }
    if (std::exchange(metronomeWasPlaying_, false)) {
        audio_.metronome.Start();
    }
    if (drone_->isChecked()) {
        audio_.drone.SilenceDrone();
    }
    audio_.tones.StopTone();
    guideOff_.stop();
}

void PieceWindow::HearStart() {
    sounding_ = true;
}

void PieceWindow::Hear(const HeardNote& note) {
    sounding_ = false;
    if (!run_) {
        return;
    }
    // The count-in's clicks through loudspeakers reach the note model as short notes: what ended
    // half a beat before the first note is due is none of the piece's. (A loop's later passes
    // begin where the player is, however fast.)
    const Performance& performance = run_->Performed();
    if (loopPasses_ == 0 && !performance.notes.empty() &&
        note.end < run_->FirstOnset() - 0.5 * performance.notes.front().beatSeconds) {
        return;
    }
    run_->Hear(note);
    // In time, a loop's next pass waits for its beat; a run of the whole piece, or a free one,
    // ends with its last note.
    const bool waitsForBeat = run_->Setup().mode == FollowMode::InTime && loopFirst_ >= 0;
    if (run_->Done() && !waitsForBeat) {
        EndRun(true);
        return;
    }
    GuideNext();
    ShowMarks();
}

void PieceWindow::Tick() {
    if (!run_) {
        return;
    }
    RefineClock();
    const double now = Now();
    if (run_->LeftOff(now, sounding_)) {
        EndRun(true);
        return;
    }
    const Performance& performance = run_->Performed();
    if (run_->Setup().mode == FollowMode::InTime && !performance.notes.empty()) {
        const double over =
            loopFirst_ >= 0 ? 0.0 : kRunOverBeats * performance.notes.back().beatSeconds;
        if (now > run_->FirstOnset() + performance.seconds + over) {
            EndRun(true);
            return;
        }
    }
    GuideNext();
}

void PieceWindow::ShowMarks() {
    ScoreMarks marks = view_->Marks();
    marks.loopFirst = loopFirst_;
    marks.loopLast = loopLast_;
    if (run_) {
        // A note not yet reached in this run keeps what the run before (a loop's last pass) said.
        const auto results = run_->WrittenResults();
        marks.notes.resize(results.size());
        for (std::size_t b = 0; b < results.size(); ++b) {
            marks.notes[b].resize(results[b].size());
            for (std::size_t n = 0; n < results[b].size(); ++n) {
                const WrittenResult& result = results[b][n];
                NoteMark& mark = marks.notes[b][n];
                if (result.verdict == NoteVerdict::Missed) {
                    mark = {NoteMark::State::Missed, 0.0, NAN, false, result.extrasAfter};
                } else if (result.verdict != NoteVerdict::Pending) {
                    mark = {NoteMark::State::Played, result.cents, result.lagSeconds, false,
                            result.extrasAfter};
                }
            }
        }
        const std::vector<WrittenBarFigures> bars = run_->WrittenBars();
        marks.bars.resize(bars.size());
        for (std::size_t b = 0; b < bars.size(); ++b) {
            if (bars[b].played > 0) {
                marks.bars[b] = {true, bars[b].meanAbsCents};
                // Its worst note is ringed when it is out of tune (beyond green).
                for (std::size_t n = 0; n < marks.notes[b].size(); ++n) {
                    NoteMark& mark = marks.notes[b][n];
                    mark.worstOfBar = static_cast<int>(n) == bars[b].worstNote &&
                                      std::abs(mark.cents) > kRingedBeyondCents;
                }
            }
        }
        const std::optional<PerformedNote> current = run_->Current();
        // A change of key in the score is a change of "1 =" when the player reaches it.
        if (current && context_.setup.Key() != current->key) {
            context_.setup.SetKey(current->key);
        }
        marks.currentBar = current ? current->bar : -1;
        marks.currentNote = current ? current->written : -1;
    } else {
        marks.currentBar = marks.currentNote = -1;
    }
    view_->SetMarks(marks);
}

void PieceWindow::GuideNext() {
    const std::optional<PerformedNote> next = run_->Current();
    if (!guide_->isChecked() || !next || run_->Follower().Position() == guided_) {
        return;
    }
    // In time the tone comes a beat before its note is due; free, as soon as the note before
    // it has been played.
    const bool due =
        run_->Setup().mode == FollowMode::Free ||
        Now() >= run_->FirstOnset() + next->onset - kGuideLeadBeats * next->beatSeconds;
    if (!due) {
        return;
    }
    guided_ = run_->Follower().Position();
    // The tone sounds where the note is measured from: a player tuning to it learns the pitch
    // the intonation asks for, not the equal-tempered one.
    audio_.tones.SetToneNote(next->note);
    audio_.tones.SetToneHz(reference_->InKey(next->key).NoteReferenceHz(next->note));
    audio_.tones.PlayTone();
    guideOff_.start(kGuideToneMs);
}

QString PieceWindow::SummaryText() const {
    const RunSummary summary = run_->Summary();
    QString said = Format(TextId::PiecesResult, context_.language,
                          {QString::number(summary.meanAbsCents, 'f', 1),
                           QString::number(summary.missed), QString::number(summary.extra)});
    if (summary.worstBar >= 0) {
        const int bar = run_->Performed().bars[summary.worstBar].bar;
        said += QStringLiteral("\n") + Format(TextId::PiecesWorstBar, context_.language,
                                              {QString::number(score_->bars[bar].number),
                                               QString::number(summary.worstBarCents, 'f', 1)});
    }
    return said;
}

void PieceWindow::EndRun(bool again) {
    if (!run_) {
        return;
    }
    // A run in which nothing was played (a loop's pass just begun when Stop comes) leaves what
    // the passes before it showed and is not kept.
    const std::vector<ScoredNote>& scored = run_->Follower().Notes();
    if (std::any_of(scored.begin(), scored.end(),
                    [](const ScoredNote& note) { return note.played >= 0; })) {
        run_->Finish();
        KeepRun();
        status_->setText(SummaryText());
        ShowMarks();
    }
    // A loop goes round again, at the beat its last pass ends on.
    const bool loop = again && run_->Setup().firstBar >= 0;
    run_.reset();
    if (loop) {
        ++loopPasses_;
        BeginRun(0.0);
        run_->SetFirstOnset(RunFirstOnset());
        return;
    }
    beat_.stop();
    StopSounds();
    ShowMarks();
    start_->setText(UiText(TextId::PiecesStart, context_.language));
}

void PieceWindow::Stop() {
    EndRun(false);
}

void PieceWindow::KeepRun() {
    history_.RecordPieceRun(RecordOfRun(*run_, path_.toStdString(), runStartedMs_,
                                        context_.setup.FreqOfA4(),
                                        ProfileRecordName(context_.setup.Profile())));
    runStartedMs_ = hooks_.nowMs();
}

}  // namespace tonvara
