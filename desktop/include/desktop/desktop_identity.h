#pragma once
// How the program presents itself to the desktop: under the name of its menu entry, so that
// the desktop matches its windows to the entry, and with its icon on every window and dialog.

#include <QIcon>

namespace tonvara {

// The menu entry is installed as "tonvara.desktop", the icon as "tonvara" in the hicolor theme.
inline constexpr char kDesktopFileName[] = "tonvara";

// Pixel sizes of the icon drawn for the windows, the same as installed in the theme.
inline constexpr int kProgramIconSizes[] = {16, 32, 48, 64, 128, 256};

// The program's icon at every size above. A QGuiApplication must exist.
QIcon ProgramIcon();

// Sets the application's desktop file name and window icon; windows and dialogs made afterwards
// carry the icon. UI thread, once the QGuiApplication exists.
void PresentToDesktop();

}  // namespace tonvara
