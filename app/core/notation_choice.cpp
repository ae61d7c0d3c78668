/*
 * Holds a notation and emits Changed only when it really differs.
 */
#include "app/core/notation_choice.h"

namespace tonvara {

void NotationChoice::Set(Notation notation) {
    if (notation == notation_)
        return;
    notation_ = notation;
    emit Changed(notation);
}

}  // namespace tonvara
