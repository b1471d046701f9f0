#pragma once
// What a renderer draws: the visible tree, back to front, in stage coordinates.

#include "engine/geometry.h"

namespace jt {

class Fill;
class Image;
class TextField;
class DisplayObject;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws an image's box, placed by t (own coordinates to stage), with the accumulated alpha.
    virtual void drawImage(const Image& image, const Transform& t, double alpha) = 0;
    virtual void drawText(const TextField& text, const Transform& t, double alpha) = 0;
    virtual void drawFill(const Fill& fill, const Transform& t, double alpha) = 0;
    /// Restricts drawing to a stage rectangle until the matching popClip (nested clips intersect).
    virtual void pushClip(const Rect& stageRect) = 0;
    virtual void popClip() = 0;
};

/// Walks the visible tree under root and hands every image and text to the renderer.
void renderTree(const DisplayObject& root, Renderer& renderer);

}  // namespace jt
