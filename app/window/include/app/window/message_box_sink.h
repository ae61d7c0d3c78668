#pragma once
// Shows the warnings and errors of core code as message boxes over the active window.
//
// A box is shown from the UI loop once the call that reported it has returned, never inside it:
// reports come from deep inside other work (the capture device refused while the main window is
// being shown). No box is modal: each only tells, and every window goes on working while it is
// up. A report whose box is still on screen shows no second one: a server that comes and goes
// twenty times leaves one box, not twenty stacked. UI thread only.

#include <memory>
#include <set>
#include <string>

#include "platform/message_sink.h"

namespace tonvara {

class MessageBoxSink : public MessageSink {
  public:
    // An exclamation-icon box with an OK button.
    void Warning(const std::string& text) override;
    // A plain box with an OK button and no icon, as device errors are reported.
    void Error(const std::string& text) override;

  private:
    void ShowLater(int icon, const std::string& text);

    // The texts of the boxes on screen; shared with the boxes' queued calls, which may run
    // after the sink has gone.
    std::shared_ptr<std::set<std::string>> onScreen_ = std::make_shared<std::set<std::string>>();
};

}  // namespace tonvara
