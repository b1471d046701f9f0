#pragma once
// What a renderer draws: the visible tree, back to front, in stage coordinates.

#include <memory>
#include <string>
#include <vector>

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

/// A picture the tree may show soon: an image that exists but is hidden, or one placed on a frame of
/// a clip's timeline that its playhead is not on (nested symbols included).
struct ArtUse {
    std::string path;
    Transform toStage;    ///< where its box would be drawn from, as drawn now
    double w = 0, h = 0;  ///< its box
    /// How soon it may show: the frames a playing clip's playhead moves before it gets there, or, for a
    /// hidden picture or a frame the playhead would not reach by itself, 4 on top of the frames between
    /// (a tap or a script must move it), but 1 for the frame a clip said it will jump to (expect());
    /// nested symbols add theirs to their placement's.
    int distance = 0;
};

/// Collects the pictures under root that are not drawn now but may be next, at most limit of them,
/// nearest first where it must choose.
std::vector<ArtUse> collectArtAhead(const DisplayObject& root, size_t limit);
/// The same for one object on the stage and what it holds, where it stands now.
std::vector<ArtUse> collectArtAheadOf(const DisplayObject& object, size_t limit);

/// A text field that a placement not made yet would show, found as collectArtAhead finds pictures.
struct TextUse {
    std::shared_ptr<const TextField> field;  ///< made from the placement, on no stage
    Transform toStage;
    int distance = 0;
};

/// The text fields of placements under root that have no instance yet and are at most maxDistance
/// away (as ArtUse counts it); each is made anew from its placement.
std::vector<TextUse> collectTextsAhead(const DisplayObject& root, int maxDistance);

}  // namespace jt
