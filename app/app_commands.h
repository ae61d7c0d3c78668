#pragma once
// Commands of the application object that windows below it (the control panel's "H" button
// and meter) ask for without depending on the application's own windows. The application
// installs the handlers at start-up; until then a request does nothing. UI thread only.

#include <functional>

namespace tonvara {

// Runs the About dialog modally.
void ShowAbout();
void SetShowAboutHandler(std::function<void()> handler);

}  // namespace tonvara
