#pragma once
// The followers a setup tells, shared with their subscriptions so that either may go first.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace tonvara {

enum class SetupField;

struct SetupFollowers {
    using Follower = std::function<void(SetupField)>;

    std::uint64_t Add(Follower follower);
    void Remove(std::uint64_t id);
    void Tell(SetupField field);

    struct Entry {
        std::uint64_t id;
        Follower follower;
    };
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    // Set while a change is told; a change a follower makes meanwhile waits in `pending`, so
    // that every follower hears of one change before any hears of the next. Entries are erased
    // only between tellings, so that the positions of the one in hand stay valid.
    bool telling = false;
    std::deque<SetupField> pending;
};

}  // namespace tonvara
