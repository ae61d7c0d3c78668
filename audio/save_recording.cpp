/*
 * Saves the stored recording as a WAV file: it stops recording and playback, puts the ring in
 * order, asks for a path and writes. Each failure ends in a warning, never in a return value.
 */
#include "audio/save_recording.h"

#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "audio/wav_file.h"
#include "platform/message_sink.h"

namespace tonvara {

void SaveRecording(RecordingStore& store, RecordingPlayer& player,
                   const SavePathChooser& choosePath, const SaveRecordingTexts& texts,
                   MessageSink& messages) {
    // Must come before the ring is put in order, as a later append would change the samples being
    // written.
    store.SetRecordingOn(false);
    player.StopPlayer();
    // Tested before the path is asked for, so an empty store opens no chooser.
    if (!store.LineariseStore()) {
        messages.Warning(texts.noData);
        return;
    }
    const std::optional<std::string> path = choosePath();
    // Cancelling is silent and keeps the recording, but recording and playback stay stopped.
    if (!path)
        return;
    switch (WriteWavFile(*path, store.LinearSamples())) {
        case WavWriteResult::Ok:
            break;
        case WavWriteResult::CannotCreate:
            messages.Warning(texts.cannotCreate + "\n" + *path);
            break;
        case WavWriteResult::WriteFailed:
            messages.Warning(texts.writeFailed + "\n" + *path);
            break;
    }
}

}  // namespace tonvara
