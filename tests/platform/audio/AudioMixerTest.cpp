/*
 * Checks the mixer's volume parameters and the WAV header reader. Levels go in by name as
 * decibels, are clamped and come out as a linear gain per bus, and a signal tells which bus
 * changed. The WAV test reads a generated tone, then the same tone cut short, then data that must
 * be refused.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/ToneWav.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/WavInfo.h"

namespace bakery {
namespace {

TEST(AudioMixer, LevelsAreDecibelsWithASilentFloor) {
    struct Case {
        float set, stored, gain;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Gain is 10^(dB / 20), so -20 gives 0.1 and 20 gives 10. Levels are clamped to -80..20, and
    // at the floor the gain is exactly 0, not the 1e-4 of the formula.
    const Case cases[] = {
        {0, 0, 1},        {-6.0206f, -6.0206f, 0.5f},
        {-20, -20, 0.1f}, {-79.9f, -79.9f, 1.0116e-4f},
        {-80, -80, 0},    {-200, -80, 0},
        {-inf, -80, 0},   {30, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        AudioMixer m;
        ASSERT_TRUE(m.SetFloat(AudioMixer::kSoundEffectsVolume, c.set));
        float db = 1;
        ASSERT_TRUE(m.GetFloat("SoundEffectsVolume", db));
        EXPECT_FLOAT_EQ(db, c.stored);
        // The tolerance is relative, so for an expected gain of 0 the result must be exactly 0.
        EXPECT_NEAR(m.Gain(AudioBus::SoundEffects), c.gain, c.gain * 1e-3f);
        EXPECT_FLOAT_EQ(m.Gain(AudioBus::Music), 1); // the other bus is untouched
    }
}

TEST(AudioMixer, RefusesUnknownNamesAndNonNumbersAndTellsOfChanges) {
    AudioMixer m;
    std::vector<AudioBus> heard;
    auto c = m.changed.Add([&](AudioBus b) { heard.push_back(b); });
    EXPECT_FALSE(m.SetFloat("musicvolume", -10));
    EXPECT_FALSE(m.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    float db;
    EXPECT_FALSE(m.GetFloat("Master", db));
    EXPECT_TRUE(m.SetFloat("MusicVolume", -10));
    EXPECT_TRUE(m.SetFloat("MusicVolume", -10)); // same level: nothing to tell
    EXPECT_TRUE(m.SetFloat("SoundEffectsVolume", -80));
    EXPECT_EQ(heard, (std::vector<AudioBus>{AudioBus::Music, AudioBus::SoundEffects}));
    EXPECT_FLOAT_EQ(m.Decibels(AudioBus::Music), -10);
}

TEST(WavInfo, ReadsLengthAndRefusesOtherData) {
    auto wav = test::ToneWav(0.5, 440, 22050);
    auto info = WavInfo::Read(wav);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 22050);
    EXPECT_NEAR(info->Seconds(), 0.5, 1e-3);

    // 11025 samples make 22094 bytes; half is 11047, which leaves 5501 whole samples after the
    // 44-byte header, or about 0.249 s.
    wav.resize(wav.size() / 2); // cut short: plays what is there
    EXPECT_NEAR(WavInfo::Read(wav)->Seconds(), 0.25, 0.01);
    std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(WavInfo::Read(ogg));
    EXPECT_FALSE(WavInfo::Read(std::span<const uint8_t>(wav.data(), 20)));
}

} // namespace
} // namespace bakery
