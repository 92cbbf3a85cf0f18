#pragma once
#include <cstddef>
#include <cstdint>

namespace bakery {

// Makes a picture of any size from a whole one, each axis on its own: shrunk by
// area averaging, as AreaScaler does, or enlarged by linear interpolation
// between pixel centres, as a GPU's or SDL's linear filter shows a picture
// stretched. Four bytes a pixel, the last alpha (straight); colours are weighed
// by their alpha. For pictures shown larger than they are made.
void Resample(const uint8_t* src, int srcW, int srcH, size_t srcPitch, uint8_t* dst, int dstW, int dstH,
              size_t dstPitch);

} // namespace bakery
