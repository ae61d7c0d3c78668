/*
 * Builds the one-line caption of a practice picture: the keys, the intonations and the day or
 * days, joined by middle dots, with an empty group left out. AddShownKey and AddShownProfile fill
 * the lists without repeats, in the order first seen.
 */
#include "ui/practice/practice_caption.h"

#include <QStringList>
#include <algorithm>

#include "music/key.h"
#include "ui/common/profile_text.h"
#include "ui/common/ui_text.h"

namespace tonvara {
namespace {

bool SameProfile(const IntonationProfile& a, const IntonationProfile& b) {
    return a.Kind() == b.Kind() && a.Source() == b.Source();
}

}  // namespace

QString PracticeCaption(const ShownPractice& shown, UiLanguage language) {
    QStringList parts;
    QStringList keys;
    for (const MusicKey key : shown.keys)
        keys << UiText(KeyEntry(key));
    if (!keys.isEmpty())
        parts << keys.join(", ");
    QStringList profiles;
    for (const IntonationProfile& profile : shown.profiles)
        profiles << ProfileName(profile, language);
    if (!profiles.isEmpty())
        parts << profiles.join(", ");
    const QString first = shown.first.toString(Qt::ISODate);
    if (shown.last == shown.first) {
        parts << first;
    } else {
        // The marks are filled from the left, first day and then last. An ISO date holds no "%s",
        // so the second search finds the text's own second mark, and a text with one mark shows
        // the first day alone.
        QString days = UiText(TextId::PracticeDateRange, language);
        for (const QString& day : {first, shown.last.toString(Qt::ISODate)}) {
            const qsizetype at = days.indexOf(QStringLiteral("%s"));
            if (at >= 0)
                days.replace(at, 2, day);
        }
        parts << days;
    }
    return parts.join(QStringLiteral(" · "));
}

void AddShownKey(ShownPractice& shown, MusicKey key) {
    if (std::ranges::find(shown.keys, key) == shown.keys.end())
        shown.keys.push_back(key);
}

void AddShownProfile(ShownPractice& shown, const IntonationProfile& profile) {
    if (std::ranges::none_of(shown.profiles, [&profile](const IntonationProfile& p) {
            return SameProfile(p, profile);
        }))
        shown.profiles.push_back(profile);
}

}  // namespace tonvara
