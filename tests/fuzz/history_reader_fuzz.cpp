// The practice history is read at every start from a file anything may have written: whatever
// it holds, opening it (and setting it aside) and reading every session, degree, note and
// training run must neither crash nor hang.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>

#include "history/practice_history.h"

namespace {

std::unique_ptr<QCoreApplication> application;
std::unique_ptr<QTemporaryDir> folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The SQLite driver is a plugin, which only an application object loads.
    application = std::make_unique<QCoreApplication>(*argc, *argv);
    folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path =
        std::filesystem::path(folder->path().toStdString()) / "practice.sqlite";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        tonvara::PracticeHistory history(path, {});
        const std::int64_t all = INT64_MAX;
        for (const tonvara::StoredSession& session : history.Sessions(INT64_MIN, all))
            history.Notes(session.id);
        history.Degrees(INT64_MIN, all);
        history.TrainingRuns(INT64_MIN, all);
    }
    // What was set aside, and the write-ahead log, go with the input.
    QDir(folder->path()).removeRecursively();
    QDir().mkpath(folder->path());
    return 0;
}
