#pragma once
// The product home page, opened from the About dialog, the status bar and once a day at exit.
// Opening goes through a replaceable opener so that tests never start a browser. UI thread.

#include <QString>
#include <functional>

namespace tonvara {

inline constexpr char kHomePageUrl[] = "https://tonvara.app/";

using HomePageOpener = std::function<void(const QString& url)>;

// Opens kHomePageUrl with the installed opener; a failure (no browser, no network) is not
// reported.
void OpenHomePage();
// Replaces the opener; an empty function restores the system's default handler.
void SetHomePageOpener(HomePageOpener opener);

}  // namespace tonvara
