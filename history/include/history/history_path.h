#pragma once
// Where the practice history lives: $XDG_DATA_HOME/Quillark/Tonvara/practice.sqlite, or
// ~/.local/share/... when that is unset or relative.

#include <filesystem>
#include <optional>

namespace tonvara {

// None when neither gives an absolute folder.
std::optional<std::filesystem::path> HistoryPath(const char* xdgDataHome, const char* home);

}  // namespace tonvara
