// Damaged assets, one row per damage, each made in a copy of the assets folder of its own: the lesson
// behaves as its failure rules say (a broken library stops start-up with one clear line; a damaged
// sound stays silent; a document that does not arrive or does not parse leaves the screens' drawn
// texts and their first narration unplayed) and never crashes, hangs or misuses a step. Each row is
// run on the headless host with the lesson's invariants checked after every step of a tour of both
// topics, on the real SDL backends (SDL_mixer on the dummy driver, threaded reads, the software
// renderer), and through the program itself for its start-up and its screenshot.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "app/lesson.h"
#include "app/paths.h"
#include "app/soak/soak.h"
#include "app/soak/soak_backend.h"
#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/graphics.h"
#include "engine/headless/headless.h"
#include "engine/random.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_screenshot.h"
#include "engine/sound.h"

namespace fs = std::filesystem;

// SDL_image 2.6.3 leaks 16 bytes inside IMG_LoadSizedSVG_RW whenever an SVG does not parse (the library's
// own fault; the program frees all it is given). Only that function's leak is suppressed, here and in
// the programs these tests start; seeing it in the stack needs the slow unwinder, as the library is
// built without frame pointers.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:IMG_LoadSizedSVG_RW\n"; }
#endif

namespace jt::test {
namespace {

// [SECTION] a damaged copy of the assets

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A copy of the assets folder (files hard-linked where the file system allows, else copied) in a
/// folder of this process; a damaged file is replaced, never written through its link.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& row) {
        dir_ = fs::temp_directory_path() / ("jt-bad-assets-" + std::to_string(getpid()) + "-" + row);
        fs::remove_all(dir_);
        for (const auto& e : fs::recursive_directory_iterator(JT_ASSETS_DIR)) {
            fs::path to = dir_ / fs::relative(e.path(), JT_ASSETS_DIR);
            if (e.is_directory()) {
                fs::create_directories(to);
            } else {
                fs::create_directories(to.parent_path());
                std::error_code ec;
                fs::create_hard_link(e.path(), to, ec);
                if (ec) fs::copy_file(e.path(), to);
            }
        }
    }
    ~AssetsCopy() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    void remove(const std::string& file) { fs::remove(dir_ / file); }
    void write(const std::string& file, const std::string& bytes) {
        fs::remove(dir_ / file);
        std::ofstream(dir_ / file, std::ios::binary) << bytes;
    }

private:
    fs::path dir_;
};

const std::string& realDocument() {
    static const std::string d = readAll(fs::path(JT_ASSETS_DIR) / "data.xml");
    return d;
}

// The real document with a DOCTYPE put before its root and an entity reference put into its first text.
std::string withDoctype(const std::string& doctype, const std::string& reference) {
    std::string d = realDocument();
    size_t root = d.find("<ROOT");
    d.insert(root, doctype + "\n");
    size_t firstText = d.find("<KET", d.find("<ROOT"));
    size_t close = d.find('>', firstText);
    d.insert(close + 1, reference);
    return d;
}

std::string entityBomb() {
    std::string dtd = "<!DOCTYPE ROOT [\n<!ENTITY lol0 \"lollollollollollollollollollol\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += "&lol" + std::to_string(i - 1) + ";";
        dtd += "\">\n";
    }
    return withDoctype(dtd + "]>", "&lol9;");
}

std::string randomBytes(size_t n, uint64_t seed) {
    SeededRandom r(seed);
    std::string s(n, '\0');
    for (char& c : s) c = char(int(r.next() * 256));
    return s;
}

std::string renamed(std::string d, const std::string& from, const std::string& to) {
    for (size_t i = 0; (i = d.find(from, i)) != std::string::npos; i += to.size()) d.replace(i, from.size(), to);
    return d;
}

// [SECTION] the rows

enum class Document { Read, Ignored };          // screens that read data.xml get it / keep their drawn texts
enum class Heard { NotASound, Silent, Plays };  // what a playback of the damaged sound does

struct Row {
    const char* name;
    const char* file;                                     // the damaged file, relative to the assets folder
    std::function<std::optional<std::string>()> content;  // nothing: the file is removed
    Document document = Document::Read;
    const char* trace = "";  // a trace line (stderr of the program) must name this; "" for none
    Heard heard = Heard::NotASound;
};

std::optional<std::string> gone() { return std::nullopt; }

const Row kRows[] = {
    {"intact", "data.xml", [] { return realDocument(); }},
    {"data_missing", "data.xml", gone, Document::Ignored},
    {"data_empty", "data.xml", [] { return std::string(); }, Document::Ignored},
    {"data_truncated", "data.xml", [] { return realDocument().substr(0, realDocument().size() / 2); },
     Document::Ignored},
    {"data_not_xml", "data.xml", [] { return std::string("Judul: Hidung\nIsi: {\"bukan\": xml} <<<>>>\n"); },
     Document::Ignored},
    {"data_entity_bomb", "data.xml", entityBomb, Document::Ignored},
    {"data_external_entity", "data.xml",
     [] { return withDoctype("<!DOCTYPE ROOT [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>", "&xxe;"); },
     Document::Ignored},
    {"data_50_mb", "data.xml",  // over a document's 4 MB: refused unread
     [] {
         std::string d = realDocument();
         d.insert(d.rfind("</ROOT>"), "<!--" + std::string(50u << 20, 'x') + "-->");
         return d;
     },
     Document::Ignored},
    {"data_wrong_names", "data.xml",
     [] { return renamed(renamed(realDocument(), "<PART", "<BAGIAN"), "</PART", "</BAGIAN"); }},
    {"mp3_missing", "mp3/Home.mp3", gone, Document::Read, "Home.mp3", Heard::Silent},
    {"mp3_empty", "mp3/Home.mp3", [] { return std::string(); }, Document::Read, "Home.mp3", Heard::Silent},
    {"mp3_truncated", "mp3/_BGM.mp3", [] { return readAll(fs::path(JT_ASSETS_DIR) / "mp3/_BGM.mp3").substr(0, 3000); },
     Document::Read, "", Heard::Plays},
    {"mp3_random_bytes", "mp3/_SFX_click.mp3", [] { return randomBytes(40000, 7); }, Document::Read, "_SFX_click.mp3",
     Heard::Silent},
    {"art_empty", "art/home/guide.svg", [] { return std::string(); }, Document::Read, "guide.svg"},
    {"art_malformed", "art/home/guide.svg",
     [] { return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" <path d=M0"); }, Document::Read, "guide.svg"},
    {"art_far_too_large", "art/home/guide.svg",
     [] {
         std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200000\" height=\"200000\">";
         for (int i = 0; i < 200000; ++i)
             s += "<rect x=\"" + std::to_string(i) + "\" y=\"0\" width=\"1\" height=\"200000\"/>";
         return s + "</svg>";
     }},
    {"font_garbage", "fonts/ComicNeue-Bold.otf", [] { return randomBytes(60000, 9); }, Document::Read,
     "ComicNeue-Bold.otf"},
};

// Damage that the library loader refuses: start-up stops before any window with one line.
const Row kRefusedRows[] = {
    {"art_missing", "art/home/guide.svg", gone, Document::Read, "art/home/guide.svg"},
    {"font_missing", "fonts/ComicNeue-Bold.otf", gone, Document::Read, "fonts/ComicNeue-Bold.otf"},
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// [SECTION] running the program

struct Ran {
    int status = -1;  // exit status, or 128 + signal, or -1 when it had to be killed
    std::string out, err;
};

/// Runs the program with a time limit; SIGINT at `interruptAfter` seconds when given (the window's
/// close), SIGKILL at the limit.
Ran runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double limitSeconds,
               double interruptAfter = 0) {
    fs::path outFile = fs::temp_directory_path() / ("jt-bad-assets-" + std::to_string(getpid()) + ".out");
    fs::path errFile = outFile;
    errFile += ".err";
#if defined(__SANITIZE_ADDRESS__)
    fs::path suppressions = fs::temp_directory_path() / ("jt-bad-assets-" + std::to_string(getpid()) + ".supp");
    std::ofstream(suppressions) << "leak:IMG_LoadSizedSVG_RW\n";
#endif
    pid_t pid = fork();
    if (pid == 0) {
#if defined(__SANITIZE_ADDRESS__)
        auto append = [](const char* name, const std::string& more) {
            const char* was = getenv(name);
            setenv(name, ((was && *was) ? std::string(was) + ":" : std::string()).append(more).c_str(), 1);
        };
        append("ASAN_OPTIONS", "fast_unwind_on_malloc=0");
        append("LSAN_OPTIONS", "suppressions=" + suppressions.string());
#endif
        for (const auto& e : env) {
            auto eq = e.find('=');
            if (eq == std::string::npos) unsetenv(e.c_str());
            else setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        if (!freopen(outFile.c_str(), "w", stdout) || !freopen(errFile.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        std::string bin = JT_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    Ran r;
    int status = 0;
    bool interrupted = false;
    auto tidy = [&] {
        r.out = readAll(outFile);
        r.err = readAll(errFile);
        fs::remove(outFile);
        fs::remove(errFile);
#if defined(__SANITIZE_ADDRESS__)
        fs::remove(suppressions);
#endif
    };
    for (double t = 0;; t += 0.01) {
        pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (interruptAfter > 0 && !interrupted && t >= interruptAfter) {
            kill(pid, SIGINT);
            interrupted = true;
        }
        if (t >= limitSeconds) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            tidy();
            return r;
        }
        usleep(10000);
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    tidy();
    return r;
}

// [SECTION] the checks

class BadAssets : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        setMisuseAborts(false);
        copy_ = std::make_unique<AssetsCopy>(GetParam().name);
        auto content = GetParam().content();
        if (content) copy_->write(GetParam().file, *content);
        else copy_->remove(GetParam().file);
    }
    void TearDown() override { setMisuseAborts(true); }
    const fs::path& dir() const { return copy_->dir(); }
    std::unique_ptr<AssetsCopy> copy_;
};

bool anyLineNames(const std::vector<std::string>& lines, const std::string& what) {
    for (const auto& l : lines)
        if (l.find(what) != std::string::npos) return true;
    return false;
}

// Every text on screen: none holds an expanded entity bomb or a file of the machine.
void expectTextsClean(DisplayObject& root, const std::string& where) {
    for (size_t i = 0; i < root.childCount(); ++i) {
        DisplayObject* c = root.childAt(i);
        if (auto* t = dynamic_cast<TextField*>(c)) {
            EXPECT_LT(t->text().size(), 100000u) << where << ": " << c->name();
            EXPECT_EQ(t->text().find("root:"), std::string::npos) << where << ": " << c->name();
            EXPECT_EQ(t->text().find("lollollol"), std::string::npos) << where << ": " << c->name();
        }
        expectTextsClean(*c, where);
    }
}

// The texts a screen fills from the document (title, card text, list captions), in display order.
std::vector<std::string> documentTexts(const DisplayObject& root) {
    std::vector<std::string> out;
    for (size_t i = 0; i < root.childCount(); ++i) {
        const DisplayObject* c = root.childAt(i);
        if (auto* t = dynamic_cast<const TextField*>(c);
            t && (c->name() == "captTitlePart" || c->name() == "captInfoPart" || c->name() == "captNavPart"))
            out.push_back(c->name() + ": " + t->text());
        auto inner = documentTexts(*c);
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

TEST_P(BadAssets, StartUpLoadsTheLibrary) {
    std::string error;
    EXPECT_TRUE(app::loadLesson(dir(), error)) << error;
    Ran r = runProgram({"--check-library", "--assets", dir().string()}, {}, 60);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "library ok\n");
}

class RefusedAssets : public BadAssets {};

// Start-up stops before any frame with one line naming the file: no window opens half-drawn.
TEST_P(RefusedAssets, StartUpStopsWithOneLineNamingTheFile) {
    const Row& row = GetParam();
    std::string error;
    EXPECT_FALSE(app::loadLesson(dir(), error));
    EXPECT_NE(error.find(row.trace), std::string::npos) << error;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check-library"}, {"--screenshot", (dir() / "shot.png").string()}}) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--assets", dir().string()});
        Ran r = runProgram(all, {}, 60);
        EXPECT_EQ(r.status, 1) << args[0] << ":\n" << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args[0] << ", one line:\n" << r.err;
        EXPECT_NE(r.err.find(row.trace), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir() / "shot.png"));
}

// The headless tour with every invariant checked after each step; the screens that read data.xml get
// it or keep their drawn texts and stay silent.
TEST_P(BadAssets, HeadlessTourKeepsEveryInvariant) {
    const Row& row = GetParam();
    std::string error;
    auto lesson = app::loadLesson(dir(), error);
    ASSERT_TRUE(lesson) << error;
    app::SoakSession s(*lesson, dir(), 3);
    app::SoakChecker checker(*lesson);
    s.host().frames(30);
    int documentScreens = 0;
    for (const app::TourStep& step : app::lessonTour()) {
        size_t logAt = s.host().audio().log().size();
        if (step.tap == "back") {
            s.host().back();
        } else {
            DisplayObject* o = app::resolvePath(s.main(), step.tap, error);
            ASSERT_TRUE(o && o->stageBounds()) << step.tap << ": " << error;
            s.host().tapAt(o->stageBounds()->centre());
        }
        s.host().frames(step.frames);
        for (const auto& f : checker.check(s)) ADD_FAILURE() << "after " << step.tap << ": " << f;
        ASSERT_EQ(s.main().currentLabel(), step.section) << "after " << step.tap;
        expectTextsClean(s.main(), step.section);
        // The screen of the section, if it reads the document: has it, or plays nothing.
        for (size_t i = 0; i < s.main().childCount(); ++i) {
            DisplayObject* screen = s.main().childAt(i);
            auto doc = screen->field("myXML");
            if (!doc || !step.move) continue;
            ++documentScreens;
            bool read = !std::holds_alternative<std::monostate>(*doc);
            EXPECT_EQ(read, row.document == Document::Read) << screen->className();
            int narrations = 0;
            const auto& log = s.host().audio().log();
            for (size_t k = logAt; k < log.size(); ++k)
                narrations += log[k].rfind("sound play mp3/", 0) == 0 && log[k].rfind("sound play mp3/_", 0) != 0;
            if (row.document == Document::Read) {
                EXPECT_GE(narrations, 1) << screen->className() << " narrates once its document is read";
            } else {
                EXPECT_EQ(narrations, 0) << screen->className() << " narrated without its document";
                auto drawn = s.host().stage().make(screen->className());
                ASSERT_TRUE(drawn);
                EXPECT_EQ(documentTexts(*screen), documentTexts(*drawn))
                    << screen->className() << " keeps the texts of its artwork";
            }
        }
    }
    std::cout << "[ info     ] " << documentScreens << " sub-screens read data.xml on this tour\n";
}

// The real backends: SDL_mixer decoding on the dummy driver, threaded reads, the software renderer
// drawing each stop of the tour. A sound that cannot be decoded is told to the trace log and stays
// silent; one cut short plays what it has.
TEST_P(BadAssets, RealBackendsTourEndsWithoutCrashOrMisuse) {
    const Row& row = GetParam();
    std::string error;
    auto lesson = app::loadLesson(dir(), error);
    ASSERT_TRUE(lesson) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::BackendLessonDef def;
    def.assets = dir();
    app::BackendLesson run(*lesson, def);
    ASSERT_TRUE(run.audioOpen()) << run.audioError();
    run.frames(30);
    std::vector<std::string> trace = run.takeTrace();
    for (const app::TourStep& step : app::lessonTour()) {
        if (step.tap == "back") run.stage().keyDown(Key::Back);
        else ASSERT_TRUE(run.tap(step.tap)) << step.tap;
        run.frames(step.frames);
        EXPECT_EQ(run.main().currentLabel(), step.section) << "after " << step.tap;
        for (auto& l : run.takeTrace()) trace.push_back(std::move(l));
    }
    for (const auto& l : trace) EXPECT_NE(l.rfind("error:", 0), 0u) << l;
    if (*row.trace) {
        EXPECT_TRUE(anyLineNames(trace, row.trace)) << "a trace line names " << row.trace;
    }
    if (row.heard != Heard::NotASound) {
        auto* mixer = dynamic_cast<sdl::MixerAudio*>(&run.stage().audio());
        ASSERT_TRUE(mixer);
        Sound damaged(*mixer, row.file);
        // Looped: the sound plays in real time and one cut short lasts about a tenth of a second, less
        // than three turns may take on a busy machine.
        SoundChannel c = damaged.play(0, sdl::kLoopForever);
        run.frames(3);
        EXPECT_EQ(mixer->playing(c.id()), row.heard == Heard::Plays) << row.file;
        Sound intact(*mixer, "mp3/_SFX_correct.mp3");
        SoundChannel d = intact.play(0, 2);
        run.frames(3);
        EXPECT_TRUE(mixer->playing(d.id())) << "an intact sound plays beside it";
    }
}

// The program's own screenshot of the home screen through the software renderer: it finishes, and the
// picture is a whole screen, not a blank one, whatever the damaged art or font.
TEST_P(BadAssets, ScreenshotIsAWholeScreen) {
    fs::path shot = dir() / "shot.png";
    Ran r = runProgram({"--screenshot", shot.string(), "--frames", "45", "--assets", dir().string()}, {}, 120);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    auto png = sdl::readPng(shot.string(), &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 1080);
    EXPECT_EQ(png->height, 1920);
    std::set<uint32_t> colours;
    for (int y = 0; y < png->height; y += 16)
        for (int x = 0; x < png->width; x += 16) colours.insert(png->at(x, y));
    EXPECT_GT(colours.size(), 20u) << "the home screen is drawn";
}

INSTANTIATE_TEST_SUITE_P(Rows, BadAssets, ::testing::ValuesIn(kRows), [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Rows, RefusedAssets, ::testing::ValuesIn(kRefusedRows),
                         [](const auto& info) { return info.param.name; });

// [SECTION] the machine: no audio device, no display

TEST(BadMachine, NoAudioDeviceRunsSilentAndSaysSo) {
    Ran r = runProgram({}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=nosuchdriver"}, 30, 3);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("running without sound"), std::string::npos) << r.err;
}

TEST(BadMachine, NoDisplayStopsWithOneClearLine) {
    Ran r = runProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 20);
    EXPECT_EQ(r.status, 1) << "the program must stop by itself, not run without a window:\n" << r.err;
    EXPECT_NE(r.err.find("cannot open a window"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace jt::test
