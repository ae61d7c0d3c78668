// Scala files as the format's own documentation writes them (comments, an empty description,
// ratios, whole numbers, cents, labels after the pitch, CR LF ends), the two sizes Tonvara
// takes, and malformed files, each refused with one sentence that names its line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "music/scala_scale.h"

namespace tonvara {
namespace {

// Expected offsets carry three decimals, as do the cents in the text, so rounding stays within
// this tolerance.
constexpr double kExact = 0.001;  // cents

// The description is the first line that is not a comment, even though it starts with a digit
// here; the count follows, then one pitch per line, of which only the part before the label is
// read.
TEST(ScalaScale, TwelvePitchesWithCommentsRatiosCentsAndLabels) {
    const std::string text =
        "! just.scl\r\n"
        "!\r\n"
        "5-limit just intonation, 12 notes\r\n"
        " 12\r\n"
        "!\r\n"
        " 16/15   minor second\r\n"
        " 9/8\r\n"
        " 6/5\r\n"
        " 5/4\r\n"
        " 4/3\r\n"
        " 590.224\r\n"
        " 3/2\r\n"
        " 8/5\r\n"
        "\t5/3\r\n"
        " 1017.596  ! comment-like label\r\n"
        " 15/8\r\n"
        " 2\r\n";
    std::string error;
    const auto scale = ParseScala(text, error);
    // Stops the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(scale) << error;
    EXPECT_EQ(scale->description, "5-limit just intonation, 12 notes");
    EXPECT_EQ(scale->pitchCount, 12);
    const IntonationProfile just = IntonationProfile::Just();
    // The file never lists "1" itself: pitch n goes to step n, offset 0 stays zero and the twelfth
    // pitch is the octave. The sixth, 590.224 cents, gives -9.776 at step 6.
    for (int step = 0; step < kChromaticSteps; ++step) {
        EXPECT_NEAR(scale->offsets[step], just.OffsetCents(step), kExact) << step;
    }
}

TEST(ScalaScale, SevenPitchesAreTheMajorDegrees) {
    // An empty description is allowed; the chromatic steps between degrees stay equal.
    const std::string text = "\n7\n9/8\n81/64\n4/3\n3/2\n27/16\n243/128\n1200.000\n";
    std::string error;
    const auto scale = ParseScala(text, error);
    ASSERT_TRUE(scale) << error;
    EXPECT_EQ(scale->description, "");
    EXPECT_EQ(scale->pitchCount, 7);
    // The pitches land on steps 2, 4, 5, 7, 9 and 11, and the seventh is the octave. For example,
    // 81/64 is 407.820 cents, 7.820 above step 4.
    const StepOffsets expected = {0.0, 0.0,   3.910, 0.0,   7.820, -1.955,
                                  0.0, 1.955, 0.0,   5.865, 0.0,   9.775};
    for (int step = 0; step < kChromaticSteps; ++step) {
        EXPECT_NEAR(scale->offsets[step], expected[step], kExact) << step;
    }
}

// Line numbers count from 1 and include comment lines, so they match what an editor shows.
TEST(ScalaScale, MalformedFilesNameTheirLine) {
    // Six degrees without the octave. Placed after one bad first pitch it brings the count to the
    // promised seven, so the pitch is the only thing wrong; the octave case instead adds 3/1
    // behind it.
    const std::string major = "9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n";
    const struct {
        const char* what;
        std::string text;
        // Only the beginning of the expected error; the sentence may go on after it.
        std::string message;
    } cases[] = {
        {"empty", "", "line 1: the file ends before the number of pitches"},
        {"only comments", "! a\n! b\n", "line 2: the file ends before the number of pitches"},
        {"no count", "desc\n", "line 1: the file ends before the number of pitches"},
        {"count is a word", "desc\nseven\n", "line 2: \"seven\" is not a number of pitches"},
        {"count with a sign of junk", "desc\n7x\n", "line 2: \"7x\" is not a number of pitches"},
        {"five pitches", "desc\n5\n", "line 2: 5 pitches; a scale here has 7"},
        {"huge count", "desc\n99999999999999999999\n",
         "line 2: \"99999999999999999999\" is not a number"},
        {"too few pitches", "desc\n7\n9/8\n5/4\n", "line 4: the file ends after 2 of its 7"},
        {"a word for a pitch", "!\ndesc\n7\n9/8\nfa\n" + major,
         "line 5: \"fa\" is neither a ratio"},
        {"empty pitch line", "desc\n7\n9/8\n\n" + major, "line 4: \"\" is neither a ratio"},
        {"zero ratio", "desc\n7\n0/8\n" + major, "line 3: \"0/8\" is neither"},
        {"negative ratio", "desc\n7\n-9/8\n" + major, "line 3: \"-9/8\" is neither"},
        {"zero denominator", "desc\n7\n9/0\n" + major, "line 3: \"9/0\" is neither"},
        {"cents not finite", "desc\n7\ninf.0\n" + major, "line 3: \"inf.0\" is neither"},
        {"ratio too big for a number", "desc\n7\n99999999999999999999/8\n" + major,
         "line 3: \"99999999999999999999/8\" is neither"},
        {"unreadable bytes", std::string("desc\n7\n\x01\xff\n") + major,
         "line 3: \"??\" is neither"},
        {"a degree too far from its step", "desc\n7\n9/8\n5/4\n7/5\n3/2\n5/3\n15/8\n2/1\n",
         "line 5: \"7/5\" lies 50 cents or more from its step at 500 cents"},
        {"not the octave last", "desc\n7\n" + major + "3/1\n",
         "line 9: the last pitch must be the octave (2/1 or 1200.0), not \"3/1\""},
        {"twelve pitches out of order",
         "d\n12\n9/8\n16/15\n6/5\n5/4\n4/3\n45/32\n3/2\n8/5\n5/3\n"
         "9/5\n15/8\n2/1\n",
         "line 3: \"9/8\" lies 50 cents or more from its step at 100 cents"},
    };
    // Pitches are held against their own step, not merely against each other: 7/5 is 582.5 cents,
    // but third of seven means step 5 at 500, so it is 82.5 off and refused.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScala(c.text, error)) << c.what;
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.what << ": " << error;
        // The error must stay on one line even when it quotes text from the file.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

// Gives each test a fresh directory of its own, so real files can be read without tests disturbing
// one another.
class ScalaFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/tonvara-scala-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
    }
    // rmdir removes only an empty directory, so a test that creates a file under a new name must
    // add it here. Removing a file that was not created just fails, and the result is ignored.
    void TearDown() override {
        std::remove((dir_ + "/pythagorean.scl").c_str());
        std::remove((dir_ + "/big.scl").c_str());
        std::remove((dir_ + "/pipe.scl").c_str());
        ::rmdir(dir_.c_str());
    }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir_ + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string dir_;
};

TEST_F(ScalaFile, ReadsAProfileNamedByItsPath) {
    const std::string path = Write("pythagorean.scl",
                                   "! pythagorean.scl\nPythagorean\n7\n9/8\n81/64\n4/3\n3/2\n"
                                   "27/16\n243/128\n2/1\n");
    std::string error;
    const auto profile = ReadScalaProfile(path, error);
    ASSERT_TRUE(profile) << error;
    EXPECT_EQ(profile->Kind(), ProfileKind::Scala);
    // The profile remembers the path it was read from, unlike the result of ParseScala, which sees
    // only text.
    EXPECT_EQ(profile->Source(), path);
    EXPECT_NEAR(profile->OffsetCents(4), 7.820, kExact);
}

// The same error string is used throughout, so each refusal must replace the previous message and
// not append to it.
TEST_F(ScalaFile, RefusesWhatIsNoScaleFile) {
    std::string error;
    EXPECT_FALSE(ReadScalaProfile(dir_ + "/missing.scl", error));
    EXPECT_EQ(error, "cannot be opened: No such file or directory");
    EXPECT_FALSE(ReadScalaProfile(dir_, error));
    EXPECT_EQ(error, "is not a regular file");
    const std::string pipe = dir_ + "/pipe.scl";
    // Opening a pipe for reading normally blocks until something opens it for writing, so the
    // reader has to find out what the path is without waiting.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(ReadScalaProfile(pipe, error));  // returns at once, no writer needed
    EXPECT_EQ(error, "is not a regular file");
    // One byte over the limit. The content is a single long comment, so without the size check the
    // complaint would be about the missing number of pitches.
    const std::string big = Write("big.scl", std::string(kMaxScalaFileBytes + 1, '!'));
    EXPECT_FALSE(ReadScalaProfile(big, error));
    EXPECT_EQ(error, "is too large for a scale file");
}

}  // namespace
}  // namespace tonvara
