#pragma once
// Qt's own texts (the standard buttons of message boxes and button boxes, the file dialogs, the
// context menus of text fields) in the program's language, from the catalogues Qt's translation
// package puts in Qt's translations folder. That package is only recommended: without its
// catalogue Qt speaks English, as it does for English itself.

#include <QString>
#include <QTranslator>
#include <memory>

#include "app/texts/ui_language.h"

namespace tonvara {

// Where Qt's catalogues are installed.
QString QtTranslationsFolder();

// Installs Qt's catalogue for `language` from `folder` on the application, which must exist;
// it stays installed while the returned translator lives (it must not outlive the application).
// Nothing for English or when the catalogue cannot be read.
std::unique_ptr<QTranslator> InstallQtTranslations(UiLanguage language,
                                                   const QString& folder = QtTranslationsFolder());

}  // namespace tonvara
