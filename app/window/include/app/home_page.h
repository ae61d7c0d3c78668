#pragma once
// The product home page, opened from the About dialog, the status bar and once a day at exit,
// always through the application context's opener, so that tests never start a browser. UI
// thread.

namespace tonvara {

inline constexpr char kHomePageUrl[] = "https://tonvara.app/";

// Opens kHomePageUrl with the system's default handler; a failure (no browser, no network) is
// not reported. The program's opener.
void OpenHomePageInBrowser();

}  // namespace tonvara
