#pragma once
// Faded pictures blended by a loop of our own. SDL's software blitter has a fast path for art with
// per-pixel alpha, and one for opaque art at an alpha below 255, but none for both at once: a card
// fading in over a whole-window background cost it three times its unfaded draw. This loop gives the
// very pixels that blitter gives (the same integer formula, to the bit) in about a third of its time.

#include <cstdint>

namespace jt::sdl {

/// Blends w x h pixels of src (ARGB8888, straight alpha) over dst at alpha (0..254), as SDL's software
/// blitter does with blending and that alpha modulation: dst holds XRGB8888 pixels (their top byte is
/// left 0, as that blitter leaves it), or ARGB8888 ones when dstAlpha (their alpha is blended too).
/// Pitches are in bytes.
void blendFaded(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint8_t alpha,
                bool dstAlpha);

}  // namespace jt::sdl
