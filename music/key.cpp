#include "music/key.h"

#include <algorithm>
#include <array>

namespace tonvara {
namespace {

constexpr std::array<std::string_view, kKeyCount> kEntries = {
    "1 = C",     "1 = bD", "1 = D",  "1 = bE", "1 = E",  "1 = F",
    "1 = #F/bG", "1 = G",  "1 = bA", "1 = A",  "1 = bB", "1 = B"};
constexpr std::array<std::string_view, kKeyCount> kNames = {"C",  "bD", "D",  "bE", "E",  "F",
                                                            "bG", "G",  "bA", "A",  "bB", "B"};

}  // namespace

int ClampKey(int key) {
    return std::clamp(key, 0, kKeyCount - 1);
}

std::string_view KeyEntry(int key) {
    return kEntries[key];
}

std::string_view KeyName(int key) {
    return kNames[key];
}

}  // namespace tonvara
