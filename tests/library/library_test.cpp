#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/graphics.h"
#include "library/library.h"

namespace jt::lib {
namespace {

namespace fs = std::filesystem;

// A throwaway assets folder with one library file, an art file and a font.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("jt-lib-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "library");
        fs::create_directories(dir / "art");
        fs::create_directories(dir / "fonts");
        std::ofstream(dir / "art" / "box.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
        std::ofstream(dir / "fonts" / "f.ttf") << "x";
        registry.add("mcPanel", [] { return std::make_unique<Clip>(); }, {"btnGo"});
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& body, const std::string& file = "a.xml") {
        std::ofstream(dir / "library" / file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<library>\n" << body << "</library>\n";
    }
    std::unique_ptr<Library> load() { return Library::load(dir, registry, fault); }

    fs::path dir;
    Registry registry;
    Fault fault;
};

const char* kRoot = "<symbol class=\"Main\" root=\"true\" frames=\"3\"/>\n";

TEST_F(LibraryTest, EveryFaultStopsLoadingWithOneMessageNamingFileLineSymbolAndInstance) {
    struct Case {
        const char* name;
        std::string body;
        std::string message;
    };
    const Case cases[] = {
        {"malformed", std::string(kRoot) + "<symbol class=\"X\"><layer></symbol>\n",
         "library/a.xml:4: malformed XML: Start-end tags mismatch"},
        {"unknown symbol", std::string(kRoot) + "<symbol class=\"X\">\n<layer><place name=\"kid\" symbol=\"mcNope\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'kid': unknown symbol 'mcNope'"},
        {"span outside", std::string(kRoot) + "<symbol class=\"X\" frames=\"5\">\n<layer><image name=\"pic\" src=\"box.svg\" w=\"1\" h=\"1\" from=\"2\" to=\"9\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'pic': span 2..9 lies outside frames 1..5"},
        {"missing art", std::string(kRoot) + "<symbol class=\"X\">\n<layer><image name=\"pic\" src=\"gone.svg\" w=\"1\" h=\"1\"/></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'pic': missing art file 'art/gone.svg'"},
        {"missing font", std::string(kRoot) + "<symbol class=\"X\">\n<layer><text name=\"capt\" font=\"fonts/gone.ttf\" w=\"9\" h=\"9\">Hi</text></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'capt': missing font file 'fonts/gone.ttf'"},
        {"needed instance", std::string(kRoot) + "<symbol class=\"mcPanel\">\n<layer><place name=\"btnStop\" symbol=\"Main\"/></layer>\n</symbol>\n",
         "library/a.xml:4: symbol 'mcPanel', instance 'btnGo': missing instance that the class needs"},
        {"twice", std::string(kRoot) + "<symbol class=\"X\"/>\n<symbol class=\"X\"/>\n",
         "library/a.xml:5: symbol 'X': the class is defined twice (first in library/a.xml)"},
        {"label outside", std::string(kRoot) + "<symbol class=\"X\" frames=\"4\" labels=\"up:1 out:7\"/>\n",
         "library/a.xml:4: symbol 'X': label 'out' lies outside frames 1..4"},
        {"key outside", std::string(kRoot) + "<symbol class=\"X\" frames=\"4\">\n<layer><place name=\"k\" symbol=\"Main\" to=\"3\"><key frame=\"4\" x=\"1\"/></place></layer>\n</symbol>\n",
         "library/a.xml:5: symbol 'X', instance 'k': key frame 4 must follow the previous key and lie within 1..3"},
        {"no root", "<symbol class=\"X\"/>\n", "library/a.xml: no root symbol: mark the main stage's symbol with root=\"true\""},
    };
    for (const Case& c : cases) {
        write(c.body);
        EXPECT_EQ(load(), nullptr) << c.name;
        EXPECT_EQ(fault.message(), c.message) << c.name;
    }
}

TEST_F(LibraryTest, MakesClipsWithTheirChildrenLabelsAndKeyframes) {
    write(std::string(kRoot) +
          "<symbol class=\"mcBtn\" frames=\"2\" labels=\"up:1 down:2\" stops=\"1 2\">\n"
          "  <layer><image src=\"box.svg\" x=\"5\" y=\"6\" w=\"100\" h=\"40\"/>\n"
          "  <text name=\"capt\" font=\"fonts/f.ttf\" size=\"30\" color=\"#ff0000\" align=\"center\" w=\"100\" h=\"40\">Ya</text></layer>\n"
          "</symbol>\n"
          "<symbol class=\"mcPanel\" frames=\"11\">\n"
          "  <layer><rect name=\"sky\" color=\"#bde6ff80\" w=\"1080\" h=\"1920\"/>\n"
          "  <place name=\"btnGo\" symbol=\"mcBtn\" x=\"0\" alpha=\"0\"><key frame=\"11\" x=\"100\" alpha=\"1\"/></place></layer>\n"
          "</symbol>\n");
    auto lib = load();
    ASSERT_NE(lib, nullptr) << fault.message();
    EXPECT_EQ(lib->rootClass(), "Main");
    auto panel = lib->make("mcPanel");
    auto* btn = panel->child<Clip>("btnGo");
    ASSERT_NE(btn, nullptr);
    EXPECT_EQ(btn->className(), "mcBtn");
    EXPECT_EQ(btn->timeline().frameOf("down"), 2);
    EXPECT_TRUE(btn->timeline().stops.count(2));
    auto* capt = btn->child<TextField>("capt");
    ASSERT_NE(capt, nullptr);
    EXPECT_EQ(capt->text(), "Ya");
    EXPECT_EQ(capt->style().color, 0xff0000ffu);
    EXPECT_EQ(capt->style().align, Align::Center);
    EXPECT_FALSE(capt->pointerTarget());
    EXPECT_TRUE(btn->pointerTarget());
    EXPECT_DOUBLE_EQ(btn->width(), 105);  // the image at x 5 and the caption at x 0, both 100 wide
    auto* sky = panel->child<Fill>("sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->color(), 0xbde6ff80u);
    EXPECT_EQ(lib->make("mcUnknown"), nullptr);
}

}  // namespace
}  // namespace jt::lib
