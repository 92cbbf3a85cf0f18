/*
 * Builds draw lists from short tables of steps and checks which commands culling hides, when two
 * lists count as equal and whether a list covers the whole layout. Commands are added in painting
 * order, and a pushed clip bounds those that follow until it is popped. Cull is told through a
 * callback which textures are opaque and marks what later opaque draws cover; the hidden flags,
 * counts and areas are read after it has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/DrawList.h"

using namespace bakery;

namespace {

// Texture 1 is opaque, texture 2 has transparent pixels.
constexpr TextureHandle kOpaque{1, 1};
constexpr TextureHandle kSeeThrough{2, 1};
bool IsOpaque(TextureHandle t) { return t == kOpaque; }

// Spans 100 to 150 on both axes, well inside kScreen. A panel from 0 to 125 therefore covers just
// its left half.
constexpr Rect kSmall{100, 100, 50, 50};
constexpr Rect kScreen{0, 0, 800, 480};

// The defaults make {Step::Texture} an opaque white picture over the whole screen, and
// {Step::Rect_} a white rectangle of that size. Fields are filled in order, so a step that sets a
// rectangle has to name a texture first, even where Build makes no use of it.
struct Step {
    enum { Texture, Rect_, Text, Push, Pop } what;
    TextureHandle texture = kOpaque;
    Rect rect = kScreen;
    Color color = Color::White();
    std::optional<Fill> fill = std::nullopt;
};

DrawList Build(const std::vector<Step>& steps) {
    DrawList list;
    for (const Step& s : steps) {
        switch (s.what) {
        case Step::Texture: list.AddTexture(s.texture, s.rect, s.color, s.fill); break;
        case Step::Rect_: list.AddRect(s.rect, s.color); break;
        // The step's texture is ignored here: text is drawn from a see-through image of 200 by 40,
        // so it can be hidden but must not hide what is under it.
        case Step::Text: list.AddText(TextImage{kSeeThrough, {200, 40}, 1}, s.rect, {}, 1); break;
        case Step::Push: list.PushClip(s.rect); break;
        case Step::Pop: list.PopClip(); break;
        }
    }
    return list;
}

} // namespace

// The first command is the one under test; what follows may or may not hide it.
TEST(DrawList, CullHidesExactlyWhatAnOpaqueDrawAboveItCovers) {
    const Fill half{FillMethod::Horizontal, 0.5f};
    const struct {
        const char* name;
        // Clips count for both sides. A screen-wide picture clipped to 90..160 is hidden by a
        // panel over 80..170, while a full panel clipped to start at x = 300 hides nothing at
        // 100..150. The panel from 99.5 to 150.5 does enclose the picture on paper, but its edges
        // may round inwards, so the picture has to stay. A mirrored rectangle of negative size
        // covers the same area as an upright one.
        std::vector<Step> steps;
        bool hidden;
    } cases[] = {
        {"opaque picture over it", {{Step::Texture, kOpaque, kSmall}, {Step::Texture}}, true},
        {"opaque colour over it", {{Step::Texture, kOpaque, kSmall}, {Step::Rect_}}, true},
        {"text under a panel", {{Step::Text, kOpaque, kSmall}, {Step::Rect_}}, true},
        {"nothing over it", {{Step::Texture, kOpaque, kSmall}}, false},
        {"drawn after the panel", {{Step::Rect_}, {Step::Texture, kOpaque, kSmall}}, false},
        {"picture with transparent pixels over it",
         {{Step::Texture, kOpaque, kSmall}, {Step::Texture, kSeeThrough}},
         false},
        {"faded panel over it",
         {{Step::Texture, kOpaque, kSmall}, {Step::Texture, kOpaque, kScreen, Color(1, 1, 1, 0.99f)}},
         false},
        {"half-filled bar over it",
         {{Step::Texture, kOpaque, kSmall}, {Step::Texture, kOpaque, kScreen, Color::White(), half}},
         false},
        {"text over it", {{Step::Texture, kOpaque, kSmall}, {Step::Text, kOpaque, kScreen}}, false},
        {"panel covering only half",
         {{Step::Texture, kOpaque, kSmall}, {Step::Rect_, kOpaque, Rect{0, 0, 125, 480}}},
         false},
        {"panel exactly its size", {{Step::Texture, kOpaque, kSmall}, {Step::Rect_, kOpaque, kSmall}}, true},
        {"panel a fraction larger (edges may round)",
         {{Step::Texture, kOpaque, kSmall}, {Step::Rect_, kOpaque, Rect{99.5f, 99.5f, 51, 51}}},
         false},
        {"panel clipped away from it",
         {{Step::Texture, kOpaque, kSmall}, {Step::Push, kOpaque, Rect{300, 0, 500, 480}}, {Step::Rect_}, {Step::Pop}},
         false},
        {"it is clipped to where a panel covers",
         {{Step::Push, kOpaque, Rect{90, 90, 70, 70}},
          {Step::Texture, kOpaque, Rect{0, 0, 800, 480}},
          {Step::Pop},
          {Step::Rect_, kOpaque, Rect{80, 80, 90, 90}}},
         true},
        {"clipped to nothing", {{Step::Push, kOpaque, Rect{600, 0, 10, 10}}, {Step::Texture, kOpaque, kSmall}}, true},
        {"mirrored panel over it",
         {{Step::Texture, kOpaque, kSmall}, {Step::Rect_, kOpaque, Rect{800, 480, -800, -480}}},
         true},
    };
    for (const auto& c : cases) {
        DrawList list = Build(c.steps);
        list.Cull(IsOpaque, 1);
        const auto& commands = list.Commands();
        // Two of the cases begin with a clip, so the command under test is the first one that is
        // not a PushClip.
        auto tested = std::find_if(commands.begin(), commands.end(),
                                   [](const DrawList::Command& cmd) { return cmd.kind != DrawList::Kind::PushClip; });
        ASSERT_NE(tested, commands.end()) << c.name;
        EXPECT_EQ(tested->hidden, c.hidden) << c.name;
    }
}

TEST(DrawList, TextRunningOutOfItsBoxIsNotHiddenByWhatCoversTheBox) {
    // 200 wide text centred in a 50 wide box reaches 75 units beyond each side.
    DrawList list;
    TextAlign centre{HorizontalAlign::Center, VerticalAlign::Middle};
    list.AddText(TextImage{kSeeThrough, {200, 20}, 1}, kSmall, centre, 1);
    // This panel spans 90 to 160 and covers the box of 100 to 150, but the text runs from 125 -
    // 100 = 25 to 225. Hiding it by its box would cut off both ends.
    list.AddRect({90, 90, 70, 70}, Color::White());
    list.Cull(IsOpaque, 1);
    EXPECT_FALSE(list.Commands()[0].hidden);
    EXPECT_EQ(list.HiddenCount(), 0u);
}

TEST(DrawList, ManySmallOpaqueDrawsDoNotCrowdOutTheBigOccluder) {
    DrawList list;
    list.AddTexture(kOpaque, kSmall, Color::White(), std::nullopt);
    list.AddRect(kScreen, Color::White());
    // The squares lie at y = 400 to 408 and none touches kSmall, so the screen-sized rectangle
    // alone can hide it. They are added after that rectangle, so a cull that remembered just a few
    // recent occluders would lose it. Overlaps count in full in the covered area: 384000 + 50 * 64
    // = 387200.
    for (int i = 0; i < 50; ++i) list.AddRect({float(i * 10), 400, 8, 8}, Color::White());
    list.Cull(IsOpaque, 1);
    EXPECT_TRUE(list.Commands()[0].hidden);
    EXPECT_EQ(list.HiddenCount(), 1u);
    // Covered: the screen and the 50 squares, the hidden picture not counted.
    EXPECT_FLOAT_EQ(list.CoveredArea(), 800 * 480 + 50 * 64);
}

TEST(DrawList, ListsDifferWhenAnythingAPlayerWouldSeeDiffers) {
    const DrawList base = Build({{Step::Texture, kOpaque, kSmall}, {Step::Text, kOpaque, kScreen}});
    // Each entry departs from base in one respect: texture, position, colour, fill, a missing
    // command, the text's rectangle, or a clip around the text.
    const std::vector<std::vector<Step>> changed = {
        {{Step::Texture, kSeeThrough, kSmall}, {Step::Text, kOpaque, kScreen}},
        {{Step::Texture, kOpaque, Rect{101, 100, 50, 50}}, {Step::Text, kOpaque, kScreen}},
        {{Step::Texture, kOpaque, kSmall, Color(1, 1, 1, 0.5f)}, {Step::Text, kOpaque, kScreen}},
        {{Step::Texture, kOpaque, kSmall, Color::White(), Fill{FillMethod::Vertical, 0.3f}},
         {Step::Text, kOpaque, kScreen}},
        {{Step::Texture, kOpaque, kSmall}},
        {{Step::Texture, kOpaque, kSmall}, {Step::Text, kOpaque, kSmall}},
        {{Step::Texture, kOpaque, kSmall}, {Step::Push, kOpaque, kSmall}, {Step::Text, kOpaque, kScreen}, {Step::Pop}},
    };
    // Built a second time, so the lists must be equal by content and not by being the same object.
    EXPECT_TRUE(base == Build({{Step::Texture, kOpaque, kSmall}, {Step::Text, kOpaque, kScreen}}));
    for (size_t i = 0; i < changed.size(); ++i) EXPECT_FALSE(base == Build(changed[i])) << "case " << i;

    // The fills differ by 0.01 in amount and nothing else, so a comparison that looked only at the
    // method, or rounded coarsely, would miss it.
    DrawList a = Build({{Step::Texture, kOpaque, kSmall, Color::White(), Fill{FillMethod::Radial360, 0.3f}}});
    DrawList b = Build({{Step::Texture, kOpaque, kSmall, Color::White(), Fill{FillMethod::Radial360, 0.31f}}});
    EXPECT_FALSE(a == b);
}

TEST(DrawList, OnlyAVisibleOpaqueDrawOverTheWholeLayoutCoversIt) {
    const Rect layout{0, 0, 800, 480};
    const struct {
        const char* name;
        TextureHandle texture;
        Rect rect;
        float alpha;
        bool clipped;
        bool covers;
    } cases[] = {
        {"opaque background", kOpaque, layout, 1, false, true},
        {"larger than the layout", kOpaque, {-10, -10, 820, 500}, 1, false, true},
        {"a strip short", kOpaque, {0, 0, 800, 470}, 1, false, false},
        {"see-through picture", kSeeThrough, layout, 1, false, false},
        {"faded", kOpaque, layout, 0.5f, false, false},
        {"inside a smaller clip", kOpaque, layout, 1, true, false},
    };
    for (const auto& c : cases) {
        DrawList list;
        // The clip leaves 400 of the 800 units visible, so the background has to fail although its
        // own rectangle spans the layout.
        if (c.clipped) list.PushClip({0, 0, 400, 480});
        list.AddTexture(c.texture, c.rect, Color(1, 1, 1, c.alpha), std::nullopt);
        if (c.clipped) list.PopClip();
        // Covers is given only the layout, so Cull has to run first: that is where the list learns
        // which textures are opaque.
        list.Cull(IsOpaque, 1);
        EXPECT_EQ(list.Covers(layout), c.covers) << c.name;
    }
}
