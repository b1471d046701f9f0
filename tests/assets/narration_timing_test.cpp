// Checks of the narrations' timing files (assets/mp3/NAME.timing): every narration has one that the
// program accepts, its sentences start in order inside the sound, together they are the narration's
// script, and the boxes were measured for the text fields the artwork has today.

#include "content/narration_timing.h"
#include "tools/measure/text_fit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using jt::content::NarrationTiming;

const std::string kAssets = JT_ASSETS_DIR;
const std::string kNarration = std::string(JT_SOURCE_DIR) + "/tools/narration";

struct Row {
    std::string name, kind, source;
};

// An unreadable table reads as empty text and gives no rows, which the count check in the first
// test then reports.
std::vector<Row> narrations() {
    std::vector<Row> rows;
    std::istringstream in(jt::measure::read_file(kNarration + "/narrations.txt").value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Row r;
        // Fields are split at white space, so none can hold a blank. A field the line lacks stays
        // empty.
        std::istringstream(line) >> r.name >> r.kind >> r.source;
        rows.push_back(r);
    }
    return rows;
}

// The script as the generator joins the blocks: titles and headings closed with ".", options "A, text.".
std::string joined(const NarrationTiming& t) {
    std::string out;
    // Only option blocks advance the letter, and it is not reset within a narration: options "x"
    // and "y" become "A, x." and "B, y." even with other blocks between them.
    char letter = 'A';
    for (const auto& b : t.blocks()) {
        if (b.kind == "title" || b.kind == "heading") out += b.text + ".\n";
        else if (b.kind == "option") out += std::string(1, letter++) + ", " + b.text + ".\n";
        else out += b.text + "\n";
    }
    return out;
}

// True for an empty string too, so sentences that touch leave an acceptable gap. The bytes are
// taken as unsigned because std::isspace is undefined for negative values, which UTF-8 bytes can
// be where char is signed.
bool blank(std::string_view s) {
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

// Styles of the library's left-aligned text fields: text -> (font, size, width), and the info card's
// captInfoPart.
struct LibraryFields {
    // A multimap, because several fields may show the same text in different styles.
    std::multimap<std::string, std::tuple<std::string, double, double>> byText;
    // Stays an empty font with zeros if the library has no such field; the same holds for caption.
    std::tuple<std::string, double, double> card;
    std::tuple<std::string, double, double> caption;  // the home guide's speech bubble
};

LibraryFields libraryFields() {
    LibraryFields out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(kAssets + "/library"))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Directory order is unspecified. Sorting fixes which style wins when more than one field
    // matches card or caption, as the last one found is kept.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        pugi::xml_document doc;
        doc.load_file(f.c_str());
        for (pugi::xpath_node n : doc.select_nodes("//symbol//text")) {
            pugi::xml_node t = n.node();
            std::tuple<std::string, double, double> style{t.attribute("font").value(), t.attribute("size").as_double(),
                                                          t.attribute("w").as_double()};
            if (std::string(t.attribute("name").value()) == "captInfoPart" &&
                std::string(t.parent().parent().attribute("class").value()) == "mcInfoPart")
                out.card = style;
            if (std::string(t.attribute("name").value()) == "captCaption" &&
                std::string(t.parent().parent().attribute("class").value()) == "mcCaptionBubble")
                out.caption = style;
            const std::string align = t.attribute("align").value();
            // A field without an align attribute counts as left-aligned. Fields with no text of
            // their own are left out, since the lookup is by text.
            if ((align.empty() || align == "left") && *t.child_value()) out.byText.emplace(t.child_value(), style);
        }
    }
    return out;
}

class Timings : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The dummy driver lets the tests run without a sound device. The final 0 keeps a driver
        // already set in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
    // Gets the length from the decoded size: at 44100 frames of two 16-bit channels, 176400 bytes
    // are one second. The divisor must match the format given to Mix_OpenAudio. A file that does
    // not load gives 0, which fails the length checks.
    static double seconds(const std::string& mp3) {
        Mix_Chunk* c = Mix_LoadWAV(mp3.c_str());
        if (!c) return 0;
        double s = c->alen / (44100.0 * 2 * 2);
        Mix_FreeChunk(c);
        return s;
    }
};

TEST_F(Timings, EveryNarrationHasTimingsThatRiseInsideItsSoundAndSpellItsScript) {
    const auto rows = narrations();
    ASSERT_EQ(rows.size(), 80u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto text = jt::measure::read_file(kAssets + "/mp3/" + row.name + ".timing");
        ASSERT_TRUE(text) << "no timing file: run tools/narration/generate";
        auto parsed = NarrationTiming::parse(*text);
        // The message is evaluated only on failure, when the variant holds the error string; on
        // success that std::get would throw.
        ASSERT_TRUE(std::holds_alternative<NarrationTiming>(parsed)) << std::get<std::string>(parsed);
        const NarrationTiming& t = std::get<NarrationTiming>(parsed);

        const double sound = seconds(kAssets + "/mp3/" + row.name + ".mp3") * 1000;
        EXPECT_LE(t.lengthMs(), sound) << "the timing runs past the sound";
        // Together with the check above, a 10000 ms sound accepts timings longer than 9800 ms and
        // up to 10000 ms.
        EXPECT_GT(t.lengthMs(), sound - 200) << "the timing is not this sound's";
        for (size_t i = 1; i < t.sentences().size(); ++i)
            EXPECT_LT(t.sentences()[i - 1].startMs, t.sentences()[i].startMs) << "sentence " << i;

        EXPECT_EQ(joined(t), jt::measure::read_file(kNarration + "/scripts/" + row.name + ".txt").value_or(""));
        // The sentences of each block cover it in order, with only blanks between them.
        std::vector<size_t> covered(t.blocks().size(), 0);
        for (size_t i = 0; i < t.sentences().size(); ++i) {
            const auto& s = t.sentences()[i];
            const std::string& b = t.blocks()[s.block].text;
            // Must stop the test here: the subtraction below is unsigned and would wrap if a
            // sentence began before the covered part.
            ASSERT_GE(s.begin, covered[s.block]) << "sentence " << i << " goes back in its block";
            EXPECT_TRUE(blank(std::string_view(b).substr(covered[s.block], s.begin - covered[s.block])))
                << "words of block " << s.block << " are in no sentence before sentence " << i;
            EXPECT_FALSE(t.text(i).empty()) << "sentence " << i;
            // The end is exclusive. In "Ab cd. Ef." the sentences are 0 to 6 and 7 to 10, so the
            // gap tested is the one blank at 6 and nothing is left after 10.
            covered[s.block] = s.end;
        }
        // A block without sentences still has 0 here, so its whole text would have to be blank.
        for (size_t k = 0; k < t.blocks().size(); ++k)
            EXPECT_TRUE(blank(std::string_view(t.blocks()[k].text).substr(covered[k]))) << "the end of block " << k;
    }
}

// The boxes are measured for a field's font, size and width: once the artwork changes them, the
// timings must be made again.
TEST(TimingFiles, BoxesWereMeasuredForTodaysTextFields) {
    const LibraryFields lib = libraryFields();
    for (const Row& row : narrations()) {
        SCOPED_TRACE(row.name);
        std::istringstream in(jt::measure::read_file(kAssets + "/mp3/" + row.name + ".timing").value_or(""));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.starts_with("block\t")) continue;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string v; std::getline(fields, v, '\t');) f.push_back(v);
            // The fields used are kind at 2, font at 3, size at 4 and width at 5. The reader call
            // below searches from 6, just past "block" and its tab, so for block 12 it finds the
            // tab at 8 and keeps everything from the kind onwards.
            ASSERT_EQ(f.size(), 7u) << line;
            // A block with "-" for its font has no field to compare, and is skipped before
            // std::stod would read its numbers.
            if (f[3] == "-") continue;
            // the block alone, renumbered 0, through the program's own reader of its text
            auto parsed = NarrationTiming::parse("length\t1\nblock\t0\t" + line.substr(line.find('\t', 6) + 1) +
                                                 "\nsentence\t0\t0\t0\t0\t-\n");
            ASSERT_TRUE(std::holds_alternative<NarrationTiming>(parsed)) << line;
            const std::string& shown = std::get<NarrationTiming>(parsed).blocks()[0].text;
            // Only the "text" blocks of these two kinds belong to the card; their other measured
            // blocks are looked up by their text in the last branch.
            const bool onCard = (row.kind == "entry" || row.kind == "content") && f[2] == "text";
            std::tuple<std::string, double, double> have{f[3], std::stod(f[4]), std::stod(f[5])};
            if (onCard) {
                EXPECT_EQ(have, lib.card) << "the info card's text field changed: run tools/narration/generate";
            } else if (row.kind == "text") {
                EXPECT_EQ(have, lib.caption) << "the speech bubble's text field changed: run tools/narration/generate";
            } else {
                // The text must match a field's exactly. When several fields show it, one with the
                // measured style is enough.
                auto [from, to] = lib.byText.equal_range(shown);
                ASSERT_NE(from, to) << "no text field shows: " << shown;
                EXPECT_TRUE(std::any_of(from, to, [&](const auto& e) { return e.second == have; }))
                    << "the field showing this text changed: run tools/narration/generate";
            }
        }
    }
}

}  // namespace
