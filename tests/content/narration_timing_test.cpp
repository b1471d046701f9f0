/*
 * Checks the reading of narration timing records: a length, numbered text blocks, and sentences
 * that point into a block's text and carry a start time and boxes. parse() gives either a
 * NarrationTiming or a message, and the tests take both sides of that variant. kGood is the shared
 * valid input, while the refusals use short texts of their own.
 */
#include "content/narration_timing.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using jt::content::NarrationTiming;

// Fields are split by tabs. A sentence gives its start in milliseconds, its block, and two offsets
// into the unescaped text, the second one exclusive. In block 1 "Satu dua." is 0 to 9, the line
// break sits at 9, and 10 to 23 is the rest.
const std::string kGood =
    "# a comment\n"
    "length\t5000\n"
    "block\t0\ttitle\t-\t0\t0\tMata\n"
    "block\t1\ttext\tfonts/Andika-Regular.ttf\t34\t688\tSatu dua.\\nTiga \\\\ empat.\n"
    "sentence\t150\t0\t0\t4\t-\n"
    "sentence\t1000\t1\t0\t9\t0,0,120,55\n"
    "sentence\t3000\t1\t10\t23\t0,55,200.5,55 0,110,40,55\n";

// std::get throws if parse returned a message, so a refused kGood fails the tests that call this.
NarrationTiming good() { return std::get<NarrationTiming>(NarrationTiming::parse(kGood)); }

TEST(NarrationTiming, ReadsBlocksSentencesAndBoxes) {
    NarrationTiming t = good();
    EXPECT_EQ(t.lengthMs(), 5000);
    ASSERT_EQ(t.blocks().size(), 2u);
    EXPECT_EQ(t.blocks()[1].text, "Satu dua.\nTiga \\ empat.");
    ASSERT_EQ(t.sentences().size(), 3u);
    EXPECT_EQ(t.text(0), "Mata");
    EXPECT_EQ(t.text(2), "Tiga \\ empat.");
    ASSERT_EQ(t.sentences()[2].boxes.size(), 2u);
    EXPECT_EQ(t.sentences()[2].boxes[0].w, 200.5);
    EXPECT_EQ(t.sentences()[2].boxes[1].y, 110);
}

TEST(NarrationTiming, TheSentenceAtAPositionIsTheLastStartedUntilTheSoundEnds) {
    NarrationTiming t = good();
    // A sentence includes its start time, but the sound excludes its end: 150 gives sentence 0,
    // 5000 gives none.
    const std::pair<double, std::optional<size_t>> cases[] = {
        {0, std::nullopt},    {149.9, std::nullopt}, {150, 0}, {999, 0}, {1000, 1}, {2999, 1}, {3000, 2}, {4999, 2},
        {5000, std::nullopt}, {90000, std::nullopt}};
    for (auto [ms, want] : cases) EXPECT_EQ(t.sentenceAt(ms), want) << ms;
}

TEST(NarrationTiming, RefusesRecordsThatBreakTheFormatNamingTheLine) {
    // Offsets count UTF-8 bytes: "Kata é." has 8, with é at 5 and 6, so an end of 12 lies outside
    // and an end of 6 cuts the é.
    const std::string head = "length\t5000\nblock\t0\ttext\t-\t0\t0\tKata é.\n";
    // In the row with two sentences the second also ends at 9, past the 8 bytes, so its message
    // shows that the start time is checked before the range.
    const std::pair<std::string, std::string> cases[] = {
        {"", "no length"},
        {"length\t5000\nblock\t0\ttext\t-\t0\t0\tA.\n", "no sentence"},
        {"length\t-1\n", "line 1: the length is not a positive number of milliseconds"},
        {"length\t5000\nlength\t5000\n", "line 2: a second length"},
        {"length\t5000\nblock\t1\ttext\t-\t0\t0\tA.\n", "line 2: blocks are numbered 0, 1, … in order"},
        {"length\t5000\nblock\t0\ttext\t-\t0\t0\tA\\q\n", "line 2: the block's text has a bad escape"},
        {"sentence\t0\t0\t0\t1\t-\n", "line 1: a sentence before the length"},
        {head + "sentence\t100\t1\t0\t1\t-\n", "line 3: the sentence names a block that does not exist"},
        {head + "sentence\t100\t0\t0\t12\t-\n", "line 3: the sentence points outside its block's text"},
        {head + "sentence\t100\t0\t3\t2\t-\n", "line 3: the sentence points outside its block's text"},
        {head + "sentence\t100\t0\t0\t6\t-\n", "line 3: the sentence cuts a character of its block's text"},
        {head + "sentence\t5000\t0\t0\t4\t-\n", "line 3: the sentence starts outside the sound"},
        {head + "sentence\t100\t0\t0\t4\t-\nsentence\t100\t0\t5\t9\t-\n",
         "line 4: the sentence does not start after the one before"},
        {head + "sentence\t100\t0\t0\tx\t-\n", "line 3: a sentence field is not a number"},
        {head + "sentence\t100\t0\t0\t4\t1,2,3\n", "line 3: a sentence field is not a number"},
        {head + "sentence\t100\t0\t0\t4\n", "line 3: a sentence has 6 fields"},
        {head + "word\t1\n", "line 3: unknown record 'word'"},
    };
    for (const auto& [text, message] : cases) {
        auto parsed = NarrationTiming::parse(text);
        // Has to stop the test on an accepted text, since the std::get below would throw.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << text;
        EXPECT_EQ(std::get<std::string>(parsed), message) << text;
    }
}

TEST(NarrationTiming, TheTimingFileLiesBesideTheSound) {
    // The sound's ending is replaced; a name without one gets the new ending added.
    EXPECT_EQ(NarrationTiming::pathFor("mp3/AI-Hidung_0.mp3"), "mp3/AI-Hidung_0.timing");
    EXPECT_EQ(NarrationTiming::pathFor("mp3/odd"), "mp3/odd.timing");
}

}  // namespace
