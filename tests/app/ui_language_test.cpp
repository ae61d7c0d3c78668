#include "app/ui_language.h"

#include <gtest/gtest.h>

#include "app/texts.h"

namespace tonvara {
namespace {

// A system whose locale is localeName.
SystemLanguageSource SystemSpeaking(std::string_view localeName) {
    const std::uint16_t code = PrimaryLanguageOfLocaleName(localeName);
    return [code] { return code; };
}

TEST(UiLanguageTest, SystemLocaleDecidesWithoutOverride) {
    struct Case {
        const char* locale;
        UiLanguage expected;
    };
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
    EXPECT_EQ(ResolveUiLanguage(kLanguageCodeChinese, japanese), UiLanguage::Chinese);
    EXPECT_EQ(ResolveUiLanguage(kLanguageCodeJapanese, SystemSpeaking("en_US")),
              UiLanguage::Japanese);
}

TEST(TextsTest, EveryTextHasAllThreeForms) {
    for (int i = 0; i < static_cast<int>(TextId::Count); ++i) {
        const auto id = static_cast<TextId>(i);
        for (UiLanguage language :
             {UiLanguage::English, UiLanguage::Chinese, UiLanguage::Japanese}) {
            EXPECT_FALSE(Text(id, language).empty()) << "text " << i;
        }
    }
}

TEST(TextsTest, TitlesPerLanguage) {
    EXPECT_EQ(Text(TextId::MainWindowTitle, UiLanguage::English), "Tonvara");
    EXPECT_EQ(Text(TextId::MainWindowTitle, UiLanguage::Chinese), "Tonvara 通娃拉");
    EXPECT_EQ(Text(TextId::MainWindowTitle, UiLanguage::Japanese), "Tonvara 通娃羅");
}

}  // namespace
}  // namespace tonvara
