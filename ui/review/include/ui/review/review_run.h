#pragma once
// The run's take review as the windowed program keeps it: the context's opener of the review,
// of the loop recording (its samples as they stand when the review opens) or of a WAV or MP3
// file, one review window at a time; the take player plays the take. The audio and the context
// outlive it. UI thread only.

#include <QPointer>
#include <string>

#include "app/core/app_context.h"
#include "audio/recording_player.h"
#include "audio/recording_store.h"
#include "audio/take_player.h"

class QWidget;

namespace tonvara {

class ReviewWindow;

// The parts of the audio engine the review takes a take from and plays it with.
struct ReviewAudio {
    RecordingStore& store;    // the loop recording
    RecordingPlayer& player;  // stopped while the recording is taken
    TakePlayer& takePlayer;
};

class ReviewRun {
  public:
    ReviewRun(ReviewAudio audio, AppContext& context);
    // Takes the opener back from the context.
    ~ReviewRun();
    ReviewRun(const ReviewRun&) = delete;
    ReviewRun& operator=(const ReviewRun&) = delete;

    // The review of `file`, or of the loop recording when it is empty, in place of the one open.
    void Open(const std::string& file, QWidget* parent);
    // The review window, while it is open.
    ReviewWindow* Window() const;

  private:
    ReviewAudio audio_;
    AppContext& context_;
    QPointer<ReviewWindow> window_;
};

}  // namespace tonvara
