/*
 * Turns a numeric override code or the system's preferred locale name into a UI language.
 * ResolveUiLanguage drives the chain, and both sources pass through UiLanguageFromCode, so they
 * share one fallback.
 */
#include "app/texts/ui_language.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cctype>
#include <string>

namespace tonvara {

// Codes without a case, kLanguageCodeOther among them, give English, so an unknown override cannot
// fail.
UiLanguage UiLanguageFromCode(std::uint16_t code) {
    switch (code) {
        case kLanguageCodeChinese:
            return UiLanguage::Chinese;
        case kLanguageCodeJapanese:
            return UiLanguage::Japanese;
        default:
            return UiLanguage::English;
    }
}

std::uint16_t PrimaryLanguageOfLocaleName(std::string_view localeName) {
    // The primary language is the part before any territory, script, encoding or modifier.
    const auto end = localeName.find_first_of("_-.@");
    // Without a separator, end is npos and the whole name is kept: "ja_JP.UTF-8" gives "ja", "C"
    // gives "c".
    std::string language(localeName.substr(0, end));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (language == "zh") {
        return kLanguageCodeChinese;
    }
    if (language == "ja") {
        return kLanguageCodeJapanese;
    }
    if (language == "en") {
        return kLanguageCodeEnglish;
    }
    return kLanguageCodeOther;
}

std::uint16_t SystemLanguageCode() {
    const QStringList names = QLocale::system().uiLanguages();
    if (names.isEmpty()) {
        return kLanguageCodeOther;
    }
    // Later preferences are not consulted: a list of German, then Japanese ends in English.
    return PrimaryLanguageOfLocaleName(names.first().toStdString());
}

UiLanguage ResolveUiLanguage(std::uint16_t overrideCode, const SystemLanguageSource& system) {
    if (overrideCode != kNoLanguageOverride) {
        return UiLanguageFromCode(overrideCode);
    }
    // An empty source falls back to the real system query.
    return UiLanguageFromCode(system ? system() : SystemLanguageCode());
}

}  // namespace tonvara
