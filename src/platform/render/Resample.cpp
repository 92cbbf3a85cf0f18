#include "platform/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bakery {
namespace {

// For each output position along one axis: the source positions it takes and
// how much of each, the weights summing to one.
struct Taps {
    std::vector<int> first, start;
    std::vector<float> weights;
};

Taps TapsFor(int from, int to) {
    Taps t;
    const double ratio = double(from) / double(to);
    for (int x = 0; x < to; ++x) {
        t.first.push_back(0);
        t.start.push_back(int(t.weights.size()));
        if (ratio >= 1) {
            const double x0 = x * ratio, x1 = std::min(double(from), (x + 1) * ratio);
            const int a = int(x0), b = std::min(from - 1, int(std::ceil(x1)) - 1);
            t.first.back() = a;
            for (int s = a; s <= b; ++s)
                t.weights.push_back(float((std::min(x1, double(s + 1)) - std::max(x0, double(s))) / ratio));
        } else {
            const double u = std::clamp((x + 0.5) * ratio - 0.5, 0.0, double(from - 1));
            const int a = std::min(int(u), from - 1), b = std::min(a + 1, from - 1);
            const float f = float(u - a);
            t.first.back() = a;
            t.weights.push_back(1 - f);
            if (b != a) t.weights.push_back(f);
        }
    }
    t.start.push_back(int(t.weights.size()));
    return t;
}

} // namespace

void Resample(const uint8_t* src, int srcW, int srcH, size_t srcPitch, uint8_t* dst, int dstW, int dstH,
              size_t dstPitch) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
    const Taps across = TapsFor(srcW, dstW), down = TapsFor(srcH, dstH);
    // Across first, into alpha-weighted rows: c * a for the colours, then a.
    // Only the rows an output row takes are held, in a ring: the rows of a
    // whole tall picture were ten and more MB on each decoding thread.
    int span = 1;
    for (int y = 0; y < dstH; ++y) span = std::max(span, down.start[size_t(y) + 1] - down.start[size_t(y)]);
    std::vector<float> rows(size_t(dstW) * size_t(span) * 4);
    auto rowOf = [&](int sy) { return &rows[size_t(sy % span) * size_t(dstW) * 4]; };
    int made = 0;
    auto makeAcross = [&](int y) {
        const uint8_t* row = src + size_t(y) * srcPitch;
        float* out = rowOf(y);
        for (int x = 0; x < dstW; ++x) {
            float c0 = 0, c1 = 0, c2 = 0, a = 0;
            const uint8_t* p = row + size_t(across.first[size_t(x)]) * 4;
            for (int k = across.start[size_t(x)]; k < across.start[size_t(x) + 1]; ++k, p += 4) {
                const float wa = across.weights[size_t(k)] * p[3];
                c0 += wa * p[0], c1 += wa * p[1], c2 += wa * p[2], a += wa;
            }
            out[size_t(x) * 4] = c0, out[size_t(x) * 4 + 1] = c1, out[size_t(x) * 4 + 2] = c2,
                            out[size_t(x) * 4 + 3] = a;
        }
    };
    for (int y = 0; y < dstH; ++y) {
        // The first row an output row takes never goes back: the ring holds all it needs.
        for (const int last = down.first[size_t(y)] + down.start[size_t(y) + 1] - down.start[size_t(y)]; made < last;)
            makeAcross(made++);
        uint8_t* out = dst + size_t(y) * dstPitch;
        for (int x = 0; x < dstW; ++x) {
            float s[4] = {0, 0, 0, 0};
            int sy = down.first[size_t(y)];
            for (int k = down.start[size_t(y)]; k < down.start[size_t(y) + 1]; ++k, ++sy) {
                const float w = down.weights[size_t(k)];
                const float* r = rowOf(sy) + size_t(x) * 4;
                for (int c = 0; c < 4; ++c) s[c] += w * r[c];
            }
            uint8_t* px = out + size_t(x) * 4;
            if (s[3] <= 0) {
                std::fill(px, px + 4, uint8_t(0));
                continue;
            }
            for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::min(255.0f, s[c] / s[3] + 0.5f));
            px[3] = uint8_t(std::min(255.0f, s[3] + 0.5f));
        }
    }
}

} // namespace bakery
