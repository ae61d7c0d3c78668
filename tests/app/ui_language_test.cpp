/*
 * Checks how the interface language is chosen and that the texts exist in it. A locale name
 * becomes a language source through SystemSpeaking, ResolveUiLanguage weighs that source against
 * an override code, and the resulting language selects the entry that Text returns. The host's own
 * locale plays no part.
 */
#include "app/texts/ui_language.h"

#include <gtest/gtest.h>

#include "app/texts/texts.h"

namespace tonvara {
namespace {

// A system whose locale is localeName.
SystemLanguageSource SystemSpeaking(std::string_view localeName) {
    // Worked out once and captured by value, so the returned source doesn't depend on the storage
    // behind localeName.
    const std::uint16_t code = PrimaryLanguageOfLocaleName(localeName);
    return [code] { return code; };
}

TEST(UiLanguageTest, SystemLocaleDecidesWithoutOverride) {
    struct Case {
        const char* locale;
        UiLanguage expected;
    };
    // Only the primary language counts: "zh-Hant-TW" is cut to "zh" whatever its script, region or
    // separator. Languages without a translation, and an empty name, fall back to English.
    const Case cases[] = {
        {"zh_CN.UTF-8", UiLanguage::Chinese}, {"zh_TW", UiLanguage::Chinese},
        {"zh-Hant-TW", UiLanguage::Chinese},  {"ja_JP.UTF-8", UiLanguage::Japanese},
        {"ja", UiLanguage::Japanese},         {"ko_KR.UTF-8", UiLanguage::English},
        {"en_GB", UiLanguage::English},       {"de_DE@euro", UiLanguage::English},
        {"C", UiLanguage::English},           {"", UiLanguage::English},
        {"jav_ID", UiLanguage::English},  // starts with "ja" but is another language
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveUiLanguage(kNoLanguageOverride, SystemSpeaking(c.locale)), c.expected)
            << c.locale;
    }
}

TEST(UiLanguageTest, OverrideWinsOverSystem) {
    const SystemLanguageSource japanese = SystemSpeaking("ja_JP.UTF-8");
    // "/e" on a Japanese system
    EXPECT_EQ(ResolveUiLanguage(kLanguageCodeEnglish, japanese), UiLanguage::English);
    // The system is Japanese here and English in the next check, so neither result could come from
    // the system.
    EXPECT_EQ(ResolveUiLanguage(kLanguageCodeChinese, japanese), UiLanguage::Chinese);
    EXPECT_EQ(ResolveUiLanguage(kLanguageCodeJapanese, SystemSpeaking("en_US")),
              UiLanguage::Japanese);
}

// A text missing from a translation file (or left unfinished there) fails here, not on screen.
TEST(TextsTest, EveryTextIsTranslatedInEveryLanguage) {
    // Relies on the ids running from 0 without gaps, with Count last.
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i) {
        const auto id = static_cast<TextId>(i);
        for (UiLanguage language :
             {UiLanguage::English, UiLanguage::Chinese, UiLanguage::Japanese}) {
            EXPECT_TRUE(IsTranslated(id, language))
                << "text " << i << " (\"" << Text(id, UiLanguage::English) << "\") in language "
                << static_cast<int>(language);
            EXPECT_FALSE(Text(id, language).empty()) << "text " << i;
        }
    }
}

TEST(TextsTest, TheSwitchesPickTheLanguageOfEveryText) {
    // An English system makes the row without an override expect the same texts as the English
    // one.
    const SystemLanguageSource english = SystemSpeaking("en_US.UTF-8");
    struct Case {
        std::uint16_t override;  // "/c", "/j", "/e" or none
        const char* title;
        const char* start;
    };
    // Chinese and Japanese share the same start text here, so it is the last character of the
    // title that tells them apart.
    const Case cases[] = {
        {kLanguageCodeChinese, "Tonvara 通娃拉", "開始"},
        {kLanguageCodeJapanese, "Tonvara 通娃羅", "開始"},
        {kLanguageCodeEnglish, "Tonvara", "Start"},
        {kNoLanguageOverride, "Tonvara", "Start"},
    };
    for (const Case& c : cases) {
        const UiLanguage language = ResolveUiLanguage(c.override, english);
        EXPECT_EQ(Text(TextId::MainWindowTitle, language), c.title);
        EXPECT_EQ(Text(TextId::MetronomeStart, language), c.start);
    }
    // One English text, two Chinese ones: each text is its own entry.
    EXPECT_EQ(Text(TextId::TrainingStart, UiLanguage::Chinese), "开始");
    // These checks name the language directly, without going through the resolver.
    EXPECT_EQ(Text(TextId::NoRecordedData, UiLanguage::Japanese), "録音データはありません。");
    EXPECT_EQ(Text(TextId::TrainingFiveNotes, UiLanguage::English), "5 Notes");
}

}  // namespace
}  // namespace tonvara
