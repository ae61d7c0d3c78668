#pragma once
// What the windows of one run share, built by the program's entry point and handed down by
// reference to every window that needs it: the settings (read once at start, every change
// written through them), the player's setup (which the settings follow), where messages go, the
// language every text is shown in, the openers of the tool windows, the user guide's opener and
// the notation degrees are written in. Nothing of it lives anywhere else; a test builds its own.
// UI thread only.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "app/core/notation_choice.h"
#include "app/core/settings.h"
#include "app/texts/ui_language.h"
#include "platform/message_sink.h"
#include "setup/player_setup.h"

class QWidget;

namespace tonvara {

// The windows a button opens in a window that does not own them.
enum class Tool { About, Metronome, Player, ScaleTraining, Practice, Pieces };
inline constexpr std::size_t kToolCount = 6;

// The one way to open a tool window: the entry point sets an opener for each tool, which opens
// the tool's window (or only brings forward the one already open); a window asks for a tool by
// name, passing itself as the parent.
class ToolOpeners {
  public:
    using Opener = std::function<void(QWidget* parent)>;

    void Set(Tool tool, Opener opener);
    // A tool without an opener does not exist in this program (a test's, say).
    bool Has(Tool tool) const;
    // Does nothing for a tool without an opener.
    void Open(Tool tool, QWidget* parent) const;

  private:
    std::array<Opener, kToolCount> openers_;
};

struct AppContext {
    Settings& settings;
    // A4, "1 =", the intonation profile, the tuning, the analysis mode and the drone.
    PlayerSetup& setup;
    MessageSink& messages;
    UiLanguage language;
    ToolOpeners tools;
    // Opens the user guide; nothing when unset. Called only when the user asks for the guide.
    std::function<void()> openUserGuide;
    // How the graph and the practice window write degrees.
    NotationChoice notation;
    // Opens the take review of a WAV or MP3 file, or of the loop recording when `file` is empty;
    // nothing when unset (a test's program without one).
    std::function<void(const std::string& file, QWidget* parent)> reviewTake;

    void ReviewTake(const std::string& file, QWidget* parent) const {
        if (reviewTake)
            reviewTake(file, parent);
    }

    void OpenUserGuide() const {
        if (openUserGuide) {
            openUserGuide();
        }
    }
};

}  // namespace tonvara
