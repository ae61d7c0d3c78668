#include "analysis/fftw_wisdom.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/block_transform.h"
#include "analysis/fftw_planner.h"

namespace tonvara {
namespace {

constexpr std::size_t kLargestWisdom = 256 * 1024;

// Wisdom is only good for the FFTW and the processor it was measured with.
std::string HeaderLine() {
    utsname system{};
    const std::string machine = uname(&system) == 0 ? system.machine : "unknown";
    return std::string("Tonvara FFTW wisdom 1 ") + fftw_version + " " + machine + "\n";
}

// The whole file, when it is a regular file of at most kLargestWisdom bytes.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    // Not blocked by a FIFO or a device put in its place.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::size_t>(info.st_size) <= kLargestWisdom) {
        std::string bytes(kLargestWisdom + 1, '\0');
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        if (got <= kLargestWisdom) {
            bytes.resize(got);
            text = std::move(bytes);
        }
    }
    close(fd);
    return text;
}

}  // namespace

std::mutex& FftwPlannerMutex() {
    static std::mutex mutex;
    return mutex;
}

fftw_plan PlanRealForward(int n, double* input, fftw_complex* output) {
    if (fftw_plan plan = fftw_plan_dft_r2c_1d(n, input, output, FFTW_MEASURE | FFTW_WISDOM_ONLY))
        return plan;
    return fftw_plan_dft_r2c_1d(n, input, output, FFTW_ESTIMATE);
}

std::optional<std::filesystem::path> WisdomPath(const char* xdgCacheHome, const char* home) {
    std::filesystem::path cache;
    // The base directory specification says a relative value is to be ignored.
    if (xdgCacheHome && xdgCacheHome[0] == '/')
        cache = xdgCacheHome;
    else if (home && home[0] == '/')
        cache = std::filesystem::path(home) / ".cache";
    else
        return std::nullopt;
    return cache / "Quillark" / "Tonvara" / "fftw-wisdom";
}

bool ImportWisdomText(std::string_view text) {
    const std::string header = HeaderLine();
    if (!text.starts_with(header))
        return false;
    // FFTW reads a C string: a NUL inside would cut the wisdom short unnoticed.
    const std::string wisdom(text.substr(header.size()));
    if (wisdom.find('\0') != std::string::npos)
        return false;
    std::lock_guard lock(FftwPlannerMutex());
    if (fftw_import_wisdom_from_string(wisdom.c_str()))
        return true;
    // What was read before the fault is not to be trusted either.
    fftw_forget_wisdom();
    return false;
}

std::string ExportWisdomText() {
    std::lock_guard lock(FftwPlannerMutex());
    char* wisdom = fftw_export_wisdom_to_string();
    std::string text = HeaderLine() + (wisdom ? wisdom : "");
    fftw_free(wisdom);
    return text;
}

bool LoadWisdom(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadSmallFile(path);
    return text && ImportWisdomText(*text);
}

bool MeasureAndSaveWisdom(const std::filesystem::path& path) {
    {
        std::lock_guard lock(FftwPlannerMutex());
        for (const int n : {static_cast<int>(kTransformSize), kShortTransform}) {
            double* input = fftw_alloc_real(n);
            fftw_complex* output = fftw_alloc_complex(n / 2 + 1);
            if (input && output) {
                if (fftw_plan plan = fftw_plan_dft_r2c_1d(n, input, output, FFTW_MEASURE))
                    fftw_destroy_plan(plan);
            }
            fftw_free(input);
            fftw_free(output);
        }
    }
    const std::string text = ExportWisdomText();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return false;
    // Renamed over the old file only once whole, so a reader never sees half of it.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

RunWisdom::RunWisdom(std::optional<std::filesystem::path> path) : path_(std::move(path)) {
    loaded_ = path_ && LoadWisdom(*path_);
}

RunWisdom::~RunWisdom() {
    if (measuring_.joinable())
        measuring_.join();
}

void RunWisdom::MeasureForNextRun() {
    if (loaded_ || !path_ || measuring_.joinable())
        return;
    try {
        measuring_ = std::thread([path = *path_] { MeasureAndSaveWisdom(path); });
    } catch (const std::system_error&) {
        // Without a thread the next run estimates its plans again; nothing is lost.
    }
}

}  // namespace tonvara
