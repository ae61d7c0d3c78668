#pragma once
// Texts as Qt takes them.

#include <QString>
#include <initializer_list>
#include <string_view>

#include "app/texts/texts.h"

namespace tonvara {

// UTF-8 text, such as a message the core code composed.
inline QString UiText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A translated text.
inline QString UiText(TextId id, UiLanguage language) {
    return UiText(Text(id, language));
}

// A translated printf format with each "%s" in turn replaced by the next of `values`.
inline QString UiText(TextId id, UiLanguage language, std::initializer_list<QString> values) {
    QString text = UiText(id, language);
    qsizetype from = 0;
    for (const QString& value : values) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0) {
            break;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace tonvara
