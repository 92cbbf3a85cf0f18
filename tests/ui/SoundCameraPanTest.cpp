/*
 * Checks that a playing sound is panned by its distance from the main camera and that the pan is
 * refreshed at intervals. PanTest sets up the camera and a looping source; tests move the source
 * and step the engine past the refresh interval before reading the pan.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioFixture.h"
#include "platform/scene/Camera.h"
#include "ui/SoundCameraPan.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A main camera at the centre and a looping sound that many world units to its right.
struct PanTest : AudioTest {
    PanTest() {
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        source = AddSource("Oven", "bell", nullptr, [](AudioSourceComponent& s) { s.loop = true; });
        pan = source->GetGameObject()->AddComponent<SoundCameraPan>();
        source->Play();
    }
    // One world unit equals 100 units of anchored position.
    void PlaceAt(float worldUnits) { source->GetGameObject()->rect.SetAnchoredPosition({worldUnits * 100, 0}); }

    AudioSourceComponent* source = nullptr;
    SoundCameraPan* pan = nullptr;
};

} // namespace

TEST(SoundCameraPan, PansByDistanceFromTheCamera) {
    PanTest t;
    struct Case {
        float distance;
        float pan;
    };
    // The pan falls from 1 at 95 units to -1 at 105, so 97.5 gives 0.5. Distances of 50 and 110
    // stay at the ends.
    for (const Case c : {Case{95, 1}, Case{97.5f, 0.5f}, Case{100, 0}, Case{105, -1}, Case{110, -1}, Case{50, 1}}) {
        t.PlaceAt(c.distance);
        t.engine.RunFor(0.15, 0.04f);
        EXPECT_NEAR(t.source->Pan(), c.pan, 1e-4) << c.distance;
    }
}

TEST(SoundCameraPan, RefreshesEveryTenthOfASecondWhilePlaying) {
    PanTest t;
    t.pan->debug = true;
    t.PlaceAt(100);
    for (int i = 0; i < 3; ++i) t.engine.Step(0.04f);
    ASSERT_NEAR(t.source->Pan(), 0, 1e-4);
    EXPECT_TRUE(Log::Contains("100 -> 0", LogLevel::Info));

    t.PlaceAt(105);
    t.engine.Step(0.04f);
    t.engine.Step(0.04f);
    EXPECT_NEAR(t.source->Pan(), 0, 1e-4) << "0.08 s since the last refresh";
    // The third step brings the time since the last refresh to 0.12 s, past the limit of 0.1 s.
    t.engine.Step(0.04f);
    EXPECT_NEAR(t.source->Pan(), -1, 1e-4);
    EXPECT_TRUE(Log::Contains("105 -> -1", LogLevel::Info));

    t.source->Stop();
    t.PlaceAt(95);
    t.engine.RunFor(0.5, 0.04f);
    EXPECT_NEAR(t.source->Pan(), -1, 1e-4) << "a silent source is left alone";
}
