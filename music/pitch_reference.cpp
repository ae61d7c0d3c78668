#include "music/pitch_reference.h"

namespace tonvara {

PitchReference::PitchReference(double freqOfA4) {
    SetFreqOfA4(freqOfA4);
}

void PitchReference::SetFreqOfA4(double hz) {
    freqOfA4_ = hz;
    auto table = std::make_shared<const NoteTable>(hz);
    std::lock_guard lock(tableMutex_);
    // The old table goes with its last holder, which may be a pass still running on it.
    table_.swap(table);
}

std::shared_ptr<const NoteTable> PitchReference::CurrentTable() const {
    std::lock_guard lock(tableMutex_);
    return table_;
}

}  // namespace tonvara
