#pragma once
// Organ explorer panels driven through the real library and the headless stage.

#include <fstream>
#include <sstream>

#include "content/content_document.h"
#include "engine/graphics.h"
#include "panels/panel_tables.h"
#include "tests/support/lesson_fixture.h"

namespace jt::test {

using Lines = std::vector<std::string>;
inline const std::string kClick = "sound play mp3/_SFX_click.mp3 loops=0 volume=1";
inline std::string played(const std::string& file) { return "sound play " + file + " loops=0 volume=1"; }
inline std::string stopped(const std::string& file) { return "sound stop " + file; }

/// The lesson's own content document, to compare what the panels show with.
inline const content::ContentDocument& lessonDocument() {
    static const content::ContentDocument doc = [] {
        std::ifstream in(std::string(JT_ASSETS_DIR) + "/data.xml", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto d = content::ContentDocument::parse(text.str());
        if (!d) ADD_FAILURE() << "assets/data.xml does not parse";
        return d ? std::move(*d) : *content::ContentDocument::parse("<ROOT/>");
    }();
    return doc;
}

class PanelTest : public LessonTest {
protected:
    PanelTest() = default;
    explicit PanelTest(const LessonOptions& o) : LessonTest(o) {}

    /// Home first, then the main stage straight to a panel's section; the document has arrived and
    /// the sound log is empty unless arrive is false.
    void open(const panels::PanelTable& t, bool arrive = true) {
        table = &t;
        startHome();
        main->playFrom(t.label);
        if (arrive) frames(1);
        sounds();
    }
    std::string p(const std::string& name) const { return "subScreen." + name; }
    std::string button(int i) const { return p("navPartCont." + table->listButton(i)); }
    std::string model(int i) const { return p(table->model(i)); }
    std::string character(int i) const { return p(table->character(i)); }
    std::string text(const std::string& path) {
        auto* t = dynamic_cast<TextField*>(at(path));
        return t ? t->text() : "?";
    }
    std::string title(int i) const {
        return lessonDocument().text(std::string(table->entries[i].source) + "/KET(infoTitle)");
    }
    std::string content(int i) const {
        return lessonDocument().text(std::string(table->entries[i].source) + "/KET(infoContent)");
    }
    /// Opens the list drawer and lets its slide end.
    void openList() {
        tap(p("btnTitlePart"));
        frames(16);
    }
    /// The indexes whose model (or character) is visible.
    std::vector<int> visibleModels() {
        std::vector<int> v;
        for (int i = 0; i < table->size(); ++i)
            if (at(model(i))->visible()) v.push_back(i);
        return v;
    }
    std::vector<int> visibleCharacters() {
        std::vector<int> v;
        for (int i = 0; i < table->size(); ++i)
            if (at(character(i))->visible()) v.push_back(i);
        return v;
    }

    const panels::PanelTable* table = nullptr;
};

}  // namespace jt::test
