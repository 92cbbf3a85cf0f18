#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/Game.h"
#include "bakery/OrderReceipt.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "platform/render/LayoutMapping.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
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

Options SeededHeadless(const TempDir& dir) {
    Options options;
    options.headless = true;
    options.dataDir = dir.Path().string();
    options.seed = 7;
    return options;
}

// A new game's shop a few seconds in, seeded: the counter and the queue are laid out.
struct SeededShop {
    TempDir dir;
    InProcessGame g{SeededHeadless(dir)};
    SeededShop() { g.RunFor(9); }
    bakery::Scene& Scene() { return *g.game->GetEngine().ActiveScene(); }
};

} // namespace

// The receipt prints beside the tip jar, never under or over it, however many lines
// the order has, and the whole of it (torn edge and buttons) is on the screen.
TEST(CounterLayout, TheReceiptAtEverySizeStaysClearOfTheTipJarAndOnTheScreen) {
    SeededShop shop;
    Scene& scene = shop.Scene();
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

// Shelves full of goods and a customer at every place of the queue: no figure or
// thought bubble reaches up into the piece count of a stack on a bottom shelf, even
// at the top of the figure's idle bob, so the count stays readable whoever stands
// under it.
TEST(CounterLayout, TheCustomersStandClearOfTheBottomShelvesCounts) {
    SeededShop shop;
    Scene& scene = shop.Scene();
    const Catalog* catalog = Catalog::SharedInstance();
    InventorySystem* stock = Inventory::Bakery();
    ASSERT_TRUE(catalog && stock) << "the bakery did not load";
    for (const char* hash : {"sugar_cookies", "blueberry_muffins", "glazed_donuts", "vanilla_sponge_cake",
                             "lemon_drizzle_cake", "white_sandwich_loaf", "banana_bread"}) {
        const Item* item = catalog->FindFromHash<Item>(hash);
        ASSERT_NE(item, nullptr) << hash;
        ASSERT_TRUE(stock->Add(item, 12, true)) << hash;
    }
    shop.g.RunFor(1);
    // The counts of the stacks on the bottom shelves that are on the screen.
    std::vector<Rect> counts;
    std::vector<const GameObject*> stack{scene.Find("Main/Bakery/Shelves/View/Content")};
    ASSERT_NE(stack.back(), nullptr);
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->Children()) stack.push_back(c.get());
        const Label* label = o->GetComponent<Label>();
        if (!label || !o->ActiveInHierarchy() || o->name != "Label" || label->GetText().empty()) continue;
        if (o->Path().find("/Bottom/") == std::string::npos) continue;
        const Rect r = o->rect.WorldRect();
        if (r.x + r.w < 0 || r.x > LayoutMapping::kLayoutWidth) continue;
        // The text stands on the bottom of its box and is one font size tall.
        counts.push_back({r.x, r.y, r.w, label->GetFontSize()});
    }
    ASSERT_GE(counts.size(), 5u) << "the goods did not reach the bottom shelves";
    constexpr float kBob = 3; // customer.json: the idle clip lifts the figure by 3
    for (int place = 1; place <= 5; ++place) {
        for (const char* part : {"Figure/Body", "Figure/Bubble"}) {
            const std::string path = "Main/Bakery/Counter/Queue/Places/Customer" + std::to_string(place) + "/" + part;
            const GameObject* o = scene.Find(path);
            ASSERT_NE(o, nullptr) << path;
            const Rect f = o->rect.WorldRect();
            for (const Rect& count : counts) {
                if (f.x + f.w <= count.x || count.x + count.w <= f.x) continue;
                EXPECT_LE(f.y + f.h + kBob, count.y) << path << " reaches into the count at x " << count.x;
            }
        }
    }
}
