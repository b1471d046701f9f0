/*
 * Runs ContentLoad against real files in a temporary folder, with the test host stepping the
 * frames. A test writes data.xml, calls start() with a callback, lets frames pass and then looks
 * at myXML() and at what the callback recorded. Since start() only begins the work, checks made
 * before the next frame see no tree. Rejected documents share one parameterised test that expects
 * no tree, no callback and no error line in the trace.
 */
#include "content/content_load.h"

#include <unistd.h>

#include <fstream>

#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

using content::ContentLoad;

class ContentLoadTest : public EngineTest {
protected:
    // A folder of this process's own: ctest runs tests side by side.
    static std::filesystem::path folder() {
        return std::filesystem::temp_directory_path() / ("jt-content-load-" + std::to_string(::getpid()));
    }
    // folder() is static so that it can be called here, before the base class is constructed. Only
    // the path is passed on; SetUp makes the directory.
    ContentLoadTest() : EngineTest(folder()) {}
    void SetUp() override {
        std::filesystem::create_directories(folder());
        owner = add(boxClip(10, 10));
    }
    void TearDown() override { std::filesystem::remove_all(folder()); }
    // start() is given no file name, so the tests depend on the default name here. The temporary
    // stream closes at the end of its statement, which writes the text out before a load begins.
    void write(const std::string& text, const std::string& name = "data.xml") {
        std::ofstream(folder() / name, std::ios::binary) << text;
    }
    Clip* owner = nullptr;
};

TEST_F(ContentLoadTest, CompletionParsesAtALaterTurnThenApplies) {
    write(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><ROOT><PD><SISTEM id=\"PDKecil\"><KET id=\"infoContent\">"
        "Darah ke paru-paru</KET></SISTEM></PD></ROOT>");
    ContentLoad load(*owner);
    std::vector<std::string> applied;
    // The callback uses myXML() without a check, so the tree must be in place before it runs.
    load.start([&] { applied.push_back(load.myXML()->text("PD/SISTEM(PDKecil)/KET(infoContent)")); });
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(load.myXML(), nullptr);
    host.frames(1);
    ASSERT_NE(load.myXML(), nullptr);
    EXPECT_EQ(applied, std::vector<std::string>{"Darah ke paru-paru"});
    host.frames(5);
    EXPECT_EQ(applied.size(), 1u);
}

TEST_F(ContentLoadTest, EveryStartReadsAndParsesAfreshAndDropsTheEarlierRead) {
    write("<ROOT><A>satu</A></ROOT>");
    ContentLoad load(*owner);
    std::vector<std::string> applied;
    auto apply = [&] { applied.push_back(load.myXML()->text("A")); };
    load.start(apply);
    host.frames(1);
    write("<ROOT><A>dua</A></ROOT>");
    // With reads held, the next two starts overlap, and the first is still waiting when the second
    // replaces it.
    host.files().hold();
    load.start(apply);
    EXPECT_EQ(load.myXML(), nullptr) << "a new start forgets the earlier tree";
    load.start(apply);  // the held read of the previous start must never apply
    host.files().release();
    host.frames(2);
    // A dropped read that still applied would add a second "dua".
    EXPECT_EQ(applied, (std::vector<std::string>{"satu", "dua"}));
}

// Documents that never get a tree: nothing applied, nothing reported.
struct Unaccepted {
    const char* what;
    std::string text;
};
void PrintTo(const Unaccepted& c, std::ostream* os) { *os << c.what; }

// ContentLoadTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in testing::Test twice.
class ContentLoadRejects : public ContentLoadTest, public testing::WithParamInterface<Unaccepted> {};

TEST_P(ContentLoadRejects, LeavesMyXmlNullAndAppliesNothing) {
    write("GEHEIM-ISI-BERKAS", "secret.txt");
    write(GetParam().text);
    ContentLoad load(*owner);
    int applied = 0;
    load.start([&] { ++applied; });
    host.frames(3);
    EXPECT_EQ(load.myXML(), nullptr);
    EXPECT_EQ(applied, 0);
    for (const std::string& line : host.traceLines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

// The nested entities would grow to 8 * 8 * 8 * 8 = 4096 copies of "haha", or 16384 characters.
// The internal entity is refused as well, though it stands for a single word.
INSTANTIATE_TEST_SUITE_P(
    content_load, ContentLoadRejects,
    testing::Values(
        Unaccepted{"broken", "<ROOT><A>tanpa penutup</ROOT>"}, Unaccepted{"another root", "<DATA><A>x</A></DATA>"},
        Unaccepted{"entity bomb",
                   "<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY a \"haha\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                   "<ROOT><A>&d;&d;&d;&d;&d;&d;&d;&d;</A></ROOT>"},
        Unaccepted{"external entity",
                   "<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY rahasia SYSTEM \"secret.txt\">]>"
                   "<ROOT><A>&rahasia;</A></ROOT>"},
        Unaccepted{"internal entity", "<!DOCTYPE ROOT [<!ENTITY nama \"Jantung\">]><ROOT><A>&nama;</A></ROOT>"}),
    [](const auto& info) {
        // GoogleTest allows no blanks in test names, so "entity bomb" becomes "entity_bomb".
        std::string n = info.param.what;
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// Here the entity is declared but no text refers to it, and the document is accepted, unlike the
// "external entity" case above.
TEST_F(ContentLoadTest, ADeclaredExternalEntityIsNeverLoaded) {
    write("GEHEIM-ISI-BERKAS", "secret.txt");
    write(
        "<?xml version=\"1.0\"?><!DOCTYPE ROOT [<!ENTITY rahasia SYSTEM \"secret.txt\">]>"
        "<ROOT><A>teks</A><B attr=\"1\">lain</B></ROOT>");
    ContentLoad load(*owner);
    load.start([] {});
    host.frames(1);
    ASSERT_NE(load.myXML(), nullptr);
    EXPECT_EQ(load.myXML()->text("A"), "teks");
    EXPECT_EQ(load.myXML()->text("B"), "lain");
}

TEST_F(ContentLoadTest, AMissingFileOrARemovedOwnerGetsNoCompletion) {
    ContentLoad missing(*owner);
    int applied = 0;
    missing.start([&] { ++applied; });
    host.frames(3);
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(missing.myXML(), nullptr);

    write("<ROOT><A>x</A></ROOT>");
    ContentLoad load(*owner);
    load.start([&] { ++applied; });
    // The owner goes after start() and before the next frame, while the completion is still due.
    stage().removeChild(owner);
    host.frames(3);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(host.traceLines().empty());
}

}  // namespace
}  // namespace jt::test
