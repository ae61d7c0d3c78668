#pragma once
// The control panel's pictures and cursor, compiled into the program from res/panel.qrc.

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace tonvara {

// Links the panel's resources in (the resource library is static). Idempotent; UI thread.
void InitPanelResources();

// Paths of the panel's pictures.
namespace panel_images {
inline constexpr char kBackground[] = ":/images/panel_background.png";  // tiled along the top
inline constexpr char kMeterDial[] = ":/images/meter_dial.png";         // 201 x 201
inline constexpr char kSpeaker[] = ":/images/btn_speaker.png";          // 48 x 48 each below
inline constexpr char kSpeakerLit[] = ":/images/btn_speaker_lit.png";
inline constexpr char kHelp[] = ":/images/btn_help.png";
inline constexpr char kMetronome[] = ":/images/btn_metronome.png";
inline constexpr char kTools[] = ":/images/btn_tools.png";
inline constexpr char kRecOff[] = ":/images/btn_rec_off.png";
inline constexpr char kStop[] = ":/images/btn_stop.png";
inline constexpr char kPlay[] = ":/images/btn_play.png";
inline constexpr char kSave[] = ":/images/btn_save.png";
inline constexpr char kRecLit[] = ":/images/btn_rec_lit.png";
inline constexpr char kRecDim[] = ":/images/btn_rec_dim.png";
inline constexpr char kLogo[] = ":/images/logo.png";  // 160 x 104, for the About dialog
inline constexpr char kHelpCursor[] = ":/images/help_cursor.png";  // 32 x 32, tip at (1, 1)
}  // namespace panel_images

// Loads one of the pictures above for a device pixel ratio (a null image if it is missing); at
// ratio 1 the bitmap itself, at others rendered from its drawing. UI thread.
QImage LoadPanelImage(const char* path, qreal ratio = 1.0);
// The same, as a pixmap rendered once per ratio, for pictures painted at every paint.
QPixmap PanelPixmap(const char* path, qreal ratio);

// The arrow-with-question-mark cursor shown over the meter. UI thread.
QCursor HelpCursor();

// Pixel size of a font whose Windows cell height (ascent + descent) is `cellHeight` pixels, for
// Arial and its metric twin Liberation Sans (cell = 1.117 em).
int PixelSizeForCellHeight(int cellHeight);

}  // namespace tonvara
