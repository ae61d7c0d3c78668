#pragma once
// A take's notes found on a thread of its own while the review shows what is known so far: the
// take is read (a file) or taken as it is (the loop recording), analysed stretch after stretch
// (notes/take_notes.h), and after each batch of stretches the notes and the contour heard so far
// are left for the review to take. Ended early, and waited for, when the review closes. The
// snapshot is the only thing the two threads share, under a lock that neither holds for long.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "music/degree_reference.h"
#include "notes/played_note.h"

namespace tonvara {

using TakeSamples = std::shared_ptr<const std::vector<std::int16_t>>;

// What is known of a take so far.
struct TakeSnapshot {
    std::vector<PlayedNote> notes;  // the last perhaps still sounding until `done`
    std::vector<float> contourHz;   // as TakeNotes keeps it
    std::int64_t contourFirst = 0;
    double heardSeconds = 0.0;  // how far the analysis has got
    bool done = false;
    std::string error;  // why the take could not be read; then done, and nothing else
};

class TakeAnalysisRun {
  public:
    // A take in memory, or the WAV or MP3 file at `path`; its samples are handed back once read.
    TakeAnalysisRun(TakeSamples samples, const DegreeReference& reference);
    TakeAnalysisRun(std::string path, const DegreeReference& reference);
    ~TakeAnalysisRun();
    TakeAnalysisRun(const TakeAnalysisRun&) = delete;
    TakeAnalysisRun& operator=(const TakeAnalysisRun&) = delete;

    // The same take analysed again under another reference (its samples, once read, are not
    // read again).
    std::unique_ptr<TakeAnalysisRun> Again(const DegreeReference& reference) const;
    const DegreeReference& Reference() const { return reference_; }

    // A copy of what is known, when it changed since the last call; false otherwise.
    bool TakeNews(TakeSnapshot& into);
    // The take's samples once read (a file's, after its reading), or none yet.
    TakeSamples Samples() const;
    // Waits until the analysis is done (tests).
    void Wait();

  private:
    void Run(std::string path);
    void Start(std::string path);

    const DegreeReference reference_;
    const std::string path_;  // empty for a take in memory
    mutable std::mutex lock_;
    TakeSamples samples_;
    TakeSnapshot latest_;
    bool news_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tonvara
