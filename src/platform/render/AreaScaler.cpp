/*
 * Shrinks four-byte pixels by area averaging. The constructor works out the column weights once;
 * AddRow then squeezes each source row across into row_ and adds its vertical share to sum_, and
 * Emit writes an output row once its last source row is in.
 */
#include "platform/render/AreaScaler.h"

#include <algorithm>
#include <cmath>

namespace bakery {

// Sizes are clamped to 1..source, so a larger request writes only the clamped rows and columns.
AreaScaler::AreaScaler(int srcW, int srcH, int dstW, int dstH, uint8_t* out, size_t pitch)
    : srcH_(srcH), dstW_(std::clamp(dstW, 1, std::max(srcW, 1))), dstH_(std::clamp(dstH, 1, std::max(srcH, 1))),
      out_(out), pitch_(pitch), ratioY_(double(srcH) / double(dstH_)), row_(size_t(dstW_) * 4),
      sum_(size_t(dstW_) * 4, 0.0f) {
    const double ratioX = double(srcW) / double(dstW_);
    norm_ = float(1.0 / (ratioX * ratioY_));
    for (int x = 0; x < dstW_; ++x) {
        const double x0 = x * ratioX, x1 = std::min(double(srcW), (x + 1) * ratioX);
        // Shrinking 5 columns to 2 gives a ratio of 2.5: column 0 reads sources 0 to 2 with
        // weights 1, 1, 0.5, column 1 reads 2 to 4 with 0.5, 1, 1.
        const int first = int(x0), last = std::min(srcW - 1, int(std::ceil(x1)) - 1);
        first_.push_back(first);
        start_.push_back(int(weights_.size()));
        for (int s = first; s <= last; ++s)
            weights_.push_back(float(std::min(x1, double(s + 1)) - std::max(x0, double(s))));
    }
    // The closing entry lets start_[x + 1] end the last column's weights too.
    start_.push_back(int(weights_.size()));
}

void AreaScaler::AddRow(const uint8_t* row) {
    if (srcY_ >= srcH_ || dstY_ >= dstH_) return;
    // Across first, alpha-weighted: c * a for the colours, a itself.
    for (int x = 0; x < dstW_; ++x) {
        float c0 = 0, c1 = 0, c2 = 0, a = 0;
        const uint8_t* p = row + size_t(first_[x]) * 4;
        for (int k = start_[x]; k < start_[x + 1]; ++k, p += 4) {
            const float wa = weights_[size_t(k)] * p[3];
            c0 += wa * p[0];
            c1 += wa * p[1];
            c2 += wa * p[2];
            a += wa;
        }
        float* r = &row_[size_t(x) * 4];
        r[0] = c0, r[1] = c1, r[2] = c2, r[3] = a;
    }
    // Then down: this row's share of each output row it lies in.
    const double top = srcY_, bottom = srcY_ + 1;
    // A source row can straddle two output rows: at 5 rows to 2, row 2 gives half to output 0,
    // which is emitted, then half to output 1.
    for (;;) {
        const double rowTop = dstY_ * ratioY_, rowBottom = (dstY_ + 1) * ratioY_;
        const float share = float(std::min(bottom, rowBottom) - std::max(top, rowTop));
        if (share > 0)
            for (size_t i = 0; i < sum_.size(); ++i) sum_[i] += share * row_[i];
        const bool last = srcY_ == srcH_ - 1;
        // The tolerance absorbs rounding in the row edges, and the last source row always
        // completes the last output row.
        if (rowBottom > bottom + 1e-9 && !(last && dstY_ == dstH_ - 1)) break;
        Emit();
        if (dstY_ >= dstH_ || rowBottom >= bottom - 1e-9) break;
    }
    ++srcY_;
}

void AreaScaler::Emit() {
    uint8_t* out = out_ + size_t(dstY_) * pitch_;
    for (int x = 0; x < dstW_; ++x) {
        const float* s = &sum_[size_t(x) * 4];
        const float alpha = s[3];
        if (alpha <= 0) {
            std::fill(out + size_t(x) * 4, out + size_t(x) * 4 + 4, uint8_t(0));
            continue;
        }
        // Colour and alpha sums carry the same area factor, so it cancels here; only alpha needs
        // norm_. One opaque pixel among four keeps its colour and gets alpha 255 * 0.25, rounded
        // to 64.
        for (int c = 0; c < 3; ++c) out[size_t(x) * 4 + size_t(c)] = uint8_t(std::min(255.0f, s[c] / alpha + 0.5f));
        out[size_t(x) * 4 + 3] = uint8_t(std::min(255.0f, alpha * norm_ + 0.5f));
    }
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    ++dstY_;
}

} // namespace bakery
