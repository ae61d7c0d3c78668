/*
 * Keeps the view's state in public fields that the overridden getters and setters use directly, so
 * a test can preset a value or inspect what a tool left behind. Setters neither check their
 * argument nor request a repaint; that is left to InvalidateView.
 */
#pragma once
// A stand-in for the scale graph view: holds the values the tools read and write, a composite
// picture, and counts the repaints asked of it.

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "ui/graph/graph_view_control.h"

namespace tonvara {

class FakeGraphView : public QWidget, public GraphViewControl {
  public:
    explicit FakeGraphView(QWidget* parent = nullptr)
        : QWidget(parent), composite(2701, 331, QImage::Format_RGB32) {
        // A QImage created by size has uninitialized pixels, so it is filled before anything reads
        // or paints it.
        composite.fill(Qt::white);
        resize(800, 331);
    }

    int AmplitudeIndex() const override { return amplitudeIndex; }
    void SetAmplitudeIndex(int index) override { amplitudeIndex = index; }
    int Notation() const override { return notation; }
    void SetNotation(int kind) override { notation = kind; }
    bool Is3DMode() const override { return threeD; }
    void Set3DMode(bool on) override { threeD = on; }
    int HarmonicsKind() const override { return harmonicsKind; }
    void SetHarmonicsKind(int kind) override { harmonicsKind = kind; }
    int HarmonicShift(HarmonicString string) const override {
        // Any string other than Inner falls to the outer shift, here and in the setter.
        return string == HarmonicString::Inner ? innerShift : outerShift;
    }
    void SetHarmonicShift(HarmonicString string, int semitones) override {
        (string == HarmonicString::Inner ? innerShift : outerShift) = semitones;
    }
    int OpenStringOffset() const override { return openStringOffset; }
    void MarkScaleDirty() override { scaleDirty = true; }
    const QImage& CompositeImage() const override { return composite; }
    QRect VisibleCanvasRect() const override { return visible; }
    void InvalidateView() override {
        // Counts requests, not paints: Qt may merge several update() calls into one paintEvent,
        // and a hidden widget gets none.
        ++invalidations;
        update();
    }
    QWidget* ViewWidget() override { return this; }
    void SetFullScreenView(FullScreenDialog* shown) override { fullScreen = shown; }

    int amplitudeIndex = 3;
    int notation = 0;
    bool threeD = false;
    int harmonicsKind = 0;
    int innerShift = 0;
    int outerShift = 0;
    int openStringOffset = 0;
    bool scaleDirty = false;
    QImage composite;
    // In composite pixels: columns 1160 to 1959 of 2701, the same size as the widget, so painting
    // is unscaled.
    QRect visible{1160, 0, 800, 331};
    int invalidations = 0;
    FullScreenDialog* fullScreen = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(QPoint(0, 0), composite, visible);
    }
};

}  // namespace tonvara
