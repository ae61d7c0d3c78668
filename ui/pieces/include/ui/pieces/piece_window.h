#pragma once
// "Pieces": choose a bundled piece or open a score file, set the tempo (40–200 % of the
// score's), free or in time, a count-in, the metronome, the drone and the guide tone, choose
// bars A–B on the score to loop them, and press Start. The score view marks the note the
// player is at and colours every played note by its deviation with its cents under it; each
// run's figures are said below it and the run is kept in the practice history. While it plays
// along, the setup's "1 =" is the piece's (and follows a change of key in the score as the player
// reaches it), so the graph, the meter and the drone count in the piece's key. The metronome
// clicks the performance's own beats; the run's clock places them where the player hears them in
// the sound captured, so an onset's lead or lag is measured from when the note was played. The
// notes heard come in through Hear (from the note model, on the UI thread). Modeless; UI thread
// only.

#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/app_context.h"
#include "music/degree_reference.h"
#include "score/play_along.h"
#include "score/score.h"
#include "ui/common/tool_dialog.h"
#include "ui/pieces/pieces_audio.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace tonvara {

class PracticeHistory;
class ScoreView;
struct PieceRunRecord;

struct PieceWindowHooks {
    // Asks for a score file to open; empty: the player cancelled. A file dialog unless a test
    // says otherwise.
    std::function<QString(QWidget* parent, const QString& filter)> openFile = {};
    // Milliseconds since the epoch.
    std::function<std::int64_t()> nowMs = {};
};

// The bundled pieces' folder: beside the program in a build tree, else the installed one.
QString BundledPiecesFolder();

class PieceWindow : public ToolDialog {
  public:
    using Hooks = PieceWindowHooks;

    // The audio, the context and the history outlive the window; `piecesFolder` holds the
    // bundled pieces.
    PieceWindow(PiecesAudio audio, AppContext& context, PracticeHistory& history,
                const QString& piecesFolder, QWidget* parent, Hooks hooks = {});
    ~PieceWindow() override;

    // Opens a score; false (with its fault said in the window) when it cannot be read.
    bool OpenScore(const QString& path);
    // A note the player played has ended.
    void Hear(const HeardNote& note);
    // The note model has heard a note begin (it is told by Hear once it has ended).
    void HearStart();
    void Start();
    // Ends the run going: what was played is kept.
    void Stop();

    bool Running() const { return run_ != nullptr; }
    const Score* Shown() const { return score_ ? &*score_ : nullptr; }
    const PlayAlong* Run() const { return run_.get(); }
    ScoreView* View() const { return view_; }
    QComboBox* PieceBox() const { return pieceBox_; }
    QSpinBox* TempoBox() const { return tempo_; }
    QRadioButton* InTimeButton() const { return inTime_; }
    QCheckBox* CountInBox() const { return countIn_; }
    QCheckBox* MetronomeBox() const { return metronome_; }
    QCheckBox* GuideToneBox() const { return guide_; }
    QPushButton* StartButton() const { return start_; }
    QLabel* Status() const { return status_; }

  private:
    void BuildControls();
    void ListBundledPieces();
    void ChoosePiece(int index);
    void BeginRun(double firstOnset);
    // Ends the run going and keeps it; a loop goes round again when `again`.
    void EndRun(bool again);
    // The in-time clock: the count-in's end, the guide tone, the run's end.
    void Tick();
    void ShowMarks();
    void GuideNext();
    QString SummaryText() const;
    void KeepRun();
    // The metronome's track of the run's beats (and the count-in's), and the drone.
    void StartSounds();
    void StopSounds();
    // Where in the sound captured (seconds, as the notes' onsets count) the sound reaching the
    // microphone now lies.
    double Now() const;
    // Places the run's clock by when the metronome's track is heard: the capture's position
    // now less what the output has played of the track, the mean over the first readings.
    void RefineClock();
    // Where the run going begins in the sound captured: after the count-in, and after the loop's
    // passes before it.
    double RunFirstOnset() const;

    PiecesAudio audio_;
    AppContext& context_;
    PracticeHistory& history_;
    QString piecesFolder_;
    Hooks hooks_;
    QString path_;
    std::optional<Score> score_;
    std::unique_ptr<DegreeReference> reference_;
    std::unique_ptr<PlayAlong> run_;
    std::int64_t runStartedMs_ = 0;
    int loopFirst_ = -1, loopLast_ = -1;
    int guided_ = -1;        // the performed note the guide tone last sounded
    bool sounding_ = false;  // a note has begun and not yet ended
    // The run's clock: where in the sound captured the metronome's track (or, without one, the
    // run) begins, how many readings placed it, and the count-in after it.
    double trackStart_ = 0.0;
    double trackStartSum_ = 0.0;
    int trackReadings_ = 0;
    double countInSeconds_ = 0.0;
    int loopPasses_ = 0;                // of the bars looped, gone round before the run going
    bool metronomeWasPlaying_ = false;  // its own loop, given back when the run ends
    QTimer beat_;  // the run's clock: its placing, the guide tone, an in-time run's end
    QTimer guideOff_;

    QComboBox* pieceBox_ = nullptr;
    QPushButton* open_ = nullptr;
    QSpinBox* tempo_ = nullptr;
    QRadioButton* free_ = nullptr;
    QRadioButton* inTime_ = nullptr;
    QCheckBox* countIn_ = nullptr;
    QCheckBox* metronome_ = nullptr;
    QCheckBox* drone_ = nullptr;
    QCheckBox* guide_ = nullptr;
    QPushButton* wholePiece_ = nullptr;
    QPushButton* start_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    ScoreView* view_ = nullptr;
    QLabel* status_ = nullptr;
};

// The history's record of a run of the piece at `path`.
PieceRunRecord RecordOfRun(const PlayAlong& run, const std::string& path, std::int64_t startedMs,
                           double freqOfA4, const std::string& profile);

}  // namespace tonvara
