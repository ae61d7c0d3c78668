#pragma once
// How an intonation profile is named on screen: its translated name, a Scala file by its file
// name, and the meter's caption ("Just  1 = D"), which equal temperament leaves empty so the
// classic meter looks as it always has.

#include <QString>

#include "app/texts/ui_language.h"
#include "music/intonation_profile.h"
#include "music/key.h"

namespace tonvara {

QString ProfileName(const IntonationProfile& profile, UiLanguage language);
QString ProfileCaption(const IntonationProfile& profile, MusicKey key, UiLanguage language);

}  // namespace tonvara
