#pragma once
// What the tuner listens to while a file plays, as the player window chooses it: the recording
// (the default, and the tuner as it always was), the player on the microphone ("me"), or both,
// the recording analysed beside the player. UI thread.

#include <string>

namespace tonvara {

enum class ListenTo { Recording, Me, Both };

class ListeningChoice {
  public:
    virtual void SetListenTo(ListenTo listenTo) = 0;
    virtual ListenTo Listening() const = 0;
    // The name of the file the player window has loaded (empty for none): what the practice
    // history says was played along with.
    virtual void SetPlayedFile(std::string name) = 0;

  protected:
    ~ListeningChoice() = default;
};

}  // namespace tonvara
