// What the page's tests read of the lesson running in the browser (tests/web): an object's label,
// frame, visibility and stage bounds, or one of its fields, by the scenario runner's paths.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

#include <string>

#include "app/paths.h"
#include "engine/clip.h"
#include "engine/field.h"
#include "engine/format.h"
#include "engine/graphics.h"
#include "engine/sdl/web_host.h"
#include "engine/stage.h"

namespace {

std::string gAnswer;

jt::Clip* mainStage() {
    jt::Stage* stage = jt::sdl::webStage();
    if (!stage) return nullptr;
    for (size_t i = 0; i < stage->childCount(); ++i)
        if (auto* c = dynamic_cast<jt::Clip*>(stage->childAt(i))) return c;
    return nullptr;
}

std::string error(const std::string& why) { return "{\"error\":" + jt::jsonString(why) + "}"; }

std::string probe(const std::string& path, const std::string& name) {
    jt::Clip* main = mainStage();
    if (!main) return error("the lesson is not running");
    std::string why;
    jt::DisplayObject* o = jt::app::resolvePath(*main, path, why);
    if (!o) return error(why);
    if (!name.empty()) {
        auto v = o->field(name);
        return v ? jt::formatField(*v) : error("'" + path + "' has no field '" + name + "'");
    }
    auto* clip = dynamic_cast<jt::Clip*>(o);
    std::string out = "{\"label\":" + jt::jsonString(clip ? clip->currentLabel() : "") +
                      ",\"frame\":" + std::to_string(clip ? clip->currentFrame() : 1) +
                      ",\"visible\":" + (o->visible() ? "true" : "false");
    if (auto b = o->stageBounds())
        out += ",\"x\":" + jt::formatNumber(b->x) + ",\"y\":" + jt::formatNumber(b->y) +
               ",\"w\":" + jt::formatNumber(b->w) + ",\"h\":" + jt::formatNumber(b->h);
    if (auto* t = dynamic_cast<jt::TextField*>(o)) out += ",\"text\":" + jt::jsonString(t->text());
    return out + "}";
}

}  // namespace

extern "C" {

/// PATH alone: a JSON object with the object's label, frame, visibility, stage bounds and text; PATH and
/// NAME: the field's value as the scenario runner prints it; {"error": …} when there is none.
EMSCRIPTEN_KEEPALIVE const char* jt_web_probe(const char* path, const char* name) {
    gAnswer = probe(path ? path : "", name ? name : "");
    return gAnswer.c_str();
}

}  // extern "C"

#endif
