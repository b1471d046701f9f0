// Finding the assets folder: --assets first, then the installed layout beside the program, then the
// source tree of the program's own build; never the working directory.

#include "app/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace jt::app {
namespace {

// Gives each test a folder tree of its own on the real file system, removed again afterwards.
class AssetsSearch : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root = fs::temp_directory_path() / ("jt-assets-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its files would
        // change what the search finds.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Makes a folder that passes for an assets folder and returns its path, so that the call can
    // stand inside another expression.
    fs::path library(const fs::path& assets) {
        fs::create_directories(assets / "library");
        std::ofstream(assets / "library" / "main.xml") << "<library/>";
        return assets;
    }

    fs::path root;
};

TEST_F(AssetsSearch, InstalledLayoutBesideTheProgram) {
    fs::path assets = library(root / "usr" / "share" / "jelajah-tubuh" / "assets");
    // The installed place is reached from the program's folder: usr/bin leads to usr/share. The
    // program file itself is never created here.
    AssetSearch s = findAssets("", {root / "usr" / "bin" / "jelajah-tubuh", root / "build", root / "src" / "assets"});
    EXPECT_EQ(s.folder, assets);
    // One entry means that the search ended at its first hit, without trying the source tree.
    EXPECT_EQ(s.looked, std::vector<fs::path>{assets});
}

TEST_F(AssetsSearch, SourceTreeOnlyForTheProgramInItsOwnBuildFolder) {
    fs::path source = library(root / "src" / "assets");
    fs::create_directories(root / "build");
    fs::create_directories(root / "copy");
    AssetPlaces inBuild{root / "build" / "jelajah-tubuh", root / "build", source};
    EXPECT_EQ(findAssets("", inBuild).folder, source);

    // A copy of the program elsewhere does not reach back into the tree it was built from.
    AssetPlaces copied{root / "copy" / "jelajah-tubuh", root / "build", source};
    // The source tree still exists; only the program's folder, copy instead of build, differs from
    // the case above.
    AssetSearch s = findAssets("", copied);
    EXPECT_EQ(s.folder, fs::path());
    EXPECT_EQ(s.looked, std::vector<fs::path>{root / "share" / "jelajah-tubuh" / "assets"});
}

TEST_F(AssetsSearch, InstalledLayoutWinsOverTheSourceTree) {
    fs::path installed = library(root / "share" / "jelajah-tubuh" / "assets");
    library(root / "src" / "assets");
    // The program's folder is also the build folder here, so both places qualify and their order
    // decides.
    EXPECT_EQ(findAssets("", {root / "bin" / "jelajah-tubuh", root / "bin", root / "src" / "assets"}).folder,
              installed);
}

TEST_F(AssetsSearch, GivenFolderWinsEvenWhenItIsNotThere) {
    library(root / "share" / "jelajah-tubuh" / "assets");
    AssetSearch s = findAssets("elsewhere", {root / "bin" / "jelajah-tubuh", root / "bin", ""});
    EXPECT_EQ(s.folder, fs::path("elsewhere"));
}

TEST_F(AssetsSearch, FolderCheckNamesTheFolder) {
    std::ofstream(root / "file") << "x";
    fs::create_directories(root / "empty");
    // The cases go from no folder at all to a complete one, and the messages are compared whole,
    // so a change of wording must be made here too.
    EXPECT_EQ(checkAssetsFolder(root / "none"), "no assets folder at '" + (root / "none").string() + "'");
    EXPECT_EQ(checkAssetsFolder(root / "file"), "'" + (root / "file").string() + "' is not a folder");
    EXPECT_EQ(checkAssetsFolder(root / "empty"),
              "'" + (root / "empty").string() + "' is not an assets folder: it has no library/ folder");
    // An empty text means that the folder passed.
    EXPECT_EQ(checkAssetsFolder(library(root / "good")), "");
}

}  // namespace
}  // namespace jt::app
