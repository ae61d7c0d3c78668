/*
 * Shows a take's notes as a graph beside a table, and handles zooming, choosing, playing and
 * exporting. The analysis is polled: a timer calls TakeNews, which copies each new snapshot into
 * the window, and ShowPlaying, which follows the player; the timer rests when neither has work
 * left. Choose keeps graph and table on the same note. Zooming and scrolling from code end in
 * ShowView, which holds the view within the take and sets the scroll bar. The canvas gets its
 * state through Picture.
 */
#include "ui/review/review_window.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>

#include "format/audio_format.h"
#include "music/key.h"
#include "note_table_model.h"
#include "notes/note_place.h"
#include "notes/note_table_csv.h"
#include "platform/file_replace.h"
#include "review_canvas.h"
#include "ui/common/profile_text.h"
#include "ui/common/save_path_dialog.h"
#include "ui/common/ui_text.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {
namespace {

// Also the least length ShowView allows, which keeps the view from shrinking to nothing.
constexpr double kShortestView = 1.0;  // seconds in view at the closest zoom
constexpr double kFirstView = 30.0;    // seconds in view when a long take opens
constexpr double kZoomStep = 1.5;      // per button press or wheel notch
constexpr int kPollMs = 50;
constexpr double kPlayLeadSeconds = 0.05;  // heard before the note, so its attack is whole

// Fills in the hooks a caller left empty, so the rest of the window can call them without testing.
// A caller that passes its own replaces the dialogs.
ReviewWindow::Hooks WithDefaults(ReviewWindow::Hooks hooks) {
    if (!hooks.saveAs) {
        hooks.saveAs = AskSavePath;
    }
    if (!hooks.warn) {
        hooks.warn = [](QWidget* parent, const QString& text) {
            QMessageBox::warning(parent, parent->windowTitle(), text);
        };
    }
    return hooks;
}

}  // namespace

ReviewWindow::ReviewWindow(std::unique_ptr<TakeAnalysisRun> run, const QString& title,
                           const PlayerSetup& setup, UiLanguage language,
                           const NotationChoice& notation, TakePlayer& player, QWidget* parent,
                           Hooks hooks)
    : QDialog(parent),
      run_(std::move(run)),
      title_(title),
      setup_(setup),
      reference_(setup.Degrees()),
      language_(language),
      notation_(notation),
      player_(player),
      hooks_(WithDefaults(std::move(hooks))) {
    setObjectName("reviewWindow");
    setWindowTitle(UiText(TextId::ReviewCaption, language_) + QStringLiteral(" — ") + title_);
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes first, because the connections, the timer and TakeNews below use the model, canvas and
    // status label made here.
    BuildControls();
    connect(&notation_, &NotationChoice::Changed, this, [this] {
        model_->SetNotation(notation_.Get());
        canvas_->update();
    });
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, [this] {
        TakeNews();
        ShowPlaying();
    });
    // Started before the first TakeNews, which may stop it again if the analysis is already
    // complete.
    poll_->start(kPollMs);
    following_ = setup_.Subscribe([this](SetupField field) {
        if (field == SetupField::A4 || field == SetupField::Key || field == SetupField::Profile)
            FollowSetup();
    });
    // Takes whatever is ready at once instead of after the first tick.
    TakeNews();
    resize(1180, 600);
}

// Reacts to a new A4, key or intonation while the window is open. The view and the chosen note
// stay as they are.
void ReviewWindow::FollowSetup() {
    reference_ = setup_.Degrees();
    // A new A4 is a new note table for the analysis too: the take is analysed again, its notes
    // shown placed anew until the new ones come. "1 =" and the intonation only place them.
    if (run_ && run_->Reference().FreqOfA4() != reference_.FreqOfA4()) {
        // The timer may have stopped when the earlier run completed, so it is started again to
        // collect the new results.
        run_ = run_->Again(reference_);
        complete_ = false;
        status_->setText(UiText(TextId::ReviewFinding, language_));
        poll_->start(kPollMs);
    }
    // Placing comes before the table and graph are refreshed, as both show the result. The range
    // is computed anew because its cents are counted from A4.
    PlaceNotes(notes_, reference_);
    PitchRangeOf(notes_, reference_.FreqOfA4(), lowCents_, highCents_);
    model_->Renew();
    canvas_->update();
}

// The player is shared, so it is stopped only if this window started it and has not seen it end.
ReviewWindow::~ReviewWindow() {
    if (playing_)
        player_.Stop();
}

void ReviewWindow::BuildControls() {
    canvas_ = new ReviewCanvas({.picture = [this] { return Picture(); },
                                .click = [this](QPointF at) { Click(at); },
                                .zoom = [this](double steps, double at) { ZoomBy(steps, at); },
                                .scroll = [this](double views) { ScrollBy(views); },
                                .choose = [this](int by) { Step(by); },
                                .play = [this] { PlayChosen(); }},
                               this);
    canvas_->setObjectName("reviewCanvas");
    canvas_->setAccessibleName(UiText(TextId::ReviewCanvasName, language_));
    canvas_->setAccessibleDescription(UiText(TextId::ReviewCanvasDescription, language_));

    scroll_ = new QScrollBar(Qt::Horizontal, this);
    scroll_->setObjectName("reviewScroll");
    scroll_->setAccessibleName(UiText(TextId::ReviewScrollName, language_));
    // The scroll bar counts whole milliseconds: 12500 is a view starting at 12.5 s. This answers
    // the user's moves, as ShowView blocks the signal for its own.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int ms) {
        viewStart_ = ms / 1000.0;
        canvas_->update();
    });

    // The model gets notes_ once, here. After this, whoever changes notes_ must call Renew.
    model_ = new NoteTableModel(notes_, language_, this);
    model_->SetNotation(notation_.Get());
    table_ = new QTableView(this);
    table_->setObjectName("reviewTable");
    table_->setAccessibleName(UiText(TextId::ReviewTableName, language_));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of walking through its cells, so the keyboard can reach the
    // other controls.
    table_->setTabKeyNavigation(false);
    table_->setCornerButtonEnabled(false);  // one row at a time: nothing to select all of
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Choose selects the row, which comes back here. The comparison with chosen_ ends that round
    // trip.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && chosen_ != static_cast<std::size_t>(current.row()))
                    Choose(static_cast<std::size_t>(current.row()));
            });
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        Choose(static_cast<std::size_t>(index.row()));
        PlayChosen();
    });

    auto* zoomIn = new QPushButton(UiText(TextId::ReviewZoomIn, language_), this);
    zoomIn->setObjectName("zoomInButton");
    // The buttons have no pointer position to zoom about, so they hold the middle of the view
    // still.
    connect(zoomIn, &QPushButton::clicked, this,
            [this] { ZoomBy(1.0, viewStart_ + viewSeconds_ / 2.0); });
    auto* zoomOut = new QPushButton(UiText(TextId::ReviewZoomOut, language_), this);
    zoomOut->setObjectName("zoomOutButton");
    connect(zoomOut, &QPushButton::clicked, this,
            [this] { ZoomBy(-1.0, viewStart_ + viewSeconds_ / 2.0); });
    play_ = new QPushButton(UiText(TextId::ReviewPlay, language_), this);
    play_->setObjectName("playButton");
    connect(play_, &QPushButton::clicked, this, [this] {
        if (playing_)
            StopPlaying();
        else
            PlayChosen();
    });
    auto* savePicture = new QPushButton(UiText(TextId::ReviewSavePicture, language_), this);
    savePicture->setObjectName("savePictureButton");
    connect(savePicture, &QPushButton::clicked, this,
            [this] { Save("take", "png", &ReviewWindow::ExportPicture); });
    auto* saveTable = new QPushButton(UiText(TextId::ReviewSaveTable, language_), this);
    saveTable->setObjectName("saveTableButton");
    connect(saveTable, &QPushButton::clicked, this,
            [this] { Save("notes", "csv", &ReviewWindow::ExportTable); });
    status_ = new QLabel(this);
    status_->setObjectName("reviewStatus");

    auto* controls = new QHBoxLayout;
    controls->addWidget(zoomIn);
    controls->addWidget(zoomOut);
    controls->addWidget(play_);
    controls->addWidget(status_, 1);
    controls->addWidget(savePicture);
    controls->addWidget(saveTable);

    auto* picture = new QWidget(this);
    auto* pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(canvas_, 1);
    pictureLayout->addWidget(scroll_);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(picture);
    splitter->addWidget(table_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({640, 520});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(splitter, 1);
    // The keyboard goes through the buttons from left to right, then the graph, then the table.
    setTabOrder(zoomIn, zoomOut);
    setTabOrder(zoomOut, play_);
    setTabOrder(play_, savePicture);
    setTabOrder(savePicture, saveTable);
    setTabOrder(saveTable, canvas_);
    setTabOrder(canvas_, table_);
}

// Takes over the latest snapshot, if there is one. It may run many times during an analysis, so it
// must not undo the user's view or choice.
void ReviewWindow::TakeNews() {
    TakeSnapshot snapshot;
    if (!run_ || !run_->TakeNews(snapshot))
        return;
    // An error ends the analysis: marking it complete stops the picture from saying that notes are
    // still being found.
    if (!snapshot.error.empty()) {
        status_->setText(UiText(TextId::ReviewCannotRead, language_, {UiText(snapshot.error)}));
        complete_ = true;
        poll_->stop();
        canvas_->update();
        return;
    }
    notes_ = std::move(snapshot.notes);
    // The run places notes by the reference it was started with. If the key or intonation has
    // changed since, they are placed again by the current one.
    if (!(run_->Reference() == reference_))
        PlaceNotes(notes_, reference_);
    contourHz_ = std::move(snapshot.contourHz);
    contourFirst_ = snapshot.contourFirst;
    complete_ = snapshot.done;
    // Done once, when the samples are first available, so later snapshots leave the user's zoom
    // and position alone.
    if (const TakeSamples samples = run_->Samples(); samples && !viewSet_) {
        // The view opens on the take's beginning: the whole of a short one, half a minute of a
        // long one.
        takeSeconds_ = static_cast<double>(samples->size()) / kSampleRate;
        // A 12 s take opens whole, a 300 s take shows its first 30 s, and one of 0.4 s gets a 1 s
        // view.
        viewSeconds_ = std::clamp(takeSeconds_, kShortestView, kFirstView);
        viewSet_ = true;
    }
    PitchRangeOf(notes_, reference_.FreqOfA4(), lowCents_, highCents_);
    model_->Renew();
    // chosen_ is an index, and the new list may be shorter than the one it was chosen from.
    if (chosen_ && *chosen_ < notes_.size())
        table_->selectRow(static_cast<int>(*chosen_));
    status_->setText(complete_ ? QString() : UiText(TextId::ReviewFinding, language_));
    // Playback needs the timer too, for its moving line; ShowPlaying stops it when the sound ends.
    if (complete_ && !playing_)
        poll_->stop();
    ShowView();
}

// Blocks until the run has finished, then takes its result directly without waiting for a tick.
void ReviewWindow::WaitForNotes() {
    if (!run_)
        return;
    run_->Wait();
    TakeNews();
}

// The picture points into notes_ and contourHz_, so it is for immediate use: TakeNews replaces the
// contents of both.
ReviewPicture ReviewWindow::Picture() const {
    ReviewPicture picture;
    picture.notes = &notes_;
    picture.contourHz = &contourHz_;
    picture.contourFirst = contourFirst_;
    picture.reference = reference_;
    picture.notation = notation_.Get();
    picture.language = language_;
    picture.fromSeconds = viewStart_;
    picture.toSeconds = viewStart_ + viewSeconds_;
    picture.lowCents = lowCents_;
    picture.highCents = highCents_;
    picture.chosen = chosen_;
    if (playing_)
        picture.playingSeconds = static_cast<double>(player_.Position()) / kSampleRate;
    picture.finding = !complete_;
    return picture;
}

void ReviewWindow::ShowView() {
    const double longest = std::max(takeSeconds_, kShortestView);
    // The length is settled first, because the latest allowed start depends on it. For a 100 s
    // take viewed 30 s at a time, a start of 90 becomes 70. A take shorter than the closest zoom
    // starts at 0 and leaves nothing to scroll.
    viewSeconds_ = std::clamp(viewSeconds_, kShortestView, longest);
    viewStart_ = std::clamp(viewStart_, 0.0, std::max(0.0, takeSeconds_ - viewSeconds_));
    // Without this, setting the range and value would call the scroll handler, which would
    // overwrite viewStart_ with the bar's value in whole milliseconds.
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(
        0, static_cast<int>(std::lround(1000.0 * std::max(0.0, takeSeconds_ - viewSeconds_))));
    scroll_->setPageStep(static_cast<int>(std::lround(1000.0 * viewSeconds_)));
    // An arrow click moves a tenth of the view: 3000 ms when 30 s are shown. It is at least 1, so
    // the arrows keep working.
    scroll_->setSingleStep(std::max(1, static_cast<int>(std::lround(100.0 * viewSeconds_))));
    scroll_->setValue(static_cast<int>(std::lround(1000.0 * viewStart_)));
    canvas_->update();
}

// Positive steps zoom in. The time given keeps its place on the screen, unless ShowView has to
// shift the view at an end of the take.
void ReviewWindow::ZoomBy(double steps, double atSeconds) {
    // One step in divides the view by 1.5, so 30 s become 20; one step out multiplies it.
    const double factor = std::pow(kZoomStep, -steps);
    const double share = viewSeconds_ > 0.0 ? (atSeconds - viewStart_) / viewSeconds_ : 0.5;
    // Clamped before the start is worked out, so that the share applies to the length really
    // shown.
    viewSeconds_ =
        std::clamp(viewSeconds_ * factor, kShortestView, std::max(takeSeconds_, kShortestView));
    // Zooming in at 16 s in a view of 10 to 40: the share is 0.2, the new length 20 and the start
    // 12, so 16 is again a fifth of the way in.
    viewStart_ = atSeconds - share * viewSeconds_;
    ShowView();
}

void ReviewWindow::ScrollTo(double seconds) {
    viewStart_ = seconds;
    ShowView();
}

// The amount is in view lengths, so a step looks the same at every zoom: 0.5 moves a 30 s view by
// 15 s.
void ReviewWindow::ScrollBy(double views) {
    ScrollTo(viewStart_ + views * viewSeconds_);
}

// The common path for choosing from the graph, the table or the keys. An index past the end is
// ignored.
void ReviewWindow::Choose(std::size_t note) {
    if (note >= notes_.size())
        return;
    // Set before the table is touched, since the table's row handler compares against it to know
    // the choice is not new.
    chosen_ = note;
    // A note wholly in view leaves the view still. Otherwise it starts a tenth of a view in: an
    // onset at 50 s with 30 s shown scrolls to 47.
    const PlayedNote& n = notes_[note];
    // Into view, with a little room before it.
    if (n.onsetSeconds < viewStart_ || n.endSeconds > viewStart_ + viewSeconds_)
        ScrollTo(n.onsetSeconds - 0.1 * viewSeconds_);
    // Skipped when the choice came from the table itself, whose row is already current.
    if (table_->currentIndex().row() != static_cast<int>(note))
        table_->selectRow(static_cast<int>(note));
    canvas_->update();
}

// Moves the choice by a number of notes, stopping at the first and last.
void ReviewWindow::Step(int by) {
    if (notes_.empty())
        return;
    if (!chosen_) {
        // The first note in view, or the last before it.
        std::size_t first = 0;
        // Passes over notes that end before the view. The bound keeps it on the last note when all
        // of them do.
        while (first + 1 < notes_.size() && notes_[first].endSeconds < viewStart_)
            ++first;
        Choose(first);
        return;
    }
    // Signed, so going back from note 0 gives -1, which is clamped to 0, and does not wrap to a
    // huge index.
    const long next = static_cast<long>(*chosen_) + by;
    Choose(
        static_cast<std::size_t>(std::clamp<long>(next, 0, static_cast<long>(notes_.size()) - 1)));
}

void ReviewWindow::Click(QPointF at) {
    const ReviewPicture picture = Picture();
    const QRectF area = canvas_->rect();
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        // The target is wider than the drawn box by 2 pixels at the sides and 6 above and below,
        // so thin boxes can be hit. Where targets overlap, the earlier note wins.
        if (NoteBox(area, picture, notes_[i]).adjusted(-2.0, -6.0, 2.0, 6.0).contains(at)) {
            Choose(i);
            PlayChosen();
            return;
        }
    }
}

// Plays from the chosen note, or from the start of the view without one. Nothing stops it at the
// note's end. Until the samples are there, it does nothing.
void ReviewWindow::PlayChosen() {
    const TakeSamples samples = run_ ? run_->Samples() : nullptr;
    if (!samples)
        return;
    const double from = chosen_ && *chosen_ < notes_.size()
                            ? notes_[*chosen_].onsetSeconds - kPlayLeadSeconds
                            : viewStart_;
    // The lead can reach before the take: an onset at 0.02 s gives -0.03, which is raised to 0
    // before the conversion to an unsigned position.
    player_.Play(samples, static_cast<std::size_t>(std::max(0.0, from) * kSampleRate));
    // Asks the player instead of assuming it started, so the button offers Stop only when there is
    // something to stop.
    playing_ = player_.IsPlaying();
    play_->setText(UiText(playing_ ? TextId::ReviewStop : TextId::ReviewPlay, language_));
    if (playing_)
        poll_->start(kPollMs);
}

// ShowPlaying then finds the player silent and puts the button and the timer back.
void ReviewWindow::StopPlaying() {
    player_.Stop();
    ShowPlaying();
}

void ReviewWindow::ShowPlaying() {
    // Can turn from true to false but not the other way, so sound from another user of the player
    // is not taken for this window's.
    const bool playing = playing_ && player_.IsPlaying();
    if (playing_ != playing) {
        playing_ = playing;
        play_->setText(UiText(TextId::ReviewPlay, language_));
        // While the analysis still runs, the timer must go on for TakeNews.
        if (complete_)
            poll_->stop();
    }
    if (playing_ || !complete_)
        canvas_->update();
}

QString ReviewWindow::PictureCaption() const {
    const std::string_view key = KeyEntry(reference_.Key());
    return title_ + QStringLiteral(" · ") + UiText(key) + QStringLiteral(" · ") +
           ProfileName(reference_.Profile(), language_);
}

// Paints through the same function as the view, in logical units: a size of 800 by 400 at ratio 2
// gives 1600 by 800 pixels with the same layout and finer detail.
QImage ReviewWindow::Render(QSize size, qreal pixelRatio) const {
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    PaintTakeReview(painter, QRectF(QPointF(0, 0), QSizeF(size)), Picture());
    return image;
}

bool ReviewWindow::WriteFile(const QString& path, const QByteArray& bytes) {
    // Only a file is replaced, whole or not at all: a folder or a device named by mistake is left
    // alone, and a full disk leaves the file that was there as it was.
    const auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size()));
    // The path is encoded the way the file system expects it. The bytes are passed as a view, so
    // they must live until the call returns.
    switch (ReplaceFileWith(QFile::encodeName(path).toStdString(), {data})) {
        case FileReplaceResult::Written:
            return true;
        case FileReplaceResult::NotRegular:
            hooks_.warn(this, UiText(TextId::ReviewNotAFile, language_, {path}));
            return false;
        // Both failures share the general message below; a target that is no regular file gets its
        // own.
        case FileReplaceResult::CannotCreate:
        case FileReplaceResult::WriteFailed:
            break;
    }
    hooks_.warn(this, UiText(TextId::PracticeExportFailed, language_, {path}));
    return false;
}

// The table is built in memory first, so WriteFile gets it complete.
bool ReviewWindow::ExportTable(const QString& path) {
    std::ostringstream out;
    WriteNoteTableCsv(out, notes_);
    const std::string text = out.str();
    return WriteFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

bool ReviewWindow::ExportPicture(const QString& path) {
    constexpr qreal kPixelRatio = 2.0;
    // The export has the size of the canvas on screen and shows the same stretch and zoom, with a
    // caption added on top.
    const QSize size = canvas_->size();
    const QImage picture = Render(size, kPixelRatio);
    const QSizeF whole(size.width(), size.height() + kPictureCaptionHeight);
    QImage image((whole * kPixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPixelRatio);
    {
        // The inner block ends the painter before the image is saved below.
        QPainter painter(&image);
        PaintPictureCaption(painter, QRectF(0, 0, whole.width(), kPictureCaptionHeight),
                            PictureCaption());
        // The picture carries its pixel ratio, so it is placed at its logical size and its pixels
        // map one to one.
        painter.drawImage(QPointF(0, kPictureCaptionHeight), picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory, so a failed encoding leaves the file on disk untouched.
    if (!image.save(&buffer, "PNG")) {
        hooks_.warn(this, UiText(TextId::PracticeExportFailed, language_, {path}));
        return false;
    }
    return WriteFile(path, bytes);
}

// Shared by both exports: asks for a path and hands it to the given member function, which reports
// its own failures.
void ReviewWindow::Save(const QString& what, const QString& suffix,
                        bool (ReviewWindow::*write)(const QString&)) {
    // For the picture this proposes tonvara-take.png.
    const QString proposed = QStringLiteral("tonvara-%1.%2").arg(what, suffix);
    QString path =
        hooks_.saveAs(this, QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), proposed);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // A name typed without an ending gets the right one; another ending is kept, and the format
    // written stays the same.
    if (QFileInfo(path).suffix().isEmpty())
        path += "." + suffix;
    (this->*write)(path);
}

}  // namespace tonvara
