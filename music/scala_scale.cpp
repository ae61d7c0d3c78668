/*
 * Reads a Scala file into offsets from equal temperament, one per chromatic step. ReadScalaProfile
 * loads the file under a size limit and hands the text to ParseScala, which strips comments,
 * checks the count and turns each pitch into cents, then into an offset from its step. The first
 * failure stops the work and leaves its sentence in the caller's error string. Lines keep their
 * number in the file so that messages can point at them.
 */
#include "music/scala_scale.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "music/degree.h"

namespace tonvara {

namespace {

constexpr double kOctaveCents = 1200.0;
// Cents written with three decimals, as Scala files usually are, still name an exact octave.
constexpr double kOctaveTolerance = 0.001;

// The text is a view into the parsed string, which must outlive the line.
struct Line {
    int number = 0;  // from 1
    std::string_view text;
};

// The lines that are not comments, numbered as in the file.
std::vector<Line> ContentLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A newline at the very end leaves nothing over, so it adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Files with CRLF line ends would otherwise keep the '\r' in their words and fail to
        // parse.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines are kept, because the description may be empty; a "!" counts only as the
        // first character.
        if (!line.starts_with('!')) {
            lines.push_back({number, line});
        }
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The first word of a line, leading blanks skipped.
std::string_view FirstWord(std::string_view line) {
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !IsBlank(line[end])) {
        ++end;
    }
    return line.substr(begin, end - begin);
}

// A word as the message quotes it: short, and printable whatever the file held.
std::string Quoted(std::string_view word) {
    constexpr std::size_t kShown = 24;
    std::string shown;
    for (std::size_t i = 0; i < word.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (word.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

std::string At(const Line& line, const std::string& what) {
    return "line " + std::to_string(line.number) + ": " + what;
}

template <typename T>
bool ParseWhole(std::string_view word, T& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // The number must use up the word, so "12x" is refused instead of read as 12.
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

// A pitch word in cents above "1", or none.
std::optional<double> PitchCents(std::string_view word) {
    if (word.find('.') != std::string_view::npos) {
        // from_chars does not accept a leading plus.
        if (word.starts_with('+')) {
            word.remove_prefix(1);
        }
        double cents = 0.0;
        if (!ParseWhole(word, cents) || !std::isfinite(cents)) {
            return std::nullopt;
        }
        return cents;
    }
    const std::size_t slash = word.find('/');
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    // Without a slash substr takes the whole word and the denominator stays 1, so "2" is 2/1.
    if (!ParseWhole(word.substr(0, slash), numerator)) {
        return std::nullopt;
    }
    if (slash != std::string_view::npos && !ParseWhole(word.substr(slash + 1), denominator)) {
        return std::nullopt;
    }
    // The logarithm in RatioCents needs a positive ratio.
    if (numerator <= 0 || denominator <= 0) {
        return std::nullopt;
    }
    // Divided as doubles, since whole-number division would turn 3/2 into 1.
    return RatioCents(static_cast<double>(numerator) / static_cast<double>(denominator));
}

}  // namespace

std::optional<ScalaScale> ParseScala(std::string_view text, std::string& error) {
    const std::vector<Line> lines = ContentLines(text);
    // A file that stops short is blamed on its last line.
    const auto newlines = std::count(text.begin(), text.end(), '\n');
    const bool openLast = !text.empty() && text.back() != '\n';
    const Line end{std::max(1, static_cast<int>(newlines + (openLast ? 1 : 0))), {}};
    if (lines.size() < 2) {
        error = At(end, "the file ends before the number of pitches");
        return std::nullopt;
    }
    ScalaScale scale;
    scale.description = std::string(lines[0].text);
    const Line& countLine = lines[1];
    const std::string_view countWord = FirstWord(countLine.text);
    if (!ParseWhole(countWord, scale.pitchCount)) {
        error = At(countLine, Quoted(countWord) + " is not a number of pitches");
        return std::nullopt;
    }
    if (scale.pitchCount != kDegreeCount && scale.pitchCount != kChromaticSteps) {
        error = At(countLine, std::to_string(scale.pitchCount) +
                                  " pitches; a scale here has 7 (a major scale) or 12");
        return std::nullopt;
    }
    for (int i = 0; i < scale.pitchCount; ++i) {
        // Pitches are checked as they come, so a bad one is named before a missing one.
        if (2 + static_cast<std::size_t>(i) >= lines.size()) {
            error = At(end, "the file ends after " + std::to_string(i) + " of its " +
                                std::to_string(scale.pitchCount) + " pitches");
            return std::nullopt;
        }
        const Line& line = lines[2 + i];
        const std::string_view word = FirstWord(line.text);
        const std::optional<double> cents = PitchCents(word);
        if (!cents) {
            error =
                At(line, Quoted(word) +
                             " is neither a ratio (3/2) nor cents with a decimal point (701.955)");
            return std::nullopt;
        }
        // The octave is checked but not stored: it is the tonic again, whose offset stays 0.
        if (i == scale.pitchCount - 1) {
            if (std::abs(*cents - kOctaveCents) > kOctaveTolerance) {
                error = At(
                    line, "the last pitch must be the octave (2/1 or 1200.0), not " + Quoted(word));
                return std::nullopt;
            }
            break;
        }
        // Pitch i is the step above "1" that the (i + 2)-th note of the scale stands on.
        const int step = scale.pitchCount == kChromaticSteps ? i + 1 : kMajorSteps[i + 1];
        // In a scale of 12, the seventh pitch (i = 6) is step 7, so 3/2 gives 701.955 - 700 =
        // +1.955. A scale of 7 leaves the steps it skips at 0.
        const double offset = *cents - 100.0 * step;
        // The bound itself is refused too, so a pitch midway between two steps belongs to neither.
        if (!(std::abs(offset) < kMaxStepOffsetCents)) {
            error = At(line, Quoted(word) + " lies 50 cents or more from its step at " +
                                 std::to_string(100 * step) + " cents");
            return std::nullopt;
        }
        scale.offsets[step] = offset;
    }
    return scale;
}

// The error string also serves as the failure flag below, so it must be empty on entry.
std::optional<IntonationProfile> ReadScalaProfile(const std::string& path, std::string& error) {
    // Without O_NONBLOCK, a pipe named as the file would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    std::string text;
    // Checked on the open descriptor rather than the path, so the file examined is the one that is
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "is not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > kMaxScalaFileBytes) {
        error = "is too large for a scale file";
    } else {
        char buffer[4096];
        ssize_t got = 0;
        // The size is watched again while reading, as a file can grow after fstat. The text passes
        // the limit by at most one buffer before the loop stops.
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxScalaFileBytes) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        if (got < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
        } else if (text.size() > kMaxScalaFileBytes) {
            error = "is too large for a scale file";
        }
    }
    ::close(fd);
    // The branches above record their error instead of returning, so that each of them reaches the
    // close.
    if (!error.empty()) {
        return std::nullopt;
    }
    const std::optional<ScalaScale> scale = ParseScala(text, error);
    if (!scale) {
        return std::nullopt;
    }
    return IntonationProfile::Scala(path, scale->offsets);
}

}  // namespace tonvara
