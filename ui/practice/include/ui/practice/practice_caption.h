#pragma once
// What an exported practice picture says of itself, so that a saved picture can be told apart
// later: the key, the intonation and the day or days it shows, in the player's language.

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "app/texts/ui_language.h"
#include "music/intonation_profile.h"
#include "music/key.h"

namespace tonvara {

struct ShownPractice {
    std::vector<MusicKey> keys;               // each once, in the order first played
    std::vector<IntonationProfile> profiles;  // likewise
    QDate first;
    QDate last;  // first again for a single day
};

// "1 = D · Equal · 2026-12-15"; several keys or profiles listed, a range of days as
// "2026-10-21 to 2026-12-15"; nothing played: the days alone.
QString PracticeCaption(const ShownPractice& shown, UiLanguage language);

// Adds a key or profile to a list of them unless it is there already.
void AddShownKey(ShownPractice& shown, MusicKey key);
void AddShownProfile(ShownPractice& shown, const IntonationProfile& profile);

}  // namespace tonvara
