/*
 * Checks that a Result or Status carries either success with an empty error or a failure with its
 * message, using a move-only value so that no copy can be involved.
 */
#include "platform/system/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace bakery {
namespace {

Result<std::unique_ptr<int>> MakeBox(bool ok) {
    if (!ok) return Result<std::unique_ptr<int>>::Fail("scene.json: UI/Box: no box");
    return std::make_unique<int>(7);
}

TEST(ResultTest, CarriesEitherTheValueOrTheMessage) {
    auto good = MakeBox(true);
    ASSERT_TRUE(good.Ok());
    EXPECT_TRUE(good.Error().empty());
    // A unique_ptr cannot be copied, so Value() is called on an rvalue to move it out.
    std::unique_ptr<int> box = std::move(good).Value();
    EXPECT_EQ(*box, 7);

    auto bad = MakeBox(false);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.Error(), "scene.json: UI/Box: no box");

    Status done;
    EXPECT_TRUE(done.Ok());
    Status failed = Status::Fail("disk full");
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error(), "disk full");
}

} // namespace
} // namespace bakery
