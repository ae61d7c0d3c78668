#include "history/history_path.h"

namespace tonvara {

std::optional<std::filesystem::path> HistoryPath(const char* xdgDataHome, const char* home) {
    std::filesystem::path data;
    // The base directory specification says a relative value is to be ignored.
    if (xdgDataHome && xdgDataHome[0] == '/')
        data = xdgDataHome;
    else if (home && home[0] == '/')
        data = std::filesystem::path(home) / ".local" / "share";
    else
        return std::nullopt;
    return data / "Quillark" / "Tonvara" / "practice.sqlite";
}

}  // namespace tonvara
