#include "engine/sdl/fade_blend.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jt::sdl {
namespace {

// x / 255 rounded down, exact for every x up to 65534 (every product of two bytes).
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// Two channels at once, each in 16 bits of x (0x00XX00YY times a byte): each divided by 255 as above.
inline uint32_t div255Pair(uint32_t x) { return (x + 0x00010001u + (x >> 8 & 0x00ff00ffu)) >> 8 & 0x00ff00ffu; }

// Per channel, with sa = p * alpha / 255 for a source pixel of alpha p:
//   out = c * sa / 255 + (255 - sa) * d / 255
// and for the alpha channel c = 255, so out = sa + (255 - sa) * d / 255. No sum passes 255, so the
// channels of a pair never carry into each other.
inline uint32_t blendPixel(uint32_t s, uint32_t d, uint32_t alpha, uint32_t keep) {
    const uint32_t sa = div255((s >> 24) * alpha), k = 255 - sa;
    const uint32_t rb = div255Pair((s & 0x00ff00ffu) * sa) + div255Pair((d & 0x00ff00ffu) * k);
    const uint32_t ag = div255Pair((0x00ff0000u | (s >> 8 & 0xffu)) * sa) + div255Pair((d >> 8 & 0x00ff00ffu) * k);
    return (rb | ag << 8) & keep;
}

// Unfaded, SDL's blitter takes each byte of a pixel as
//   out = c * a / 256 + d * (255 - a) / 256   (each quotient rounded down)
// with c = 255 for the alpha byte, and copies a pixel of alpha 255 and leaves one of alpha 0.
inline uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24, k = 255 - a;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t rb = ((s & 0x00ff00ffu) * a >> 8 & 0x00ff00ffu) + ((d & 0x00ff00ffu) * k >> 8 & 0x00ff00ffu);
    const uint32_t ag = ((0x00ff0000u | (s >> 8 & 0xffu)) * a >> 8 & 0x00ff00ffu) +
                        ((d >> 8 & 0x00ff00ffu) * k >> 8 & 0x00ff00ffu);
    return rb | ag << 8;
}

#if defined(__SSE2__)
// Two pixels a lane of 16 bits a channel: the unfaded formula above (products of two bytes fit 16
// bits unsigned).
inline __m128i overTwo(__m128i s, __m128i d, __m128i alphaLanes) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i c = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), a), 8);
    return _mm_add_epi16(c, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d), 8));
}

// Four pixels at a time: four opaque ones copied, four with nothing to see left as they are.
int overRowWide(const uint32_t* s, uint32_t* d, int w) {
    const __m128i zero = _mm_setzero_si128(), amask = _mm_set1_epi32(int(0xff000000u));
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i sa = _mm_and_si128(sv, amask);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero), opaque = _mm_cmpeq_epi32(sa, amask);
        const int clearBits = _mm_movemask_epi8(clear), opaqueBits = _mm_movemask_epi8(opaque);
        if (clearBits == 0xffff) continue;
        if (opaqueBits == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i lo = overTwo(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), alphaLanes);
        const __m128i hi = overTwo(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), alphaLanes);
        __m128i out = _mm_packus_epi16(lo, hi);
        // Pixels of alpha 255 are copied and those of alpha 0 kept, as the formula alone would not.
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, opaque), out),
                           _mm_or_si128(_mm_and_si128(opaque, sv), _mm_and_si128(clear, dv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
    }
    return x;
}

inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels a lane of 16 bits a channel: the formula above, eight channels at once.
inline __m128i blendTwo(__m128i s, __m128i d, __m128i alpha, __m128i alphaLanes) {
    const __m128i p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i sa = div255(_mm_mullo_epi16(p, alpha));
    const __m128i c = div255(_mm_mullo_epi16(_mm_or_si128(s, alphaLanes), sa));
    return _mm_add_epi16(c, div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), sa), d)));
}

// Four pixels at a time; four with nothing to see are left as they are.
int blendRowWide(const uint32_t* s, uint32_t* d, int w, uint32_t alpha, uint32_t keep) {
    const __m128i zero = _mm_setzero_si128(), a = _mm_set1_epi16(short(alpha));
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i amask = _mm_set1_epi32(int(0xff000000u)), keepMask = _mm_set1_epi32(int(keep));
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, amask), zero)) == 0xffff) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i lo = blendTwo(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), a, alphaLanes);
        const __m128i hi = blendTwo(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), a, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), keepMask));
    }
    return x;
}
#else
int blendRowWide(const uint32_t*, uint32_t*, int, uint32_t, uint32_t) { return 0; }
int overRowWide(const uint32_t*, uint32_t*, int) { return 0; }
#endif

}  // namespace

void blendFaded(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h, uint8_t alpha,
                bool dstAlpha) {
    const uint32_t keep = dstAlpha ? 0xffffffffu : 0x00ffffffu;
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + std::ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + std::ptrdiff_t(y) * dstPitch);
        for (int x = blendRowWide(s, d, w, alpha, keep); x < w; ++x)
            if (s[x] >> 24) d[x] = blendPixel(s[x], d[x], alpha, keep);
    }
}

void blendOver(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + std::ptrdiff_t(y) * srcPitch);
        auto* d = reinterpret_cast<uint32_t*>(dst + std::ptrdiff_t(y) * dstPitch);
        for (int x = overRowWide(s, d, w); x < w; ++x) d[x] = overPixel(s[x], d[x]);
    }
}

}  // namespace jt::sdl
