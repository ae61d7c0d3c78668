// The wisdom file: where it lives, that a measured run leaves it whole for the next, and that
// an absent, corrupt, foreign or odd one is ignored with the transforms still planned at once.

#include "analysis/fftw_wisdom.h"

#include <fftw3.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/block_transform.h"

namespace tonvara {
namespace {

namespace fs = std::filesystem;

class WisdomFile : public testing::Test {
  protected:
    void SetUp() override {
        fftw_forget_wisdom();
        dir_ = fs::path(testing::TempDir()) / ("wisdom-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "Quillark" / "Tonvara" / "fftw-wisdom";
    }
    void TearDown() override {
        fftw_forget_wisdom();
        fs::remove_all(dir_);
    }
    void Write(const std::string& text) {
        fs::create_directories(path_.parent_path());
        std::ofstream(path_, std::ios::binary) << text;
    }
    // A transform planned now: planned at once, and right.
    static void ExpectTransformWorks() {
        const auto started = std::chrono::steady_clock::now();
        auto transform = std::make_unique<BlockTransform>();
        auto block = std::make_unique<std::array<double, kBlockSamples>>();
        (*block)[0] = 1.0;  // an impulse: every bin 1
        const TransformBins bins = transform->Forward(*block);
        EXPECT_DOUBLE_EQ(bins[1234].real(), 1.0);
        EXPECT_NEAR(bins[1234].imag(), 0.0, 1e-12);
        // Generous for a loaded machine; measuring takes a second and more.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    }

    fs::path dir_, path_;
};

TEST(WisdomPath, FollowsTheCacheFolderOfTheBaseDirectorySpecification) {
    EXPECT_EQ(WisdomPath("/x/cache", "/home/me"),
              fs::path("/x/cache/Quillark/Tonvara/fftw-wisdom"));
    EXPECT_EQ(WisdomPath(nullptr, "/home/me"),
              fs::path("/home/me/.cache/Quillark/Tonvara/fftw-wisdom"));
    EXPECT_EQ(WisdomPath("relative", "/home/me"),
              fs::path("/home/me/.cache/Quillark/Tonvara/fftw-wisdom"));
    EXPECT_EQ(WisdomPath("", "/home/me"), fs::path("/home/me/.cache/Quillark/Tonvara/fftw-wisdom"));
    EXPECT_FALSE(WisdomPath(nullptr, nullptr));
    EXPECT_FALSE(WisdomPath(nullptr, "relative"));
}

TEST_F(WisdomFile, AMeasuredRunLeavesWisdomTheNextRunPlansFrom) {
    EXPECT_FALSE(RunWisdom(path_).Loaded());  // absent: nothing to load
    ExpectTransformWorks();
    {
        RunWisdom first(path_);
        first.MeasureForNextRun();
    }  // waits for the measuring
    ASSERT_TRUE(fs::is_regular_file(path_));
    EXPECT_FALSE(fs::exists(path_.string() + ".new"));
    std::string firstLine;
    std::getline(std::ifstream(path_), firstLine);
    EXPECT_TRUE(firstLine.starts_with("Tonvara FFTW wisdom 1 ")) << firstLine;

    fftw_forget_wisdom();
    const RunWisdom next(path_);
    EXPECT_TRUE(next.Loaded());
    ExpectTransformWorks();
}

TEST_F(WisdomFile, CorruptForeignOrOddFilesAreIgnored) {
    // A whole file of ours, to spoil in each way.
    ASSERT_TRUE(MeasureAndSaveWisdom(path_));
    std::ifstream in(path_, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = good.substr(0, good.find('\n') + 1);
    const std::string body = good.substr(header.size());

    struct Case {
        const char* name;
        std::string text;
        bool mayLoad = false;  // still well-formed wisdom, only for other transforms
    };
    std::string flipped = good;
    flipped[header.size() + body.size() / 2] ^= 0x5a;
    const Case cases[] = {
        {"empty", ""},
        {"header only, then garbage", header + "(((((#x0 #x1 )))) \x01\xff"},
        {"cut in half", good.substr(0, header.size() + body.size() / 2)},
        {"a byte flipped", flipped, true},
        {"a NUL inside", header + body.substr(0, 10) + std::string(1, '\0') + body.substr(10)},
        {"FFTW's own file, without our line", body},
        {"another FFTW", "Tonvara FFTW wisdom 1 fftw-3.3.8-sse2 x86_64\n" + body},
        {"another machine",
         "Tonvara FFTW wisdom 1 " + std::string(fftw_version) + " riscv64\n" + body},
        {"single precision", header + "(fftw-3.3.10 fftwf_wisdom #x0 #x0 #x0 #x0\n)\n"},
        {"too large", header + std::string(300 * 1024, ' ')},
    };
    for (const Case& c : cases) {
        fftw_forget_wisdom();
        Write(c.text);
        const RunWisdom wisdom(path_);
        EXPECT_TRUE(!wisdom.Loaded() || c.mayLoad) << c.name;
        char* left = fftw_export_wisdom_to_string();
        const std::string remembered = left ? left : "";
        fftw_free(left);
        // Nothing taken from it, not even a part read before the fault.
        if (!wisdom.Loaded()) {
            EXPECT_EQ(remembered.find("codelet"), std::string::npos) << c.name;
        }
        ExpectTransformWorks();
    }
}

TEST_F(WisdomFile, ADirectoryOrAFifoInItsPlaceIsIgnoredWithoutBlocking) {
    fs::create_directories(path_);
    EXPECT_FALSE(RunWisdom(path_).Loaded());
    fs::remove(path_);
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    EXPECT_FALSE(RunWisdom(path_).Loaded());
    ExpectTransformWorks();
}

TEST_F(WisdomFile, AnUnwritableFolderLosesNothingButTheNextRunsSpeed) {
    // Its folder is a file: the wisdom cannot be kept, and says so.
    Write("");
    const fs::path inside = path_ / "fftw-wisdom";
    EXPECT_FALSE(MeasureAndSaveWisdom(inside));
    ExpectTransformWorks();
}

}  // namespace
}  // namespace tonvara
