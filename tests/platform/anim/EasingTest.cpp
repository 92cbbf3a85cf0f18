/*
 * Checks the easing curves and the keyframe tracks built on them. One table pins Ease at chosen
 * progress values, and a round trip through ToString and ParseEasing pins the names. The track
 * tests then sample keyframe lists before, on, between and after the keys, so a broken curve shows
 * up there as well.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationTrack.h"
#include "platform/anim/Easing.h"

namespace bakery {
namespace {

TEST(EasingTest, CurvesAtSamplePoints) {
    struct Case {
        Easing easing;
        float u;
        float expected;
    };
    // The values follow from squaring: EaseIn at 0.9 is 0.9 * 0.9 = 0.81, and EaseOut at 0.1 is
    // its mirror, 1 - 0.9 * 0.9 = 0.19. EaseInOut joins the two halves at 0.5, so 0.25 gives 2 *
    // 0.0625 = 0.125.
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.25f},
        {Easing::EaseIn, 0.5f, 0.25f},
        {Easing::EaseIn, 0.9f, 0.81f},
        {Easing::EaseOut, 0.5f, 0.75f},
        {Easing::EaseOut, 0.1f, 0.19f},
        {Easing::EaseInOut, 0.25f, 0.125f},
        {Easing::EaseInOut, 0.5f, 0.5f},
        {Easing::EaseInOut, 0.75f, 0.875f},
        {Easing::Step, 0.0f, 0.0f},
        {Easing::Step, 0.999f, 0.0f},
        {Easing::Step, 1.0f, 1.0f},
        // Progress outside the segment is clamped rather than overshooting.
        {Easing::EaseIn, -0.5f, 0.0f},
        {Easing::EaseOut, 1.5f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ease(c.easing, c.u), c.expected, 1e-6f) << ToString(c.easing) << " at " << c.u;
    for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut}) {
        EXPECT_FLOAT_EQ(Ease(e, 0), 0) << ToString(e);
        EXPECT_FLOAT_EQ(Ease(e, 1), 1) << ToString(e);
    }
}

TEST(EasingTest, NamesReadBackAndAreCaseSensitive) {
    for (Easing e : {Easing::Linear, Easing::EaseIn, Easing::EaseOut, Easing::EaseInOut, Easing::Step}) {
        Easing read = Easing::Linear;
        ASSERT_TRUE(ParseEasing(ToString(e), read)) << ToString(e);
        EXPECT_EQ(read, e);
    }
    Easing unused;
    EXPECT_FALSE(ParseEasing("EaseIn", unused));
    EXPECT_FALSE(ParseEasing("", unused));
}

TEST(AnimationTrackTest, InterpolatesEachSegmentWithItsStartKeysEasing) {
    AnimationTrack track;
    track.keyframes = {
        {0, {0, 0}, Easing::Linear},    {1, {10, -10}, Easing::EaseIn},  {2, {20, -20}, Easing::Step},
        {3, {30, -30}, Easing::Linear}, {3, {50, -50}, Easing::EaseOut}, // a jump at t = 3
        {4, {60, -60}, Easing::Linear},
    };
    struct Case {
        float time;
        float x;
    };
    // At 1.5 the key at 1 sets the curve, EaseIn: 10 + 10 * 0.25 = 12.5. At exactly 3 the later of
    // the two keys wins, so 3.5 eases out from 50: 50 + 10 * 0.75 = 57.5.
    const Case cases[] = {
        {-1, 0},    {0, 0},      {0.5f, 5}, {1, 10},       {1.5f, 12.5f}, {1.9f, 18.1f}, {2, 20},
        {2.5f, 20}, {2.99f, 20}, {3, 50},   {3.5f, 57.5f}, {4, 60},       {9, 60},
    };
    for (const Case& c : cases) {
        const Vec2 v = track.Sample(c.time);
        EXPECT_NEAR(v.x, c.x, 1e-4f) << "t = " << c.time;
        // Each key's y is its x negated, so one expected number covers both components.
        EXPECT_NEAR(v.y, -c.x, 1e-4f) << "t = " << c.time;
    }
}

TEST(AnimationTrackTest, SingleKeyHoldsEverywhere) {
    AnimationTrack track;
    track.keyframes = {{0.5f, {3, 4}, Easing::Linear}};
    for (float t : {0.0f, 0.5f, 2.0f}) EXPECT_EQ(track.Sample(t), Vec2(3, 4)) << t;
}

} // namespace
} // namespace bakery
