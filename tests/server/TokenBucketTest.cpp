#include "server/TokenBucket.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(TokenBucket, ACallerGetsItsBurstThenOneAtTheRateAndOthersAreNotTouched) {
    double now = 100;
    TokenBucket bucket(3, 0.5, [&] { return now; });
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bucket.Take("10.0.0.1")) << i;
    EXPECT_FALSE(bucket.Take("10.0.0.1"));
    EXPECT_TRUE(bucket.Take("10.0.0.2")) << "another address has its own";
    now += 1.9;
    EXPECT_FALSE(bucket.Take("10.0.0.1")) << "not yet a whole token back";
    now += 0.2;
    EXPECT_TRUE(bucket.Take("10.0.0.1"));
    EXPECT_FALSE(bucket.Take("10.0.0.1"));
    now += 1000;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(bucket.Take("10.0.0.1")) << "the burst, not more, after a long rest";
    EXPECT_FALSE(bucket.Take("10.0.0.1"));
}
