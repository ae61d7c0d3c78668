#pragma once
// A translated text as Qt takes it.

#include <QString>

#include "app/texts.h"

namespace tonvara {

inline QString UiText(TextId id, UiLanguage language) {
    const std::string_view text = Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tonvara
