#pragma once
// What a reader passed over in a damaged file, and how it is told: each stretch by where the
// sound resumed and about how long the damage would have sounded. Plain C++; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace tonvara {

struct DamagedStretch {
    double atSeconds = 0.0;  // where in the delivered sound the damage lies
    double seconds = 0.0;    // about how much sound the damaged bytes held
    std::uint64_t bytes = 0;
};

struct DamageReport {
    std::vector<DamagedStretch> stretches;
    // Where sound of another format took over for good and the reading stopped; negative
    // when it did not.
    double otherFormatFromSeconds = -1.0;

    bool Empty() const { return stretches.empty() && otherFormatFromSeconds < 0.0; }
    double TotalSeconds() const;
};

// One line for the terminal, empty when nothing was passed over:
// "Damaged data was skipped: 0.13 s at 4.97 s." (the first three stretches named, the rest
// counted), and "The file changes to sound of another format at 3.00 s, which was not read."
std::string DamageNote(const DamageReport& report);

}  // namespace tonvara
