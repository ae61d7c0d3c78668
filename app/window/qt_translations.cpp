#include "app/window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tonvara {
namespace {

// The catalogue of Qt's widgets and dialogs; Chinese is the simplified Chinese one the program's
// own texts are written in.
QString QtCatalogue(UiLanguage language) {
    switch (language) {
        case UiLanguage::Chinese:
            return QStringLiteral("qtbase_zh_CN");
        case UiLanguage::Japanese:
            return QStringLiteral("qtbase_ja");
        case UiLanguage::English:
            break;
    }
    return {};
}

}  // namespace

QString QtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

std::unique_ptr<QTranslator> InstallQtTranslations(UiLanguage language, const QString& folder) {
    const QString catalogue = QtCatalogue(language);
    if (catalogue.isEmpty())
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(catalogue, folder) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

}  // namespace tonvara
