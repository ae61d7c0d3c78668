#include "ui/practice_window.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <sstream>

#include "app/texts.h"
#include "history/history_csv.h"
#include "platform/file_replace.h"
#include "practice_canvas.h"
#include "ui/piece_history_paint.h"
#include "ui/practice_paint.h"

namespace tonvara {
namespace {

QString Tr(TextId id, UiLanguage language) {
    const std::string_view text = Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::int64_t DayOf(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date().toJulianDay();
}

constexpr std::int64_t kEverything = std::numeric_limits<std::int64_t>::max();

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
            box.setDefaultButton(
                box.addButton(Tr(TextId::PracticeKeepAnswer, language), QMessageBox::RejectRole));
            box.exec();
            return box.clickedButton() == forget;
        };
    }
    if (!hooks.saveAs) {
        hooks.saveAs = [](QWidget* parent, const QString& filter, const QString& proposed) {
            // Not every home has a documents folder; the dialog would open where the program
            // was started.
            const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            const QDir folder(QDir(documents).exists() ? documents : QDir::homePath());
            return QFileDialog::getSaveFileName(parent, parent->windowTitle(),
                                                folder.filePath(proposed), filter);
        };
    }
    if (!hooks.warn) {
        hooks.warn = [](QWidget* parent, const QString& text) {
            QMessageBox::warning(parent, parent->windowTitle(), text);
        };
    }
    if (!hooks.openTake) {
        hooks.openTake = [](QWidget* parent, const QString& filter) {
            const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
            return QFileDialog::getOpenFileName(parent, parent->windowTitle(),
                                                QDir(music).exists() ? music : QDir::homePath(),
                                                filter);
        };
    }
    return hooks;
}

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
      notation_(notation) {
    setObjectName("practiceWindow");
    setWindowTitle(Tr(TextId::PracticeCaption, language_));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    // The history on show follows what is recorded (a note ended, a training run, a reset); one
    // not on show is read again when its tab is chosen.
    recorder_.SetChangeListener([this] {
        if (tabs_->currentIndex() == 1)
            Refresh();
        else
            session_->update();
    });
    connect(&notation_, &NotationChoice::Changed, this, [this] {
        session_->update();
        history_->update();
    });
    Refresh();
    resize(760, 520);
}

PracticeWindow::~PracticeWindow() {
    recorder_.SetChangeListener({});
}

void PracticeWindow::BuildControls() {
    session_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintSession(p, area, recorder_.Session(), notation_.Get(), language_);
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
    connect(pieceBox_, &QComboBox::activated, this, [this] { RefreshPieces(); });
    tabs_ = new QTabWidget(this);
    tabs_->addTab(session_, Tr(TextId::PracticeSessionTab, language_));
    tabs_->addTab(history_, Tr(TextId::PracticeHistoryTab, language_));
    tabs_->addTab(piecesTab_, Tr(TextId::PracticePiecesTab, language_));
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
    resetButton->setEnabled(recorder_.History().Available());
    connect(resetButton, &QPushButton::clicked, this, [this] { ResetHistory(); });

    auto* controls = new QHBoxLayout;
    if (hooks_.review) {
        // The review of a take: the loop recording, or a recording chosen.
        auto* reviewRecording =
            new QPushButton(Tr(TextId::PracticeReviewRecording, language_), this);
        reviewRecording->setObjectName("reviewRecordingButton");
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
    controls->addStretch();
    controls->addWidget(exportButton);
    controls->addWidget(resetButton);
    // Tab as the window reads: the row of buttons, then the views under it.
    QList<QWidget*> row;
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

void PracticeWindow::Refresh() {
    const std::int64_t now = hooks_.nowMs();
    lastDay_ = DayOf(now);
    firstDay_ = lastDay_ - kHistoryDays + 1;
    const std::int64_t from =
        QDateTime(QDate::fromJulianDay(firstDay_), QTime(0, 0)).toMSecsSinceEpoch();
    shownHistory_ = {.keys = {},
                     .profiles = {},
                     .first = QDate::fromJulianDay(firstDay_),
                     .last = QDate::fromJulianDay(lastDay_)};
    PracticeHistory& history = recorder_.History();
    if (history.Available()) {
        const std::vector<StoredSession> sessions = history.Sessions(from, kEverything);
        for (const StoredSession& s : sessions) {
            AddShownKey(shownHistory_, s.record.setup.reference.Key());
            AddShownProfile(shownHistory_, s.record.setup.reference.Profile());
        }
        days_ = FiguresByDay(sessions, history.Degrees(from, kEverything),
                             history.TrainingRuns(from, kEverything), DayOf);
    } else if (const PracticeSession* session = recorder_.Session()) {
        const std::int64_t started = recorder_.SessionStartedMs();
        days_ = FiguresByDay({StoredFrom(*session, 1, started, now)},
                             StoredDegreesFrom(*session, 1), {}, DayOf);
        AddShownKey(shownHistory_, session->Setup().reference.Key());
        AddShownProfile(shownHistory_, session->Setup().reference.Profile());
    }
    session_->update();
    history_->update();
    if (tabs_->currentIndex() == 2) {
        // The pieces with runs, the latest played first; the one chosen stays chosen.
        const QString chosen = pieceBox_->currentData().toString();
        pieceBox_->clear();
        for (const StoredPiece& piece : history.Pieces())
            pieceBox_->addItem(QString::fromStdString(piece.title),
                               QString::fromStdString(piece.path));
        pieceBox_->setCurrentIndex(std::max(0, pieceBox_->findData(chosen)));
        RefreshPieces();
    }
}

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
    tabs_->setCurrentIndex(2);
    const int index = pieceBox_->findData(QString::fromStdString(path));
    if (index >= 0) {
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

void PracticeWindow::Save(const QString& what, const QString& suffix,
                          bool (PracticeWindow::*write)(const QString&)) {
    // "tonvara-degrees-2026-12-16.csv": what it is and when, for a teacher's folder of them.
    const QString day = QDateTime::fromMSecsSinceEpoch(hooks_.nowMs()).date().toString(Qt::ISODate);
    const QString proposed = QStringLiteral("tonvara-%1-%2.%3").arg(what, day, suffix);
    QString path =
        hooks_.saveAs(this, QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix), proposed);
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
        WriteDegreesCsv(out, history.Sessions(0, kEverything), history.Degrees(0, kEverything));
    } else if (const PracticeSession* session = recorder_.Session()) {
        WriteDegreesCsv(out,
                        {StoredFrom(*session, 1, recorder_.SessionStartedMs(), hooks_.nowMs())},
                        StoredDegreesFrom(*session, 1));
    } else {
        WriteDegreesCsv(out, {}, {});
    }
    return WriteFile(path, AsBytes(out.str()));
}

bool PracticeWindow::ExportNotes(const QString& path) {
    std::ostringstream out;
    PracticeHistory& history = recorder_.History();
    if (history.Available()) {
        const std::vector<StoredSession> sessions = history.Sessions(0, kEverything);
        std::vector<StoredNote> notes;
        for (const StoredSession& s : sessions) {
            const std::vector<StoredNote> ofSession = history.Notes(s.id);
            notes.insert(notes.end(), ofSession.begin(), ofSession.end());
        }
        WriteNotesCsv(out, sessions, notes);
    } else if (const PracticeSession* session = recorder_.Session()) {
        WriteNotesCsv(out, {StoredFrom(*session, 1, recorder_.SessionStartedMs(), hooks_.nowMs())},
                      StoredNotesFrom(*session, 1));
    } else {
        WriteNotesCsv(out, {}, {});
    }
    return WriteFile(path, AsBytes(out.str()));
}

QString PracticeWindow::PictureCaption() const {
    if (tabs_->currentIndex() == 1)
        return PracticeCaption(shownHistory_, language_);
    if (tabs_->currentIndex() == 2)
        return pieceBox_->currentText() + QStringLiteral(" \u00b7 ") +
               PracticeCaption(shownHistory_, language_);
    ShownPractice shown;
    const PracticeSession* session = recorder_.Session();
    shown.first = shown.last =
        QDateTime::fromMSecsSinceEpoch(session ? recorder_.SessionStartedMs() : hooks_.nowMs())
            .date();
    if (session) {
        AddShownKey(shown, session->Setup().reference.Key());
        AddShownProfile(shown, session->Setup().reference.Profile());
    }
    return PracticeCaption(shown, language_);
}

QImage PracticeWindow::ExportedPicture() const {
    constexpr qreal kPixelRatio = 2.0;
    const PracticeCanvas* shown = tabs_->currentIndex() == 2   ? pieces_
                                  : tabs_->currentIndex() == 1 ? history_
                                                               : session_;
    const QImage picture = shown->Render(shown->size(), kPixelRatio);
    const QSizeF size(shown->width(), shown->height() + kPictureCaptionHeight);
    QImage image((size * kPixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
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
    recorder_.ResetHistory();
}

std::vector<DegreeBar> PracticeWindow::SessionBars() const {
    const PracticeSession* session = recorder_.Session();
    return session != nullptr ? tonvara::SessionBars(*session, notation_.Get())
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
    if (slot.isNull())
        slot = new PracticeWindow(recorder, language, notation, parent, std::move(hooks));
    slot->show();
    slot->raise();
    slot->activateWindow();
}

}  // namespace tonvara
