#pragma once
// Pictures with per-pixel alpha blended by loops of our own. SDL's software blitter has a fast path for
// art with per-pixel alpha, and one for opaque art at an alpha below 255, but none for both at once: a
// card fading in over a whole-window background cost it three times its unfaded draw. Its path for
// unfaded art blends every pixel, one or two at a time, even where the art is wholly opaque or shows
// nothing. These loops give the very pixels that blitter gives (the same integer formulas, to the bit),
// four at a time, copying what is opaque and skipping what shows nothing.

#include <cstdint>

namespace jt::sdl {

/// Blends w x h pixels of src (ARGB8888, straight alpha) over dst at alpha (0..254), as SDL's software
/// blitter does with blending and that alpha modulation: dst holds XRGB8888 pixels (their top byte is
/// left 0, as that blitter leaves it), or ARGB8888 ones when dstAlpha (their alpha is blended too).
/// Pitches are in bytes.
void blendFaded(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint8_t alpha,
                bool dstAlpha);

/// Blends w x h pixels of src (ARGB8888, straight alpha) over dst at full alpha, as SDL's software
/// blitter does with blending and no modulation: dst holds XRGB8888 or ARGB8888 pixels, and every
/// byte of a pixel is blended as that blitter blends it (the top byte of an XRGB8888 one too, which
/// nothing shows). Pitches are in bytes.
void blendOver(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h);

}  // namespace jt::sdl
