#include "engine/render.h"

#include "engine/display_object.h"
#include "engine/graphics.h"

namespace jt {
namespace {
void walk(const DisplayObject& o, Renderer& r, const Transform& parentToStage, double parentAlpha) {
    if (!o.visible()) return;
    double alpha = parentAlpha * o.alpha();
    if (alpha <= 0) return;
    Transform t = o.transform().then(parentToStage);
    bool clipped = false;
    if (o.mask()) {
        r.pushClip(t.apply(*o.mask()));
        clipped = true;
    }
    if (auto* img = dynamic_cast<const Image*>(&o))
        r.drawImage(*img, t, alpha);
    else if (auto* txt = dynamic_cast<const TextField*>(&o))
        r.drawText(*txt, t, alpha);
    else if (auto* fill = dynamic_cast<const Fill*>(&o))
        r.drawFill(*fill, t, alpha);
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.childAt(i), r, t, alpha);
    if (clipped) r.popClip();
}
}  // namespace

void renderTree(const DisplayObject& root, Renderer& renderer) {
    for (size_t i = 0; i < root.childCount(); ++i) walk(*root.childAt(i), renderer, Transform{}, 1.0);
}

}  // namespace jt
