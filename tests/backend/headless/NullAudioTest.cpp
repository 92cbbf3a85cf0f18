/*
 * Checks an audio backend that makes no sound but records what was played, and works out from a
 * clock whether a source is still sounding. The clock is either a function the test passes in or a
 * time moved with SetTime, so no test has to wait.
 */
#include <gtest/gtest.h>

#include "platform/audio/ToneWav.h"
#include "backend/headless/NullAudio.h"

namespace bakery {
namespace {

TEST(NullAudio, RecordsPlaysAndFollowsTheClock) {
    double now = 10;
    NullAudio audio([&] { return now; });
    ASSERT_TRUE(audio.LoadClip("bell", test::ToneWav(0.5)));
    auto bell = audio.CreateSource("bell", AudioBus::SoundEffects);
    bell->SetPan(3); // limited to full right
    bell->SetVolume(0.5f);
    // -20 dB is a gain of 10^(-20/20) = 0.1. It is recorded as busGain, apart from the source's
    // own volume of 0.5.
    audio.Mixer().SetFloat("SoundEffectsVolume", -20);
    bell->Play();
    ASSERT_EQ(audio.Plays().size(), 1u);
    const PlayRecord& r = audio.Plays()[0];
    EXPECT_EQ(r.clip, "bell");
    EXPECT_EQ(r.bus, AudioBus::SoundEffects);
    EXPECT_FLOAT_EQ(r.pan, 1);
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_NEAR(r.busGain, 0.1f, 1e-5);
    EXPECT_DOUBLE_EQ(r.time, 10);

    now = 10.3;
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_NEAR(bell->TimePlayed(), 0.3, 1e-9);
    bell->Play(); // starts over
    // 0.4 s into the second play. The first, begun at 10, would have ended at 10.5.
    now = 10.7;
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_NEAR(bell->TimePlayed(), 0.4, 1e-9);
    // 0.6 s after the restart the 0.5 s clip is over, and the time played falls back to 0.
    now = 10.9;
    EXPECT_FALSE(bell->IsPlaying());
    EXPECT_EQ(bell->TimePlayed(), 0);
    EXPECT_EQ(audio.PlayCount("bell"), 2);
}

TEST(NullAudio, LoopsUntilStoppedAndIgnoresMissingClips) {
    NullAudio audio;
    ASSERT_TRUE(audio.LoadClip("theme", test::ToneWav(0.1)));
    auto theme = audio.CreateSource("theme", AudioBus::Music);
    theme->SetLoop(true);
    theme->Play();
    // Far beyond the 0.1 s clip, so only looping can keep it playing.
    audio.SetTime(100);
    EXPECT_TRUE(theme->IsPlaying());
    theme->Stop();
    EXPECT_FALSE(theme->IsPlaying());

    auto ghost = audio.CreateSource("ghost", AudioBus::SoundEffects);
    ghost->Play();
    EXPECT_FALSE(ghost->IsPlaying());
    EXPECT_EQ(audio.PlayCount("ghost"), 0);
    const Status empty = audio.LoadClip("empty", {});
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Error(), "Sound 'empty' is empty");
}

} // namespace
} // namespace bakery
