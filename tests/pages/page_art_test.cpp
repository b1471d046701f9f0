// The pages' artwork as the program draws it: the text blocks of each page, wrapped by SDL_ttf as the
// renderer wraps them, never overlap, stay below the top bar, and on a long card fit its travel: the
// first line in the window at rest, the last at the upper end.

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "app/lesson.h"
#include "engine/clip.h"
#include "engine/diagnostics.h"
#include "engine/graphics.h"
#include "pages/page_table.h"
#include "tests/engine/fixture.h"

namespace jt::test {
namespace {

constexpr double kTopBarButtonsEnd = 192;

class PageArtTest : public EngineTest {
protected:
    PageArtTest() : EngineTest(JT_ASSETS_DIR) {
        std::string error;
        lesson = app::loadLesson(JT_ASSETS_DIR, error);
        if (!lesson) ADD_FAILURE() << error;
        if (!TTF_WasInit()) TTF_Init();
    }
    ~PageArtTest() override {
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    }
    /// Height of a text field's text as the renderer wraps it (unhinted, at the box width).
    int measuredHeight(const TextField& t) {
        if (t.text().empty()) return 0;
        TTF_Font* f = font(t.style().font, int(t.style().size));
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, t.text().c_str(), SDL_Color{0, 0, 0, 255}, Uint32(t.boxWidth()));
        EXPECT_NE(s, nullptr) << t.text();
        const int h = s ? s->h : 0;
        SDL_FreeSurface(s);
        return h;
    }
    int measuredWidth(const TextStyle& style, const std::string& text) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font(style.font, int(style.size)), text.c_str(), &w, &h);
        return w;
    }
    struct Block {
        double top, bottom;
        std::string text;
    };
    /// The text blocks that are direct children of a clip, in reading order (own coordinates).
    std::vector<Block> blocks(const Clip& c) {
        std::vector<Block> out;
        for (size_t i = 0; i < c.childCount(); ++i)
            if (auto* t = dynamic_cast<const TextField*>(c.childAt(i)); t && !t->text().empty() && t->name().empty())
                out.push_back({t->y(), t->y() + measuredHeight(*t), t->text().substr(0, 30)});
        std::sort(out.begin(), out.end(), [](const Block& a, const Block& b) { return a.top < b.top; });
        return out;
    }
    void expectNoOverlap(const std::vector<Block>& b, const char* where) {
        for (size_t i = 1; i < b.size(); ++i)
            EXPECT_LE(b[i - 1].bottom, b[i].top)
                << where << ": '" << b[i - 1].text << "' runs into '" << b[i].text << "'";
    }
    TTF_Font* font(const std::string& file, int px) {
        auto key = std::make_pair(file, px);
        if (!fonts_.count(key)) {
            TTF_Font* f = TTF_OpenFont((std::string(JT_ASSETS_DIR) + "/" + file).c_str(), px);
            if (f) TTF_SetFontHinting(f, TTF_HINTING_NONE);
            fonts_[key] = f;
        }
        return fonts_[key];
    }
    std::unique_ptr<app::Lesson> lesson;

private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};

TEST_F(PageArtTest, EveryPagesTextFitsItsWindowAndItsCardsTravel) {
    ASSERT_TRUE(lesson);
    for (const pages::PageRow& row : pages::pageTable()) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<Clip> page = lesson->library->make(row.className);
        ASSERT_TRUE(page);
        auto* crumb = page->child<TextField>("txtBreadCrumb");
        ASSERT_TRUE(crumb);
        EXPECT_LE(measuredWidth(crumb->style(), row.breadcrumb), crumb->boxWidth()) << "the breadcrumb fits one line";

        if (row.card) {
            auto* card = page->child<Clip>(row.card->instance);
            ASSERT_TRUE(card);
            EXPECT_EQ(card->className(), row.card->cardClass);
            auto* indicator = page->child<Clip>("statScrollInfo");
            EXPECT_EQ(indicator->className(), "mcStatScroll");
            // The page never sets its indicator before the first move, and the indicator's first look
            // draws nothing: the page's own drawing under it says from the start that the text goes on.
            const Image* cue = nullptr;
            for (size_t i = 0; i < page->childCount() && page->childAt(i) != indicator; ++i)
                if (auto* img = dynamic_cast<const Image*>(page->childAt(i));
                    img && img->path().ends_with("pages/scroll-down.svg") && img->x() == indicator->x() &&
                    img->y() == indicator->y())
                    cue = img;
            EXPECT_TRUE(cue) << "the text-goes-on look is drawn under the indicator";
        }
        const bool longCard = row.card && !row.textSource;
        if (!longCard) {
            if (row.textSource) continue;  // the info card's texts come from data.xml (checked with the panels)
            const std::vector<Block> b = blocks(*page);
            ASSERT_FALSE(b.empty());
            expectNoOverlap(b, row.className);
            EXPECT_GE(b.front().top, kTopBarButtonsEnd);
            EXPECT_LE(b.back().bottom, 1920);
            continue;
        }
        auto* card = page->child<Clip>(row.card->instance);
        ASSERT_TRUE(card);
        ASSERT_TRUE(card->mask());
        const Rect window = *card->mask();  // in the card's coordinates, the card at rest
        EXPECT_EQ(card->x(), row.card->at.x);
        EXPECT_EQ(card->y(), row.card->at.top);
        EXPECT_GE(card->y() + window.y, kTopBarButtonsEnd) << "the card's window stays clear of the top bar";
        const std::vector<Block> b = blocks(*card);
        ASSERT_FALSE(b.empty());
        expectNoOverlap(b, row.className);
        EXPECT_GE(b.front().top, window.y) << "the first line shows at rest";
        EXPECT_LE(b.front().top, window.y + 60);
        const double travel = -row.card->recY;
        EXPECT_LE(b.back().bottom, window.bottom() + travel) << "the last line shows at the upper end";
        EXPECT_GE(b.back().bottom, window.bottom() + travel - 60) << "the travel is not much longer than the text";
        EXPECT_LE(card->y() + window.bottom(), 1920);
    }
}

}  // namespace
}  // namespace jt::test
