// Checks of the turntable models and guide characters in assets/library/models.xml: every class the
// panels and the quiz place exists with its frame count, each frame shows one picture in the box the
// screens lay out, the picture exists and is not blank, and neighbouring frames show visibly different
// pictures (on a turn, the last frame and the first too); a character's loop moves.

#include "app/lesson.h"
#include "engine/graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
const std::string kAssets = JT_ASSETS_DIR;

enum class Motion { Turn, Swing, Loop };

struct Clazz {
    std::string name;
    int frames;
    Motion motion;
    int w, h;
};

// The classes the screens place, as the panels and the quiz name them.
std::vector<Clazz> classes() {
    std::vector<Clazz> c;
    auto turn = [&](const std::string& base, int parts) {
        c.push_back({"mc3D" + base, 16, Motion::Turn, 640, 640});
        for (int i = 1; i <= parts; ++i) c.push_back({"mc3D" + base + std::to_string(i), 16, Motion::Turn, 640, 640});
    };
    turn("Hidung", 3);
    turn("BMata", 9);
    turn("TelingaAll", 9);
    turn("TelingaDalam", 6);
    turn("Lidah", 5);
    turn("Kulit", 6);
    turn("Jantung", 6);
    c.push_back({"mc3DPlMata", 17, Motion::Swing, 640, 640});
    for (int i = 1; i <= 4; ++i) c.push_back({"mc3DPlMata" + std::to_string(i), 17, Motion::Swing, 640, 640});
    for (const char* n : {"mcChar02", "mcChar03", "mcChar04", "mcChar05", "mcChar06", "mcChar08", "mcChar11",
                          "mcChar13", "mcCharCloseSerius", "mcCharCloseHappy", "mcCharCloseSad"})
        c.push_back({n, 0, Motion::Loop, 360, 480});
    return c;
}

void PrintTo(const Clazz& c, std::ostream* os) { *os << c.name; }

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;  // one RGBA8888 value a pixel
};

// Decodes a picture with the program's own image reader, at its own size.
Pixels decode(const std::string& path) {
    Pixels p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(s);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    p.rgba.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.rgba[static_cast<size_t>(y) * p.w], static_cast<const uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(p.w) * 4);
    SDL_FreeSurface(c);
    return p;
}

int channel(uint32_t px, int shift) { return static_cast<int>((px >> shift) & 0xFF); }

// Share of pixels whose colour or opacity differs by more than a faint shade.
double changed(const Pixels& a, const Pixels& b) {
    if (a.w != b.w || a.h != b.h) return 1.0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        int d = 0;
        for (int s : {0, 8, 16, 24}) d = std::max(d, std::abs(channel(a.rgba[i], s) - channel(b.rgba[i], s)));
        if (d > 24) ++n;
    }
    return static_cast<double>(n) / static_cast<double>(a.rgba.size());
}

double opaque(const Pixels& p) {
    size_t n = 0;
    for (uint32_t px : p.rgba) n += channel(px, 0) > 128;
    return p.rgba.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(p.rgba.size());
}

class ModelsTest : public ::testing::TestWithParam<Clazz> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        lesson = jt::app::loadLesson(kAssets, error).release();
        ASSERT_NE(lesson, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete lesson;
        lesson = nullptr;
    }
    static jt::app::Lesson* lesson;
};
jt::app::Lesson* ModelsTest::lesson = nullptr;

// The one picture a clip shows on a frame; fails when there is none or more than one.
const jt::Image* picture(const jt::Clip& clip) {
    const jt::Image* found = nullptr;
    int count = 0;
    for (size_t i = 0; i < clip.childCount(); ++i)
        if (auto* img = dynamic_cast<const jt::Image*>(clip.childAt(i))) {
            found = img;
            ++count;
        }
    return count == 1 ? found : nullptr;
}

TEST_P(ModelsTest, EveryFrameShowsItsOwnPictureDifferentFromItsNeighbours) {
    const Clazz& c = GetParam();
    ASSERT_NE(lesson, nullptr);
    std::unique_ptr<jt::Clip> clip = lesson->library->make(c.name);
    ASSERT_NE(clip, nullptr) << c.name << " is not in the library";
    if (c.motion == Motion::Loop) {
        EXPECT_GE(clip->totalFrames(), 12) << "a character's loop is a short animation";
    } else {
        EXPECT_EQ(clip->totalFrames(), c.frames);
    }
    const int frames = clip->totalFrames();
    std::vector<Pixels> pics;
    std::vector<std::string> paths;
    for (int f = 1; f <= frames; ++f) {
        clip->stopAt(f);
        const jt::Image* img = picture(*clip);
        ASSERT_NE(img, nullptr) << c.name << " frame " << f << " shows no single picture";
        EXPECT_EQ(img->boxWidth(), c.w) << c.name << " frame " << f;
        EXPECT_EQ(img->boxHeight(), c.h) << c.name << " frame " << f;
        EXPECT_EQ(img->x(), 0);
        EXPECT_EQ(img->y(), 0);
        const std::string path = kAssets + "/" + img->path();
        Pixels p = decode(path);
        ASSERT_GT(p.w, 0) << path << " does not decode";
        EXPECT_NEAR(static_cast<double>(p.w) / p.h, static_cast<double>(c.w) / c.h, 0.01) << path;
        EXPECT_GT(opaque(p), 0.05) << path << " is nearly empty";
        paths.push_back(img->path());
        pics.push_back(std::move(p));
    }
    if (c.motion == Motion::Loop) {
        // A character moves: some frame of its loop differs clearly from the first.
        double most = 0;
        for (int i = 1; i < frames; ++i) most = std::max(most, changed(pics[0], pics[i]));
        EXPECT_GT(most, 0.01) << c.name << " stands still";
        return;
    }
    // A still frame would make a drag feel stuck; a turn also joins its last frame to its first.
    const int pairs = c.motion == Motion::Turn ? frames : frames - 1;
    for (int i = 0; i < pairs; ++i) {
        const int j = (i + 1) % frames;
        EXPECT_GT(changed(pics[i], pics[j]), 0.01) << paths[i] << " and " << paths[j] << " look the same";
    }
}

// The whole ear's small parts carry their name and a leader line over the frames; the label stays
// inside the model's box, so the model shows as large as before and its scrub rule is unchanged.
TEST(ModelLabels, TheWholeEarsSmallPartsAreNamedOnEveryFrameWithoutGrowingTheModel) {
    std::string error;
    std::unique_ptr<jt::app::Lesson> lesson = jt::app::loadLesson(kAssets, error);
    ASSERT_NE(lesson, nullptr) << error;
    const std::pair<const char*, const char*> parts[] = {{"mc3DTelingaAll4", "Gendang Telinga"},
                                                         {"mc3DTelingaAll5", "Tulang-tulang Pendengaran"},
                                                         {"mc3DTelingaAll8", "Sakulus & Utrikulus"}};
    for (const auto& [cls, name] : parts) {
        std::unique_ptr<jt::Clip> clip = lesson->library->make(cls);
        ASSERT_NE(clip, nullptr) << cls;
        EXPECT_EQ(clip->totalFrames(), 16) << cls;
        int named = 0;
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->stopAt(f);
            EXPECT_EQ(clip->width(), 640) << cls << " frame " << f;
            EXPECT_EQ(clip->height(), 640) << cls << " frame " << f;
            for (size_t i = 0; i < clip->childCount(); ++i) {
                auto* t = dynamic_cast<const jt::TextField*>(clip->childAt(i));
                if (!t) continue;
                EXPECT_EQ(t->text(), name) << cls << " frame " << f;
                EXPECT_FALSE(clip->childAt(i)->pointerTarget());
                ++named;
            }
        }
        EXPECT_GE(named, 12) << cls << ": the name shows while the part is in sight, on most of the turn";
    }
}

INSTANTIATE_TEST_SUITE_P(All, ModelsTest, ::testing::ValuesIn(classes()),
                         [](const ::testing::TestParamInfo<Clazz>& i) { return i.param.name; });

}  // namespace
