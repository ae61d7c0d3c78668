/*
 * Paints a push button whose caption doubles as the key to its picture. A paint reads the status
 * once, layers face, picture, optional caption and focus frame on surface_, and copies the result
 * to the window. PictureForCaption and CaptionText turn caption and status into what is drawn; the
 * button's own text is left as it is, so later lookups still match.
 */
#include "ui/common/button_image.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "music/note_table.h"
#include "music/open_strings.h"
#include "ui/common/focus_frame.h"
#include "ui/common/panel_resources.h"
#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

// The picture's place inside the (unpressed) button, and the largest area it may cover.
constexpr int kPictureLeft = 2;
constexpr int kPictureTop = 1;
constexpr int kPictureBox = 51;
constexpr int kCaptionCellHeight = 12;

const QColor kCaptionFringe(0, 160, 0);
const QColor kCaptionText(255, 255, 255);

// Falls back to the outer string for whatever is not "D4", so callers check IsOpenStringCaption
// first.
int NominalOpenStringNote(const QString& caption) {
    return caption == QLatin1String("D4") ? kInnerStringNote : kOuterStringNote;
}

bool IsOpenStringCaption(const QString& caption) {
    return caption == QLatin1String("D4") || caption == QLatin1String("A4");
}

}  // namespace

const char* PictureForCaption(const QString& caption, const ButtonStatus& status,
                              int& blinkCounter) {
    using namespace panel_images;
    if (IsOpenStringCaption(caption)) {
        const bool lit = caption == QLatin1String("D4") ? status.innerToneOn : status.outerToneOn;
        return lit ? kSpeakerLit : kSpeaker;
    }
    if (caption == QLatin1String("H"))
        return kHelp;
    if (caption == QLatin1String("S"))
        return kTools;
    if (caption == QLatin1String("STOP"))
        return kStop;
    if (caption == QLatin1String("REC")) {
        if (!status.recording)
            return kRecOff;
        const char* lamp = blinkCounter % 2 == 0 ? kRecLit : kRecDim;
        // Advances per paint, not per unit of time: the lamp blinks only as fast as the button is
        // repainted, and a repaint for focus or a press counts too.
        ++blinkCounter;
        return lamp;
    }
    if (caption == QLatin1String("PLAY"))
        return kPlay;
    if (caption == QLatin1String("SAVE"))
        return kSave;
    if (caption == QLatin1String("M"))
        return kMetronome;
    return nullptr;
}

QString CaptionText(const QString& caption, int openStringOffset) {
    if (!IsOpenStringCaption(caption))
        return caption;
    return UiText(NoteDisplayName(NominalOpenStringNote(caption) + openStringOffset));
}

ButtonImage::ButtonImage(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    InitPanelResources();
}

void ButtonImage::paintEvent(QPaintEvent*) {
    const QRect item = rect();
    const bool pressed = isDown();
    const qreal ratio = devicePixelRatioF();
    // Made again when the window moves to a screen of another pixel density.
    if (!surfaceReady_ || surface_.devicePixelRatio() != ratio) {
        surface_ = QPixmap(item.size() * ratio);
        // Lets the code below draw in logical pixels: at ratio 2 a button 56 wide has a surface of
        // 112 pixels but is still painted as 56 wide.
        surface_.setDevicePixelRatio(ratio);
        surfaceReady_ = true;
    }
    QRect work = item;
    // Picture and caption shift with the press; the focus frame uses item and stays put.
    if (pressed)
        work.translate(1, 1);

    QPainter painter(&surface_);
    DrawFace(painter, pressed);

    QString caption = text();
    // Called once, so picture and caption agree within a paint. The source must be callable, since
    // invoking an empty std::function throws.
    const ButtonStatus status = statusSource_();
    // Looked up before the caption is replaced: once "D4" has become the name of a moved note, it
    // would no longer be found.
    const char* picture = PictureForCaption(caption, status, blinkCounter_);
    if (IsOpenStringCaption(caption))
        caption = CaptionText(caption, status.openStringOffset);
    if (picture) {
        painter.save();
        // A picture larger than the box is cut at its right and bottom; save and restore keep the
        // clip off the caption and focus frame.
        painter.setClipRect(work.left() + kPictureLeft, work.top() + kPictureTop, kPictureBox,
                            kPictureBox);
        painter.drawPixmap(work.left() + kPictureLeft, work.top() + kPictureTop,
                           PanelPixmap(picture, ratio));
        painter.restore();
    }

    if (!caption.isEmpty() && showCaption_) {
        QFont font = QApplication::font();
        font.setPixelSize(PixelSizeForCellHeight(kCaptionCellHeight));
        font.setWeight(QFont::Normal);
        // Crisp one-pixel strokes, so the white core stays white between its green edges.
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        const int flags = Qt::AlignCenter | Qt::TextSingleLine;
        // Green at -1 and +1 pixel around white: white letters with a green fringe.
        painter.setPen(kCaptionFringe);
        painter.drawText(work, flags, caption);
        painter.drawText(work.translated(2, 0), flags, caption);
        painter.setPen(kCaptionText);
        // White goes last, over the overlap of the green copies at 0 and 2, so the lettering sits
        // one pixel right of centre.
        painter.drawText(work.translated(1, 0), flags, caption);
    }

    if (hasFocus())
        DrawFocusFrame(painter, item);
    painter.end();

    QPainter window(this);
    window.drawPixmap(0, 0, surface_);
}

// A raised, softly shaded face; pressed, it sinks: darker, shaded the other way, with a shadow
// along its upper edge.
void ButtonImage::DrawFace(QPainter& painter, bool pressed) {
    // Half a pixel in, so that a one-pixel antialiased outline fills whole pixels instead of
    // smearing over two.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The surface still holds the previous paint, so the corners outside the rounded face need
    // filling too.
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Window));

    QLinearGradient shade(bounds.topLeft(), bounds.bottomLeft());
    if (pressed) {
        shade.setColorAt(0.0, QColor(0xcf, 0xc7, 0xb8));
        shade.setColorAt(1.0, QColor(0xea, 0xe5, 0xdb));
    } else {
        shade.setColorAt(0.0, QColor(0xfe, 0xfd, 0xfa));
        shade.setColorAt(1.0, QColor(0xe2, 0xdb, 0xcd));
    }
    QPainterPath face;
    face.addRoundedRect(bounds, 4, 4);
    painter.setPen(QPen(pressed ? QColor(0x6a, 0x62, 0x54) : QColor(0x8f, 0x87, 0x78), 1));
    painter.setBrush(shade);
    painter.drawPath(face);

    const QRectF inner = bounds.adjusted(1, 1, -1, -1);
    painter.setBrush(Qt::NoBrush);
    if (pressed) {
        painter.setPen(QPen(QColor(0xa8, 0x9f, 0x8e), 1));
        painter.drawLine(QPointF(inner.left() + 3, inner.top()),
                         QPointF(inner.right() - 3, inner.top()));
    } else {
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
        painter.drawRoundedRect(inner, 3, 3);
    }
    // The painter is shared with paintEvent, which draws its caption and focus frame without
    // antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace tonvara
