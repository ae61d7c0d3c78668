#pragma once
// The language every window shows its texts in: Chinese, Japanese or English.
//
// It comes from the command-line override ("/c", "/j", "/e") or, without one, from the primary
// language of the user's locale. The entry point resolves it once and hands it down in the
// application context; it does not change while the program runs.

#include <cstdint>
#include <functional>
#include <string_view>

namespace tonvara {

enum class UiLanguage { Chinese, Japanese, English };

// Primary language codes as the override stores them.
inline constexpr std::uint16_t kNoLanguageOverride = 0xFFFF;
inline constexpr std::uint16_t kLanguageCodeChinese = 4;
inline constexpr std::uint16_t kLanguageCodeJapanese = 17;
inline constexpr std::uint16_t kLanguageCodeEnglish = 9;
inline constexpr std::uint16_t kLanguageCodeOther = 0;

// Code 4 is Chinese, 17 Japanese, every other code English.
UiLanguage UiLanguageFromCode(std::uint16_t code);

// Primary language code of a locale name such as "zh_TW.UTF-8", "ja-JP" or "ko": 4 for any
// Chinese, 17 for Japanese, 9 for English, 0 for anything else (empty or "C" included).
std::uint16_t PrimaryLanguageOfLocaleName(std::string_view localeName);

// The primary language code of QLocale::system()'s first UI language (which follows LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG).
std::uint16_t SystemLanguageCode();

// Where the system's primary language code comes from; tests give their own.
using SystemLanguageSource = std::function<std::uint16_t()>;

// overrideCode (kNoLanguageOverride for none) if given, else the system's primary language,
// mapped to a UiLanguage.
UiLanguage ResolveUiLanguage(std::uint16_t overrideCode,
                             const SystemLanguageSource& system = SystemLanguageCode);

}  // namespace tonvara
