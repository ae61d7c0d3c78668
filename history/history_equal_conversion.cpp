/*
 * Reads every session first, then for each step whose reference lies off equal temperament adds
 * the offset to the note and degree means and shifts the degree histograms. One query object runs
 * all the statements, and a new statement discards the rows of the last, so rows are copied into
 * vectors before anything is updated. A second run would add the offsets again, so a failure
 * partway relies on the caller's transaction being rolled back.
 */
#include "history_equal_conversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "history/profile_record.h"
#include "history_sql.h"
#include "music/degree_reference.h"
#include "music/degree_slot.h"

namespace tonvara {
namespace {

struct SessionReference {
    qint64 id;
    DegreeReference reference;
};

// The histogram of cents moved by `bins` bins up (down for fewer than 0), the ends gathering
// what falls beyond them as they always do.
QByteArray Shifted(const QByteArray& bytes, int bins) {
    const std::array<std::uint32_t, kHistogramBins> old = HistogramOf(bytes);
    std::array<std::uint32_t, kHistogramBins> moved{};
    for (int b = 0; b < kHistogramBins; ++b)
        moved[std::clamp(b + bins, 0, kHistogramBins - 1)] += old[b];
    return HistogramBytes(moved);
}

}  // namespace

bool ConvertCentsToEqualTemperament(QSqlQuery& query, const HistoryProfiles& profiles) {
    if (!query.exec("SELECT id, a4, key, profile FROM sessions"))
        return false;
    std::vector<SessionReference> sessions;
    while (query.next()) {
        const std::string record = query.value(3).toString().toStdString();
        // Calling an empty std::function would throw, so a missing `profiles` is handled like a
        // record it does not know.
        std::optional<IntonationProfile> known = profiles ? profiles(record) : std::nullopt;
        sessions.push_back(
            {query.value(0).toLongLong(),
             DegreeReference(query.value(1).toDouble(), MusicKey(query.value(2).toInt()),
                             known ? *std::move(known) : ProfileOfRecord(record))});
    }
    for (const SessionReference& s : sessions) {
        // Starts above the tonic, whose figures stay as they are.
        for (int step = 1; step < kChromaticSteps; ++step) {
            // The step's reference above its equal-tempered pitch, alike in every octave.
            const double offset =
                s.reference.NoteOffsetCents(NoteOfSlot(s.reference.Key(), {.step = step}));
            if (offset == 0.0)
                continue;
            if (!RunStatement(query,
                              "UPDATE notes SET mean_cents = mean_cents + ? "
                              "WHERE session = ? AND step = ?",
                              {offset, s.id, step}) ||
                !RunStatement(query,
                              "SELECT tonic_octave, histogram FROM degrees "
                              "WHERE session = ? AND step = ?",
                              {s.id, step}))
                return false;
            std::vector<std::pair<int, QByteArray>> histograms;
            while (query.next())
                histograms.emplace_back(query.value(0).toInt(), query.value(1).toByteArray());
            // The mean moves by the exact offset, the histogram only by whole bins: with 2-cent
            // bins, -13.7 cents is -6.85 bins, rounded to -7.
            const int bins = static_cast<int>(std::lround(offset / kHistogramBinCents));
            for (const auto& [octave, histogram] : histograms) {
                // Session, step and octave form the table's primary key, so each update changes
                // one row.
                if (!RunStatement(query,
                                  "UPDATE degrees SET mean_cents = mean_cents + ?, histogram = ? "
                                  "WHERE session = ? AND step = ? AND tonic_octave = ?",
                                  {offset, Shifted(histogram, bins), s.id, step, octave}))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace tonvara
