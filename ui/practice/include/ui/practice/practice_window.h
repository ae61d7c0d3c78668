#pragma once
// The practice window: this session's degrees (a bar each, mean and spread, coloured by how far
// off, the count under it) and its notes along its time; the history of the last weeks by day
// with the scale-training averages; export of the history as CSV and of the picture as PNG, and
// a reset of the history after a question. Both views follow the recorder as notes end,
// training runs are kept and the history is reset, and write the degrees in the notation the
// graph shows. Every figure the views and the exports show is from the references of the
// intonation chosen for the view (the setup's until another is chosen), whichever the notes were
// played under; the history shows the sessions of one key (the setup's until another is chosen)
// or of all keys. UI thread.

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "app/core/notation_choice.h"
#include "app/texts/ui_language.h"
#include "history/history_days.h"
#include "history/practice_recorder.h"
#include "music/degree.h"
#include "music/key.h"
#include "ui/practice/practice_caption.h"
#include "ui/practice/practice_paint.h"

class QComboBox;
class QTabWidget;

namespace tonvara {

class PracticeCanvas;

// How many days back the history view reaches.
inline constexpr int kHistoryDays = 56;

struct PracticeWindowHooks {
    // Milliseconds since the epoch.
    std::function<std::int64_t()> nowMs = {};
    // Asks whether to forget the history; a message box unless a test says otherwise.
    std::function<bool(QWidget* parent, const QString& question)> confirm = {};
    // Asks where to save: a file-name filter and the name proposed, in the documents folder
    // unless a test says otherwise. Empty: the player cancelled.
    std::function<QString(QWidget* parent, const QString& filter, const QString& proposed)> saveAs =
        {};
    // Says that an export failed; a message box unless a test says otherwise.
    std::function<void(QWidget* parent, const QString& text)> warn = {};
    // Opens the take review of a WAV or MP3 file, or of the loop recording when `file` is
    // empty; without it the window offers no review.
    std::function<void(QWidget* parent, const std::string& file)> review = {};
    // Asks which recording to review, with a file-name filter; a file dialog unless a test says
    // otherwise. Empty: the player cancelled.
    std::function<QString(QWidget* parent, const QString& filter)> openTake = {};
    // The intonations a view may be read in; by default equal, Pythagorean and just temperament
    // and the setup's own when it is another.
    std::function<std::vector<IntonationProfile>()> viewProfiles = {};
};

class PracticeWindow : public QDialog {
  public:
    using Hooks = PracticeWindowHooks;

    // notation: the graph's, followed as it changes; it outlives the window.
    PracticeWindow(PracticeRecorder& recorder, UiLanguage language, const NotationChoice& notation,
                   QWidget* parent, Hooks hooks = {});
    ~PracticeWindow() override;

    // Reads the history again and redraws.
    void Refresh();
    void ShowHistory(bool history);
    // The pieces tab, on the piece at `path` when it has runs.
    void ShowPiece(const std::string& path);
    QComboBox* PieceBox() const { return pieceBox_; }
    const std::vector<StoredPieceRun>& PieceRuns() const { return pieceRuns_; }
    QImage RenderPieces(QSize size, qreal pixelRatio) const;

    // The whole history (or, without one, this session) as CSV; false when it could not be
    // written, which the window says.
    bool ExportDegrees(const QString& path);
    bool ExportNotes(const QString& path);
    // The picture on show, at twice its size on screen, under a line saying what it shows.
    bool ExportPicture(const QString& path);
    // That line: the key, intonation and days of the view on show.
    QString PictureCaption() const;
    // Asks, then forgets the history.
    void ResetHistory();

    // The intonation the views and the exports are read in, and the key the history shows
    // (none: all keys); the boxes that choose them.
    const IntonationProfile& ViewProfile() const { return viewProfile_; }
    std::optional<MusicKey> ViewKey() const { return viewKey_; }
    QComboBox* ProfileBox() const { return profileBox_; }
    QComboBox* KeyBox() const { return keyBox_; }

    // What the views show: the session's bars (none before its first note) and the history's
    // days.
    std::vector<DegreeBar> SessionBars() const;
    const std::vector<DayFigures>& HistoryDays() const { return days_; }
    QImage RenderSession(QSize size, qreal pixelRatio) const;
    QImage RenderHistory(QSize size, qreal pixelRatio) const;

  private:
    void BuildControls();
    // Fills the boxes with the choices there are now, the view's shown.
    void ShowViewChoices();
    QImage ExportedPicture() const;
    bool WriteFile(const QString& path, std::span<const std::uint8_t> bytes);
    // Asks where, then writes; a name typed without a suffix gets `suffix`.
    void Save(const QString& what, const QString& suffix,
              bool (PracticeWindow::*write)(const QString&));

    PracticeRecorder& recorder_;
    UiLanguage language_;
    Hooks hooks_;
    const NotationChoice& notation_;
    std::vector<DayFigures> days_;
    std::int64_t firstDay_ = 0;
    std::int64_t lastDay_ = 0;
    ShownPractice shownHistory_;
    void RefreshPieces();

    std::vector<StoredPieceRun> pieceRuns_;
    QTabWidget* tabs_ = nullptr;
    PracticeCanvas* session_ = nullptr;
    PracticeCanvas* history_ = nullptr;
    QWidget* piecesTab_ = nullptr;
    QComboBox* pieceBox_ = nullptr;
    PracticeCanvas* pieces_ = nullptr;
    QComboBox* profileBox_ = nullptr;
    QComboBox* keyBox_ = nullptr;
    std::vector<IntonationProfile> profileChoices_;
    IntonationProfile viewProfile_;
    std::optional<MusicKey> viewKey_;
    // The keys the history's sessions were played in, as the last refresh read them.
    std::vector<MusicKey> keysPlayed_;
    SetupSubscription setupFollowed_;
};

// Opens the window in `slot`, or brings forward the one open there.
void OpenPracticeWindow(QPointer<PracticeWindow>& slot, PracticeRecorder& recorder,
                        UiLanguage language, const NotationChoice& notation, QWidget* parent,
                        PracticeWindowHooks hooks = {});

}  // namespace tonvara
