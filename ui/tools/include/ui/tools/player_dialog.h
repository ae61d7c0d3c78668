#pragma once
// "MP3 Player": the small tool window that plays an MP3 or WAV file to practise along with.
// Open, play, pause and stop buttons, a position slider in bytes of the decoded clip and the
// elapsed time, as the player always had them; just below the slider the loop's A and B markers
// (ui/tools/loop_markers.h), and below them the practice controls
// (ui/tools/player_practice_controls.h). The window keeps the loop's marks (player/loop_marks.h)
// and hands the loop to the playback thread whenever they change; A or B asked for while the file
// plays is set where the thread reports the file is heard then, otherwise where the slider stands.
// It does no audio work itself: it starts the playback thread when it opens, forwards every action
// to it as a request, shows its reports, and ends it when it closes. While a file plays or is
// paused, the tuner analyses the file instead of the microphone. UI thread only.

#include <QBasicTimer>
#include <QPointer>
#include <QSlider>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/listening_choice.h"
#include "player/file_play_control.h"
#include "player/file_play_report.h"
#include "player/loop_marks.h"
#include "ui/common/tool_dialog.h"

class QLabel;

class QPushButton;

namespace tonvara {

struct AppContext;

class LoopMarkers;
class PlayerButton;
class PlayerPracticeControls;

// The position slider; tells when the left button goes down on it (before the slider moves)
// and when the slider lets go of the mouse (after it has moved).
class PlayerSlider : public QSlider {
    Q_OBJECT
  public:
    explicit PlayerSlider(QWidget* parent);

  signals:
    void grabbed();
    void letGo();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Where a player window of `size` goes beside the window it is opened from (`owner`, its frame),
// so that the graph's spectrum stays in sight while it plays: to the owner's right when the
// screen has room there, else to its left, else over the owner's lower right corner; always on
// the screen.
QPoint PlayerPlace(const QRect& owner, const QSize& size, const QRect& screen);

class PlayerDialog : public ToolDialog {
    Q_OBJECT
  public:
    // Starts `playback` with nothing loaded. listening: what the tuner listens to while the file
    // plays, which the window chooses (starting from the choice kept in the settings, where it
    // keeps each new one) and tells the loaded file's name. context: the settings, where a file
    // that cannot be played is said, and the language. Each must outlive the window. owner: the
    // main window, above which the tool window stays and on which it is centred; may be null.
    PlayerDialog(FilePlayControl& playback, ListeningChoice& listening, AppContext& context,
                 QWidget* owner);
    ~PlayerDialog() override;

    // Hands a file to the playback thread, which stops any playback and loads it.
    void OpenFile(const QString& path);
    // The text for byte position `position` of the loaded clip, or "--:--.--" without one.
    QString TimeText(std::uint64_t position) const;

    // The query timer's step, public so tests can drive it: asks for the position while the
    // thread plays (paused included).
    void OnQueryTick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void OnOpenClicked();
    void OnPlayClicked();
    void OnPauseClicked();
    void OnStopClicked();
    void OnReport(const FilePlayReport& report);
    // Says once, for the file just loaded, what of it is not played.
    void TellDamage(const DamageReport& damage);
    void SetLength(std::uint64_t length);
    // A or B asked for with a button, a key or a drag.
    void OnMarkAsked(LoopEnd end);
    void Mark(LoopEnd end, std::uint64_t position);
    // Shows the marks and hands the loop to the thread.
    void ApplyLoop();
    void EnablePlayingButtons(bool enabled);
    // Stops, closes the report channel and ends the thread; once.
    void EndPlayback();

    FilePlayControl& playback_;
    ListeningChoice& listening_;
    AppContext& context_;
    std::string opening_;  // the name of the file asked for last
    std::shared_ptr<PlayerReportChannel> reports_;
    PlayerButton* openButton_;
    PlayerButton* playButton_;
    PlayerButton* pauseButton_;
    PlayerButton* stopButton_;
    PlayerSlider* slider_;
    QLabel* time_;
    LoopMarkers* markers_;
    PlayerPracticeControls* practice_;
    // The take review of the file loaded, where the program has one.
    QPushButton* review_ = nullptr;
    QString loadedPath_;
    LoopMarks marks_;
    QBasicTimer queryTimer_;
};

// Shows the player window held by `window`, creating it first when there is none; `window`
// clears itself when the window is closed. parent: any widget of the main window.
void OpenPlayerWindow(QPointer<PlayerDialog>& window, FilePlayControl& playback,
                      ListeningChoice& listening, AppContext& context, QWidget* parent);

}  // namespace tonvara
