#pragma once
// A translated text as Qt takes it.

#include <QString>

#include "app/texts.h"

namespace tonvara {

inline QString UiText(TextId id) {
    const std::string_view text = Text(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tonvara
