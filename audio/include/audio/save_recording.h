#pragma once
// The SAVE command: writes the loop recording, oldest block first, to a WAV file the user
// names. UI thread.

#include <functional>
#include <optional>
#include <string>

namespace tonvara {

class MessageSink;
class RecordingStore;
class RecordingPlayer;

// The warnings of a save, already in the UI language.
struct SaveRecordingTexts {
    std::string noData;        // the store holds nothing; no file dialog is shown
    std::string cannotCreate;  // the chosen folder cannot take a new file
    std::string writeFailed;   // the write broke off (disk full); any old file is kept
};

// Asks the user for the file to write (a save dialog for "*.wav" that confirms overwriting);
// nullopt when cancelled.
using SavePathChooser = std::function<std::optional<std::string>()>;

// Switches recording off, stops the player, puts the store in order and, unless it is empty,
// asks for a path and writes the WAV file. Failures are shown through messages.Warning with
// the chosen path on a second line. The store keeps its contents in every case.
void SaveRecording(RecordingStore& store, RecordingPlayer& player,
                   const SavePathChooser& choosePath, const SaveRecordingTexts& texts,
                   MessageSink& messages);

}  // namespace tonvara
