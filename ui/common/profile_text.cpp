/*
 * Turns a profile into display text: ProfileName picks a translated text or a file name by kind,
 * and ProfileCaption joins that name to the key's entry.
 */
#include "ui/common/profile_text.h"

#include <QFileInfo>

#include "music/key.h"
#include "ui/common/ui_text.h"

namespace tonvara {

QString ProfileName(const IntonationProfile& profile, UiLanguage language) {
    switch (profile.Kind()) {
        case ProfileKind::Pythagorean:
            return UiText(TextId::ProfilePythagorean, language);
        case ProfileKind::Just:
            return UiText(TextId::ProfileJust, language);
        case ProfileKind::Custom:
            return UiText(TextId::ProfileCustom, language);
        case ProfileKind::Scala:
            // Drops the folders: a source of "scales/a.scl" shows as "a.scl".
            return QFileInfo(QString::fromStdString(profile.Source())).fileName();
        case ProfileKind::Equal:
            break;
    }
    // Reached for Equal, and for a kind outside the listed cases, so a name is always returned.
    return UiText(TextId::ProfileEqual, language);
}

QString ProfileCaption(const IntonationProfile& profile, MusicKey key, UiLanguage language) {
    if (profile.IsEqual()) {
        return {};
    }
    return ProfileName(profile, language) + QStringLiteral("  ") + UiText(KeyEntry(key));
}

}  // namespace tonvara
