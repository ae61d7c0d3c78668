#pragma once
// The user guide: an HTML page the build makes from the README's part for players, installed
// with the package's other documents. A program run from its build tree has no installed page
// and shows the README itself. Opened only when the user asks (the About dialog's button), always
// through the application context's opener, so that tests never start a browser. UI thread.

#include <QString>

namespace tonvara {

// The guide of a program whose executable lies in programDir: the installed page beside it
// (../share/doc/tonvara/ from the program's folder) when it exists, else the README of the
// source tree this program was built from when that exists, else empty.
QString UserGuidePath(const QString& programDir);

// Opens this program's guide with the system's default handler; nothing when there is none.
// A failure (no browser) is not reported. The program's opener.
void OpenUserGuide();

}  // namespace tonvara
