#pragma once
// Texts as Qt takes them.

#include <QString>
#include <string_view>

#include "app/texts.h"

namespace tonvara {

// UTF-8 text, such as a message the core code composed.
inline QString UiText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A translated text.
inline QString UiText(TextId id, UiLanguage language) {
    return UiText(Text(id, language));
}

}  // namespace tonvara
