/*
 * Drives file playback from a small tool window. Buttons, slider, dropped files and loop controls
 * turn into requests to playback_, and the answers return as reports through reports_, queued to
 * the window's thread and handled in OnReport. Slider values and reported positions are byte
 * offsets into the clip, while marks_ keeps the loop's ends in frames; blockAlign converts between
 * them. A timer asks for the position while a file plays. EndPlayback shuts everything down once,
 * and an empty reports_ marks that it has run.
 */
#include "ui/tools/player_dialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "app/core/app_context.h"
#include "player/play_time_text.h"
#include "ui/common/dialog_units.h"
#include "ui/common/tool_window.h"
#include "ui/common/ui_text.h"
#include "ui/tools/loop_markers.h"
#include "ui/tools/player_button.h"
#include "ui/tools/player_practice_controls.h"

namespace tonvara {
namespace {

constexpr int kQueryPeriodMs = 100;

// The first dropped item that is a local file, or an empty string.
QString FirstDroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) {
        return {};
    }
    // toLocalFile gives an empty string for a URL that is not a local file, and the callers take
    // an empty path as nothing to open.
    return data->urls().first().toLocalFile();
}

QString Seconds(double seconds) {
    return QString::number(seconds, 'f', 2);
}

}  // namespace

PlayerSlider::PlayerSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
}

void PlayerSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Sent before the base class handles the press, so the stop is requested before the handle
        // can move.
        emit grabbed();
    }
    QSlider::mousePressEvent(event);
}

void PlayerSlider::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so the slider's value is final when letGo's listener reads it.
    QSlider::mouseReleaseEvent(event);
    emit letGo();
}

QPoint PlayerPlace(const QRect& owner, const QSize& size, const QRect& screen) {
    // Lines up the bottom edges: with the owner's bottom at 799 and a height of 200, top is 600
    // and the window covers 600 to 799. The + 1 is there because QRect::bottom() is the last row
    // inside. The max keeps clamp's upper bound from falling below its lower one when the window
    // is taller than the screen; the top edge then wins.
    const int top = std::clamp(owner.bottom() - size.height() + 1, screen.top(),
                               std::max(screen.top(), screen.bottom() - size.height() + 1));
    // Right of the owner is tried first: an owner ending at 999 and a width of 300 need a screen
    // reaching at least 1299.
    if (owner.right() + size.width() <= screen.right()) {
        return {owner.right() + 1, top};
    }
    if (owner.left() - size.width() >= screen.left()) {
        return {owner.left() - size.width(), top};
    }
    // Neither side has room, so the window overlaps the owner, with right edges aligned as far as
    // the screen allows.
    const int left = std::clamp(owner.right() - size.width() + 1, screen.left(),
                                std::max(screen.left(), screen.right() - size.width() + 1));
    return {left, top};
}

// Members are initialised in the order the class declares them, and markers_ takes *slider_, so
// slider_ has to be declared before it. Queued reports name this window as their context, so Qt
// discards those still pending when it is destroyed.
PlayerDialog::PlayerDialog(FilePlayControl& playback, ListeningChoice& listening,
                           AppContext& context, QWidget* owner)
    : ToolDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      playback_(playback),
      listening_(listening),
      context_(context),
      reports_(std::make_shared<PlayerReportChannel>([this](FilePlayReport report) {
          // From the playback thread: handled on this window's thread, in order.
          QMetaObject::invokeMethod(
              this, [this, report = std::move(report)] { OnReport(report); }, Qt::QueuedConnection);
      })),
      openButton_(new PlayerButton(PlayerButtonKind::kOpen, this)),
      playButton_(new PlayerButton(PlayerButtonKind::kPlay, this)),
      pauseButton_(new PlayerButton(PlayerButtonKind::kPause, this)),
      stopButton_(new PlayerButton(PlayerButtonKind::kStop, this)),
      slider_(new PlayerSlider(this)),
      time_(new QLabel(QString::fromLatin1(kPlayTimeZero), this)),
      markers_(new LoopMarkers(*slider_, context.language, this)),
      practice_(new PlayerPracticeControls(context.language, this)) {
    setObjectName("playerWindow");
    // The window frees itself on closing, so holders need a pointer that notices, such as the
    // QPointer in OpenPlayerWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(UiText(TextId::PlayerCaption, context_.language));
    openButton_->setObjectName("openButton");
    playButton_->setObjectName("playButton");
    pauseButton_->setObjectName("pauseButton");
    stopButton_->setObjectName("stopButton");
    slider_->setObjectName("positionSlider");
    slider_->setAccessibleName(UiText(TextId::PlayerPosition, context_.language));
    time_->setObjectName("timeText");
    // The pictures' names for a screen reader are their tooltips, the same in every language.
    for (const auto& [button, tip] :
         {std::pair{openButton_, "OPEN"}, std::pair{playButton_, "PLAY"},
          std::pair{pauseButton_, "PAUSE"}, std::pair{stopButton_, "STOP"}}) {
        button->setToolTip(QString::fromLatin1(tip));
        button->setAccessibleName(QString::fromLatin1(tip));
        button->setAccessibleDescription(QString::fromLatin1(tip));
    }

    // The layout of the original template, in dialog units.
    const DialogUnits du(fontMetrics());
    openButton_->move(du.X(2), du.Y(3));
    playButton_->move(du.X(18), du.Y(3));
    pauseButton_->move(du.X(34), du.Y(3));
    stopButton_->move(du.X(50), du.Y(3));
    slider_->setGeometry(du.Rect(41, 20, 138, 12));
    // A placeholder until SetLength makes the range the clip's length in bytes.
    slider_->setRange(0, 100);
    time_->setGeometry(du.Rect(2, 22, 35, 8));
    time_->setAlignment(Qt::AlignCenter);
    // The loop's markers just below the slider, the practice controls below the original
    // ones, which keep their places.
    markers_->setGeometry(du.X(41), du.Y(32), du.X(138), markers_->sizeHint().height());
    // The button exists only when the context can review a take, so other code must test review_
    // before using it.
    if (context_.reviewTake) {
        review_ = new QPushButton(UiText(TextId::PlayerReview, context_.language), this);
        review_->setObjectName("reviewButton");
        review_->setGeometry(du.Rect(129, 3, 50, 14));
        connect(review_, &QPushButton::clicked, this, [this] {
            context_.ReviewTake(QFile::encodeName(loadedPath_).toStdString(), this);
        });
    }
    // QRect::bottom() is the last row inside the markers, so the practice controls start one below
    // it.
    const int practiceTop = markers_->geometry().bottom() + 1;
    const QSize practice = practice_->sizeHint();
    // At least 183 units wide, and wider if the practice controls ask for more.
    const int width = std::max(du.X(183), practice.width());
    practice_->setGeometry(0, practiceTop, width, practice.height());
    setFixedSize(width, practiceTop + practice.height());
    const QRect area = screen()->availableGeometry();
    move(owner != nullptr ? PlayerPlace(owner->window()->frameGeometry(), frameSize(), area)
                          : area.center() - rect().center());

    connect(openButton_, &QAbstractButton::clicked, this, &PlayerDialog::OnOpenClicked);
    connect(playButton_, &QAbstractButton::clicked, this, &PlayerDialog::OnPlayClicked);
    connect(pauseButton_, &QAbstractButton::clicked, this, &PlayerDialog::OnPauseClicked);
    connect(stopButton_, &QAbstractButton::clicked, this, &PlayerDialog::OnStopClicked);
    // Grabbing the slider stops playback without the end report, so the slider stays where
    // it is dragged; play then starts from there.
    connect(slider_, &PlayerSlider::grabbed, this, [this] { playback_.Stop(true); });
    connect(slider_, &PlayerSlider::letGo, this,
            [this] { time_->setText(TimeText(static_cast<std::uint64_t>(slider_->value()))); });
    connect(practice_, &PlayerPracticeControls::tempoChanged, this,
            [this](TempoSetting setting) { playback_.SetTempo(setting); });
    connect(practice_, &PlayerPracticeControls::markAsked, this, &PlayerDialog::OnMarkAsked);
    connect(practice_, &PlayerPracticeControls::loopSwitched, this, [this](bool on) {
        marks_.SetOn(on);
        ApplyLoop();
    });
    connect(practice_, &PlayerPracticeControls::loopOptionsChanged, this, [this] {
        marks_.SetRepeats(practice_->Repeats());
        marks_.SetPauseMs(practice_->PauseMs());
        ApplyLoop();
    });
    // What to listen to is the player's choice of the last run too; it matters only while a
    // file plays, which only this window does.
    listening_.SetListenTo(context_.settings.ListenWhilePlaying());
    // Shown before listenToChosen is connected, so restoring the saved choice cannot be taken for
    // a new one.
    practice_->ShowListenTo(listening_.Listening());
    connect(practice_, &PlayerPracticeControls::listenToChosen, this, [this](ListenTo listenTo) {
        listening_.SetListenTo(listenTo);
        context_.settings.SetListenWhilePlaying(listenTo);
    });
    connect(markers_, &LoopMarkers::moved, this,
            [this](LoopEnd end, int value) { Mark(end, static_cast<std::uint64_t>(value)); });

    // The buttons stay off until a kOpened report finds a file loaded.
    EnablePlayingButtons(false);
    setAcceptDrops(true);
    playback_.Start();
    queryTimer_.start(kQueryPeriodMs, this);
}

PlayerDialog::~PlayerDialog() {
    // Covers a window destroyed without being closed; after a normal close this call returns at
    // once.
    EndPlayback();
}

void PlayerDialog::OpenFile(const QString& path) {
    loadedPath_ = path;
    // Kept until kLoaded arrives, and only then passed to listening_, so a file that fails to load
    // is not announced as the one played.
    opening_ = QFileInfo(path).fileName().toStdString();
    playback_.Open(QFile::encodeName(path).toStdString(), reports_);
}

QString PlayerDialog::TimeText(std::uint64_t position) const {
    // Without a file there is no block size or sample rate to turn bytes into time.
    if (!playback_.IsRunning() || !playback_.State().HasFile()) {
        return QString::fromLatin1(kPlayTimeUnknown);
    }
    return QString::fromStdString(
        PlayTimeText(position, playback_.State().blockAlign, playback_.State().samplesPerSec));
}

void PlayerDialog::OnQueryTick() {
    // A paused file still counts as playing, so its position goes on being asked for.
    if (playback_.IsRunning() && playback_.State().playing) {
        playback_.Query();
    }
}

void PlayerDialog::closeEvent(QCloseEvent* event) {
    OnStopClicked();
    // Reports already on their way are shown before the window goes.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Must follow the flush above: it empties reports_, and OnReport drops whatever is delivered
    // after that.
    EndPlayback();
    event->accept();
}

void PlayerDialog::dragEnterEvent(QDragEnterEvent* event) {
    if (!FirstDroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void PlayerDialog::dropEvent(QDropEvent* event) {
    // The first file only; the open request stops any playback itself.
    const QString path = FirstDroppedFile(event->mimeData());
    if (!path.isEmpty()) {
        OpenFile(path);
        event->acceptProposedAction();
    }
}

void PlayerDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() == queryTimer_.timerId()) {
        OnQueryTick();
    } else {
        ToolDialog::timerEvent(event);
    }
}

void PlayerDialog::OnOpenClicked() {
    // Playback stops before the choice is made, so cancelling the chooser leaves the earlier file
    // loaded but stopped.
    OnStopClicked();
    QFileDialog chooser(this);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters({QStringLiteral("MP3(*.mp3)"), QStringLiteral("WAV(*.wav)"),
                            QStringLiteral("All Files (*.*)")});
    chooser.setDefaultSuffix(QStringLiteral("mp3"));
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        OpenFile(chooser.selectedFiles().first());
    }
}

void PlayerDialog::OnPlayClicked() {
    if (!playback_.IsRunning() || !playback_.State().HasFile()) {
        return;
    }
    const FilePlaybackState& state = playback_.State();
    // Pausing leaves playing set, so both flags together mean that playback can resume. In all
    // other cases the request carries the slider's byte position, which is how a drag decides
    // where playing starts.
    if (state.playing && state.paused) {
        playback_.Resume();
    } else {
        playback_.Play(static_cast<std::uint64_t>(slider_->value()));
    }
}

void PlayerDialog::OnPauseClicked() {
    playback_.Pause();
}

void PlayerDialog::OnStopClicked() {
    playback_.Stop(false);
    const FilePlaybackState& state = playback_.State();
    // A playing thread reports position 0 itself once its buffer comes back.
    if (state.HasFile() && !state.playing && !state.paused) {
        // Nothing is playing, so no report will come to move the slider back.
        slider_->setValue(0);
    }
    time_->setText(QString::fromLatin1(kPlayTimeZero));
}

// Both kinds of damage can occur in one file; their lines are joined so that the user gets a
// single message.
void PlayerDialog::TellDamage(const DamageReport& damage) {
    QStringList lines;
    if (!damage.stretches.empty()) {
        // Gives the total time skipped and where the first stretch begins.
        lines << UiText(
            TextId::PlayerDamageSkipped, context_.language,
            {Seconds(damage.TotalSeconds()), Seconds(damage.stretches.front().atSeconds)});
    }
    // A negative value means that no change of format was found.
    if (damage.otherFormatFromSeconds >= 0.0) {
        lines << UiText(TextId::PlayerOtherFormat, context_.language,
                        {Seconds(damage.otherFormatFromSeconds)});
    }
    context_.messages.Warning(lines.join('\n').toStdString());
}

void PlayerDialog::OnReport(const FilePlayReport& report) {
    // EndPlayback has emptied reports_, so a report still in the queue must not touch the controls
    // or playback_.
    if (!reports_) {
        return;  // closed while the report was on its way
    }
    switch (report.kind) {
        case FilePlayReport::Kind::kLoadFailed:
            context_.messages.Warning(report.message);
            break;
        case FilePlayReport::Kind::kLoaded:
            SetLength(report.length);
            listening_.SetPlayedFile(opening_);
            // A and B belonged to the file before; the thread has forgotten them too.
            marks_.Clear();
            // Cleared directly and not through ApplyLoop, which would also send a loop to
            // playback_.
            markers_->Show({}, {}, false);
            practice_->ShowLoop(false, false);
            break;
        case FilePlayReport::Kind::kOpened:
            // The outcome is read from the state: with no file loaded, the name given to
            // listening_ is withdrawn and the playing buttons go off.
            if (!playback_.State().HasFile()) {
                listening_.SetPlayedFile({});
            }
            EnablePlayingButtons(playback_.State().HasFile());
            break;
        case FilePlayReport::Kind::kDamaged:
            TellDamage(report.damage);
            break;
        case FilePlayReport::Kind::kPosition:
            // The range has to be right first, because a slider cuts any value to its range and
            // would show a later position as the end.
            if (static_cast<std::uint64_t>(slider_->maximum()) != report.length) {
                SetLength(report.length);
            }
            slider_->setValue(static_cast<int>(report.position));
            time_->setText(TimeText(report.position));
            break;
        // The thread's answers to OnMarkAsked, carrying the byte position at which it placed the
        // mark.
        case FilePlayReport::Kind::kLoopStartMarked:
            Mark(LoopEnd::kStart, report.position);
            break;
        case FilePlayReport::Kind::kLoopEndMarked:
            Mark(LoopEnd::kEnd, report.position);
            break;
    }
}

void PlayerDialog::OnMarkAsked(LoopEnd end) {
    if (!playback_.IsRunning() || !playback_.State().HasFile()) {
        return;
    }
    // The slider moves only when a report arrives, so during playback it can lag behind the sound.
    // A stopped file has no such lag, and its slider is where the user left it.
    if (playback_.State().playing) {
        playback_.MarkLoop(end);  // where the file is heard now, as the thread knows it
    } else {
        Mark(end, static_cast<std::uint64_t>(slider_->value()));
    }
}

void PlayerDialog::Mark(LoopEnd end, std::uint64_t position) {
    const std::uint16_t align = playback_.State().blockAlign;
    // Without a block size the position cannot be turned into a frame, and the division below
    // would be by zero.
    if (align == 0) {
        return;
    }
    // Rounds down to a whole frame: with 4 bytes per frame, position 4102 becomes frame 1025,
    // which ApplyLoop shows at byte 4100.
    marks_.Mark(end, position / align);
    ApplyLoop();
}

// Brings the markers, the practice controls and playback_ into line with marks_, so it has to be
// called after every change to the marks, the switch or the loop options.
void PlayerDialog::ApplyLoop() {
    const std::uint16_t align = playback_.State().blockAlign;
    // Turns a frame back into a slider value; an end not yet marked stays empty and so has no
    // place on the slider.
    auto bytes = [align](const std::optional<std::uint64_t>& frame) -> std::optional<int> {
        if (!frame) {
            return std::nullopt;
        }
        return static_cast<int>(*frame * align);
    };
    markers_->Show(bytes(marks_.A()), bytes(marks_.B()), marks_.Span().Active());
    practice_->ShowLoop(marks_.Complete(), marks_.On());
    playback_.SetLoop(marks_.Span());
}

void PlayerDialog::SetLength(std::uint64_t length) {
    // Clips never exceed the slider's int range (kMaxClipBytes).
    const int maximum = static_cast<int>(length);
    slider_->setRange(0, maximum);
    // A click beside the handle moves a fifth of the way, as a Windows trackbar does.
    slider_->setPageStep(std::max(1, maximum / 5));
    const FilePlaybackState& state = playback_.State();
    // One key press moves a marker a tenth of a second: at 44100 samples and 4 bytes per frame
    // that is 4410 frames, or 17640 bytes. Dividing first keeps whole frames: 11025 samples at 2
    // bytes give 1102 frames and 2204 bytes, where multiplying first would give 2205, in the
    // middle of a frame.
    markers_->SetKeyStep(static_cast<int>(state.samplesPerSec / 10 * state.blockAlign));
    // The markers' places depend on the slider's range, which has just changed.
    markers_->update();
}

void PlayerDialog::EnablePlayingButtons(bool enabled) {
    playButton_->setEnabled(enabled);
    pauseButton_->setEnabled(enabled);
    stopButton_->setEnabled(enabled);
    if (review_)
        review_->setEnabled(enabled);
}

void PlayerDialog::EndPlayback() {
    if (!reports_) {
        return;
    }
    // The timer stops first so that no query follows the shutdown. The channel is closed as well
    // as released, because Open was handed the same shared channel and resetting this pointer
    // alone need not end it. Quit comes last, when this window no longer takes reports.
    queryTimer_.stop();
    reports_->Close();
    reports_.reset();
    playback_.Quit();
}

void OpenPlayerWindow(QPointer<PlayerDialog>& window, FilePlayControl& playback,
                      ListeningChoice& listening, AppContext& context, QWidget* parent) {
    // The parent's top-level window becomes the owner, and the player is placed beside its frame.
    // Without a parent it is centred on the screen.
    ShowToolWindow(window, [&] {
        return new PlayerDialog(playback, listening, context,
                                parent != nullptr ? parent->window() : nullptr);
    });
}

}  // namespace tonvara
