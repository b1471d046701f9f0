#pragma once
// Leaf display objects: images drawn from art files and text fields.

#include <cstdint>
#include <string>

#include "engine/display_object.h"

namespace jt {

/// The number of an art path, the same for the same path in the whole process (0 for the first path
/// asked for, then 1, ...). Safe from any thread.
uint32_t artIdOf(const std::string& path);

/// An SVG or PNG image, drawn into the box (0, 0, w, h) of its own coordinates.
class Image : public DisplayObject {
public:
    Image(std::string path, double w, double h) : DisplayObject(Kind::Image), path_(std::move(path)), w_(w), h_(h) {}
    const std::string& path() const { return path_; }
    /// The same number for the same path, in every image of the process: renderers find their art
    /// by it without hashing the path again at every draw. Found when first asked for (an image never
    /// drawn never needs it); ask from one thread at a time.
    uint32_t artId() const {
        if (artId_ == kNoArtId) artId_ = artIdOf(path_);
        return artId_;
    }
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    std::optional<Rect> contentBounds() const override { return Rect{0, 0, w_, h_}; }

private:
    static constexpr uint32_t kNoArtId = UINT32_MAX;
    std::string path_;
    mutable uint32_t artId_ = kNoArtId;
    double w_, h_;
};

/// A rectangle of one colour (RGBA) filling the box (0, 0, w, h): drawn without rasterising any art.
class Fill : public DisplayObject {
public:
    Fill(uint32_t rgba, double w, double h) : DisplayObject(Kind::Fill), rgba_(rgba), w_(w), h_(h) {}
    uint32_t color() const { return rgba_; }
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    std::optional<Rect> contentBounds() const override { return Rect{0, 0, w_, h_}; }

private:
    uint32_t rgba_;
    double w_, h_;
};

enum class Align { Left, Center, Right };

struct TextStyle {
    std::string font;             ///< font file, relative to the assets folder
    double size = 32;             ///< in stage pixels
    uint32_t color = 0x333333ff;  ///< RGBA
    Align align = Align::Left;
    bool wrap = true;  ///< wrap at the box width; line breaks always start a new line
};

/// Text in a box (0, 0, w, h) of its own coordinates; the text may hold line breaks.
class TextField : public DisplayObject {
public:
    TextField(TextStyle style, double w, double h)
        : DisplayObject(Kind::Text), style_(std::move(style)), w_(w), h_(h) {}
    const std::string& text() const { return text_; }
    void setText(std::string t) {
        text_ = std::move(t);
        ++revision_;
    }
    const TextStyle& style() const { return style_; }
    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    /// Grows with every change of the text (renderers cache by it).
    uint64_t revision() const { return revision_; }
    std::optional<Rect> contentBounds() const override { return Rect{0, 0, w_, h_}; }

private:
    TextStyle style_;
    double w_, h_;
    std::string text_;
    uint64_t revision_ = 0;
};

}  // namespace jt
