/*
 * Checks how cameras, panels, parallax layers and the screenshot key respond to the screen's
 * shape, to a reference object and to a key press. Apart from the pure calculations, a test
 * attaches a component to an object, changes what that component reads, runs frames of 0.016 s and
 * then looks at the result. The screen size and the capture function are global state, so the
 * tests that change them hold a GlobalStateGuard. The table tests build a new EngineTest for each
 * row, so nothing a component remembers carries over to the next shape.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "platform/storage/Paths.h"
#include "platform/system/Screen.h"
#include "platform/system/ScreenCapture.h"
#include "ui/ExtensionMethods.h"
#include "ui/ParallaxMover.h"
#include "ui/RescaleForAspectRatio.h"
#include "ui/ScaleCamera.h"
#include "ui/TakeScreenshot.h"
#include "support/GlobalStateGuard.h"

using namespace bakery;
using namespace bakery::test;

TEST(Remap, IsLinearAndUnclamped) {
    // The target range runs backwards, from 1 down to -1. 100 lies halfway from 95 to 105 and
    // gives 1 + 0.5 * -2 = 0; 110 lies 1.5 times the range in and gives 1 + 1.5 * -2 = -2, past
    // the end.
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(100, 95, 105, 1, -1), 0);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(110, 95, 105, 1, -1), -2);
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(95, 95, 105, 1, -1), 1);
}

TEST(ScaleCamera, KeepsTheWidthAndCapsTheHeight) {
    GlobalStateGuard reset; // the screen size goes back afterwards
    const struct {
        int w, h;
        float half;
    } rows[] = {{1920, 1080, 2.25f}, {1280, 800, 2.4f}, {2160, 1080, 2.0f}, {1024, 768, 2.4f}};
    // The rows fit a view 8 units wide: half the height is 4 divided by the aspect ratio, at most
    // 2.4. 1920x1080 gives 4 / 1.778 = 2.25, while 1024x768 would need 3 and is held at 2.4, so
    // there the sides are cut.
    for (const auto& r : rows) {
        EngineTest t;
        GameObject* o = t.scene.CreateObject("cam");
        auto* cam = o->AddComponent<Camera>();
        o->AddComponent<ScaleCamera>();
        // The size is set after the component is attached, so it has to be taken up by the end of
        // the next frame; a value remembered from before would fail the row.
        Screen::Set(r.w, r.h);
        t.engine.Step(0.016f);
        EXPECT_FLOAT_EQ(cam->orthographicSize, r.half) << r.w << "x" << r.h;
    }
    EngineTest t;
    GameObject* o = t.scene.CreateObject("cam");
    auto* cam = o->AddComponent<Camera>();
    o->AddComponent<PixelPerfectCamera>();
    // Here half the height follows from the pixels alone: 1080 / 200 = 5.4.
    Screen::Set(1920, 1080);
    t.engine.Step(0.016f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.4f);
}

TEST(RescaleForAspectRatio, TakesTheNearestEntryAndKeepsEarlierOnTies) {
    GlobalStateGuard reset; // the screen size goes back afterwards
    const struct {
        int w, h;
        float scale;
    } rows[] = {
        {1550, 1000, 0.9f},  // 1.55: nearer 3:2 than 16:10
        {1024, 768, 0.8f},   // 4:3
        {2000, 1000, 1.0f},  // 2.0: wider than 16:9, still within 1 of it
        {4000, 1000, 1.0f},  // 4.0: 1 or more from every entry keeps 1
        {1000, 1000, 0.75f}, // 1.0: nearest 5:4
    };
    for (const auto& r : rows) {
        EngineTest t;
        t.scene.CreateObject("cam")->AddComponent<Camera>();
        GameObject* o = t.scene.CreateObject("panel");
        o->AddComponent<RescaleForAspectRatio>();
        Screen::Set(r.w, r.h);
        t.engine.Step(0.016f);
        EXPECT_FLOAT_EQ(o->rect.LocalScale().x, r.scale) << r.w << "x" << r.h;
    }
    // A tie between two entries keeps the earlier one.
    EngineTest t;
    GameObject* o = t.scene.CreateObject("panel");
    auto* rs = o->AddComponent<RescaleForAspectRatio>();
    // Quarters are exact in binary floats, so 1.5 really is equally far from both entries and no
    // rounding picks the winner. Replacing the found entry on an equal distance would give 0.7.
    rs->aspectRatios = {{1.25f, 0.5f}, {1.75f, 0.7f}}; // both exactly 0.25 away
    Screen::Set(1500, 1000);
    t.engine.Step(0.016f);
    EXPECT_FLOAT_EQ(o->rect.LocalScale().x, 0.5f);
}

TEST(HideOnAspectRatio, HidesOnTheWrongShapeOnly) {
    GlobalStateGuard reset; // the screen size goes back afterwards
    const struct {
        int w, h;
        bool greater;
        bool hidden;
    } rows[] = {
        {1920, 1080, true, true}, {1024, 768, true, false}, {1024, 768, false, false}, {1000, 1000, false, true}};
    // 4:3 hides the target in neither direction, while 16:9 hides it with the flag set and 1:1
    // with the flag clear.
    for (const auto& r : rows) {
        EngineTest t;
        GameObject* target = t.scene.CreateObject("target");
        // The component sits on an object of its own, so it stays active when it hides the target.
        auto* h = t.scene.CreateObject("hider")->AddComponent<HideOnAspectRatio>();
        h->objToHide = target;
        h->hideIfGreater = r.greater;
        Screen::Set(r.w, r.h);
        t.engine.Step(0.016f);
        EXPECT_EQ(!target->ActiveSelf(), r.hidden) << r.w << "x" << r.h << " greater=" << r.greater;
    }
}

TEST(ParallaxMover, FollowsAFractionOfTheReferenceAndKeepsItsOffset) {
    EngineTest t;
    GameObject* ref = t.scene.CreateObject("ref");
    // With both anchors in the same corner, the anchored positions set here read back as world
    // positions.
    ref->rect.SetAnchorMin({0, 0});
    ref->rect.SetAnchorMax({0, 0});
    GameObject* layer = t.scene.CreateObject("layer");
    layer->rect.SetAnchorMin({0, 0});
    layer->rect.SetAnchorMax({0, 0});
    layer->rect.SetAnchoredPosition({50, 10});
    auto* p = layer->AddComponent<ParallaxMover>();
    p->referenceObject = ref;
    p->distance = 0;
    ref->rect.SetAnchoredPosition({240, 0});
    t.engine.Step(0.016f);
    EXPECT_FLOAT_EQ(layer->rect.WorldPosition().x, 50) << "distance 0 does nothing";

    p->distance = 2;
    p->keepPosition = true;
    t.engine.Step(0.016f); // offset = 50 - 240
    EXPECT_FLOAT_EQ(p->offset, -190);
    ref->rect.SetAnchoredPosition({440, 0});
    t.engine.Step(0.016f);
    // The reference's position is divided by the distance and the offset is added: 220 - 190 = 30.
    // The offset stays at the value taken while the reference stood at 240; taking it again each
    // frame would lose the parallax.
    EXPECT_FLOAT_EQ(layer->rect.WorldPosition().x, 440 / 2.0f - 190);
    EXPECT_FLOAT_EQ(layer->rect.WorldPosition().y, 10);
}

TEST(TakeScreenshot, SpaceSavesANamedPictureInThePicturesFolder) {
    using namespace std::chrono;
    const int64_t unix = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The expected time is Unix time less 28800 seconds, which is eight hours, cut to 32 bits. The
    // tolerance of 2 covers a second that passes between the two clock readings.
    EXPECT_NEAR(double(TakeScreenshot::getEpochTimeNow()), double(int32_t(unix - 28800)), 2.0);
    EXPECT_EQ(TakeScreenshot::FileName(1280, 12345), "Screenshot_1280_12345.png");

    GlobalStateGuard guard; // outermost: what is installed here survives the fixture's
    TempDir dir;
    Paths::SetDataDirOverride(dir.Path().string());
    std::string saved;
    int savedScale = 0;
    // Records the request and writes no picture. The default Status lets the component go on to
    // its closing log line.
    ScreenCapture::Install([&](const std::string& path, int scale) {
        saved = path;
        savedScale = scale;
        return Status();
    });
    EngineTest t;
    t.scene.CreateObject("shot")->AddComponent<TakeScreenshot>();
    t.engine.Step(0.016f);
    // A frame without the key must not take a picture; otherwise the later checks could pass on a
    // capture that Space did not cause.
    EXPECT_EQ(saved, "");
    Keyboard::Press("Space");
    t.engine.Step(0.016f);
    Keyboard::NextFrame();
    EXPECT_EQ(savedScale, 3);
    EXPECT_EQ(std::filesystem::path(saved).parent_path(), std::filesystem::path(Paths::PicturesDir()));
    EXPECT_TRUE(Log::Contains("Taking Screenshot...") && Log::Contains("Screenshot Saved."));
}
