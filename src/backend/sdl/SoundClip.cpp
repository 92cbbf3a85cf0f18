/*
 * Turns the bytes of a WAV or Ogg Vorbis file into 16-bit stereo samples at the clip rate.
 * DecodeSound picks the decoder by the leading tags; DecodeWav lets SDL unpack the file, while
 * DecodeOgg feeds vorbisfile through callbacks over the bytes in memory. Both hand their raw
 * samples to Convert, which copies or resamples them into the clip. Size limits are checked along
 * the way, and a failure comes back as a Result with its reason.
 */
#include "backend/sdl/SoundClip.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace bakery {
namespace {

using Decoded = Result<std::shared_ptr<const SoundClip>>;

// The last 2 is the bytes of a sample: 600 * 44100 * 2 * 2 = 105,840,000 bytes, which also fits
// the int lengths SDL takes.
constexpr size_t kMaxBytes = size_t(SoundClip::kMaxSeconds) * SoundClip::kRate * SoundClip::kChannels * 2;

// Samples of any rate, layout and SDL sample format, into the clip format.
Decoded Convert(SDL_AudioFormat format, int channels, int rate, const void* data, size_t bytes) {
    // Also catches the 0 channels and 0 Hz that DecodeOgg passes when it has no stream info, and
    // keeps the channel count within the Uint8 cast below.
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return Decoded::Fail("unsupported layout: " + std::to_string(channels) + " channels at " +
                             std::to_string(rate) + " Hz");
    auto clip = std::make_shared<SoundClip>();
    if (format == AUDIO_S16SYS && channels == SoundClip::kChannels && rate == SoundClip::kRate) {
        // Whole samples only: 7 bytes make 3 samples and the last byte is dropped. The length is
        // not checked on this path, so callers have to keep to kMaxBytes themselves.
        clip->samples.resize(bytes / sizeof(int16_t));
        std::memcpy(clip->samples.data(), data, clip->samples.size() * sizeof(int16_t));
        return std::shared_ptr<const SoundClip>(std::move(clip));
    }
    // The converter SDL_mixer used: a stream would drop the resampler's last few
    // hundred frames.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, SoundClip::kChannels,
                          SoundClip::kRate) < 0)
        return Decoded::Fail(std::string("cannot convert the samples: ") + SDL_GetError());
    // The samples may grow up to len_mult times while they are converted. Dividing the limit
    // avoids an overflowing product: with a len_mult of 4, at most 26,460,000 bytes may come in.
    if (bytes > kMaxBytes / size_t(std::max(cvt.len_mult, 1)))
        return Decoded::Fail("longer than any sound of the game");
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer must hold the largest stage of the work and not just
    // the input.
    cvt.buf = static_cast<Uint8*>(SDL_malloc(bytes * size_t(std::max(cvt.len_mult, 1))));
    if (!cvt.buf) return Decoded::Fail("out of memory for the sound");
    std::memcpy(cvt.buf, data, bytes);
    const bool ok = SDL_ConvertAudio(&cvt) == 0;
    if (ok) {
        // len_cvt is the length in bytes after the conversion, usually less than the buffer's
        // size.
        clip->samples.resize(size_t(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(clip->samples.data(), cvt.buf, clip->samples.size() * sizeof(int16_t));
    }
    SDL_free(cvt.buf);
    if (!ok) return Decoded::Fail(std::string("cannot convert the samples: ") + SDL_GetError());
    return std::shared_ptr<const SoundClip>(std::move(clip));
}

Decoded DecodeWav(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 hands `rw` to SDL, which closes it whether or not the load succeeds.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return Decoded::Fail(SDL_GetError());
    Decoded clip = length > kMaxBytes ? Decoded::Fail("longer than any sound of the game")
                                      : Convert(spec.format, spec.channels, spec.freq, data, length);
    // Convert has copied what it needs by now, so SDL's buffer can go whether it succeeded or not.
    SDL_FreeWAV(data);
    return clip;
}

// A read position over bytes it does not own. `at` stays between 0 and the size, which the
// subtraction in ReadMemory relies on.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

// Follows fread: the result counts whole items, and 0 means the end. With 100 bytes left, a
// request for 4096 items of 1 byte returns 100.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<MemoryFile*>(source);
    const size_t wanted = size * count, left = file->bytes.size() - file->at;
    const size_t taken = std::min(wanted, left);
    std::memcpy(out, file->bytes.data() + file->at, taken);
    file->at += taken;
    return size ? taken / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(file->at)
                                                  : ogg_int64_t(file->bytes.size());
    const ogg_int64_t to = base + offset;
    // The end itself is a valid position, as vorbisfile seeks there to learn the length. A refused
    // seek leaves the position where it was.
    if (to < 0 || to > ogg_int64_t(file->bytes.size())) return -1;
    file->at = size_t(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

std::string VorbisError(long code) {
    switch (code) {
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EBADLINK: return "a damaged Ogg page";
    case OV_EVERSION: return "an unknown Vorbis version";
    case OV_EREAD: return "the file ends early";
    default: return "damaged Ogg Vorbis data (" + std::to_string(code) + ")";
    }
}

Decoded DecodeOgg(std::span<const uint8_t> bytes) {
    MemoryFile file{bytes};
    // No close callback: the bytes belong to the caller and outlast the decoding.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vorbis;
    if (const int opened = ov_open_callbacks(&file, &vorbis, nullptr, 0, callbacks); opened != 0)
        return Decoded::Fail(VorbisError(opened));
    const vorbis_info* info = ov_info(&vorbis, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? int(info->rate) : 0;
    std::vector<int16_t> samples;
    std::string failure;
    char buffer[8192];
    for (;;) {
        int section = 0;
        // Asks for signed 16-bit samples in the machine's own byte order, which is what
        // AUDIO_S16SYS tells Convert below. The result is a count of bytes, often less than the
        // buffer holds.
        const long got = ov_read(&vorbis, buffer, sizeof buffer, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got == 0) break;
        // A gap in the data is reported as a negative code too, so a damaged file is refused
        // rather than played with a piece missing.
        if (got < 0) {
            failure = VorbisError(got);
            break;
        }
        const vorbis_info* now = ov_info(&vorbis, section);
        // An Ogg file may chain streams of different layouts, but `samples` is converted as one
        // run with a single rate and channel count.
        if (!now || now->channels != channels || now->rate != info->rate) {
            failure = "the sound changes its layout part-way";
            break;
        }
        // Checked before the vector grows, so an overlong file stops at the limit instead of being
        // decoded whole. A full buffer of 8192 bytes adds 4096 samples.
        if ((samples.size() + size_t(got) / 2) * 2 > kMaxBytes) {
            failure = "longer than any sound of the game";
            break;
        }
        const size_t at = samples.size();
        samples.resize(at + size_t(got) / 2);
        std::memcpy(samples.data() + at, buffer, size_t(got));
    }
    // Each way out of the loop is a break, so the decoder is released here on success and failure
    // alike.
    ov_clear(&vorbis);
    if (!failure.empty()) return Decoded::Fail(failure);
    return Convert(AUDIO_S16SYS, channels, rate, samples.data(), samples.size() * sizeof(int16_t));
}

} // namespace

Result<std::shared_ptr<const SoundClip>> DecodeSound(std::span<const uint8_t> bytes) {
    auto starts = [&](const char* tag, size_t at = 0) {
        // The length comes first, so a short or empty input is refused without reading past its
        // end. "WAVE" at 8 needs at least 12 bytes.
        return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
    };
    // RIFF holds other kinds of file as well, so the type after the four size bytes has to match
    // too.
    if (starts("RIFF") && starts("WAVE", 8)) return DecodeWav(bytes);
    if (starts("OggS")) return DecodeOgg(bytes);
    return Decoded::Fail("neither a WAV nor an Ogg Vorbis file");
}

} // namespace bakery
