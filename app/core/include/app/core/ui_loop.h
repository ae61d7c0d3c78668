#pragma once
// The UI thread's event loop as a notice executor: device notices and a lost server's report run
// there, whichever thread posts them.

#include <functional>

namespace tonvara {

// Queues `task` to run on the UI thread's loop; any thread. Dropped when there is no
// application object, and with the application's event queue when it goes.
void PostToUiLoop(std::function<void()> task);

}  // namespace tonvara
