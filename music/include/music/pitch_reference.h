#pragma once
// The reference A4 the player chose, and the note table built from it.

#include "music/note_table.h"

#include <memory>
#include <mutex>

namespace tonvara {

// Owner of the reference A4 and of the table built from it. Setting A4 publishes a new whole
// table: a reader on another thread keeps the table it took until it takes the next one, so a
// change of A4 never gives it a mix of old and new rows.
class PitchReference {
  public:
    explicit PitchReference(double freqOfA4 = kDefaultFreqOfA4);
    PitchReference(const PitchReference&) = delete;
    PitchReference& operator=(const PitchReference&) = delete;

    // Owner's thread.
    double FreqOfA4() const { return freqOfA4_; }
    // Owner's thread: the new reference and, at once, the table built from it.
    void SetFreqOfA4(double hz);
    // Owner's thread: the current table, valid until the next SetFreqOfA4().
    const NoteTable& Table() const { return *table_; }
    // Any thread: the current table, kept alive for as long as the caller holds it.
    std::shared_ptr<const NoteTable> CurrentTable() const;

  private:
    double freqOfA4_;
    mutable std::mutex tableMutex_;  // guards the pointer only, never a table
    std::shared_ptr<const NoteTable> table_;
};

}  // namespace tonvara
