#include "backend/sdl/SurfaceBlend.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace bakery {
namespace {

// x / 255 rounded down, for x up to 255 * 255, without a division.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

#ifdef __SSE2__
// The same on eight 16-bit lanes: two pixels a register.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Per byte of a pixel, the same for both pixels of a register.
inline __m128i PerByte(const uint32_t v[4]) {
    return _mm_setr_epi16(short(v[0]), short(v[1]), short(v[2]), short(v[3]), short(v[0]), short(v[1]), short(v[2]),
                          short(v[3]));
}

// Four pixels of the fill at a time; returns how many were made.
int FillQuads(uint8_t* p, int w, const uint32_t keeps[4], const uint32_t adds[4]) {
    const __m128i keep = PerByte(keeps), add = PerByte(adds), zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= w; x += 4, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), keep)), add);
        const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), keep)), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
    return x;
}

// Two pixels of the tinted copy, as 16-bit lanes. `swap` puts red where blue was
// (a target of R, G, B, A bytes); the fourth lane is zeroed when the target has no alpha.
template <bool Swap, bool Alpha>
inline __m128i TintPair(__m128i s, __m128i d, __m128i tint, bool blend) {
    s = Div255(_mm_mullo_epi16(s, tint));
    if constexpr (Swap)
        s = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    if (blend) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                                  _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        // The colour is premultiplied; alpha itself is kept (times 255 / 255).
        const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLane, alpha),
                                        _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
        s = Div255(_mm_mullo_epi16(s, by));
        d = _mm_add_epi16(Div255(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha))), s);
    } else {
        d = s;
    }
    if constexpr (!Alpha) d = _mm_and_si128(d, _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0));
    return d;
}

template <bool Swap, bool Alpha>
int TintQuads(const uint8_t* s, uint8_t* d, int w, Tint t, bool blend) {
    const uint32_t tints[4] = {t.b, t.g, t.r, t.a};
    const __m128i tint = PerByte(tints), zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 4 <= w; x += 4, s += 16, d += 16) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        // Four clear pixels leave what is under them (the margins of most pictures),
        // but for the byte a target without alpha has spare.
        if (blend && (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, zero)) & 0x8888) == 0x8888) {
            if constexpr (!Alpha)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_and_si128(dv, _mm_set1_epi32(0xFFFFFF)));
            continue;
        }
        const __m128i lo = TintPair<Swap, Alpha>(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), tint, blend);
        const __m128i hi = TintPair<Swap, Alpha>(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), tint, blend);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
    return x;
}
#endif

// One row of the tinted copy into a target whose channels sit at R, G, B, A.
template <int R, int G, int B, int A>
void TintRow(const uint8_t* s, uint8_t* d, int w, Tint t, bool blend) {
    constexpr int unused = A >= 0 ? -1 : 6 - R - G - B;
    int x = 0;
#ifdef __SSE2__
    x = TintQuads<R == 0, (A >= 0)>(s, d, w, t, blend);
    s += 4 * x;
    d += 4 * x;
#endif
    for (; x < w; ++x, s += 4, d += 4) {
        uint32_t sb = Div255(s[0] * t.b), sg = Div255(s[1] * t.g), sr = Div255(s[2] * t.r);
        const uint32_t sa = Div255(s[3] * t.a);
        if (blend) {
            sr = Div255(sr * sa);
            sg = Div255(sg * sa);
            sb = Div255(sb * sa);
            const uint32_t keep = 255 - sa;
            d[R] = uint8_t(Div255(keep * d[R]) + sr);
            d[G] = uint8_t(Div255(keep * d[G]) + sg);
            d[B] = uint8_t(Div255(keep * d[B]) + sb);
            if constexpr (A >= 0) d[A] = uint8_t(Div255(keep * d[A]) + sa);
        } else {
            d[R] = uint8_t(sr);
            d[G] = uint8_t(sg);
            d[B] = uint8_t(sb);
            if constexpr (A >= 0) d[A] = uint8_t(sa);
        }
        if constexpr (unused >= 0) d[unused] = 0;
    }
}

template <int R, int G, int B, int A>
void TintRows(const PixelBlock& source, const PixelBlock& target, Tint t, bool blend) {
    for (int y = 0; y < target.h; ++y)
        TintRow<R, G, B, A>(source.pixels + y * source.pitch, target.pixels + y * target.pitch, target.w, t, blend);
}

} // namespace

void BlendFill(const PixelBlock& block, Tint color) {
    // What stays of each byte and what is added to it, by its place in the pixel.
    const uint32_t keep = 255 - color.a;
    uint32_t keeps[4] = {0, 0, 0, 0}, adds[4] = {0, 0, 0, 0};
    const int at[3] = {block.bytes.r, block.bytes.g, block.bytes.b};
    const uint32_t premultiplied[3] = {color.r * color.a / 255, color.g * color.a / 255, color.b * color.a / 255};
    for (int c = 0; c < 3; ++c) keeps[at[c]] = keep, adds[at[c]] = premultiplied[c];
    if (block.bytes.a >= 0) keeps[block.bytes.a] = keep, adds[block.bytes.a] = color.a;
    for (int y = 0; y < block.h; ++y) {
        uint8_t* p = block.pixels + y * block.pitch;
        int x = 0;
#ifdef __SSE2__
        x = FillQuads(p, block.w, keeps, adds);
        p += 4 * x;
#endif
        for (; x < block.w; ++x, p += 4)
            for (int k = 0; k < 4; ++k) p[k] = uint8_t(Div255(keeps[k] * p[k]) + adds[k]);
    }
}

void TintedCopy(const PixelBlock& source, const PixelBlock& target, Tint tint, bool blend) {
    const PixelBytes& b = target.bytes;
    if (b.r == 2 && b.g == 1 && b.b == 0) {
        if (b.a == 3) TintRows<2, 1, 0, 3>(source, target, tint, blend);
        else TintRows<2, 1, 0, -1>(source, target, tint, blend);
    } else if (b.r == 0 && b.g == 1 && b.b == 2) {
        if (b.a == 3) TintRows<0, 1, 2, 3>(source, target, tint, blend);
        else TintRows<0, 1, 2, -1>(source, target, tint, blend);
    }
}

} // namespace bakery
