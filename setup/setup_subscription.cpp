/*
 * Keeps the list of followers and hands each change to them, while subscriptions hold only a weak
 * pointer and an id into that list. Cancelling empties an entry at once, but the entry is erased
 * only when no telling is running. Changes made from inside a follower are queued and delivered by
 * the outermost Tell.
 */
#include "setup/setup_subscription.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "setup_followers.h"

namespace tonvara {

std::uint64_t SetupFollowers::Add(Follower follower) {
    entries.push_back({nextId, std::move(follower)});
    // Ids start at 1 and are not reused, so the id 0 of an empty subscription matches no entry.
    return nextId++;
}

void SetupFollowers::Remove(std::uint64_t id) {
    for (Entry& entry : entries) {
        if (entry.id == id) {
            entry.follower = nullptr;
        }
    }
    if (!telling) {
        std::erase_if(entries, [](const Entry& entry) { return !entry.follower; });
    }
}

void SetupFollowers::Tell(SetupField field) {
    pending.push_back(field);
    // A nested call only queues its change; the loop of the outer call delivers it.
    if (telling) {
        return;
    }
    telling = true;
    while (!pending.empty()) {
        const SetupField told = pending.front();
        pending.pop_front();
        // Those who subscribe meanwhile hear of the next change, not of this one.
        const std::size_t count = entries.size();
        // By index, since a follower that subscribes another may make the vector reallocate.
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: the follower may cancel itself, which empties its entry.
            if (const Follower follower = entries[i].follower) {
                follower(told);
            }
        }
    }
    telling = false;
    std::erase_if(entries, [](const Entry& entry) { return !entry.follower; });
}

SetupSubscription::SetupSubscription(std::weak_ptr<SetupFollowers> followers, std::uint64_t id)
    : followers_(std::move(followers)), id_(id) {}

SetupSubscription::SetupSubscription(SetupSubscription&& other) noexcept
    : followers_(std::move(other.followers_)), id_(std::exchange(other.id_, 0)) {}

SetupSubscription& SetupSubscription::operator=(SetupSubscription&& other) noexcept {
    if (this != &other) {
        // The subscription held so far must end before its id is overwritten.
        Cancel();
        followers_ = std::move(other.followers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

SetupSubscription::~SetupSubscription() {
    Cancel();
}

void SetupSubscription::Cancel() {
    if (const std::shared_ptr<SetupFollowers> followers = followers_.lock()) {
        followers->Remove(id_);
    }
    followers_.reset();
    id_ = 0;
}

}  // namespace tonvara
