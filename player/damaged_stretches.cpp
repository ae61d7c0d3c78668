/*
 * Turns a damage report into a line of text: up to three damaged stretches by length and place, a
 * count and total when there are more, then the place where the file changes to another format. A
 * report with neither gives an empty string.
 */
#include "player/damaged_stretches.h"

#include <cmath>
#include <cstdio>

namespace tonvara {
namespace {

constexpr std::size_t kNamedStretches = 3;

// "0.13 s", "4 min 12.50 s", "149 h 7 min": a stretch of zeros up to the end of a sparse
// file can stand for days of sound.
std::string Seconds(double seconds) {
    char text[48];
    if (seconds < 60.0) {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    } else if (seconds < 3600.0) {
        std::snprintf(text, sizeof text, "%d min %.2f s", static_cast<int>(seconds / 60),
                      std::fmod(seconds, 60.0));
    } else {
        // Rounded down first, because %.0f alone rounds to the nearest: 6300 s is 1.75 h and has
        // to read "1 h 45 min", not "2 h 45 min".
        std::snprintf(text, sizeof text, "%.0f h %d min", std::floor(seconds / 3600),
                      static_cast<int>(std::fmod(seconds, 3600.0) / 60));
    }
    return text;
}

}  // namespace

double DamageReport::TotalSeconds() const {
    double total = 0.0;
    for (const DamagedStretch& s : stretches) {
        total += s.seconds;
    }
    return total;
}

std::string DamageNote(const DamageReport& report) {
    std::string note;
    if (!report.stretches.empty()) {
        note = "Damaged data was skipped: ";
        const std::size_t named = std::min(report.stretches.size(), kNamedStretches);
        for (std::size_t i = 0; i < named; ++i) {
            const DamagedStretch& s = report.stretches[i];
            if (i > 0) {
                // "and" joins the last name only when no stretch is left over: three read "x, y
                // and z", five read "x, y, z and 2 more stretches" with a total that counts all
                // five.
                note += i + 1 == named && named == report.stretches.size() ? " and " : ", ";
            }
            note += Seconds(s.seconds) + " at " + Seconds(s.atSeconds);
        }
        if (report.stretches.size() > named) {
            note += " and " + std::to_string(report.stretches.size() - named) +
                    " more stretches, " + Seconds(report.TotalSeconds()) + " in all";
        }
        note += ".";
    }
    // A negative place leaves the sentence out; 0 still counts as a change.
    if (report.otherFormatFromSeconds >= 0.0) {
        note += std::string(note.empty() ? "" : " ") + "The file changes to sound of another " +
                "format at " + Seconds(report.otherFormatFromSeconds) + ", which was not read.";
    }
    return note;
}

}  // namespace tonvara
