#pragma once
// What the graph's tool windows (control bar, full-screen view, harmonics dialog) need from the
// scale graph view. The view implements this; the tools keep a pointer to it and never touch
// the view's drawing. Every call is made on the UI thread.
//
// The setters only store the value: the caller then has the scale redrawn (RedrawScale), in the
// order its handler requires. The player's setup ("1 =", the tuning, the profile) is not the
// view's: the tools change it on the setup, which the view follows.

#include <QImage>
#include <QRect>

class QWidget;

namespace tonvara {

// The open strings, as the harmonic markers name them.
class FullScreenDialog;

enum class HarmonicString { Outer = 0, Inner = 1 };

class GraphViewControl {
  public:
    virtual ~GraphViewControl() = default;

    // Amplitude index, 0..6, into the full-scale table {100, 50, 20, 10, 5, 2, 1} percent.
    virtual int AmplitudeIndex() const = 0;
    virtual void SetAmplitudeIndex(int index) = 0;

    // Notation kind, 0..2: numbered, solfege, letters.
    virtual int Notation() const = 0;
    virtual void SetNotation(int kind) = 0;

    virtual bool Is3DMode() const = 0;
    virtual void Set3DMode(bool on) = 0;

    // What the harmonic markers show: 0 the harmonic's order, 1 its interval. Kept across runs.
    virtual int HarmonicsKind() const = 0;
    virtual void SetHarmonicsKind(int kind) = 0;
    // Semitones between a string's harmonic fundamental and its open note (after the
    // open-string offset); 0 at start-up, kept for the run only.
    virtual int HarmonicShift(HarmonicString string) const = 0;
    virtual void SetHarmonicShift(HarmonicString string, int semitones) = 0;
    // The open-string offset in semitones, -12..12, that the graph draws the strings with: the
    // setup's tuning.
    virtual int OpenStringOffset() const = 0;

    // The scale layer is redrawn at the next paint.
    virtual void MarkScaleDirty() = 0;
    // What follows every change of a setting the scale is drawn with: the scale layer is
    // redrawn and the view repainted.
    void RedrawScale() {
        MarkScaleDirty();
        InvalidateView();
    }

    // The picture of the last paint (2701 x 331 canvas pixels). The reference stays valid as
    // long as the view lives; its content changes with every paint.
    virtual const QImage& CompositeImage() const = 0;

    // The part of the canvas the view shows now: its client rectangle moved by the current
    // scroll position, in canvas pixels. May reach beyond the canvas when the view is larger.
    virtual QRect VisibleCanvasRect() const = 0;

    // Schedules a repaint of the whole view without erasing it.
    virtual void InvalidateView() = 0;

    // The view's widget: parent of the control bar and owner of the tool windows.
    virtual QWidget* ViewWidget() = 0;

    // While fullScreen (not owned) is shown, the view repaints it after composing each paint
    // instead of drawing to its own window; null when the full-screen view has gone.
    virtual void SetFullScreenView(FullScreenDialog* fullScreen) = 0;
};

}  // namespace tonvara
