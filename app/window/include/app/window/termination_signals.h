#pragma once
// On Linux a program is also ended by SIGINT (Ctrl+C in its terminal) and SIGTERM (logout,
// kill). Turning them into an orderly close lets the main window store its placement and the
// settings be saved, as when the user closes the window.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tonvara {

// While it exists, SIGINT and SIGTERM run onSignal on the UI thread (once per signal) instead
// of ending the process. One instance at a time; construct on the UI thread.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

  private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tonvara
