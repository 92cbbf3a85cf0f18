/*
 * Feeds DecodeSound generated WAVs, the game's own Ogg files and damaged copies of both. Good
 * input must give interleaved stereo at SoundClip::kRate, judged by length, loudness and equal
 * sides; bad input must give an error with a text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/sdl/SoundClip.h"
#include "platform/audio/ToneWav.h"
#include "platform/content/Archive.h"

namespace bakery::test {
namespace {

// Samples lie in pairs, so frame f has its two sides at 2 * f and 2 * f + 1; `side` is 0 or 1. An
// empty clip gives 0.
int Peak(const SoundClip& clip, int side) {
    int peak = 0;
    for (size_t f = 0; f < clip.Frames(); ++f) peak = std::max(peak, std::abs(int(clip.samples[2 * f + size_t(side)])));
    return peak;
}

// Also true for a clip without frames, so callers check the length as well.
bool SidesEqual(const SoundClip& clip) {
    for (size_t f = 0; f < clip.Frames(); ++f)
        if (clip.samples[2 * f] != clip.samples[2 * f + 1]) return false;
    return true;
}

// Gives an empty vector both when the archive does not open and when it has no such entry; the
// caller has to check the size.
std::vector<uint8_t> ShippedSound(const std::string& name) {
    Archive sounds;
    if (!sounds.OpenFile(std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/sounds")) return {};
    return sounds.Read(name).value_or(std::vector<uint8_t>{});
}

// Mono tones at other rates come out at the device's rate on both sides, as loud
// as they were.
TEST(SoundClip, WavsOfAnyRateBecomeStereoAtTheDevicesRate) {
    const struct {
        double seconds;
        int rate;
    } cases[] = {{1.0, 22050}, {0.5, 44100}, {0.25, 48000}, {2.0, 11025}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        auto clip = DecodeSound(ToneWav(c.seconds, 440, c.rate));
        ASSERT_TRUE(clip) << clip.Error();
        // Half a second at 44100 goes in as 22050 frames and must come out as half of kRate. The
        // slack is a hundredth of a second, whatever the length.
        EXPECT_NEAR(double((*clip)->Frames()), c.seconds * SoundClip::kRate, 0.01 * SoundClip::kRate);
        // Resampling may move the peak a little, so 11400 to 12600 passes.
        EXPECT_NEAR(Peak(**clip, 0), 12000, 600);
        EXPECT_TRUE(SidesEqual(**clip));
    }
}

// Every sound the game ships is Ogg Vorbis: each decodes whole, mono on both sides,
// and is not silence.
TEST(SoundClip, EveryShippedSoundDecodes) {
    Archive sounds;
    ASSERT_TRUE(sounds.OpenFile(std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/sounds"))
        << sounds.Error();
    int decoded = 0;
    for (const std::string& name : sounds.Entries()) {
        if (!name.ends_with(".ogg")) continue;
        SCOPED_TRACE(name);
        const auto bytes = sounds.Read(name);
        ASSERT_TRUE(bytes);
        auto clip = DecodeSound(*bytes);
        ASSERT_TRUE(clip) << clip.Error();
        // At least a fiftieth of a second, 20 ms, so a decoder that stops almost at once is
        // caught.
        EXPECT_GT((*clip)->Frames(), size_t(SoundClip::kRate / 50));
        EXPECT_GT(Peak(**clip, 0), 1000);
        EXPECT_TRUE(SidesEqual(**clip));
        ++decoded;
    }
    // Without this an archive with no .ogg entries would pass, as the loop would check nothing.
    EXPECT_GT(decoded, 10);
}

TEST(SoundClip, DamagedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> ogg = ShippedSound("bell.ogg");
    // The cuts and the damage below reach into the first 200 bytes, so an empty or tiny file must
    // stop the test here.
    ASSERT_GT(ogg.size(), 4000u);
    const std::vector<uint8_t> wav = ToneWav(0.2);
    auto first = [](const std::vector<uint8_t>& bytes, size_t n) {
        return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n));
    };
    std::vector<uint8_t> badHeader = ogg;
    // XOR with a value other than zero changes each of these 80 bytes for certain, whatever it
    // held.
    for (size_t i = 40; i < 120; ++i) badHeader[i] ^= 0x55;
    std::vector<uint8_t> noWavFormat = wav;
    // After the 12 bytes of the RIFF header, a plain PCM WAV has its format chunk: 8 bytes of name
    // and size and 16 of content, so 12 to 35.
    std::fill(noWavFormat.begin() + 12, noWavFormat.begin() + 36, uint8_t(0));
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"nothing", {}},
        {"not a sound", std::vector<uint8_t>(100, 3)},
        {"a WAV cut in its header", first(wav, 30)},
        {"a WAV without its format", noWavFormat},
        {"an Ogg cut in its first page", first(ogg, 50)},
        {"an Ogg cut before its sound", first(ogg, 200)},
        {"an Ogg with a damaged header", badHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = DecodeSound(c.bytes);
        EXPECT_FALSE(clip);
        EXPECT_FALSE(clip.Error().empty());
    }
}

} // namespace
} // namespace bakery::test
