#include "ui/practice_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>
#include <sstream>

#include "app/texts.h"
#include "history/history_csv.h"
#include "practice_canvas.h"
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

PracticeWindow::Hooks WithDefaults(PracticeWindow::Hooks hooks) {
    if (!hooks.nowMs)
        hooks.nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    if (!hooks.confirm) {
        hooks.confirm = [](QWidget* parent, const QString& question) {
            return QMessageBox::question(parent, parent->windowTitle(), question,
                                         QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
        };
    }
    if (!hooks.saveAs) {
        hooks.saveAs = [](QWidget* parent, const QString& filter) {
            return QFileDialog::getSaveFileName(parent, parent->windowTitle(), QString(), filter);
        };
    }
    if (!hooks.warn) {
        hooks.warn = [](QWidget* parent, const QString& text) {
            QMessageBox::warning(parent, parent->windowTitle(), text);
        };
    }
    return hooks;
}

}  // namespace

PracticeWindow::PracticeWindow(PracticeRecorder& recorder, UiLanguage language, QWidget* parent,
                               Hooks hooks)
    : QDialog(parent), recorder_(recorder), language_(language), hooks_(WithDefaults(hooks)) {
    setWindowTitle(Tr(TextId::PracticeCaption, language_));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();
    recorder_.SetChangeListener([this] { session_->update(); });
    Refresh();
    resize(760, 520);
}

PracticeWindow::~PracticeWindow() {
    recorder_.SetChangeListener({});
}

void PracticeWindow::BuildControls() {
    session_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintSession(p, area, recorder_.Session(), recorder_.HearsPrecision(), notation_,
                         language_);
        },
        this);
    history_ = new PracticeCanvas(
        [this](QPainter& p, const QRectF& area) {
            PaintHistory(p, area, days_, firstDay_, lastDay_, notation_, language_);
        },
        this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(session_, Tr(TextId::PracticeSessionTab, language_));
    tabs_->addTab(history_, Tr(TextId::PracticeHistoryTab, language_));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            Refresh();
    });

    notationBox_ = new QComboBox(this);
    notationBox_->setObjectName("notationBox");
    for (int n = 0; n < kNotationCount; ++n) {
        const std::string_view one = DegreeName(1, NotationAt(n));
        const std::string_view two = DegreeName(2, NotationAt(n));
        const std::string_view three = DegreeName(3, NotationAt(n));
        notationBox_->addItem(QString::fromUtf8(one.data(), one.size()) + " " +
                              QString::fromUtf8(two.data(), two.size()) + " " +
                              QString::fromUtf8(three.data(), three.size()));
    }
    connect(notationBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetNotation(NotationAt(index)); });

    auto* exportButton = new QPushButton(Tr(TextId::PracticeExport, language_), this);
    exportButton->setObjectName("exportButton");
    auto* menu = new QMenu(exportButton);
    const QString csv = QStringLiteral("CSV (*.csv)");
    menu->addAction(Tr(TextId::PracticeExportDegrees, language_), this,
                    [this, csv] { Save(csv, &PracticeWindow::ExportDegrees); });
    menu->addAction(Tr(TextId::PracticeExportNotes, language_), this,
                    [this, csv] { Save(csv, &PracticeWindow::ExportNotes); });
    menu->addAction(Tr(TextId::PracticeExportPicture, language_), this, [this] {
        Save(QStringLiteral("PNG (*.png)"), &PracticeWindow::ExportPicture);
    });
    exportButton->setMenu(menu);
    auto* resetButton = new QPushButton(Tr(TextId::PracticeReset, language_), this);
    resetButton->setObjectName("resetButton");
    resetButton->setEnabled(recorder_.History().Available());
    connect(resetButton, &QPushButton::clicked, this, [this] { ResetHistory(); });

    auto* controls = new QHBoxLayout;
    auto* notationLabel = new QLabel(Tr(TextId::PracticeNotation, language_), this);
    notationLabel->setBuddy(notationBox_);  // names the box for a screen reader
    controls->addWidget(notationLabel);
    controls->addWidget(notationBox_);
    controls->addStretch();
    controls->addWidget(exportButton);
    controls->addWidget(resetButton);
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
    PracticeHistory& history = recorder_.History();
    if (history.Available()) {
        days_ =
            FiguresByDay(history.Sessions(from, kEverything), history.Degrees(from, kEverything),
                         history.TrainingRuns(from, kEverything), DayOf);
    } else if (const PracticeSession* session = recorder_.Session()) {
        const std::int64_t started = recorder_.SessionStartedMs();
        days_ = FiguresByDay({StoredFrom(*session, 1, started, now)},
                             StoredDegreesFrom(*session, 1), {}, DayOf);
    }
    session_->update();
    history_->update();
}

void PracticeWindow::ShowHistory(bool history) {
    tabs_->setCurrentIndex(history ? 1 : 0);
}

void PracticeWindow::SetNotation(Notation notation) {
    notation_ = notation;
    notationBox_->setCurrentIndex(static_cast<int>(notation));
    session_->update();
    history_->update();
}

bool PracticeWindow::WriteFile(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                             static_cast<qint64>(bytes.size()) &&
                         file.commit();
    if (!written) {
        hooks_.warn(this, Tr(TextId::PracticeExportFailed, language_).replace("%s", path));
    }
    return written;
}

void PracticeWindow::Save(const QString& filter, bool (PracticeWindow::*write)(const QString&)) {
    const QString path = hooks_.saveAs(this, filter);
    if (!path.isEmpty())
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
    return WriteFile(path, out.str());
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
    return WriteFile(path, out.str());
}

bool PracticeWindow::ExportPicture(const QString& path) {
    const PracticeCanvas* shown = tabs_->currentIndex() == 1 ? history_ : session_;
    const QImage image = shown->Render(shown->size(), 2.0);
    if (image.save(path, "PNG"))
        return true;
    hooks_.warn(this, Tr(TextId::PracticeExportFailed, language_).replace("%s", path));
    return false;
}

void PracticeWindow::ResetHistory() {
    if (!hooks_.confirm(this, Tr(TextId::PracticeResetQuestion, language_)))
        return;
    recorder_.History().Reset();
    Refresh();
}

QImage PracticeWindow::RenderSession(QSize size, qreal pixelRatio) const {
    return session_->Render(size, pixelRatio);
}

QImage PracticeWindow::RenderHistory(QSize size, qreal pixelRatio) const {
    return history_->Render(size, pixelRatio);
}

void OpenPracticeWindow(QPointer<PracticeWindow>& slot, PracticeRecorder& recorder,
                        UiLanguage language, QWidget* parent) {
    if (slot.isNull())
        slot = new PracticeWindow(recorder, language, parent);
    slot->show();
    slot->raise();
    slot->activateWindow();
}

}  // namespace tonvara
