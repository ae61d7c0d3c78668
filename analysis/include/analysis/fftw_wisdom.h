#pragma once
// FFTW's wisdom kept between runs, so that no process pays for measuring its transforms at
// start. The transforms plan from wisdom when there is some and cheaply (FFTW_ESTIMATE) when
// there is none (BlockTransform, FrameTransform); measuring them properly and keeping what was
// learnt is done here, off the start-up path.
//
// The file starts with a line naming this format, the FFTW version and the machine it was
// measured on; a file with another first line (foreign), one FFTW cannot read (corrupt), one
// larger than 256 KiB or anything but a regular file is ignored, and so is an unreadable one.
// Every call takes the FFTW planner lock: call from any thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace tonvara {

// "$XDG_CACHE_HOME/Quillark/Tonvara/fftw-wisdom", XDG_CACHE_HOME defaulting to "$HOME/.cache";
// nothing when neither is set to an absolute path. Arguments are the variables' values, or
// nullptr when unset.
std::optional<std::filesystem::path> WisdomPath(const char* xdgCacheHome, const char* home);

// Hands the text of a wisdom file to FFTW; true when it was ours and FFTW took all of it.
// Text that is not leaves FFTW without any wisdom from it.
bool ImportWisdomText(std::string_view text);
// The text of a wisdom file for what FFTW has learnt so far.
std::string ExportWisdomText();

// Loads the file at `path`; true when its wisdom is now FFTW's.
bool LoadWisdom(const std::filesystem::path& path);
// Measures the analysis transforms (FFTW_MEASURE; about a second) and writes the wisdom to
// `path` through a temporary file renamed over it, creating its folder. False when it could
// not be written.
bool MeasureAndSaveWisdom(const std::filesystem::path& path);

// The wisdom of one run: loaded as it is made, before any transform is planned; when there
// was none to load, MeasureForNextRun() measures and saves it on a thread of its own, which the
// destructor waits for.
class RunWisdom {
  public:
    explicit RunWisdom(std::optional<std::filesystem::path> path);
    ~RunWisdom();
    RunWisdom(const RunWisdom&) = delete;
    RunWisdom& operator=(const RunWisdom&) = delete;

    bool Loaded() const { return loaded_; }
    // Once the run's own transforms are planned: measuring holds FFTW's planner for about a
    // second, and a transform planned meanwhile would wait for it.
    void MeasureForNextRun();

  private:
    std::optional<std::filesystem::path> path_;
    bool loaded_ = false;
    std::thread measuring_;
};

}  // namespace tonvara
