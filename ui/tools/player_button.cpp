#include "ui/tools/player_button.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "ui/common/focus_frame.h"

// Q_INIT_RESOURCE must not be used inside a namespace, so this helper stands outside tonvara.
static void InitPlayerQrc() {
    Q_INIT_RESOURCE(player);
}

namespace tonvara {
namespace {

constexpr int kSymbolSize = 16;

const char* SymbolPath(PlayerButtonKind kind) {
    switch (kind) {
        case PlayerButtonKind::kOpen:
            return ":/images/player_open.svg";
        case PlayerButtonKind::kPlay:
            return ":/images/player_play.svg";
        case PlayerButtonKind::kPause:
            return ":/images/player_pause.svg";
        case PlayerButtonKind::kStop:
            return ":/images/player_stop.svg";
    }
    return "";
}

// Drawn from its drawing at the screen's pixel density, so it stays sharp at any scale.
QImage Symbol(PlayerButtonKind kind, bool greyed, qreal ratio) {
    static const bool resources = (InitPlayerQrc(), true);
    (void)resources;
    const int pixels = qRound(kSymbolSize * ratio);
    QImage symbol(pixels, pixels, QImage::Format_ARGB32);
    symbol.fill(Qt::transparent);
    QPainter painter(&symbol);
    QSvgRenderer(QString::fromLatin1(SymbolPath(kind)))
        .render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    if (greyed) {
        // Grey, and lighter, so it reads as out of use.
        for (int y = 0; y < symbol.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(symbol.scanLine(y));
            for (int x = 0; x < symbol.width(); ++x) {
                const int grey = 110 + qGray(line[x]) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
    }
    symbol.setDevicePixelRatio(ratio);
    return symbol;
}

// A classic button face: light edges top-left and dark ones bottom-right when raised, the
// other way round when sunken.
void DrawFace(QPainter& painter, bool sunken) {
    const int s = kPlayerButtonSize;
    painter.fillRect(0, 0, s, s, QColor(0xd4, 0xd0, 0xc8));
    const QColor outerLight(0xff, 0xff, 0xff), innerLight(0xe8, 0xe6, 0xe0);
    const QColor outerDark(0x40, 0x40, 0x40), innerDark(0x80, 0x80, 0x80);
    // Each edge a filled row or column of whole pixels: a line of width 1 would straddle two
    // device pixels on a high-density screen and come out shifted by half of one.
    const auto edges = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        const int far = s - 1 - inset;
        painter.fillRect(inset, inset, far - inset, 1, topLeft);
        painter.fillRect(inset, inset, 1, far - inset, topLeft);
        painter.fillRect(inset, far, far - inset + 1, 1, bottomRight);
        painter.fillRect(far, inset, 1, far - inset + 1, bottomRight);
    };
    if (sunken) {
        edges(0, outerDark, outerLight);
        edges(1, innerDark, innerLight);
    } else {
        edges(0, outerLight, outerDark);
        edges(1, innerLight, innerDark);
    }
}

}  // namespace

QPixmap PlayerButtonPicture(PlayerButtonKind kind, ButtonFace face, qreal ratio) {
    if (kind == PlayerButtonKind::kOpen && face == ButtonFace::kDisabled) {
        face = ButtonFace::kPressed;
    }
    const bool pressed = face == ButtonFace::kPressed;
    QPixmap picture(qRound(kPlayerButtonSize * ratio), qRound(kPlayerButtonSize * ratio));
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    DrawFace(painter, pressed);
    const int at = (kPlayerButtonSize - kSymbolSize) / 2 + (pressed ? 1 : 0);
    painter.drawImage(at, at, Symbol(kind, face == ButtonFace::kDisabled, ratio));
    return picture;
}

PlayerButton::PlayerButton(PlayerButtonKind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind) {
    setFixedSize(kPlayerButtonSize, kPlayerButtonSize);
    setFocusPolicy(Qt::TabFocus);
}

void PlayerButton::paintEvent(QPaintEvent*) {
    const ButtonFace face = !isEnabled() ? ButtonFace::kDisabled
                            : isDown()   ? ButtonFace::kPressed
                                         : ButtonFace::kNormal;
    // A window moved to a screen of another density gets faces drawn for it.
    const qreal ratio = devicePixelRatioF();
    if (faces_[0].isNull() || faces_[0].devicePixelRatio() != ratio) {
        for (int i = 0; i < 3; ++i)
            faces_[i] = PlayerButtonPicture(kind_, static_cast<ButtonFace>(i), ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, faces_[static_cast<int>(face)]);
    if (hasFocus())
        DrawFocusFrame(painter, rect());
}

}  // namespace tonvara
