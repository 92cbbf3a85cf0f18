#include "platform/render/PngCodec.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/render/AreaScaler.h"
#include "platform/render/Resample.h"

namespace bakery {
namespace {

// libpng reports a failure by calling back and jumping out of its own code to the
// setjmp of Decode or Encode. The frames it leaves hold nothing with a destructor:
// whatever owns memory lives in the frames below those two, and the message is
// copied into a plain buffer.
struct Failure {
    char message[200] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are about ancillary chunks a picture does without; libpng would print them.
void OnPngWarning(png_structp, png_const_charp) {}

struct MemorySource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

class ReadStruct {
public:
    explicit ReadStruct(Failure& failure)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~ReadStruct() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Whether the picture has any transparency: an alpha channel or a transparent colour.
bool HasAlpha(png_structp png, png_infop info) {
    return (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
}

// Reads the header and sets the reader up so that every kind of PNG comes out as
// 8-bit samples: packed RGB or RGBA, or with `bgra` always four bytes a pixel in
// B, G, R, A order. Gives the size and the number of passes. May be left by a jump.
int Prepare(png_structp png, png_infop info, bool bgra, PngShape& shape) {
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    shape = {static_cast<int>(width), static_cast<int>(height), HasAlpha(png, info)};
    png_set_strip_16(png);
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (bgra) {
        png_set_bgr(png);
        if (!shape.alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t channels = bgra ? 4 : shape.alpha ? 4 : 3;
    if (png_get_channels(png, info) != channels || png_get_rowbytes(png, info) != size_t(width) * channels)
        png_error(png, "unexpected sample layout");
    return passes;
}

// The rows of a prepared reader into `rows`, `pitch` bytes apart. May be left by a jump.
void ReadRows(png_structp png, int passes, int height, uint8_t* rows, size_t pitch) {
    // Each pass of an interlaced file fills its own pixels of the rows and keeps the others.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, rows + size_t(y) * pitch, nullptr);
    // The end is read too, so a file cut after its image data is refused as well.
    png_read_end(png, nullptr);
}

void ReadInto(png_structp png, png_infop info, PngPicture& picture) {
    PngShape shape;
    const int passes = Prepare(png, info, false, shape);
    picture.width = shape.width;
    picture.height = shape.height;
    picture.alpha = shape.alpha;
    picture.pixels.resize(picture.Stride() * size_t(shape.height));
    ReadRows(png, passes, shape.height, picture.pixels.data(), picture.Stride());
}

bool Decode(png_structp png, png_infop info, PngPicture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    ReadInto(png, info, picture);
    return true;
}

bool ReadShape(png_structp png, png_infop info, PngShape& shape) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
    png_read_info(png, info);
    shape = {static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)),
             HasAlpha(png, info)};
    return true;
}

// `expected` is what the header said before; anything else is refused.
bool DecodeBgra(png_structp png, png_infop info, const PngShape& expected, uint8_t* rows, size_t pitch) {
    if (setjmp(png_jmpbuf(png))) return false;
    PngShape shape;
    const int passes = Prepare(png, info, true, shape);
    if (shape.width != expected.width || shape.height != expected.height || shape.alpha != expected.alpha)
        png_error(png, "the picture is not the size its header said");
    ReadRows(png, passes, shape.height, rows, pitch);
    return true;
}

// The same through `scaler`, one row at a time in `row` (a whole picture's rows in
// `whole` when it is interlaced, whose passes each come over all of them).
bool DecodeScaled(png_structp png, png_infop info, const PngShape& expected, AreaScaler& scaler, uint8_t* row,
                  std::vector<uint8_t>& whole) {
    if (setjmp(png_jmpbuf(png))) return false;
    PngShape shape;
    const int passes = Prepare(png, info, true, shape);
    if (shape.width != expected.width || shape.height != expected.height || shape.alpha != expected.alpha)
        png_error(png, "the picture is not the size its header said");
    const size_t stride = size_t(shape.width) * 4;
    if (passes > 1) {
        // Sized before the jump point could be crossed by an error: nothing here allocates.
        if (whole.size() < stride * size_t(shape.height)) png_error(png, "no room for an interlaced picture");
        ReadRows(png, passes, shape.height, whole.data(), stride);
        for (int y = 0; y < shape.height; ++y) scaler.AddRow(whole.data() + size_t(y) * stride);
        return true;
    }
    for (int y = 0; y < shape.height; ++y) {
        png_read_row(png, row, nullptr);
        scaler.AddRow(row);
    }
    png_read_end(png, nullptr);
    return true;
}

// A reader over `png` in memory, or the reason there is none.
struct MemoryReader {
    Failure failure;
    ReadStruct read{failure};
    MemorySource source;
    explicit MemoryReader(std::span<const uint8_t> png) : source{png.data(), png.size(), 0} {
        if (Ready()) png_set_read_fn(read.Png(), &source, ReadFromMemory);
        else std::snprintf(failure.message, sizeof failure.message, "out of memory for the PNG reader");
    }
    bool Ready() const { return read.Png() && read.Info(); }
};

struct FileSink {
    FILE* file = nullptr;
};

void WriteToFile(png_structp png, png_bytep data, size_t count) {
    auto* sink = static_cast<FileSink*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, count, sink->file) != count) png_error(png, "the disk refused the write");
}

void FlushFile(png_structp png) {
    auto* sink = static_cast<FileSink*>(png_get_io_ptr(png));
    if (std::fflush(sink->file) != 0) png_error(png, "the disk refused the write");
}

void WriteRows(png_structp png, png_infop info, int width, int height, const uint8_t* rgba, size_t stride) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + size_t(y) * stride);
    png_write_end(png, nullptr);
}

bool Encode(png_structp png, png_infop info, int width, int height, const uint8_t* rgba, size_t stride) {
    if (setjmp(png_jmpbuf(png))) return false;
    WriteRows(png, info, width, height, rgba, stride);
    return true;
}

} // namespace

Result<PngPicture> DecodePng(std::span<const uint8_t> png) {
    MemoryReader reader(png);
    PngPicture picture;
    if (!reader.Ready() || !Decode(reader.read.Png(), reader.read.Info(), picture))
        return Result<PngPicture>::Fail(reader.failure.message);
    return picture;
}

Result<PngShape> ReadPngShape(std::span<const uint8_t> png) {
    MemoryReader reader(png);
    PngShape shape;
    if (!reader.Ready() || !ReadShape(reader.read.Png(), reader.read.Info(), shape))
        return Result<PngShape>::Fail(reader.failure.message);
    return shape;
}

Status DecodePngBgra(std::span<const uint8_t> png, const PngShape& shape, uint8_t* rows, size_t pitch) {
    if (pitch < size_t(shape.width) * 4) return Status::Fail("the rows are too narrow for the picture");
    MemoryReader reader(png);
    if (!reader.Ready() || !DecodeBgra(reader.read.Png(), reader.read.Info(), shape, rows, pitch))
        return Status::Fail(reader.failure.message);
    return {};
}

Status DecodePngBgraScaled(std::span<const uint8_t> png, const PngShape& shape, int width, int height, uint8_t* rows,
                           size_t pitch) {
    if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide)
        return Status::Fail("no picture is made " + std::to_string(width) + " x " + std::to_string(height));
    if (pitch < size_t(width) * 4) return Status::Fail("the rows are too narrow for the picture");
    if (width > shape.width || height > shape.height) {
        // Larger on some side: made from the whole picture, which is then the smaller one.
        std::vector<uint8_t> whole(size_t(shape.width) * 4 * size_t(shape.height));
        if (Status decoded = DecodePngBgra(png, shape, whole.data(), size_t(shape.width) * 4); !decoded) return decoded;
        Resample(whole.data(), shape.width, shape.height, size_t(shape.width) * 4, rows, width, height, pitch);
        return {};
    }
    MemoryReader reader(png);
    if (!reader.Ready()) return Status::Fail(reader.failure.message);
    std::vector<uint8_t> row(size_t(shape.width) * 4), whole;
    // The header's interlace byte: the signature (8), the chunk's length and type (8), then 12 bytes in.
    if (png.size() > 28 && png[28] != 0) whole.resize(size_t(shape.width) * 4 * size_t(shape.height));
    AreaScaler scaler(shape.width, shape.height, width, height, rows, pitch);
    if (!DecodeScaled(reader.read.Png(), reader.read.Info(), shape, scaler, row.data(), whole))
        return Status::Fail(reader.failure.message);
    return {};
}

bool BgraOpaque(const uint8_t* rows, size_t pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows + size_t(y) * pitch;
        uint8_t all = 0xFF;
        for (int x = 0; x < width; ++x) all &= row[size_t(x) * 4 + 3];
        if (all != 0xFF) return false;
    }
    return true;
}

Status WritePngFile(const std::string& path, int width, int height, std::span<const uint8_t> rgba, size_t stride) {
    if (width <= 0 || height <= 0 || stride < size_t(width) * 4 ||
        rgba.size() < stride * size_t(height - 1) + size_t(width) * 4)
        return Status::Fail("Cannot write " + path + ": the pixels do not make a " + std::to_string(width) + " x " +
                            std::to_string(height) + " picture");
    FileSink sink{std::fopen(path.c_str(), "wb")};
    if (!sink.file) return Status::Fail("Cannot write " + path + ": " + std::strerror(errno));
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (png && info) {
        png_set_write_fn(png, &sink, WriteToFile, FlushFile);
        written = Encode(png, info, width, height, rgba.data(), stride);
    } else {
        std::snprintf(failure.message, sizeof failure.message, "out of memory for the PNG writer");
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (std::fclose(sink.file) != 0 && written) {
        written = false;
        std::snprintf(failure.message, sizeof failure.message, "the disk refused the write");
    }
    if (!written) {
        // Only a file of ours: the path may name a device.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        return Status::Fail("Cannot write " + path + ": " + failure.message);
    }
    return {};
}

} // namespace bakery
