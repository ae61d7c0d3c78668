#pragma once
// The take review: a whole take (the loop recording, or a WAV or MP3 file) as its notes. The
// picture (ui/review/review_paint.h) shows the take's pitch against the degree lines of its key,
// each note a box coloured by its deviation with its cents, slides and vibrato marked; the table
// beside it lists the notes. The notes appear as they are found. Zoom and scroll in time with
// the buttons, the wheel (Ctrl: zoom) or the keys; a click on a note, Enter on the picture or on
// a row plays the take from that note; the picture in view and the table are saved as PNG and
// CSV. Keyboard: Tab reaches the picture (Left and Right choose a note), the table and every
// button. The notes are measured under the player's setup and again whenever its A4, "1 =" or
// intonation changes (a new A4: the take is analysed again). UI thread.

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/notation_choice.h"
#include "app/texts/ui_language.h"
#include "audio/take_player.h"
#include "music/degree_reference.h"
#include "notes/played_note.h"
#include "setup/player_setup.h"
#include "ui/review/review_paint.h"
#include "ui/review/take_analysis_run.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QTableView;
class QTimer;

namespace tonvara {

class NoteTableModel;
class ReviewCanvas;

struct ReviewWindowHooks {
    // Asks where to save: a file-name filter and the name proposed, in the documents folder
    // unless a test says otherwise. Empty: the player cancelled.
    std::function<QString(QWidget* parent, const QString& filter, const QString& proposed)> saveAs =
        {};
    // Says that something failed; a message box unless a test says otherwise.
    std::function<void(QWidget* parent, const QString& text)> warn = {};
};

class ReviewWindow : public QDialog {
  public:
    using Hooks = ReviewWindowHooks;

    // run: the take being analysed, under the setup's degree reference; title: what the take is
    // (a file's name). The setup and the graph's notation are followed as they change; they and
    // the player outlive the window.
    ReviewWindow(std::unique_ptr<TakeAnalysisRun> run, const QString& title,
                 const PlayerSetup& setup, UiLanguage language, const NotationChoice& notation,
                 TakePlayer& player, QWidget* parent, Hooks hooks = {});
    ~ReviewWindow() override;

    // The notes known so far, and whether they are all; what they are measured under.
    const DegreeReference& Reference() const { return reference_; }
    const std::vector<PlayedNote>& Notes() const { return notes_; }
    bool Complete() const { return complete_; }
    // Waits for the analysis and shows all its notes (tests).
    void WaitForNotes();

    // The note chosen (framed in the picture, the table's row), and choosing one: it is brought
    // into view.
    std::optional<std::size_t> Chosen() const { return chosen_; }
    void Choose(std::size_t note);
    // Plays the take from the chosen note's onset, or from where the view begins.
    void PlayChosen();
    void StopPlaying();

    // What is in view, in seconds of the take; a zoom keeps `atSeconds` where it is.
    double ViewStart() const { return viewStart_; }
    double ViewSeconds() const { return viewSeconds_; }
    void ZoomBy(double steps, double atSeconds);
    void ScrollTo(double seconds);

    // The table as CSV (notes/note_table_csv.h) and the picture in view as PNG at twice its size
    // on screen under a line saying what it shows; false when the file could not be written or
    // the name is no file's (a folder, a device), which the window says.
    bool ExportTable(const QString& path);
    bool ExportPicture(const QString& path);
    QString PictureCaption() const;
    QImage Render(QSize size, qreal pixelRatio) const;

  private:
    void BuildControls();
    void TakeNews();
    // Measures the notes under the setup as it now is.
    void FollowSetup();
    void ShowPlaying();
    ReviewPicture Picture() const;
    void Click(QPointF at);
    void Step(int by);
    void ScrollBy(double views);
    void ShowView();
    // Asks where, then writes; a name typed without a suffix gets `suffix`.
    void Save(const QString& what, const QString& suffix,
              bool (ReviewWindow::*write)(const QString&));
    bool WriteFile(const QString& path, const QByteArray& bytes);

    std::unique_ptr<TakeAnalysisRun> run_;
    QString title_;
    const PlayerSetup& setup_;
    DegreeReference reference_;
    UiLanguage language_;
    const NotationChoice& notation_;
    TakePlayer& player_;
    Hooks hooks_;

    std::vector<PlayedNote> notes_;
    std::vector<float> contourHz_;
    std::int64_t contourFirst_ = 0;
    double takeSeconds_ = 0.0;
    bool complete_ = false;
    double lowCents_ = -1200.0, highCents_ = 1200.0;
    double viewStart_ = 0.0, viewSeconds_ = 10.0;
    bool viewSet_ = false;
    std::optional<std::size_t> chosen_;
    bool playing_ = false;

    ReviewCanvas* canvas_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QTableView* table_ = nullptr;
    NoteTableModel* model_ = nullptr;
    QPushButton* play_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer* poll_ = nullptr;
    SetupSubscription following_;
};

}  // namespace tonvara
