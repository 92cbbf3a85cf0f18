/*
 * Calls the mixer directly, with no audio device, so that output samples can be compared with
 * values worked out beforehand. Clips are built in memory and handed to channels, then Mixed pulls
 * frames out at once. Each test makes its own mixer, because channel state and start order carry
 * over from one call to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backend/sdl/ChannelMixer.h"

namespace bakery::test {
namespace {

// `frames` stereo frames of one value on both sides.
std::shared_ptr<const SoundClip> Level(int16_t value, size_t frames) {
    auto clip = std::make_shared<SoundClip>();
    clip->samples.assign(frames * 2, value);
    return clip;
}

std::vector<int16_t> Mixed(ChannelMixer& mixer, size_t frames) {
    // The odd filler shows up in the result if Mix leaves part of the buffer unwritten; a silent
    // frame must really be set to 0.
    std::vector<int16_t> out(frames * 2, 1234);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(ChannelMixer, VolumeAndSidesScaleEachChannelAndTheSumIsLimited) {
    // Volume 128 and side 255 leave a level unchanged. Scaling comes before adding: three channels
    // of 10000 at volume 64 give 3 x 5000 = 15000, and two of 20000 reach 40000, held at 32767.
    const struct {
        int volume;
        uint8_t left, right;
        int16_t value;
        int channels; // playing the same level at once
        int16_t wantLeft, wantRight;
    } cases[] = {
        {128, 255, 255, 20000, 1, 20000, 20000},
        {64, 255, 255, 20000, 1, 10000, 10000},
        {128, 255, 0, 20000, 1, 20000, 0},   // hard left
        {128, 0, 255, -20000, 1, 0, -20000}, // hard right
        {0, 255, 255, 20000, 1, 0, 0},
        {128, 255, 255, 20000, 2, 32767, 32767}, // two loud sounds clip, never wrap round
        {128, 255, 255, -20000, 2, -32768, -32768},
        {64, 255, 255, 10000, 3, 15000, 15000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << int(c.left) << "/" << int(c.right) << " x" << c.channels);
        ChannelMixer mixer(4);
        for (int ch = 0; ch < c.channels; ++ch) {
            mixer.SetVolume(ch, c.volume);
            mixer.SetPanning(ch, c.left, c.right);
            mixer.Play(ch, Level(c.value, 64), false);
        }
        const std::vector<int16_t> out = Mixed(mixer, 16);
        EXPECT_EQ(out[0], c.wantLeft);
        EXPECT_EQ(out[1], c.wantRight);
        EXPECT_EQ(out[30], c.wantLeft);
        EXPECT_EQ(out[31], c.wantRight);
    }
}

TEST(ChannelMixer, AClipEndsOrLoopsAndSilenceFollowsItsEnd) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        ChannelMixer mixer(2);
        auto clip = std::make_shared<SoundClip>();
        // Left counts 1 to 100 and right -1 to -100, so a sample tells its frame and side. Output
        // frame 149 of a loop is clip frame 49, whose right side is -50.
        for (int f = 0; f < 100; ++f) clip->samples.insert(clip->samples.end(), {int16_t(f + 1), int16_t(-f - 1)});
        mixer.Play(1, clip, loop);
        const std::vector<int16_t> out = Mixed(mixer, 150);
        EXPECT_EQ(out[0], 1);
        EXPECT_EQ(out[2 * 99 + 1], -100);
        EXPECT_EQ(out[2 * 100], loop ? 1 : 0); // back to the start, or nothing
        EXPECT_EQ(out[2 * 149 + 1], loop ? -50 : 0);
        EXPECT_EQ(mixer.Playing(1), loop);
        EXPECT_FALSE(mixer.Playing(0));
    }
}

TEST(ChannelMixer, FreeAndOldestChannelsAndStoppingAClipEverywhere) {
    ChannelMixer mixer(4);
    auto a = Level(100, 1000), b = Level(200, 1000);
    mixer.Play(0, a, false);
    mixer.Play(1, b, false);
    mixer.Play(2, a, true);
    // Both ends of the range count: 0 to 2 are all busy, while 0 to 3 still has channel 3.
    EXPECT_EQ(mixer.FirstFree(0, 2), -1);
    EXPECT_EQ(mixer.FirstFree(0, 3), 3);
    EXPECT_EQ(mixer.Oldest(0, 2), 0);
    EXPECT_EQ(mixer.Oldest(1, 3), 1) << "only the group asked about";
    mixer.Play(0, b, false); // started again: now the newest
    EXPECT_EQ(mixer.Oldest(0, 2), 1);
    mixer.Halt(1);
    EXPECT_EQ(mixer.FirstFree(0, 2), 1);
    // A halted channel is no candidate, and channel 0 was restarted after channel 2 began.
    EXPECT_EQ(mixer.Oldest(0, 2), 2);

    mixer.HaltClip(a.get());
    EXPECT_FALSE(mixer.Playing(2));
    EXPECT_TRUE(mixer.Playing(0)) << "plays the other clip";
    EXPECT_EQ(a.use_count(), 1) << "no channel holds the stopped clip";
    EXPECT_EQ(Mixed(mixer, 1)[0], 200);

    // Channels outside the mixer are ignored, not written past its end.
    mixer.Play(7, a, false);
    mixer.SetVolume(-1, 3);
    EXPECT_FALSE(mixer.Playing(7));
}

} // namespace
} // namespace bakery::test
