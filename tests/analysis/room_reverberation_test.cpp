// A held note in a reverberant room reads as its direct sound does: the room's tail, as loud as
// the direct sound, leaves the reading of every block within 10 cents of the direct sound's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/block_analysis.h"
#include "music/note_table.h"
#include "played_notes.h"
#include "tests/support/room_signals.h"

namespace tonvara {
namespace {

TEST(RoomReverberation, HeldNotesReadTheirDirectSoundInRoomsOfAThirdAndFourFifthsOfASecond) {
    struct Held {
        double hz, vibratoHz, vibratoCents;
    };
    const Held notes[] = {
        {659.26, 5.5, 40.0},                            // E5, a wide erhu vibrato
        {293.66 * std::exp2(4.0 / 1200.0), 6.0, 20.0},  // D4
        {196.0, 4.5, 15.0},                             // G3, the zhonghu's inner string
        {493.88 * std::exp2(9.0 / 1200.0), 6.5, 30.0},  // B4
        {440.0 * std::exp2(6.0 / 1200.0), 0.0, 0.0},    // A4, steady
    };
    std::vector<double> errors;
    unsigned seed = 1;
    for (const double rt60 : {0.3, 0.8}) {
        for (const Held& held : notes) {
            SCOPED_TRACE(testing::Message() << held.hz << " Hz in " << rt60 << " s");
            const test::Recording dry =
                test::Play({.hz = held.hz,
                            .partials = {0.55, 1.0, 0.75, 0.5, 0.4, 0.3, 0.22, 0.15, 0.1, 0.07},
                            .strongest = 7000.0,
                            .vibratoHz = held.vibratoHz,
                            .vibratoCents = held.vibratoCents,
                            .swell = 0.1,
                            .seconds = 2.5},
                           0.25, 0.5, 1.0, seed);
            const std::vector<double> wet =
                test::Convolve(test::ToDoubles(dry.samples), test::RoomImpulse(rt60, 0.0, seed++));
            const std::vector<PitchReading> readings =
                AnalyseBlocks(test::Quantise(wet), {.mode = AnalysisMode::Precision});
            for (std::size_t b = 0; b < dry.blockHz.size(); ++b) {
                if (dry.blockHz[b] <= 0.0)
                    continue;
                ASSERT_TRUE(readings[b].hasPitch) << "block " << b;
                const double error = CentsBetween(readings[b].Current(), dry.blockHz[b]);
                EXPECT_NEAR(error, 0.0, 10.0) << "block " << b;
                errors.push_back(std::abs(error));
            }
        }
    }
    std::ranges::sort(errors);
    EXPECT_LE(errors[errors.size() / 2], 1.0);
}

}  // namespace
}  // namespace tonvara
