#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bakery {

// Shrinks a picture as its rows arrive, each output pixel the average of the
// source area it covers (partly covered source pixels count by their share), so
// a picture made smaller once keeps every detail a smaller one can hold. Four
// bytes a pixel, the last alpha (straight, not premultiplied); colours are
// weighed by their alpha, so transparent pixels lend no colour to the edges.
// Only one row of the source and one of the output are held.
class AreaScaler {
public:
    // The output is no larger than the source either way; `out` holds `dstH`
    // rows `pitch` bytes apart.
    AreaScaler(int srcW, int srcH, int dstW, int dstH, uint8_t* out, size_t pitch);

    // The source rows top to bottom, each `srcW` pixels. Allocates nothing.
    void AddRow(const uint8_t* row);

private:
    void Emit();

    int srcH_, dstW_, dstH_;
    uint8_t* out_;
    size_t pitch_;
    double ratioY_;
    float norm_;
    int srcY_ = 0, dstY_ = 0;
    // For each output column: its first source column and where its weights start.
    std::vector<int> first_, start_;
    std::vector<float> weights_;
    std::vector<float> row_, sum_;
};

} // namespace bakery
