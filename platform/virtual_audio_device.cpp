/*
 * Audio devices that live in memory: the caller supplies captured samples through Inject and
 * consumes output through Play or CompleteNext. The factory, its mixers and its devices share one
 * registry, which holds the capture sources, the log of level writes, the failures queued for
 * coming opens and pointers to the live devices. An open device queues its owner's buffers and
 * hands them back through its BufferCompletion when they are filled, played, reset or closed.
 * After the server goes away, a device that was open refuses new buffers until it is closed and
 * opened again.
 */
#include "platform/virtual_audio_device.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/capture_filler.h"

namespace tonvara {
namespace detail {

struct CaptureSource {
    std::string name;
    std::uint32_t level;
    std::string sourceName;
    // Removal clears this flag and keeps the entry, because erasing it would shift the ids of
    // later sources.
    bool present = true;
};

// Held by shared_ptr, so devices and mixers can outlive the factory that made them. The device
// pointers do not own anything: a device is entered when created and its destructor takes it out
// again.
struct VirtualRegistry {
    std::vector<VirtualAudioInput*> inputs;
    std::vector<VirtualAudioOutput*> outputs;
    std::vector<CaptureSource> sources;  // the id of a source is its index
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levelWrites;
    std::deque<DeviceError> inputFailures;
    std::deque<DeviceError> outputFailures;
    bool serverAway = false;

    // Decides whether an open fails. While the server is away the queued codes are left untouched,
    // so they apply to opens after its return. The method can be const although it pops, since the
    // queue arrives as a mutable reference.
    DeviceError TakeFailure(std::deque<DeviceError>& failures) const {
        if (serverAway) {
            return DeviceError::NoServer;
        }
        if (failures.empty()) {
            return DeviceError::None;
        }
        const DeviceError code = failures.front();
        failures.pop_front();
        return code;
    }

    // An id past the end counts as absent, which also keeps the index in bounds.
    bool IsPresent(std::uint32_t id) const { return id < sources.size() && sources[id].present; }
    bool HasSourceNamed(const std::string& sourceName) const {
        return std::any_of(sources.begin(), sources.end(), [&sourceName](const CaptureSource& s) {
            return s.present && s.sourceName == sourceName;
        });
    }

    template <typename T>
    static void Forget(std::vector<T*>& list, T* device) {
        list.erase(std::remove(list.begin(), list.end(), device), list.end());
    }
};

// The mixer over the registry's sources; every source can be reached.
class VirtualCaptureMixer final : public CaptureMixer {
  public:
    explicit VirtualCaptureMixer(std::shared_ptr<VirtualRegistry> registry)
        : registry_(std::move(registry)) {}

    bool EnumerateCaptureMixers() override {
        for (std::size_t id = 0; id < registry_->sources.size(); ++id) {
            const CaptureSource& source = registry_->sources[id];
            if (source.present) {
                names_.push_back(source.name);
                // The registry index is stored beside the name because removed sources leave gaps:
                // with source 0 removed and source 1 present, the first listed entry has id 1.
                ids_.push_back(static_cast<std::uint32_t>(id));
                sourceNames_.push_back(source.sourceName);
            }
        }
        return true;
    }
    bool ReadRecordingLevel() override {
        // Both values are set before the presence check, so a failed read leaves level 0 and the
        // full maximum, not the figures of an earlier source.
        level_ = 0;
        maximum_ = kFullRecordingLevel;
        if (!registry_->IsPresent(current_)) {
            return false;
        }
        level_ = registry_->sources[current_].level;
        return true;
    }
    // The first source present, as a server with no choice of its own would take it.
    std::string DefaultSourceName() override {
        for (const CaptureSource& source : registry_->sources) {
            if (source.present) {
                return source.sourceName;
            }
        }
        return {};
    }
    bool SetRecordingLevel(std::uint32_t value, std::uint32_t device) override {
        level_ = 0;
        maximum_ = kFullRecordingLevel;
        if (!registry_->IsPresent(device)) {
            return false;
        }
        registry_->sources[device].level = value;
        // The log holds (source id, level) pairs in call order; a write to an absent source has
        // already returned and leaves no entry.
        registry_->levelWrites.emplace_back(device, value);
        return true;
    }

  private:
    std::shared_ptr<VirtualRegistry> registry_;
};

}  // namespace detail

VirtualAudioDevices::VirtualAudioDevices()
    : registry_(std::make_shared<detail::VirtualRegistry>()) {}

VirtualAudioDevices::~VirtualAudioDevices() = default;

// The name is not checked here; Open looks it up, so a source may be added after its input is
// created. The raw pointer stays valid when the unique_ptr is returned, since only ownership
// moves.
std::unique_ptr<AudioInput> VirtualAudioDevices::CreateSourceInput(const std::string& sourceName) {
    auto device = std::make_unique<VirtualAudioInput>(registry_, sourceName);
    registry_->inputs.push_back(device.get());
    return device;
}

std::unique_ptr<AudioOutput> VirtualAudioDevices::CreateOutput() {
    auto device = std::make_unique<VirtualAudioOutput>(registry_);
    registry_->outputs.push_back(device.get());
    return device;
}

std::unique_ptr<CaptureMixer> VirtualAudioDevices::CreateMixer() {
    return std::make_unique<detail::VirtualCaptureMixer>(registry_);
}

// Returns the new source's index as its id. Without a separate source name, the display name
// serves as both.
std::uint32_t VirtualAudioDevices::AddCaptureSource(const std::string& name, std::uint32_t level,
                                                    const std::string& sourceName) {
    registry_->sources.push_back({name, level, sourceName.empty() ? name : sourceName});
    return static_cast<std::uint32_t>(registry_->sources.size() - 1);
}

void VirtualAudioDevices::RemoveCaptureSource(std::uint32_t id) {
    // An id that was never handed out makes at() throw std::out_of_range. A removed source keeps
    // its level, which can still be read by id.
    registry_->sources.at(id).present = false;
}

std::uint32_t VirtualAudioDevices::CaptureSourceLevel(std::uint32_t id) const {
    return registry_->sources.at(id).level;
}

void VirtualAudioDevices::SetCaptureSourceLevel(std::uint32_t id, std::uint32_t level) {
    // Changes the level without a log entry, so CaptureLevelWrites shows mixer writes alone.
    registry_->sources.at(id).level = level;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> VirtualAudioDevices::CaptureLevelWrites()
    const {
    return registry_->levelWrites;
}

// Repeated calls line up, one code for each later open in that direction. A queued None lets its
// open pass the failure check: NoDevice, None, NoDevice fails the first and third opens.
void VirtualAudioDevices::FailNextOpen(DeviceDirection direction, DeviceError code) {
    (direction == DeviceDirection::kInput ? registry_->inputFailures : registry_->outputFailures)
        .push_back(code);
}

void VirtualAudioDevices::SetServerAway(bool away) {
    registry_->serverAway = away;
    if (!away) {
        // The server's return revives no device: lost_ stays set until Close, after which a new
        // Open can succeed.
        return;
    }
    for (VirtualAudioInput* input : registry_->inputs) {
        // Copying open_ marks only open devices as lost. Their queued buffers are not returned
        // here; Reset or Close does that.
        input->lost_ = input->open_;
        input->started_ = false;
    }
    for (VirtualAudioOutput* output : registry_->outputs) {
        output->lost_ = output->open_;
    }
}

std::vector<VirtualAudioInput*> VirtualAudioDevices::Inputs() const {
    return registry_->inputs;
}

std::vector<VirtualAudioOutput*> VirtualAudioDevices::Outputs() const {
    return registry_->outputs;
}

VirtualAudioInput* VirtualAudioDevices::LastInput() const {
    // Devices are appended when created and removed when destroyed, so the back is the newest one
    // still alive.
    return registry_->inputs.empty() ? nullptr : registry_->inputs.back();
}

VirtualAudioOutput* VirtualAudioDevices::LastOutput() const {
    return registry_->outputs.empty() ? nullptr : registry_->outputs.back();
}

// --- input ---

VirtualAudioInput::VirtualAudioInput(std::shared_ptr<detail::VirtualRegistry> registry,
                                     std::string sourceName)
    : registry_(std::move(registry)), sourceName_(std::move(sourceName)) {}

// Close hands queued buffers back while the members still exist; Forget then keeps the registry
// from holding a dangling pointer.
VirtualAudioInput::~VirtualAudioInput() {
    Close();
    detail::VirtualRegistry::Forget(registry_->inputs, this);
}

AudioStatus VirtualAudioInput::Open(const DeviceFormat& format, NoticeExecutor post,
                                    BufferNotice onFilled) {
    // The order of checks matters: opening twice uses up no queued failure, whereas an open for a
    // missing source does, because the failure is taken before the name is looked up.
    if (open_) {
        return AudioStatus::Error(DeviceError::Failed, "already open");
    }
    if (const auto code = registry_->TakeFailure(registry_->inputFailures);
        code != DeviceError::None) {
        return AudioStatus::Error(code);
    }
    if (!sourceName_.empty() && !registry_->HasSourceNamed(sourceName_)) {
        return AudioStatus::Error(DeviceError::NoDevice);
    }
    format_ = format;
    completion_ = BufferCompletion(std::move(post), std::move(onFilled));
    open_ = true;
    started_ = false;
    lost_ = false;
    bytesCaptured_ = 0;
    return AudioStatus::Ok();
}

AudioStatus VirtualAudioInput::AddBuffer(AudioBuffer& buffer) {
    if (!open_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    if (lost_) {
        return AudioStatus::Error(DeviceError::ServerLost);
    }
    completion_.Queue(buffer);
    // The queue keeps just the address, so the buffer must stay alive until it is completed.
    return queue_.Push(&buffer) ? AudioStatus::Ok() : AudioStatus::Error(DeviceError::QueueFull);
}

// Does nothing when the device is closed or lost, and the caller gets no status to tell.
void VirtualAudioInput::Start() {
    if (open_ && !lost_) {
        started_ = true;
    }
}

// Stops capture and returns the queued buffers, but the device stays open: new buffers and another
// Start are needed to go on. A lost device stays lost.
void VirtualAudioInput::Reset() {
    if (!open_) {
        return;
    }
    ++resets_;
    started_ = false;
    ReturnAll();
}

// A second call returns early, so closes_ counts real closings and the destructor can call this
// unconditionally.
void VirtualAudioInput::Close() {
    if (!open_) {
        return;
    }
    started_ = false;
    ReturnAll();
    ++closes_;
    open_ = false;
    lost_ = false;
}

void VirtualAudioInput::ReturnAll() {
    while (!queue_.Empty()) {
        completion_.Complete(*queue_.Pop());
    }
}

std::size_t VirtualAudioInput::Inject(const std::int16_t* samples, std::size_t count) {
    // This covers closed and lost devices too, since Close and SetServerAway both clear started_.
    if (!started_) {
        return 0;
    }
    constexpr std::size_t kSampleBytes = sizeof(std::int16_t);
    const std::size_t taken =
        FillCaptureBuffers(queue_, completion_, reinterpret_cast<const std::uint8_t*>(samples),
                           count * kSampleBytes, kSampleBytes);
    bytesCaptured_ += taken;
    // The filler counts bytes and the caller counts samples, so 8 bytes taken are reported as 4. A
    // result below count means the rest was not taken.
    return taken / kSampleBytes;
}

// --- output ---

VirtualAudioOutput::VirtualAudioOutput(std::shared_ptr<detail::VirtualRegistry> registry)
    : registry_(std::move(registry)) {}

VirtualAudioOutput::~VirtualAudioOutput() {
    Close();
    detail::VirtualRegistry::Forget(registry_->outputs, this);
}

AudioStatus VirtualAudioOutput::Open(const DeviceFormat& format, NoticeExecutor post,
                                     BufferNotice onPlayed) {
    if (open_) {
        return AudioStatus::Error(DeviceError::Failed, "already open");
    }
    if (const auto code = registry_->TakeFailure(registry_->outputFailures);
        code != DeviceError::None) {
        return AudioStatus::Error(code);
    }
    format_ = format;
    completion_ = BufferCompletion(std::move(post), std::move(onPlayed));
    open_ = true;
    paused_ = false;
    lost_ = false;
    // The byte count starts again here and in ReturnAll, while played_ is kept, so PlayedSamples
    // spans resets and reopenings.
    bytesPlayed_ = 0;
    return AudioStatus::Ok();
}

// A paused device still accepts buffers; they wait until Restart or a reset. The queue stores
// addresses, so each buffer must live until completed.
AudioStatus VirtualAudioOutput::Write(AudioBuffer& buffer) {
    if (!open_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    if (lost_) {
        return AudioStatus::Error(DeviceError::ServerLost);
    }
    completion_.Queue(buffer);
    queue_.push_back(&buffer);
    return AudioStatus::Ok();
}

AudioStatus VirtualAudioOutput::Pause() {
    if (!open_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    paused_ = true;
    return AudioStatus::Ok();
}

AudioStatus VirtualAudioOutput::Restart() {
    if (!open_) {
        return AudioStatus::Error(DeviceError::NotOpen);
    }
    paused_ = false;
    return AudioStatus::Ok();
}

void VirtualAudioOutput::Reset() {
    if (!open_) {
        return;
    }
    ++resets_;
    ReturnAll();
}

// Unlike the input's version, this also lifts a pause and zeroes the played count. headOffset_
// belongs to the head buffer and must be cleared with it, or the next buffer would start partway
// in.
void VirtualAudioOutput::ReturnAll() {
    paused_ = false;
    bytesPlayed_ = 0;
    headOffset_ = 0;
    while (!queue_.empty()) {
        AudioBuffer* buffer = queue_.front();
        queue_.pop_front();
        completion_.Complete(*buffer);
    }
}

void VirtualAudioOutput::Close() {
    if (!open_) {
        return;
    }
    ReturnAll();
    ++closes_;
    open_ = false;
    lost_ = false;
}

std::size_t VirtualAudioOutput::Play(std::size_t bytes) {
    // A closed device needs no check: Close empties the queue and Write refuses to refill it.
    if (paused_ || lost_) {
        return 0;
    }
    std::size_t done = 0;
    while (done < bytes && !queue_.empty()) {
        AudioBuffer& buffer = *queue_.front();
        // Takes the smaller of what is still wanted and what the head has left. With buffers of
        // 100 and 50 bytes, Play(120) finishes the first and leaves headOffset_ at 20 in the
        // second.
        const std::size_t n = std::min(bytes - done, buffer.length - headOffset_);
        played_.insert(played_.end(), buffer.data + headOffset_, buffer.data + headOffset_ + n);
        headOffset_ += n;
        done += n;
        if (headOffset_ == buffer.length) {
            // The head is dropped and the offset cleared before completion, so anything the notice
            // runs finds the queue already advanced. The reference stays valid because the deque
            // holds only pointers.
            queue_.pop_front();
            headOffset_ = 0;
            completion_.Complete(buffer);
        }
    }
    bytesPlayed_ += done;
    return done;
}

bool VirtualAudioOutput::CompleteNext() {
    if (paused_ || lost_ || queue_.empty()) {
        return false;
    }
    // Asks for just the unplayed rest of the head: after Play(40) on a 100-byte buffer, 60 bytes.
    Play(queue_.front()->length - headOffset_);
    return true;
}

std::vector<std::int16_t> VirtualAudioOutput::PlayedSamples() const {
    // The division drops an odd last byte, which is half a sample.
    std::vector<std::int16_t> samples(played_.size() / sizeof(std::int16_t));
    // memcpy must not be handed the null pointer of an empty vector, even for zero bytes.
    if (!samples.empty())
        std::memcpy(samples.data(), played_.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace tonvara
