// Prints the fitting report of the lesson texts: every info-card text of data.xml that a panel or
// page shows, every page of content/pages.xml and every question of content/questions.xml, with its travel, its measured
// height and whether it fits (see text_fit.h and docs/layout.md). Exit status 1 when one does not.

#include "tools/measure/text_fit.h"

#include <cstdio>

using namespace jt::measure;
using jt::content::ContentDocument;

namespace {

// An unreadable file returns nullopt before any parsing, so the caller tests one empty result
// whether reading or parsing went wrong.
std::optional<ContentDocument> load(const std::string& path) {
    const auto text = read_file(path);
    if (!text) return std::nullopt;
    return ContentDocument::parse(*text);
}

}  // namespace

// Exit status 2 means the report could not be made (SDL_ttf, fonts or documents); 1 means it ran
// to the end and at least one text failed.
int main(int argc, char** argv) {
    // Without an argument the folder is taken relative to the working directory.
    const std::string assets = argc > 1 ? argv[1] : "assets";
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 2;
    }
    int failures = 0;
    {
        // Lives in an inner block so that its destructor closes the fonts before TTF_Quit below
        // shuts SDL_ttf down.
        Fonts fonts;
        // Fails if even one font is missing, so the measuring below can use each font without a
        // null check.
        if (!fonts.open(assets + "/fonts")) {
            std::fprintf(stderr, "cannot open the Andika fonts in %s/fonts\n", assets.c_str());
            return 2;
        }
        const auto data = load(assets + "/data.xml");
        const auto pages = load(assets + "/content/pages.xml");
        const auto questions = load(assets + "/content/questions.xml");
        if (!data || !pages || !questions) {
            std::fprintf(stderr, "cannot read or parse data.xml, content/pages.xml or content/questions.xml\n");
            return 2;
        }

        std::printf("Info card: window %d x %d, text wrapped at %d px, Andika-Regular %d px, line skip %d px\n",
                    kInfoWidth, kInfoVisible, kInfoWrap, kReadingSize, TTF_FontLineSkip(fonts.reading));
        std::string screen;
        // A heading is printed when the screen changes, which relies on info_entries() keeping the
        // entries of one panel together.
        for (const InfoEntry& e : info_entries()) {
            if (e.screen != screen) {
                screen = e.screen;
                std::printf("%s\n    %-48s %6s %7s %6s %8s  %s\n", screen.c_str(), "text", "travel", "height", "lines",
                            "overflow", "verdict");
            }
            const int h = info_card_height(fonts.reading, data->text(e.text));
            // With travel 100, a height of 605 overflows by 105 and passes, since up to 110 is
            // readable; a height of 615 overflows by 115 and hides the last line.
            const Verdict v = judge(h - kInfoVisible, e.travel, kInfoPadBottom);
            failures += v.ok ? 0 : 1;
            // The padding comes off before the division: at a line skip of 55, height 185 gives
            // (185 - 20) / 55 = 3 lines.
            std::printf("    %-48s %6d %7d %6d %8d  %s\n", e.text.c_str(), e.travel, h,
                        (h - kInfoPadTop - kInfoPadBottom) / TTF_FontLineSkip(fonts.reading), v.overflow,
                        v.ok ? "ok" : v.why.c_str());
        }

        std::printf(
            "\nPage sheet: from y %d, %d px wide, text wrapped at %d px; a long card's window at most %d px, "
            "a sheet without one at most %d px\n",
            kPageTop, kPageSheetWidth, kPageWrap, kPageMaxWindow, kPageMaxText);
        std::printf("%-34s %6s %7s %7s %8s  %s\n", "page", "travel", "height", "window", "overflow", "verdict");
        for (const PageEntry& p : page_entries()) {
            const PageLayout layout = page_layout(fonts, *pages, p.label);
            // Height 2000 with travel 500 leaves a window of 1500, an overflow of -58 against
            // 1558. With travel 0 the whole height is held against 1560.
            const Verdict v = judge_page(layout.height, p.travel);
            failures += v.ok ? 0 : 1;
            std::printf("%-34s %6d %7d %7d %8d  %s\n", p.label.c_str(), p.travel, layout.height,
                        layout.height - p.travel, v.overflow, v.ok ? "ok" : v.why.c_str());
            // Title and opening first, then each section's heading and body.
            for (size_t i = 3; i < layout.blocks.size(); i += 2) {
                // Headings sit at even indexes from 2, each followed by its body, so i - 1 names
                // the section. A page without sections has two blocks and skips the loop.
                const PageBlock& body = layout.blocks[i];
                std::printf("    %-30s body %4d px, %2d lines\n", layout.blocks[i - 1].text.c_str(), body.height,
                            body.height / TTF_FontLineSkip(fonts.body));
            }
        }

        std::printf("\nQuestions: question at most %d lines of %d px, options one line of at most %d px\n",
                    kQuestionMaxLines, kQuestionWrap, kOptionWidth);
        for (const char* quiz : {"AI", "PD"}) {
            // The bounds are fixed here, not read from the document: a question numbered above 10
            // is not measured until this limit is raised.
            for (int n = 1; n <= 10; ++n) {
                const std::string base = std::string("KUIS(") + quiz + ")/SOAL(" + std::to_string(n) + ")";
                // An empty question has height 0 and a failed rendering -1; both divide to 0
                // lines, which the lower bound of the check below rejects.
                const int lines = wrapped_height(fonts.question, questions->text(base + "/TANYA"), kQuestionWrap) /
                                  TTF_FontLineSkip(fonts.question);
                int widest = 0;
                for (const char* opt : {"A", "B", "C", "D"})
                    widest = std::max(widest, line_width(fonts.option, questions->text(base + "/JAWAB(" + opt + ")")));
                const bool ok = lines >= 1 && lines <= kQuestionMaxLines && widest <= kOptionWidth;
                // A question counts once, even when both its line count and an option are too
                // long.
                failures += ok ? 0 : 1;
                std::printf("%-34s lines %d, widest option %3d px  %s\n", base.c_str(), lines, widest,
                            ok ? "ok" : "too long");
            }
        }
    }
    TTF_Quit();
    std::printf("\n%s\n", failures == 0 ? "all texts fit" : (std::to_string(failures) + " texts do not fit").c_str());
    return failures == 0 ? 0 : 1;
}
