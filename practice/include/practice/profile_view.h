#pragma once
// Practice figures have one meaning wherever they are kept: cents from the degree's
// equal-tempered pitch under the session's A4 and key. A view shows them from the references of
// the intonation profile it is read in, whatever the profile they were played under, as the
// degree reference of the session's A4 and key under that profile tells them: exactly, since a
// reference is its equal-tempered note moved by the profile's offset. Spreads and trends do not
// move.

#include "music/degree_reference.h"
#include "music/degree_slot.h"

namespace tonvara {

// The references of a view in `shownIn` of figures kept under `played`: its A4 and key.
DegreeReference ViewReference(const DegreeReference& played, const IntonationProfile& shownIn);

// A figure kept from equal temperament for the degree in `slot`, from its reference in `view`.
double InView(const DegreeReference& view, double equalCents, DegreeSlot slot);

}  // namespace tonvara
