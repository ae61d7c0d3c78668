#include "analysis/pass_bus.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tonvara {
namespace {

// A slot is never written while it is the latest or handed to listeners, and only the
// listeners' thread holds one at a time; two publishers at once (the worker and a clear) leave
// at least one more slot free.
static_assert(PassBus::kHeldPasses >= 4);

struct Slot {
    std::array<double, kSpectrumBins> spectrum{};
    PitchReading reading;
    std::array<PrecisionReading, kHeldPrecisionReadings> precision{};
    std::size_t precisionCount = 0;
    std::uint64_t number = 0;  // 0: holds no published pass (never written, or being written)
    std::uint64_t firstSample = 0;
    AudioSource source = AudioSource::Microphone;
    bool writing = false;
    bool delivering = false;
};

struct Entry {
    std::uint64_t id;
    PassBus::Listener listener;
    std::uint64_t after;  // the latest number when it subscribed
    bool active = true;
};

}  // namespace

// Everything the bus shares with its delivery task and its subscriptions, freed by the last of
// them. A counted raw pointer rather than a shared_ptr, because a task that captures a
// shared_ptr is too large for std::function to hold without a heap block per pass.
struct PassBusState {
    explicit PassBusState(PassBus::Executor executor) : toListeners(std::move(executor)) {}

    void Hold() { holders.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    int FreeSlotLocked() const;
    int OldestAfterLocked(std::uint64_t number) const;
    void PostDelivery();
    void Deliver();
    void Unsubscribe(std::uint64_t id);

    std::atomic<std::size_t> holders{1};
    const PassBus::Executor toListeners;

    mutable std::mutex mutex;
    std::array<Slot, PassBus::kHeldPasses> slots;
    std::uint64_t latestNumber = 0;
    int latestSlot = -1;
    bool busGone = false;
    // Set while a delivery task waits on the listeners' thread, so a stalled thread gets one
    // task however many passes come meanwhile.
    std::atomic<bool> deliveryPosted{false};

    // The listeners' thread only.
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    std::uint64_t delivered = 0;  // number of the last pass handed to the listeners
    bool delivering = false;
    bool cancelledDuringDelivery = false;
};

int PassBusState::FreeSlotLocked() const {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const Slot& s = slots[i];
        if (i == latestSlot || s.writing || s.delivering)
            continue;
        if (oldest < 0 || s.number < slots[oldest].number)
            oldest = i;
    }
    return oldest;
}

int PassBusState::OldestAfterLocked(std::uint64_t number) const {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const std::uint64_t n = slots[i].number;
        if (n > number && (oldest < 0 || n < slots[oldest].number))
            oldest = i;
    }
    return oldest;
}

void PassBusState::PostDelivery() {
    if (!toListeners || deliveryPosted.exchange(true, std::memory_order_acq_rel))
        return;
    Hold();
    PassBusState* self = this;
    toListeners([self] {
        self->Deliver();
        self->Release();
    });
}

void PassBusState::Deliver() {
    // Cleared first: a pass published from here on posts a delivery of its own.
    deliveryPosted.store(false, std::memory_order_release);
    // A listener's nested event loop may run another delivery; the outer one goes on to the
    // latest pass once the listener returns, keeping the order for every listener.
    if (delivering)
        return;
    delivering = true;
    while (true) {
        int index;
        {
            std::lock_guard lock(mutex);
            index = busGone ? -1 : OldestAfterLocked(delivered);
            if (index < 0)
                break;
            slots[index].delivering = true;
        }
        // Only this thread clears the mark, so the slot stays as it is while listeners read it.
        const Slot& slot = slots[index];
        const AnalysisPass pass{slot.number,
                                slot.firstSample,
                                slot.spectrum,
                                slot.reading,
                                std::span(slot.precision.data(), slot.precisionCount),
                                slot.source};
        // Indexed, as a listener may subscribe another (the entry itself never moves).
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& entry = *entries[i];
            if (entry.active && entry.after < pass.number)
                entry.listener(pass);
        }
        delivered = pass.number;
        std::lock_guard lock(mutex);
        slots[index].delivering = false;
    }
    delivering = false;
    if (std::exchange(cancelledDuringDelivery, false))
        std::erase_if(entries, [](const auto& entry) { return !entry->active; });
}

void PassBusState::Unsubscribe(std::uint64_t id) {
    const auto it =
        std::ranges::find_if(entries, [id](const auto& entry) { return entry->id == id; });
    if (it == entries.end())
        return;
    // A listener being called must stay alive until it returns.
    if (delivering) {
        (*it)->active = false;
        cancelledDuringDelivery = true;
    } else {
        entries.erase(it);
    }
}

PassSubscription::PassSubscription(PassBusState* state, std::uint64_t id) : state_(state), id_(id) {
    state_->Hold();
}

PassSubscription::PassSubscription(PassSubscription&& other) noexcept
    : state_(std::exchange(other.state_, nullptr)), id_(other.id_) {}

PassSubscription& PassSubscription::operator=(PassSubscription&& other) noexcept {
    if (this != &other) {
        Cancel();
        state_ = std::exchange(other.state_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

PassSubscription::~PassSubscription() {
    Cancel();
}

void PassSubscription::Cancel() {
    if (!state_)
        return;
    state_->Unsubscribe(id_);
    std::exchange(state_, nullptr)->Release();
}

PassBus::PassBus(Executor toListeners) : state_(new PassBusState(std::move(toListeners))) {}

PassBus::~PassBus() {
    {
        std::lock_guard lock(state_->mutex);
        state_->busGone = true;
    }
    state_->Release();
}

std::uint64_t PassBus::Publish(std::uint64_t firstSample,
                               std::span<const double, kSpectrumBins> spectrum,
                               const PitchReading& reading,
                               std::span<const PrecisionReading> precisionReadings,
                               AudioSource source) {
    PassBusState& s = *state_;
    int index;
    {
        std::lock_guard lock(s.mutex);
        index = s.FreeSlotLocked();
        s.slots[index].number = 0;
        s.slots[index].writing = true;
    }
    Slot& slot = s.slots[index];
    std::ranges::copy(spectrum, slot.spectrum.begin());
    slot.reading = reading;
    // The newest ones, should more come than a slot holds.
    precisionReadings =
        precisionReadings.last(std::min(precisionReadings.size(), slot.precision.size()));
    std::ranges::copy(precisionReadings, slot.precision.begin());
    slot.precisionCount = precisionReadings.size();
    slot.firstSample = firstSample;
    slot.source = source;
    std::uint64_t number;
    {
        std::lock_guard lock(s.mutex);
        number = ++s.latestNumber;
        slot.number = number;
        slot.writing = false;
        s.latestSlot = index;
    }
    s.PostDelivery();
    return number;
}

namespace {

// Before any pass nothing has been heard: a default reading (A4 at 0 cents) would show as a
// perfect green note at start, before a single block was analysed.
PitchReading NothingHeard() {
    PitchReading none;
    none.hasPitch = false;
    none.noteIndex = kNoNote;
    return none;
}

}  // namespace

void PassBus::CopyLatest(std::span<double, kSpectrumBins> spectrum, PitchReading& reading) const {
    std::lock_guard lock(state_->mutex);
    if (state_->latestSlot < 0) {
        std::ranges::fill(spectrum, 0.0);
        reading = NothingHeard();
        return;
    }
    const Slot& slot = state_->slots[state_->latestSlot];
    std::ranges::copy(slot.spectrum, spectrum.begin());
    reading = slot.reading;
}

void PassBus::CopyLatestSpectrum(std::span<double, kSpectrumBins> spectrum) const {
    std::lock_guard lock(state_->mutex);
    if (state_->latestSlot < 0)
        std::ranges::fill(spectrum, 0.0);
    else
        std::ranges::copy(state_->slots[state_->latestSlot].spectrum, spectrum.begin());
}

PitchReading PassBus::LatestReading() const {
    std::lock_guard lock(state_->mutex);
    return state_->latestSlot < 0 ? NothingHeard() : state_->slots[state_->latestSlot].reading;
}

std::uint64_t PassBus::LatestNumber() const {
    std::lock_guard lock(state_->mutex);
    return state_->latestNumber;
}

PassSubscription PassBus::Subscribe(Listener listener) {
    PassBusState& s = *state_;
    const std::uint64_t id = s.nextId++;
    s.entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), LatestNumber()}));
    return PassSubscription(state_, id);
}

}  // namespace tonvara
