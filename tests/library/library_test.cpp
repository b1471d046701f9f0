#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/graphics.h"
#include "library/library.h"

namespace jt::lib {
namespace {

namespace fs = std::filesystem;

// A throwaway assets folder with one library file, an art file and a font, and beside the folder a
// file that the library must not reach.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. remove_all below clears what an aborted run may have left under the same name.
        root = fs::temp_directory_path() / ("jt-lib-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = root / "assets";
        fs::remove_all(root);
        fs::create_directories(dir / "library");
        fs::create_directories(dir / "art");
        fs::create_directories(dir / "fonts");
        std::ofstream(dir / "art" / "box.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
        // One byte is enough: libraries that name this file load without a fault, so loading does
        // not depend on its being a real font.
        std::ofstream(dir / "fonts" / "f.ttf") << "x";
        std::ofstream(root / "secret.ttf") << "x";
        // The only class registered here, with btnGo as an instance it needs. A symbol mcPanel
        // without a child of that name is a fault, which the "needed instance" case relies on.
        registry.add("mcPanel", [] { return std::make_unique<Clip>(); }, {"btnGo"});
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& body, const std::string& file = "a.xml") {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before load() reads it. Opening it truncates the file: each case replaces the one
        // before.
        std::ofstream(dir / "library" / file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<library>\n"
                                              << body << "</library>\n";
    }
    std::unique_ptr<Library> load() { return Library::load(dir, registry, fault); }

    fs::path root, dir;
    Registry registry;
    Fault fault;
};

const char* kRoot = "<symbol class=\"Main\" root=\"true\" frames=\"3\"/>\n";

// Symbols S0 … S(n-1), one a line from line 4, each placing the next as instance "k"; the last places
// S0 when the chain closes.
std::string chain(int n, bool closed = false) {
    // chain(3) makes S0 place S1, S1 place S2, and S2 nothing. Closed, S2 places S(3 % 3) = S0. In
    // an open chain i + 1 stays below n, so the remainder changes nothing.
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += "<symbol class=\"S" + std::to_string(i) + "\"><layer>";
        if (i + 1 < n || closed) out += "<place name=\"k\" symbol=\"S" + std::to_string((i + 1) % n) + "\"/>";
        out += "</layer></symbol>\n";
    }
    return out;
}

// Symbols W0 … W(levels-1), each placing `wide` instances of the next.
std::string tree(int levels, int wide) {
    // The text stays small while the instances multiply: tree(6, 10) has 50 placements on six
    // lines, yet one W0 holds 10 + 100 + 1000 + 10000 + 100000 = 111110 objects below it, above
    // the limit of 100000.
    std::string out;
    for (int i = 0; i < levels; ++i) {
        out += "<symbol class=\"W" + std::to_string(i) + "\"><layer>";
        // The last level places nothing, since i + 1 < levels fails there; otherwise it would name
        // a symbol that does not exist.
        for (int j = 0; i + 1 < levels && j < wide; ++j) out += "<place symbol=\"W" + std::to_string(i + 1) + "\"/>";
        out += "</layer></symbol>\n";
    }
    return out;
}

// A symbol X on line 4 with one placement on line 5.
std::string placing(const std::string& placement) {
    return std::string(kRoot) + "<symbol class=\"X\" frames=\"4\">\n<layer>" + placement + "</layer>\n</symbol>\n";
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

TEST_F(LibraryTest, EveryFaultStopsLoadingWithOneMessageNamingFileLineSymbolAndInstance) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"malformed", std::string(kRoot) + "<symbol class=\"X\"><layer></symbol>\n",
         "library/a.xml:4: malformed XML: Start-end tags mismatch"},
        {"unknown symbol",
         std::string(kRoot) +
             "<symbol class=\"X\">\n<layer><place name=\"kid\" symbol=\"mcNope\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'kid': unknown symbol 'mcNope'"},
        {"span outside",
         std::string(kRoot) + "<symbol class=\"X\" frames=\"5\">\n<layer><image name=\"pic\" src=\"box.svg\" w=\"1\" "
                              "h=\"1\" from=\"2\" to=\"9\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'pic': span 2..9 lies outside frames 1..5"},
        {"missing art",
         std::string(kRoot) +
             "<symbol class=\"X\">\n<layer><image name=\"pic\" src=\"gone.svg\" w=\"1\" h=\"1\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'pic': missing art file 'art/gone.svg'"},
        {"missing font",
         std::string(kRoot) + "<symbol class=\"X\">\n<layer><text name=\"capt\" font=\"fonts/gone.ttf\" w=\"9\" "
                              "h=\"9\">Hi</text></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'capt': missing font file 'fonts/gone.ttf'"},
        {"needed instance",
         std::string(kRoot) +
             "<symbol class=\"mcPanel\">\n<layer><place name=\"btnStop\" symbol=\"Main\"/></layer>\n</symbol>\n",
         "library/a.xml:4: symbol 'mcPanel', instance 'btnGo': missing instance that the class needs"},
        {"twice", std::string(kRoot) + "<symbol class=\"X\"/>\n<symbol class=\"X\"/>\n",
         "library/a.xml:5: symbol 'X': the class is defined twice (first in library/a.xml)"},
        {"label outside", std::string(kRoot) + "<symbol class=\"X\" frames=\"4\" labels=\"up:1 out:7\"/>\n",
         "library/a.xml:4: symbol 'X': label 'out' lies outside frames 1..4"},
        {"key outside",
         std::string(kRoot) + "<symbol class=\"X\" frames=\"4\">\n<layer><place name=\"k\" symbol=\"Main\" "
                              "to=\"3\"><key frame=\"4\" x=\"1\"/></place></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'k': key frame 4 must follow the previous key and lie within 1..3"},
        {"no root", "<symbol class=\"X\"/>\n",
         "library/a.xml: no root symbol: mark the main stage's symbol with root=\"true\""},
        {"line break in a name", placing("<place name=\"a&#10;b\" symbol=\"mcNope\"/>"),
         "library/a.xml:5: symbol 'X', instance 'a\\nb': unknown symbol 'mcNope'"},
        // Nesting that would recurse without end or build without end when the lesson starts.
        {"cycle",
         std::string(kRoot) + "<symbol class=\"A\">\n<layer><place name=\"b\" symbol=\"B\"/></layer>\n</symbol>\n"
                              "<symbol class=\"B\">\n<layer><place name=\"a\" symbol=\"A\"/></layer>\n</symbol>\n",
         "library/a.xml:8: symbol 'B', instance 'a': placing 'A' makes a cycle: A > B > A"},
        {"long cycle", std::string(kRoot) + chain(20, true),
         "library/a.xml:23: symbol 'S19', instance 'k': placing 'S0' makes a cycle: S0 > S1 > S2 > ... > S18 > S19 > "
         "S0 (20 placements)"},
        {"chain 100000 deep", std::string(kRoot) + chain(100000),
         "library/a.xml:99971: symbol 'S99967', instance 'k': placing 'S99968' nests symbols 33 levels deep, more than "
         "32"},
        {"instances without end", std::string(kRoot) + tree(6, 10),
         "library/a.xml:4: symbol 'W0': one instance would hold more than 100000 objects"},
        // Numbers that are not numbers or are far outside what a stage can show.
        {"nan x", placing("<place name=\"k\" symbol=\"Main\" x=\"nan\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'x' = 'nan' is not a number within -100000..100000"},
        {"infinite key y", placing("<place name=\"k\" symbol=\"Main\"><key frame=\"2\" y=\"-inf\"/></place>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'y' = '-inf' is not a number within -100000..100000"},
        {"huge scale", placing("<place name=\"k\" symbol=\"Main\" scale=\"1e300\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'scale' = '1e300' is not a number within -100..100"},
        {"alpha above 1", placing("<place name=\"k\" symbol=\"Main\"><key frame=\"3\" alpha=\"2\"/></place>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'alpha' = '2' is not a number within 0..1"},
        {"negative mask",
         placing("<place name=\"k\" symbol=\"Main\"><mask x=\"0\" y=\"0\" w=\"10\" h=\"-5\"/></place>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'h' = '-5' is not a number within 0..16384"},
        {"giant image", placing("<image name=\"pic\" src=\"box.svg\" w=\"1e9\" h=\"10\"/>"),
         "library/a.xml:5: symbol 'X', instance 'pic': attribute 'w' = '1e9' is not a number within 0..16384"},
        {"giant text", placing("<text name=\"capt\" font=\"fonts/f.ttf\" size=\"1e6\" w=\"9\" h=\"9\">Hi</text>"),
         "library/a.xml:5: symbol 'X', instance 'capt': attribute 'size' = '1e6' is not a number within 1..1000"},
        {"empty x", placing("<place name=\"k\" symbol=\"Main\" x=\"\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'x' is not a number: ''"},
        {"trailing junk", placing("<place name=\"k\" symbol=\"Main\" y=\"12px\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'y' is not a number: '12px'"},
        {"exponent without digits", placing("<place name=\"k\" symbol=\"Main\" x=\"1e\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'x' is not a number: '1e'"},
        {"decimal comma", placing("<place name=\"k\" symbol=\"Main\" alpha=\"0,5\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'alpha' is not a number: '0,5'"},
        {"too large for a double", placing("<place name=\"k\" symbol=\"Main\" x=\"1e999\"/>"),
         "library/a.xml:5: symbol 'X', instance 'k': attribute 'x' = '1e999' is not a number within -100000..100000"},
        {"frames", std::string(kRoot) + "<symbol class=\"X\" frames=\"2000000000\"/>\n",
         "library/a.xml:4: symbol 'X': frames must lie within 1..10000"},
        {"layers",
         std::string(kRoot) + "<symbol class=\"X\">\n" + repeated("<layer/>", 1000) + "\n<layer/>\n</symbol>\n",
         "library/a.xml:6: symbol 'X': more than 1000 layers"},
        // Files outside the assets folder, however named.
        {"art upwards", placing("<image name=\"pic\" src=\"../../etc/passwd\" w=\"1\" h=\"1\"/>"),
         "library/a.xml:5: symbol 'X', instance 'pic': art file '../../etc/passwd' lies outside the assets folder"},
        {"art absolute", placing("<image name=\"pic\" src=\"/etc/passwd\" w=\"1\" h=\"1\"/>"),
         "library/a.xml:5: symbol 'X', instance 'pic': art file '/etc/passwd' lies outside the assets folder"},
        {"font beside the folder",
         placing("<text name=\"capt\" font=\"fonts/../../secret.ttf\" w=\"9\" h=\"9\">Hi</text>"),
         "library/a.xml:5: symbol 'X', instance 'capt': font file 'fonts/../../secret.ttf' lies outside the assets "
         "folder"},
        {"font name too long for the system",
         placing("<text name=\"capt\" font=\"" + std::string(300, 'f') + "\" w=\"9\" h=\"9\">Hi</text>"),
         "library/a.xml:5: symbol 'X', instance 'capt': missing font file '" + std::string(300, 'f') + "'"},
        {"font absolute", placing("<text name=\"capt\" font=\"/etc/passwd\" w=\"9\" h=\"9\">Hi</text>"),
         "library/a.xml:5: symbol 'X', instance 'capt': font file '/etc/passwd' lies outside the assets folder"},
    };
    for (const Case& c : cases) {
        write(c.body);
        EXPECT_EQ(load(), nullptr) << c.name;
        // The whole message is compared, so wording, line, symbol and instance are all fixed here.
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name
        // tells which case failed.
        EXPECT_EQ(fault.message(), c.message) << c.name;
    }
}

// In a long library the fault reported is the first in file order, however far apart the faults
// lie; a second root is one, found in the root's header before the rest of its symbol.
TEST_F(LibraryTest, TheFirstFaultInFileOrderIsReportedWhereverItLies) {
    // Symbol i on line 4 + i, after the root on line 3; each case changes some of them.
    const int kSymbols = 400;
    auto library = [&](const std::map<int, std::string>& changed) {
        std::string out = kRoot;
        for (int i = 0; i < kSymbols; ++i) {
            auto it = changed.find(i);
            out += it != changed.end() ? it->second
                                       : "<symbol class=\"F" + std::to_string(i) + "\" frames=\"2\" labels=\"a:1\"/>";
            out += "\n";
        }
        return out;
    };
    // The symbols that hold this layer give no frame count and so have one frame; with `to` at 9
    // and no `from`, the span is 1..9 and lies outside 1..1.
    const std::string badSpan = "<layer><image name=\"pic\" src=\"box.svg\" w=\"1\" h=\"1\" to=\"9\"/></layer>";
    auto broken = [&](int i) { return "<symbol class=\"B" + std::to_string(i) + "\">" + badSpan + "</symbol>"; };
    // The body is empty by default, so that being a second root is the symbol's only fault. With
    // badSpan as the body it has two, and the one in the header must win.
    auto root = [](int i, const std::string& body = "") {
        return "<symbol class=\"R" + std::to_string(i) + "\" root=\"true\">" + body + "</symbol>";
    };
    auto spanFault = [](int i) {
        return "library/a.xml:" + std::to_string(4 + i) + ": symbol 'B" + std::to_string(i) +
               "', instance 'pic': span 1..9 lies outside frames 1..1";
    };
    auto secondRoot = [](int i) {
        return "library/a.xml:" + std::to_string(4 + i) + ": symbol 'R" + std::to_string(i) +
               "': a second root symbol (the first is 'Main')";
    };
    struct Case {
        const char* name;
        std::map<int, std::string> changed;
        std::string message;
    };
    // Most cases pair two faults far apart and expect the one with the lower index. In the last
    // case both faults sit in one header: frames="0" is reported in preference to the second root,
    // so the frame count is checked first.
    const Case cases[] = {
        {"an early fault before a late one", {{20, broken(20)}, {390, broken(390)}}, spanFault(20)},
        {"a late fault alone", {{390, broken(390)}}, spanFault(390)},
        {"a second root far from the first", {{350, root(350)}}, secondRoot(350)},
        {"a second root before a fault after it", {{300, root(300)}, {380, broken(380)}}, secondRoot(300)},
        {"a fault before a second root", {{100, broken(100)}, {300, root(300)}}, spanFault(100)},
        {"a second root whose own body is broken", {{300, root(300, badSpan)}}, secondRoot(300)},
        {"a third root after the second", {{200, root(200)}, {210, root(210)}}, secondRoot(200)},
        {"a root whose header fails first",
         {{300, "<symbol class=\"R300\" root=\"true\" frames=\"0\"/>"}},
         "library/a.xml:304: symbol 'R300': frames must lie within 1..10000"},
    };
    // The unchanged library must load. This shows that the 400 plain symbols hold no fault of
    // their own, so that what the cases report comes from what they changed.
    write(library({}));
    ASSERT_NE(load(), nullptr) << fault.message();
    for (const Case& c : cases) {
        write(library(c.changed));
        EXPECT_EQ(load(), nullptr) << c.name;
        EXPECT_EQ(fault.message(), c.message) << c.name;
    }
}

// Every spelling C's strtod reads is a number of the library: a leading '+' or blank, an exponent,
// hexadecimal.
TEST_F(LibraryTest, ReadsNumbersAsStrtodDoes) {
    // The values read as +12.5 = 12.5, " -3" = -3, 5e-1 = 0.5, and 0x1.8p1 = 1.5 * 2 = 3. All four
    // are exact in binary, which is why the checks below can use plain equality.
    write(placing("<place name=\"k\" symbol=\"Main\" x=\"+12.5\" y=\" -3\" alpha=\"5e-1\" scale=\"0x1.8p1\"/>"));
    auto lib = load();
    ASSERT_NE(lib, nullptr) << fault.message();
    // The caller owns the clip that make() returns. The children found in it are plain pointers,
    // so x has to stay alive for as long as k is used.
    auto x = lib->make("X");
    DisplayObject* k = x->childByName("k");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->x(), 12.5);
    EXPECT_EQ(k->y(), -3);
    EXPECT_EQ(k->alpha(), 0.5);
    EXPECT_EQ(k->scaleX(), 3);
}

TEST_F(LibraryTest, MakesClipsWithTheirChildrenLabelsAndKeyframes) {
    // mcPanel holds btnGo, the instance its registered class needs; without it this library would
    // not load.
    write(std::string(kRoot) +
          "<symbol class=\"mcBtn\" frames=\"2\" labels=\"up:1 down:2\" stops=\"1 2\">\n"
          "  <layer><image src=\"box.svg\" x=\"5\" y=\"6\" w=\"100\" h=\"40\"/>\n"
          "  <text name=\"capt\" font=\"fonts/f.ttf\" size=\"30\" color=\"#ff0000\" align=\"center\" w=\"100\" "
          "h=\"40\">Ya</text></layer>\n"
          "</symbol>\n"
          "<symbol class=\"mcPanel\" frames=\"11\">\n"
          "  <layer><rect name=\"sky\" color=\"#bde6ff80\" w=\"1080\" h=\"1920\"/>\n"
          "  <place name=\"btnGo\" symbol=\"mcBtn\" x=\"0\" alpha=\"0\"><key frame=\"11\" x=\"100\" "
          "alpha=\"1\"/></place></layer>\n"
          "</symbol>\n");
    auto lib = load();
    ASSERT_NE(lib, nullptr) << fault.message();
    EXPECT_EQ(lib->rootClass(), "Main");
    auto panel = lib->make("mcPanel");
    auto* btn = panel->child<Clip>("btnGo");
    ASSERT_NE(btn, nullptr);
    // mcBtn is not in the registry, so this also shows that a symbol without a registered class
    // becomes a Clip that carries the symbol's class name.
    EXPECT_EQ(btn->className(), "mcBtn");
    EXPECT_EQ(btn->timeline().frameOf("down"), 2);
    EXPECT_TRUE(btn->timeline().stops.count(2));
    auto* capt = btn->child<TextField>("capt");
    ASSERT_NE(capt, nullptr);
    EXPECT_EQ(capt->text(), "Ya");
    // Colours are held as red, green, blue, alpha. Six digits get a full alpha, so #ff0000 becomes
    // ff0000ff; the eight digits of the sky's #bde6ff80 are kept as written.
    EXPECT_EQ(capt->style().color, 0xff0000ffu);
    EXPECT_EQ(capt->style().align, Align::Center);
    // Text takes no pointer of its own while the clip around it does, so the caption does not
    // stand between the pointer and its button.
    EXPECT_FALSE(capt->pointerTarget());
    EXPECT_TRUE(btn->pointerTarget());
    EXPECT_DOUBLE_EQ(btn->width(), 105);  // the image at x 5 and the caption at x 0, both 100 wide
    auto* sky = panel->child<Fill>("sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->color(), 0xbde6ff80u);
    // An unknown class is no fault at this point: make() just returns null, and the caller has to
    // check for it.
    EXPECT_EQ(lib->make("mcUnknown"), nullptr);
}

TEST_F(LibraryTest, ArtAndFontsAreOpenedByThePathsThatWereChecked) {
    // Both paths take a detour but end inside the assets folder, so neither is a fault. The
    // fixture makes no folder art/sub, so the first one also shows that a folder which the path
    // leaves again need not exist.
    write(
        placing("<image name=\"pic\" src=\"./sub/../box.svg\" w=\"1\" h=\"1\"/>"
                "<text name=\"capt\" font=\"fonts/../fonts/f.ttf\" w=\"9\" h=\"9\">Hi</text>"));
    auto lib = load();
    ASSERT_NE(lib, nullptr) << fault.message();
    auto x = lib->make("X");
    // The image keeps the tidied path, not the spelling in the XML: "./sub/../box.svg", taken from
    // art, becomes "art/box.svg". A font is named from the assets folder itself, so its path gets
    // no folder put in front.
    EXPECT_EQ(x->child<Image>("pic")->path(), "art/box.svg");
    EXPECT_EQ(x->child<TextField>("capt")->style().font, "fonts/f.ttf");
}

}  // namespace
}  // namespace jt::lib
