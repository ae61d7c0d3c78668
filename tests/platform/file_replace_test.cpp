// A file the player names is written whole or not at all, and a path that names something
// other than a file is refused without waiting.
#include "platform/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"

namespace tonvara {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileReplaceTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("file_replace_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Nothing but the files the test made: no temporary one left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(FileReplaceTest, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
    const fs::path path = dir_ / "degrees.csv";
    const std::string header = "a,b\n";
    const std::string rows = "1,2\n";
    EXPECT_EQ(ReplaceFileWith(path, {Bytes(header), Bytes(rows)}), FileReplaceResult::Written);
    EXPECT_EQ(Contents(path), "a,b\n1,2\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(ReplaceFileWith(path, {Bytes("c\n")}), FileReplaceResult::Written);
    EXPECT_EQ(Contents(path), "c\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"degrees.csv"});
}

// A link names the file to replace: the link stays, pointing at the new contents.
TEST_F(FileReplaceTest, ALinkIsFollowedToItsFile) {
    const fs::path file = dir_ / "real.png";
    std::ofstream(file) << "old";
    fs::create_symlink(file, dir_ / "link.png");
    EXPECT_EQ(ReplaceFileWith(dir_ / "link.png", {Bytes("new")}), FileReplaceResult::Written);
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.png"));
    EXPECT_EQ(Contents(file), "new");
}

// A pipe named as the file once held the window in open() until something read the pipe.
TEST_F(FileReplaceTest, APipeAFolderOrADeviceIsRefusedAtOnce) {
    const test::UnreadPipe pipe((dir_ / "x.png").string(), std::chrono::seconds(20));
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(ReplaceFileWith(dir_ / "x.png", {Bytes("png")}), FileReplaceResult::NotRegular);
    EXPECT_FALSE(pipe.Waited());
    EXPECT_TRUE(pipe.StillAPipe());
    fs::create_directory(dir_ / "folder.png");
    EXPECT_EQ(ReplaceFileWith(dir_ / "folder.png", {Bytes("png")}), FileReplaceResult::NotRegular);
    EXPECT_EQ(ReplaceFileWith("/dev/null", {Bytes("png")}), FileReplaceResult::NotRegular);
    EXPECT_EQ(ReplaceFileWith(dir_ / "no" / "such" / "folder.png", {Bytes("png")}),
              FileReplaceResult::CannotCreate);
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder.png", "x.png"}));
}

// A write in place once left a file cut short (or empty) where the old one was.
TEST_F(FileReplaceTest, AFullDiskLeavesTheOldFileWhole) {
    const fs::path path = dir_ / "practice.png";
    const std::string old(3000, 'o');
    std::ofstream(path, std::ios::binary) << old;
    const std::string picture(100'000, 'p');
    {
        const test::FullDisk full(10'000);
        EXPECT_EQ(ReplaceFileWith(path, {Bytes(picture)}), FileReplaceResult::WriteFailed);
    }
    EXPECT_EQ(Contents(path), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"practice.png"});
}

}  // namespace
}  // namespace tonvara
