#pragma once
// The scale graph pane: a sideways-scrolling view over the 2701 x 331 canvas showing the note
// axis with degree labels, the live spectrum and pitch trace, and the open strings' harmonic
// markers. Clicking or dragging along the axis sounds notes; an "H" marker opens the harmonics
// dialog; the pointer at the top edge brings down the control bar, and so do its handle there
// (after the graph in the Tab order) and F10, with the keyboard's focus in the bar. With the
// focus the graph shows the dotted focus rectangle. UI thread only.

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/analysis_pass.h"
#include "analysis/pass_bus.h"
#include "analysis/pitch_reading.h"
#include "audio/drone_control.h"
#include "audio/source_selection.h"
#include "audio/tone_player.h"
#include "setup/player_setup.h"
#include "ui/graph/full_screen_dialog.h"
#include "ui/graph/graph_view_control.h"

namespace tonvara {

class BarHandle;
class HarmonicsDialog;
class ControlBar;
struct AppContext;
// Kept out of this header: the canvas brings the graph's geometry names, which must not meet
// the other windows' names in the translation unit that gathers every window's moc output.
class GraphCanvas;
struct ScaleLayerParams;

// The parts of the audio engine the graph shows and sounds.
struct GraphAudio {
    PassBus& passes;                   // the tuner's
    PassBus& recordingPasses;          // the recording's, played along with ("both")
    const SourceSelection& selection;  // whether the player plays along with it
    TonePlayer& tones;                 // the notes clicked on the graph
    DroneControl& drone;               // the control bar's drone
};

class GraphView : public QAbstractScrollArea, public GraphViewControl {
    Q_OBJECT
  public:
    // audio: the analysis the view shows and the tones its note clicks sound; context: the
    // player's setup the scale is drawn in (followed as it changes), the stored view values, the
    // language and the tools of the control bar. Both must outlive the view.
    GraphView(GraphAudio audio, AppContext& context, QWidget* parent = nullptr);
    // Stops listening to passes, stores the scroll position ("GraphView"/"ScrollPos") and stops
    // the tone.
    ~GraphView() override;

    // First-show set-up; runs once per view (also called by the first show): starts listening
    // to the engine's analysis passes, marks the scale dirty, reads the stored amplitude and
    // queues the scroll restore.
    void SetUpOnFirstShow();

    // Note under a client point (x, y), or -1: the first line 0..88 within 12 px of x plus the
    // scroll position, for y in 11..329, raised by the rise of a harmonic marker under the
    // point. Sets or clears the "H" hit flags. Result 0..112.
    int NoteAtPoint(int x, int y);
    bool InnerHHit() const { return innerHHit_; }

    // Note under the pointer (0..87, for the hover box) or -1; note held down or -1.
    int HoverNote() const { return hoverNote_; }
    int DragNote() const { return dragNote_; }
    // The control bar, or null until the pointer first reached the top edge or the keyboard
    // opened it.
    ControlBar* Bar() const { return controlBar_; }
    BarHandle* Handle() const { return barHandle_; }
    // Shows the bar with the keyboard's focus on its first control (the handle's and F10's
    // action).
    void OpenBarFromKeyboard();
    // The open harmonics dialog, or null.
    HarmonicsDialog* OpenHarmonics() const;
    const GraphCanvas& Canvas() const { return *canvas_; }

    // Called when a note click starts, before the tone: the control panel stops a sounding
    // recording or open-string tone. Set by the main window.
    void SetNoteClickListener(std::function<void()> listener);

    // GraphViewControl
    int AmplitudeIndex() const override { return amplitudeIndex_; }
    void SetAmplitudeIndex(int index) override;
    // The run's notation, shared with the practice window through the context.
    int Notation() const override;
    void SetNotation(int kind) override;
    bool Is3DMode() const override { return threeD_; }
    void Set3DMode(bool on) override { threeD_ = on; }
    int HarmonicsKind() const override;
    void SetHarmonicsKind(int kind) override;
    int HarmonicShift(HarmonicString string) const override;
    void SetHarmonicShift(HarmonicString string, int semitones) override;
    int OpenStringOffset() const override;
    void MarkScaleDirty() override { scaleDirty_ = true; }
    const QImage& CompositeImage() const override;
    QRect VisibleCanvasRect() const override;
    void InvalidateView() override;
    QWidget* ViewWidget() override { return this; }
    void SetFullScreenView(FullScreenDialog* fullScreen) override { fullScreen_ = fullScreen; }

    // A pass has been published: the view keeps its spectrum and reading and repaints from
    // them. Called by the pass bus.
    void OnPass(const AnalysisPass& pass);
    // A pass of the recording the player plays along with ("both"): its trace is drawn under
    // the player's, in blue. Called by the recording's pass bus.
    void OnRecordingPass(const AnalysisPass& pass);
    // Number of the pass the view shows (its next paint draws it); 0 before the first.
    std::uint64_t DrawnPass() const { return drawnPass_; }
    // What the scale layer is drawn with now: the setup's degree reference and tuning, and the
    // view's own choices.
    ScaleLayerParams ScaleParams() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void FollowSetup(SetupField changed);
    void ComposePaint();
    void UpdateScrollBars();
    void ShowOrHideControlBar(int y);
    ControlBar& EnsureControlBar();
    void ShowControlBar();
    void PlaceBarHandle();
    void UpdateCursor(QPoint client);
    QPoint ScrollPosition() const;

    GraphAudio audio_;
    AppContext& context_;
    ControlBar* controlBar_ = nullptr;
    BarHandle* barHandle_ = nullptr;
    QPointer<HarmonicsDialog> harmonics_;
    QPointer<FullScreenDialog> fullScreen_;
    QCursor markerCursor_;
    std::unique_ptr<GraphCanvas> canvas_;
    std::vector<double> spectrum_;
    PitchReading reading_;
    // The recording's last readings while the player plays along with it ("both"), else none.
    std::array<double, kPitchHistoryLength> recordingTrace_{};
    bool showsRecording_ = false;
    std::uint64_t drawnPass_ = 0;
    // Where the sound of the pass last drawn again began.
    static constexpr std::uint64_t kNothingDrawn = ~std::uint64_t{0};
    std::uint64_t drawnFrom_ = kNothingDrawn;
    PassSubscription passes_;
    PassSubscription recordingPasses_;
    SetupSubscription setupFollowed_;
    int hoverNote_ = -1;
    int amplitudeIndex_ = 3;
    int dragNote_ = -1;
    int innerHarmonicShift_ = 0;
    int outerHarmonicShift_ = 0;
    bool scaleDirty_ = true;
    bool innerHHit_ = false;
    bool outerHHit_ = false;
    bool threeD_ = false;
    bool initialised_ = false;
    std::function<void()> noteClickListener_;
};

}  // namespace tonvara
