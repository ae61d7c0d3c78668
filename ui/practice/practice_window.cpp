/*
 * Shows a recorder's practice in three tabs (the running session, the recent days, the runs of one
 * piece) and exports or resets it. Refresh is the centre: it reads the stored history, or the
 * running session when there is none, into members that the canvases' painters read when they next
 * paint. The chosen intonation and key are shared by the views, captions and exports, and are set
 * by the boxes or by a change of the setup. The controls must be built before the first Refresh
 * and before any listener can call it.
 */
#include "ui/practice/practice_window.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <sstream>

#include "app/texts/texts.h"
#include "history/history_csv.h"
#include "music/key.h"
#include "platform/file_replace.h"
#include "practice_canvas.h"
#include "ui/common/profile_text.h"
#include "ui/common/save_path_dialog.h"
#include "ui/common/ui_text.h"
#include "ui/practice/piece_history_paint.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {
namespace {

QString Tr(TextId id, UiLanguage language) {
    const std::string_view text = Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The calendar day in local time as a Julian day number, so practice late in the evening counts
// for the player's own day and neighbouring days differ by exactly 1, even when the clocks change.
std::int64_t DayOf(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date().toJulianDay();
}

// Passed as the upper end of history queries, so that no end date limits them.
constexpr std::int64_t kEverything = std::numeric_limits<std::int64_t>::max();

// Fills in just the hooks the caller left empty. Two are not handled here: the list of intonations
// needs the window and is set in its constructor, and an empty review hook stays empty, which
// leaves the review buttons out.
PracticeWindow::Hooks WithDefaults(PracticeWindow::Hooks hooks, UiLanguage language) {
    if (!hooks.nowMs)
        hooks.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!hooks.confirm) {
        // Answers in the player's language, keeping everything unless the player says otherwise.
        hooks.confirm = [language](QWidget* parent, const QString& question) {
            QMessageBox box(QMessageBox::Question, parent->windowTitle(), question,
                            QMessageBox::NoButton, parent);
            box.setObjectName("resetQuestion");
            const QPushButton* forget =
                box.addButton(Tr(TextId::PracticeResetAnswer, language), QMessageBox::AcceptRole);
            // Keeping is the default button, so pressing Enter at once forgets nothing.
            box.setDefaultButton(
                box.addButton(Tr(TextId::PracticeKeepAnswer, language), QMessageBox::RejectRole));
            box.exec();
            // Closing the box or pressing Escape doesn't click the forget button either, so both
            // count as keeping the history.
            return box.clickedButton() == forget;
        };
    }
    if (!hooks.saveAs) {
        hooks.saveAs = AskSavePath;
    }
    if (!hooks.warn) {
        hooks.warn = [](QWidget* parent, const QString& text) {
            QMessageBox::warning(parent, parent->windowTitle(), text);
        };
    }
    if (!hooks.openTake) {
        hooks.openTake = [](QWidget* parent, const QString& filter) {
            // Starts in the music folder if it exists and in the home folder otherwise. A
            // cancelled dialog gives an empty name, which the caller checks for.
            const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
            return QFileDialog::getOpenFileName(parent, parent->windowTitle(),
                                                QDir(music).exists() ? music : QDir::homePath(),
                                                filter);
        };
    }
    return hooks;
}

// A view of the text's own memory, not a copy, so the string must live for as long as the span is
// used.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

PracticeWindow::PracticeWindow(PracticeRecorder& recorder, UiLanguage language,
                               const NotationChoice& notation, QWidget* parent, Hooks hooks)
    : QDialog(parent),
      recorder_(recorder),
      language_(language),
      hooks_(WithDefaults(hooks, language)),
      notation_(notation),
      viewProfile_(recorder.Setup().Profile()),
      viewKey_(recorder.Setup().Key()) {
    // The order matters from here on: the hook for the intonations is needed by Refresh, and the
    // listeners below use the tabs and canvases that BuildControls makes.
    setObjectName("practiceWindow");
    if (!hooks_.viewProfiles) {
        hooks_.viewProfiles = [this] {
            std::vector<IntonationProfile> profiles{
                IntonationProfile(), IntonationProfile::Pythagorean(), IntonationProfile::Just()};
            const IntonationProfile& own = recorder_.Setup().Profile();
            // The setup's own intonation is added when it isn't one of the three above, such as a
            // custom table; with just intonation set up, the list stays at three.
            if (std::ranges::find(profiles, own) == profiles.end())
                profiles.push_back(own);
            return profiles;
        };
    }
    setWindowTitle(Tr(TextId::PracticeCaption, language_));
    // Closing deletes the window. The QPointer that OpenPracticeWindow is given then turns null,
    // and the next opening makes a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // The history on show follows what is recorded (a note ended, a training run, a reset); one
    // not on show is read again when its tab is chosen.
    recorder_.SetChangeListener([this] {
        // The history tab needs its figures gathered again. The session's painter asks the
        // recorder directly, so a repaint is enough there.
        if (tabs_->currentIndex() == 1)
            Refresh();
        else
            session_->update();
    });
    // The views are read in the setup's intonation and key until another is chosen, and again
    // whenever the setup changes them.
    setupFollowed_ = recorder_.Setup().Subscribe([this](SetupField changed) {
        // A change in the setup replaces what was chosen in the boxes here. Changes to other
        // fields return early and spare a reading of the history.
        if (changed == SetupField::Profile)
            viewProfile_ = recorder_.Setup().Profile();
        else if (changed == SetupField::Key)
            viewKey_ = recorder_.Setup().Key();
        else
            return;
        Refresh();
    });
    // The notation affects labels made while painting, not the gathered figures, so a repaint does
    // without reading the history again.
    connect(&notation_, &NotationChoice::Changed, this, [this] {
        session_->update();
        history_->update();
    });
    Refresh();
    resize(760, 520);
}

PracticeWindow::~PracticeWindow() {
    // The listener holds on to this window, so it must be gone before the window is. The recorder
    // therefore has to outlive the window.
    recorder_.SetChangeListener({});
}

void PracticeWindow::BuildControls() {
    // The painters capture the window and read its members at each paint, so new data or a new
    // choice needs no more than an update() of the canvas.
    session_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintSession(p, area, recorder_.Session(), notation_.Get(), language_, viewProfile_);
        },
        this);
    history_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintHistory(p, area, days_, firstDay_, lastDay_, notation_.Get(), language_);
        },
        this);
    pieces_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintPieceHistory(p, area, pieceRuns_, firstDay_, lastDay_, DayOf, language_);
        },
        this);
    piecesTab_ = new QWidget(this);
    pieceBox_ = new QComboBox(piecesTab_);
    pieceBox_->setAccessibleName(Tr(TextId::PiecesPiece, language_));
    auto* piecesLayout = new QVBoxLayout(piecesTab_);
    piecesLayout->addWidget(pieceBox_);
    piecesLayout->addWidget(pieces_, 1);
    // The signal "activated" comes from the player's choice alone, not from changes made in code.
    // Refresh empties and refills the boxes, and with currentIndexChanged that would call the
    // handlers again from inside it. The other two boxes depend on this as well.
    connect(pieceBox_, &QComboBox::activated, this, [this] { RefreshPieces(); });
    tabs_ = new QTabWidget(this);
    tabs_->addTab(session_, Tr(TextId::PracticeSessionTab, language_));
    tabs_->addTab(history_, Tr(TextId::PracticeHistoryTab, language_));
    tabs_->addTab(piecesTab_, Tr(TextId::PracticePiecesTab, language_));
    // The history and the pieces are gathered when their tab is chosen; the session tab needs no
    // gathering.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab >= 1)
            Refresh();
    });

    auto* exportButton = new QPushButton(Tr(TextId::PracticeExport, language_), this);
    exportButton->setObjectName("exportButton");
    auto* menu = new QMenu(exportButton);
    menu->addAction(Tr(TextId::PracticeExportDegrees, language_), this,
                    [this] { Save("degrees", "csv", &PracticeWindow::ExportDegrees); });
    menu->addAction(Tr(TextId::PracticeExportNotes, language_), this,
                    [this] { Save("notes", "csv", &PracticeWindow::ExportNotes); });
    menu->addAction(Tr(TextId::PracticeExportPicture, language_), this,
                    [this] { Save("practice", "png", &PracticeWindow::ExportPicture); });
    exportButton->setMenu(menu);
    auto* resetButton = new QPushButton(Tr(TextId::PracticeReset, language_), this);
    resetButton->setObjectName("resetButton");
    // Without a stored history there is nothing to forget, so the button is greyed out.
    resetButton->setEnabled(recorder_.History().Available());
    connect(resetButton, &QPushButton::clicked, this, [this] { ResetHistory(); });

    // What the views are read in: an intonation, and for the history a key.
    profileBox_ = new QComboBox(this);
    profileBox_->setObjectName("viewProfileBox");
    keyBox_ = new QComboBox(this);
    keyBox_->setObjectName("viewKeyBox");
    auto* profileLabel = new QLabel(Tr(TextId::BarProfile, language_), this);
    profileLabel->setBuddy(profileBox_);
    auto* keyLabel = new QLabel(Tr(TextId::BarKey, language_), this);
    keyLabel->setBuddy(keyBox_);
    connect(profileBox_, &QComboBox::activated, this, [this](int index) {
        // The rows of the box stand in the same order as profileChoices_, so the row is the index
        // into it. ShowViewChoices fills both together and must keep them so.
        if (index >= 0 && index < static_cast<int>(profileChoices_.size()))
            viewProfile_ = profileChoices_[static_cast<std::size_t>(index)];
        Refresh();
    });
    connect(keyBox_, &QComboBox::activated, this, [this](int index) {
        const QVariant key = keyBox_->itemData(index);
        // The "all keys" row carries no data, so its value is invalid and becomes an empty key.
        // Every other row carries its tonic as a number.
        viewKey_ = key.isValid() ? std::optional(MusicKey(key.toInt())) : std::nullopt;
        Refresh();
    });
    // Each box only where it changes what is shown: the session is of one key, and a piece's
    // runs are scored against their own score.
    const auto offerChoices = [=, this](int tab) {
        keyLabel->setEnabled(tab == 1);
        keyBox_->setEnabled(tab == 1);
        profileLabel->setEnabled(tab != 2);
        profileBox_->setEnabled(tab != 2);
    };
    // Called once by hand, because the first tab became current when it was added, before this
    // connection was made.
    offerChoices(tabs_->currentIndex());
    connect(tabs_, &QTabWidget::currentChanged, this, offerChoices);

    auto* controls = new QHBoxLayout;
    if (hooks_.review) {
        // The review of a take: the loop recording, or a recording chosen.
        auto* reviewRecording =
            new QPushButton(Tr(TextId::PracticeReviewRecording, language_), this);
        reviewRecording->setObjectName("reviewRecordingButton");
        // An empty file name stands for the loop recording; the other button passes the path of a
        // chosen file.
        connect(reviewRecording, &QPushButton::clicked, this, [this] { hooks_.review(this, {}); });
        auto* reviewFile = new QPushButton(Tr(TextId::PracticeReviewFile, language_), this);
        reviewFile->setObjectName("reviewFileButton");
        connect(reviewFile, &QPushButton::clicked, this, [this] {
            const QString file = hooks_.openTake(this, Tr(TextId::ReviewOpenFilter, language_));
            if (!file.isEmpty())
                hooks_.review(this, file.toStdString());
        });
        controls->addWidget(reviewRecording);
        controls->addWidget(reviewFile);
    }
    controls->addWidget(keyLabel);
    controls->addWidget(keyBox_);
    controls->addWidget(profileLabel);
    controls->addWidget(profileBox_);
    controls->addStretch();
    controls->addWidget(exportButton);
    controls->addWidget(resetButton);
    // Tab as the window reads: the row of buttons, then the views under it.
    QList<QWidget*> row;
    // Walks the layout itself, so a control added to the row takes its place in the Tab order
    // without a change here. The stretch has no widget and is passed over.
    for (int i = 0; i < controls->count(); ++i) {
        if (QWidget* button = controls->itemAt(i)->widget())
            row << button;
    }
    row << tabs_;
    for (qsizetype i = 1; i < row.size(); ++i)
        setTabOrder(row[i - 1], row[i]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(tabs_, 1);
}

// Refills both boxes around the current choice. Refresh calls it after keysPlayed_ is up to date,
// since the key box is made from that list.
void PracticeWindow::ShowViewChoices() {
    profileChoices_ = hooks_.viewProfiles();
    // The chosen intonation may be absent from the hook's list, for instance after the setup has
    // moved on. Adding it makes sure the search for the current row below finds one.
    if (std::ranges::find(profileChoices_, viewProfile_) == profileChoices_.end())
        profileChoices_.push_back(viewProfile_);
    profileBox_->clear();
    for (const IntonationProfile& profile : profileChoices_)
        profileBox_->addItem(ProfileName(profile, language_));
    profileBox_->setCurrentIndex(static_cast<int>(std::ranges::find(profileChoices_, viewProfile_) -
                                                  profileChoices_.begin()));

    // The chosen key is offered even if nobody has played in it. Sorting comes before unique,
    // which removes only neighbouring duplicates, so many sessions in one key give one row.
    std::vector<MusicKey> keys = keysPlayed_;
    if (viewKey_)
        keys.push_back(*viewKey_);
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    keyBox_->clear();
    keyBox_->addItem(Tr(TextId::PracticeAllKeys, language_));
    for (const MusicKey key : keys)
        keyBox_->addItem(UiText(KeyEntry(key)), key.Tonic());
    // Row 0 is "all keys". A chosen key is always found, as it was added to the list above.
    keyBox_->setCurrentIndex(viewKey_ ? keyBox_->findData(viewKey_->Tonic()) : 0);
}

void PracticeWindow::Refresh() {
    const std::int64_t now = hooks_.nowMs();
    lastDay_ = DayOf(now);
    // Today is one of the days shown, hence the 1: if today were day 100 and the view 30 days
    // long, the first would be day 71.
    firstDay_ = lastDay_ - kHistoryDays + 1;
    // Begins at local midnight, not a number of hours before now, so that the first day is counted
    // whole.
    const std::int64_t from =
        QDateTime(QDate::fromJulianDay(firstDay_), QTime(0, 0)).toMSecsSinceEpoch();
    // The caption says what the view shows: its key (or the keys played, for all of them) and
    // the one intonation every figure is read in.
    shownHistory_ = {.keys = {},
                     .profiles = {viewProfile_},
                     .first = QDate::fromJulianDay(firstDay_),
                     .last = QDate::fromJulianDay(lastDay_)};
    const HistoryView view{.profile = viewProfile_, .key = viewKey_};
    PracticeHistory& history = recorder_.History();
    std::vector<StoredSession> sessions;
    std::vector<StoredDegree> degrees;
    std::vector<StoredTrainingRun> runs;
    if (history.Available()) {
        sessions = history.Sessions(from, kEverything);
        degrees = history.Degrees(from, kEverything);
        runs = history.TrainingRuns(from, kEverything);
    } else if (const PracticeSession* session = recorder_.Session()) {
        // Without a stored history the running session stands in for it, ended as of now. It and
        // its degrees are given the same number, 1, so that they match; there are no training runs
        // in this case.
        sessions = {StoredFrom(*session, 1, recorder_.SessionStartedMs(), now)};
        degrees = StoredDegreesFrom(*session, 1);
    }
    keysPlayed_.clear();
    for (const StoredSession& s : sessions) {
        const MusicKey key = s.record.setup.reference.Key();
        // Keys are noted from all sessions, also those the key filter leaves out. Otherwise
        // choosing one key would remove the others from the box.
        keysPlayed_.push_back(key);
        if (!viewKey_ || *viewKey_ == key)
            AddShownKey(shownHistory_, key);
    }
    // Names the chosen key in the caption even when no session was played in it; a key already
    // there is not added twice.
    if (viewKey_)
        AddShownKey(shownHistory_, *viewKey_);
    days_ = FiguresByDay(sessions, degrees, runs, DayOf, view);
    ShowViewChoices();
    session_->update();
    history_->update();
    if (tabs_->currentIndex() == 2) {
        // The pieces with runs, the latest played first; the one chosen stays chosen.
        const QString chosen = pieceBox_->currentData().toString();
        pieceBox_->clear();
        for (const StoredPiece& piece : history.Pieces())
            pieceBox_->addItem(QString::fromStdString(piece.title),
                               QString::fromStdString(piece.path));
        // A chosen piece that is no longer listed gives -1, which becomes the first row. With no
        // pieces the box stays empty and RefreshPieces then clears the runs.
        pieceBox_->setCurrentIndex(std::max(0, pieceBox_->findData(chosen)));
        RefreshPieces();
    }
}

// Reads the runs of the piece in the box over the days that Refresh last set, so firstDay_ must be
// set before. An empty box has no path and gives no runs.
void PracticeWindow::RefreshPieces() {
    const std::int64_t from =
        QDateTime(QDate::fromJulianDay(firstDay_), QTime(0, 0)).toMSecsSinceEpoch();
    const QString path = pieceBox_->currentData().toString();
    pieceRuns_ = path.isEmpty()
                     ? std::vector<StoredPieceRun>{}
                     : recorder_.History().PieceRuns(path.toStdString(), from, kEverything);
    pieces_->update();
}

void PracticeWindow::ShowHistory(bool history) {
    tabs_->setCurrentIndex(history ? 1 : 0);
}

void PracticeWindow::ShowPiece(const std::string& path) {
    // Changing to this tab makes Refresh fill the box through currentChanged, before the piece is
    // looked up in it. If the tab is already open, the box is searched as it stands.
    tabs_->setCurrentIndex(2);
    const int index = pieceBox_->findData(QString::fromStdString(path));
    if (index >= 0) {
        // Setting the row in code doesn't send "activated", so the runs have to be read by hand. A
        // path that isn't listed leaves the selection alone.
        pieceBox_->setCurrentIndex(index);
        RefreshPieces();
    }
}

QImage PracticeWindow::RenderPieces(QSize size, qreal pixelRatio) const {
    return pieces_->Render(size, pixelRatio);
}

bool PracticeWindow::WriteFile(const QString& path, std::span<const std::uint8_t> bytes) {
    // A pipe named as the file would hold the window until something read it, and a full disk
    // would leave the file that was there empty.
    const bool written = ReplaceFileWith(QFile::encodeName(path).toStdString(), {bytes}) ==
                         FileReplaceResult::Written;
    if (!written) {
        hooks_.warn(this, Tr(TextId::PracticeExportFailed, language_).replace("%s", path));
    }
    return written;
}

// The common way of the three exports: propose a name, ask for the path, complete it and hand it
// to the given member function. Its result isn't needed here, because the exports tell the player
// of a failure themselves.
void PracticeWindow::Save(const QString& what, const QString& suffix,
                          bool (PracticeWindow::*write)(const QString&)) {
    // "tonvara-degrees-2026-12-16.csv": what it is and when, for a teacher's folder of them.
    const QString day = QDateTime::fromMSecsSinceEpoch(hooks_.nowMs()).date().toString(Qt::ISODate);
    const QString proposed = QStringLiteral("tonvara-%1-%2.%3").arg(what, day, suffix);
    QString path =
        hooks_.saveAs(this, QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), proposed);
    // An empty path means the dialog was cancelled, and nothing is written or reported.
    if (path.isEmpty())
        return;
    // Save dialogs leave a name typed without its suffix as it is; nothing would open it.
    if (QFileInfo(path).suffix().isEmpty())
        path += "." + suffix;
    (this->*write)(path);
}

bool PracticeWindow::ExportDegrees(const QString& path) {
    std::ostringstream out;
    PracticeHistory& history = recorder_.History();
    if (history.Available()) {
        // Takes the whole history from the beginning, not just the days or the key on show. The
        // chosen intonation is the one part of the view that applies.
        WriteDegreesCsv(out, history.Sessions(0, kEverything), history.Degrees(0, kEverything),
                        viewProfile_);
    } else if (const PracticeSession* session = recorder_.Session()) {
        WriteDegreesCsv(out,
                        {StoredFrom(*session, 1, recorder_.SessionStartedMs(), hooks_.nowMs())},
                        StoredDegreesFrom(*session, 1), viewProfile_);
    } else {
        // With neither a history nor a session the file is still written, from empty lists.
        WriteDegreesCsv(out, {}, {}, viewProfile_);
    }
    // The temporary string lives until WriteFile has returned, so the span over its bytes stays
    // valid throughout the call.
    return WriteFile(path, AsBytes(out.str()));
}

bool PracticeWindow::ExportNotes(const QString& path) {
    std::ostringstream out;
    PracticeHistory& history = recorder_.History();
    if (history.Available()) {
        const std::vector<StoredSession> sessions = history.Sessions(0, kEverything);
        std::vector<StoredNote> notes;
        // Notes are fetched by session, so they follow one another in the same order as the
        // sessions passed along with them.
        for (const StoredSession& s : sessions) {
            const std::vector<StoredNote> ofSession = history.Notes(s.id);
            notes.insert(notes.end(), ofSession.begin(), ofSession.end());
        }
        WriteNotesCsv(out, sessions, notes, viewProfile_);
    } else if (const PracticeSession* session = recorder_.Session()) {
        WriteNotesCsv(out, {StoredFrom(*session, 1, recorder_.SessionStartedMs(), hooks_.nowMs())},
                      StoredNotesFrom(*session, 1), viewProfile_);
    } else {
        WriteNotesCsv(out, {}, {}, viewProfile_);
    }
    return WriteFile(path, AsBytes(out.str()));
}

QString PracticeWindow::PictureCaption() const {
    if (tabs_->currentIndex() == 1)
        return PracticeCaption(shownHistory_, language_);
    // The piece's title takes the place of keys and intonations; empty lists make PracticeCaption
    // write the days alone.
    if (tabs_->currentIndex() == 2)
        return pieceBox_->currentText() + QStringLiteral(" \u00b7 ") +
               PracticeCaption({.keys = {},
                                .profiles = {},
                                .first = shownHistory_.first,
                                .last = shownHistory_.last},
                               language_);
    ShownPractice shown;
    const PracticeSession* session = recorder_.Session();
    // A session is dated by the day it started, also when it runs past midnight. Without a session
    // today's date is used.
    shown.first = shown.last =
        QDateTime::fromMSecsSinceEpoch(session ? recorder_.SessionStartedMs() : hooks_.nowMs())
            .date();
    if (session)
        AddShownKey(shown, session->Setup().reference.Key());
    AddShownProfile(shown, viewProfile_);
    return PracticeCaption(shown, language_);
}

QImage PracticeWindow::ExportedPicture() const {
    constexpr qreal kPixelRatio = 2.0;
    const PracticeCanvas* shown = tabs_->currentIndex() == 2   ? pieces_
                                  : tabs_->currentIndex() == 1 ? history_
                                                               : session_;
    // Drawn at the size the canvas has in the window, with twice the pixels each way: a canvas 700
    // wide gives an image 1400 pixels wide.
    const QImage picture = shown->Render(shown->size(), kPixelRatio);
    const QSizeF size(shown->width(), shown->height() + kPictureCaptionHeight);
    QImage image((size * kPixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is made, so the painter counts in logical pixels and the caption and
    // picture can be placed by the same sizes as on screen.
    image.setDevicePixelRatio(kPixelRatio);
    QPainter painter(&image);
    PaintPictureCaption(painter, QRectF(0, 0, size.width(), kPictureCaptionHeight),
                        PictureCaption());
    painter.drawImage(QPointF(0, kPictureCaptionHeight), picture);
    return image;
}

bool PracticeWindow::ExportPicture(const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is first made in memory, so a failed encoding leaves the file at the path untouched.
    // That failure is reported here because WriteFile, which reports its own, isn't reached.
    if (!buffer.open(QIODevice::WriteOnly) || !ExportedPicture().save(&buffer, "PNG")) {
        hooks_.warn(this, Tr(TextId::PracticeExportFailed, language_).replace("%s", path));
        return false;
    }
    return WriteFile(path, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()),
                                     static_cast<std::size_t>(png.size())));
}

void PracticeWindow::ResetHistory() {
    if (!hooks_.confirm(this, Tr(TextId::PracticeResetQuestion, language_)))
        return;
    // Nothing is redrawn here; the recorder's change listener, set in the constructor, takes care
    // of that.
    recorder_.ResetHistory();
}

std::vector<DegreeBar> PracticeWindow::SessionBars() const {
    const PracticeSession* session = recorder_.Session();
    // The namespace is needed: inside the class the bare name finds this member function, which
    // hides the free one.
    return session != nullptr ? tonvara::SessionBars(*session, notation_.Get(), viewProfile_)
                              : std::vector<DegreeBar>{};
}

QImage PracticeWindow::RenderSession(QSize size, qreal pixelRatio) const {
    return session_->Render(size, pixelRatio);
}

QImage PracticeWindow::RenderHistory(QSize size, qreal pixelRatio) const {
    return history_->Render(size, pixelRatio);
}

void OpenPracticeWindow(QPointer<PracticeWindow>& slot, PracticeRecorder& recorder,
                        UiLanguage language, const NotationChoice& notation, QWidget* parent,
                        PracticeWindowHooks hooks) {
    // A window already open is brought to the front as it is, and the language, parent and hooks
    // passed this time go unused.
    if (slot.isNull())
        slot = new PracticeWindow(recorder, language, notation, parent, std::move(hooks));
    slot->show();
    slot->raise();
    slot->activateWindow();
}

}  // namespace tonvara
