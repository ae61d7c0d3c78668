#pragma once
// The followers of a setup and their subscriptions. Followers are told of each change once, in
// the order they subscribed; one may subscribe others, cancel itself or others and change the
// setup again from inside its call: a change made there is told once the one in hand has
// reached every follower, so all hear of the changes in the same order. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>

namespace tonvara {

enum class SetupField;
struct SetupFollowers;

// Ends a follower's subscription when cancelled or destroyed; the follower is not called
// afterwards. Safe to outlive the setup.
class SetupSubscription {
  public:
    SetupSubscription() = default;
    SetupSubscription(SetupSubscription&& other) noexcept;
    SetupSubscription& operator=(SetupSubscription&& other) noexcept;
    SetupSubscription(const SetupSubscription&) = delete;
    SetupSubscription& operator=(const SetupSubscription&) = delete;
    ~SetupSubscription();

    void Cancel();

  private:
    friend class PlayerSetup;
    SetupSubscription(std::weak_ptr<SetupFollowers> followers, std::uint64_t id);

    std::weak_ptr<SetupFollowers> followers_;
    std::uint64_t id_ = 0;
};

}  // namespace tonvara
