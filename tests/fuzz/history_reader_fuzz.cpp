// The practice history is read at every start from a file anything may have written: whatever
// it holds, opening it (and setting it aside) and reading every session, degree, note and
// training run must neither crash nor hang.

#include <stdlib.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/practice_history.h"

namespace {

std::filesystem::path folder;

void RemoveFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The SQLite driver is a plugin, which only an application object loads. It lives until the
    // process ends: destroyed among the exit handlers, it would outlive Qt's own statics.
    new QCoreApplication(*argc, *argv);
    // In memory where the system has it: each run writes a new database, and syncing it to a
    // disk would make a run take tens of milliseconds.
    char pattern[] = "/dev/shm/tonvara-history-fuzz-XXXXXX";
    char fallback[] = "/tmp/tonvara-history-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made ? made : mkdtemp(fallback);
    std::atexit([] { std::filesystem::remove_all(folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = folder / "practice.sqlite";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        tonvara::PracticeHistory history(path, {});
        for (const tonvara::StoredSession& session : history.Sessions(INT64_MIN, INT64_MAX))
            history.Notes(session.id);
        history.Degrees(INT64_MIN, INT64_MAX);
        history.TrainingRuns(INT64_MIN, INT64_MAX);
        for (const tonvara::StoredPiece& piece : history.Pieces())
            history.PieceRuns(piece.path, INT64_MIN, INT64_MAX);
    }
    // What was set aside, and the write-ahead log, go with the input.
    RemoveFiles();
    return 0;
}
