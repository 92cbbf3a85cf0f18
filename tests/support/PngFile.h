#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/PngCodec.h"

namespace bakery::test {

// A PNG the game wrote, read as the game reads its pictures.
inline Result<PngPicture> ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<PngPicture>::Fail("cannot open " + path);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodePng(bytes);
}

} // namespace bakery::test
