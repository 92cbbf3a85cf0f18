#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Game.h"
#include "bakery/OrderReceipt.h"
#include "platform/render/LayoutMapping.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "support/InProcessGame.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// The left- and rightmost x of every picture and text of `root`, shown or not: the
// jar's tip display appears above it only now and then.
std::pair<float, float> Span(const GameObject& root) {
    float lo = 1e9f, hi = -1e9f;
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->Children()) stack.push_back(c.get());
        if (!o->GetComponent<Graphic>()) continue;
        const Rect r = o->rect.WorldRect();
        lo = std::min(lo, r.x);
        hi = std::max(hi, r.x + r.w);
    }
    return {lo, hi};
}

} // namespace

// The receipt prints beside the tip jar, never under or over it, however many lines
// the order has, and the whole of it (torn edge and buttons) is on the screen.
TEST(CounterLayout, TheReceiptAtEverySizeStaysClearOfTheTipJarAndOnTheScreen) {
    TempDir dir;
    Options options;
    options.headless = true;
    options.dataDir = dir.Path().string();
    options.seed = 7;
    InProcessGame g(options);
    g.RunFor(9);
    Scene& scene = *g.game->GetEngine().ActiveScene();
    GameObject* receipt = scene.Find("Main/Bakery/Counter/ReceiptHolder/Receipt");
    GameObject* jar = scene.Find("Main/Bakery/TipJar");
    ASSERT_TRUE(receipt && jar) << "the bakery's counter did not load";
    auto* order = receipt->GetComponent<OrderReceipt>();
    ASSERT_TRUE(order);
    const auto [jarLeft, jarRight] = Span(*jar);
    EXPECT_LT(jarLeft, jarRight) << "the jar draws something";
    for (int32_t lines = 1; lines <= int32_t(OrderReceipt::SHOWN_LINES); ++lines) {
        SCOPED_TRACE(lines);
        order->SetReceiptSize(lines);
        const Rect paper = receipt->rect.WorldRect();
        const auto [left, right] = Span(*receipt);
        EXPECT_LE(right, jarLeft) << "the jar covers the receipt's right edge";
        EXPECT_GE(left, 0);
        EXPECT_LE(right, LayoutMapping::kLayoutWidth);
        EXPECT_GE(paper.y, 0) << "the torn edge is cut off";
        EXPECT_LE(paper.y + paper.h, LayoutMapping::kLayoutHeight);
    }
}
