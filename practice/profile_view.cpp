/*
 * Shows stored figures under another intonation profile by swapping only the profile; A4 and key
 * stay those of `played`.
 */
#include "practice/profile_view.h"

namespace tonvara {

DegreeReference ViewReference(const DegreeReference& played, const IntonationProfile& shownIn) {
    return {played.FreqOfA4(), played.Key(), shownIn};
}

double InView(const DegreeReference& view, double equalCents, DegreeSlot slot) {
    return view.FromEqualDeviation(equalCents, NoteOfSlot(view.Key(), slot));
}

}  // namespace tonvara
