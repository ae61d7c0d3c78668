/*
 * Stores each tool's opener in the array slot numbered by its enum value, so kToolCount has to
 * grow with every Tool added.
 */
#include "app/core/app_context.h"

#include <utility>

namespace tonvara {

void ToolOpeners::Set(Tool tool, Opener opener) {
    openers_[static_cast<std::size_t>(tool)] = std::move(opener);
}

bool ToolOpeners::Has(Tool tool) const {
    return static_cast<bool>(openers_[static_cast<std::size_t>(tool)]);
}

void ToolOpeners::Open(Tool tool, QWidget* parent) const {
    if (const Opener& opener = openers_[static_cast<std::size_t>(tool)]) {
        opener(parent);
    }
}

}  // namespace tonvara
