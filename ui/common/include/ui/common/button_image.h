#pragma once
// The picture push button of the control panel. It chooses its picture from its own caption,
// lights it while the thing it controls runs, and can paint a caption over the picture. Every
// paint goes to one off-screen surface per button, then to the window in one copy.
//
// UI thread only.

#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <functional>

#include "music/note_table.h"

namespace tonvara {

// What the pictures depend on, read at every paint.
struct ButtonStatus {
    bool innerToneOn = false;  // the recording player sounds the inner string's tone
    bool outerToneOn = false;  // ... the outer string's
    bool recording = false;    // loop recording is on
    int openStringOffset = 0;  // semitones the open strings are moved by, -12..12
};
using ButtonStatusSource = std::function<ButtonStatus()>;

// The picture for `caption` (compared exactly), or nullptr when the caption has none. For REC
// while recording it picks the lit lamp on an even count, the dark one on an odd count, and
// advances the counter.
const char* PictureForCaption(const QString& caption, const ButtonStatus& status,
                              int& blinkCounter);

// The text painted over the button: for "D4" and "A4" the name of the open string's note moved
// by `openStringOffset` semitones ("#G0" below the table, "#C8" above it); other captions as
// they are.
QString CaptionText(const QString& caption, int openStringOffset);

class ButtonImage : public QPushButton {
    Q_OBJECT
  public:
    // The caption chooses the picture (see PictureForCaption).
    explicit ButtonImage(const QString& caption, QWidget* parent = nullptr);

    // Paint the caption over the picture; off after construction.
    void SetShowCaption(bool show) { showCaption_ = show; }
    bool ShowCaption() const { return showCaption_; }

    // Where the button reads the player and recording state and the open-string offset; the
    // owner sets it. Without one nothing is lit and the strings are not moved.
    void SetStatusSource(ButtonStatusSource source) { statusSource_ = std::move(source); }

    // The REC lamp's blink counter: starts at 0, never reset; only paints of a recording REC
    // button advance it.
    int BlinkCount() const { return blinkCounter_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void DrawFace(QPainter& painter, bool pressed);

    bool showCaption_ = false;
    bool surfaceReady_ = false;
    int blinkCounter_ = 0;
    QPixmap surface_;
    ButtonStatusSource statusSource_ = [] { return ButtonStatus{}; };
};

}  // namespace tonvara
