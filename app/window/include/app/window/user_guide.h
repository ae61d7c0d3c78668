#pragma once
// The user guide: an HTML page the build makes from the README's part for players, installed
// with the package's other documents. A program run from its build tree has no installed page
// and shows the README itself. Opened only when the user asks (the About dialog's button), always
// through the application context's opener, so that tests never start a browser. UI thread.

#include <QString>

#include "app/texts/ui_language.h"
#include "platform/message_sink.h"

namespace tonvara {

// The guide of a program whose executable lies in programDir: the installed page beside it
// (../share/doc/tonvara/ from the program's folder) when it exists, else the README of the
// source tree this program was built from when that exists, else empty.
QString UserGuidePath(const QString& programDir);

// Opens this program's guide with the system's default handler. When the guide is not there, or
// no program can show it, says so once on `messages` in `language`, naming the guide's file so
// the player can open it by hand. The program's opener.
void OpenUserGuide(MessageSink& messages, UiLanguage language);

}  // namespace tonvara
