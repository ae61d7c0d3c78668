#pragma once
// The data conversion of the history's step from version 4 to 5: every note's and degree's
// cents, kept from the reference of its session's intonation profile, from the degree's
// equal-tempered pitch instead (the profile's offset for its step added back), and each degree's
// histogram moved with them by the whole bins nearest that offset. The session's profile is
// known by its record name (history/profile_record.h); the offsets of a custom table or a Scala
// file were never kept, so `profiles` tells them as the program knows them now; one it cannot
// tell (a Scala file gone) is taken as equal temperament, as such a session always read.

#include <QSqlQuery>
#include <string>

#include "history/practice_history.h"

namespace tonvara {

// Runs inside the migration's transaction, on its query; false (the query's error) on failure.
bool ConvertCentsToEqualTemperament(QSqlQuery& query, const HistoryProfiles& profiles);

}  // namespace tonvara
