/*
 * Plays short clips on the engine's clock and checks that a show reports one result, when the
 * service is ready, and how the picture changes as the clip runs. VideoTest loads a small clip
 * template, builds the service and collects its signals in lists. A test then calls Show, runs the
 * engine and compares the lists and the scene with what it expects. Initialize has to come before
 * Show, and a clip moves on only while the engine runs.
 */
#include "platform/ads/HouseVideoService.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/HouseVideoPlayer.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/EngineFixture.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A clip of three shots, a bar and a countdown, as small as a clip can be.
const char* kClip = R"({
  "name": "Clip", "rect": {"inset": [0, 0, 0, 0]},
  "components": [{"type": "Image", "color": "#000000"},
    {"type": "HouseVideoPlayer", "shots": ["A", "B", "C"], "progressFill": "Bar", "countdownText": "Count",
     "countdownFormat": "Reward in {0}"}],
  "children": [
    {"name": "A", "rect": {"inset": [0, 0, 0, 0]}}, {"name": "B", "active": false, "rect": {"inset": [0, 0, 0, 0]}},
    {"name": "C", "active": false, "rect": {"inset": [0, 0, 0, 0]}},
    {"name": "Bar", "components": [{"type": "Image", "fillMethod": "Horizontal"}]},
    {"name": "Count", "components": [{"type": "Label"}]},
    {"name": "Skip", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
      {"target": ".", "component": "HouseVideoPlayer", "method": "Skip"}]}]}
  ]})";

constexpr const char* kPlacement = "rewardedVideo";
constexpr float kStep = 1.0f / 60;

// This is no GoogleTest fixture: plain TESTs build it themselves, so one test can make several
// with different options.
struct VideoTest : EngineTest {
    // Optional, because the clip template is set in the options before the service is built in the
    // constructor body.
    std::optional<HouseVideoService> service;
    std::vector<ShowResult> results;
    // Engine time of each result, at the same index as in results.
    std::vector<double> endedAt;
    int started = 0;
    std::vector<std::string> errors;
    // Members are destroyed in reverse order, so these connections go before the service and the
    // lists their handlers write to.
    ScopedConnection finished, start, error;

    explicit VideoTest(HouseVideoOptions options = {}, bool withClip = true) {
        Log::SetEcho(false);
        RegisterPlatformTypes(TypeRegistry::Global());
        options.clipTemplate = "Clip";
        if (withClip) {
            EXPECT_TRUE(TemplateLibrary::Global().Add("Clip", kClip, "Clip.json"));
        }
        service.emplace(options);
        // The handlers are connected before Initialize and Show, so no signal is missed.
        finished = service->OnFinished.Add([this](const std::string& placement, ShowResult r) {
            EXPECT_EQ(placement, kPlacement);
            results.push_back(r);
            endedAt.push_back(engine.Clock().time);
        });
        start = service->OnStarted.Add([this](const std::string&) { ++started; });
        error = service->OnError.Add([this](const std::string& message) { errors.push_back(message); });
        service->Initialize("test-game");
        engine.Step(kStep);
    }
    // The body runs before any member is destroyed, so a clip still playing is taken away while
    // its Failed report can still reach the lists.
    ~VideoTest() { engine.ResetScene(""); }

    HouseVideoPlayer* Player() const { return scene.FindFirst<HouseVideoPlayer>(true); }
    GameObject* Clip() const { return scene.Find("Clip"); }
};

} // namespace

TEST(HouseVideo, EachShowEndsInExactlyOneReportOfHowItEnded) {
    enum class Act { Watch, SkipAt2, SceneGone };
    // The rows with started 0 fail at once, before a clip begins, and they are the ones that give
    // an error message. Losing the scene also ends in Failed, but after the start and without a
    // message.
    const struct {
        const char* name;
        HouseVideoOptions options;
        bool withClip;
        Act act;
        int started;
        ShowResult result;
        double endsAfter; // seconds after the show
        bool error;
    } cases[] = {
        {"watched to the end", {.seconds = 6}, true, Act::Watch, 1, ShowResult::Finished, 6, false},
        {"skip pressed", {.seconds = 6}, true, Act::SkipAt2, 1, ShowResult::Skipped, 2, false},
        {"skips itself", {.skips = true, .seconds = 6}, true, Act::Watch, 1, ShowResult::Skipped, 1, false},
        {"forced to fail", {.fails = true}, true, Act::Watch, 0, ShowResult::Failed, 0, true},
        {"never ready", {.ready = false}, true, Act::Watch, 0, ShowResult::Failed, 0, true},
        {"clip not loaded", {}, false, Act::Watch, 0, ShowResult::Failed, 0, true},
        {"scene taken away", {.seconds = 6}, true, Act::SceneGone, 1, ShowResult::Failed, 0.5, false},
    };
    for (const auto& c : cases) {
        VideoTest t(c.options, c.withClip);
        const double shownAt = t.engine.Clock().time;
        t.service->Show(kPlacement);
        EXPECT_EQ(t.started, c.started) << c.name;
        if (c.act == Act::SkipAt2) {
            t.engine.RunFor(2, kStep);
            ASSERT_NE(t.Clip(), nullptr) << c.name;
            t.Clip()->Find("Skip")->GetComponent<Button>()->Click();
        } else if (c.act == Act::SceneGone) {
            t.engine.RunFor(0.5, kStep);
            t.engine.ResetScene("Other");
        }
        // Ten more seconds outlast the longest clip here, 6 s, so a second report would be counted
        // too.
        t.engine.RunFor(10, kStep);
        ASSERT_EQ(t.results.size(), 1u) << c.name;
        EXPECT_EQ(t.results[0], c.result) << c.name;
        EXPECT_NEAR(t.endedAt[0] - shownAt, c.endsAfter, 2 * kStep) << c.name;
        EXPECT_EQ(!t.errors.empty(), c.error) << c.name;
        // The engine is asked for its active scene because the SceneGone row has switched to
        // another.
        EXPECT_EQ(t.engine.ActiveScene()->Find("Clip"), nullptr) << c.name << ": the clip leaves the screen";
        EXPECT_FALSE(t.service->IsShowing()) << c.name;
    }
}

TEST(HouseVideo, ReadyOnlyOnceInitialisedWithItsClipLoadedAndNotWhilePlaying) {
    // The constructor has already called Initialize, which must leave an unsupported service
    // uninitialised.
    VideoTest unsupported({.supported = false});
    EXPECT_FALSE(unsupported.service->IsInitialized());
    EXPECT_FALSE(unsupported.service->IsReady(kPlacement));

    VideoTest t;
    EXPECT_TRUE(t.service->IsInitialized());
    EXPECT_TRUE(t.service->IsReady(kPlacement));
    EXPECT_FALSE(t.service->IsReady("")) << "a placement must be named";
    t.service->Show(kPlacement);
    EXPECT_FALSE(t.service->IsReady(kPlacement)) << "one clip at a time";
    t.service->Show(kPlacement);
    // This one result belongs to the second show; the first clip plays on and has not reported
    // yet.
    ASSERT_EQ(t.results.size(), 1u) << "a second show while one plays fails at once";
    EXPECT_EQ(t.results[0], ShowResult::Failed);
    t.engine.RunFor(9, kStep);
    EXPECT_TRUE(t.service->IsReady(kPlacement)) << "ready again once the clip has ended";
}

TEST(HouseVideo, TheClipRunsFiveToFifteenSecondsThroughItsShotsCountingDown) {
    // The wanted length is limited to 5 to 15 s: 2 becomes 5, 40 becomes 15, and 9 stays as it is.
    const struct {
        float wanted;
        float runs;
    } lengths[] = {{2, 5}, {9, 9}, {40, 15}};
    for (const auto& c : lengths) {
        VideoTest t({.seconds = c.wanted});
        t.service->Show(kPlacement);
        HouseVideoPlayer* player = t.Player();
        ASSERT_NE(player, nullptr);
        EXPECT_FLOAT_EQ(player->seconds, c.runs) << c.wanted;
        GameObject* clip = t.Clip();
        const char* shots[] = {"A", "B", "C"};
        for (int shot = 0; shot < 3; ++shot) {
            // Halfway through each third of the clip.
            const double at = (shot + 0.5) * c.runs / 3;
            // For the 9 s clip the stops are at 1.5, 4.5 and 7.5 s. Running only the difference
            // from Elapsed keeps errors of part of a frame from adding up over the three stops.
            t.engine.RunFor(at - player->Elapsed(), kStep);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(clip->Find(shots[i])->ActiveSelf(), i == shot) << c.wanted << " shot " << shot;
            // Rounding up means that 7.5 s left reads as 8 and that the count does not reach 0
            // before the clip ends.
            const int left = int(std::ceil(c.runs - player->Elapsed()));
            EXPECT_EQ(clip->Find("Count")->GetComponent<Label>()->GetText(), "Reward in " + std::to_string(left));
            EXPECT_NEAR(clip->Find("Bar")->GetComponent<Image>()->GetFillAmount(), player->Elapsed() / c.runs, 0.01);
        }
        EXPECT_TRUE(t.results.empty()) << c.wanted;
        // The last stop was at five sixths of the clip, so one sixth is left; two more frames make
        // up for rounding.
        t.engine.RunFor(c.runs / 6 + 2 * kStep, kStep);
        ASSERT_EQ(t.results.size(), 1u) << c.wanted;
        EXPECT_EQ(t.results[0], ShowResult::Finished);
    }
}
