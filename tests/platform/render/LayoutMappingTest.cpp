/*
 * Checks a mapping between an 800 x 480 layout, whose y grows upwards, and output pixels, whose y
 * grows downwards. For each output size it expects the largest scale that fits both sides, with
 * the leftover split evenly into bars, then sends points and a rectangle through the same mapping.
 * An output of no size need only give finite results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/LayoutMapping.h"

namespace bakery {
namespace {

struct MappingCase {
    int w, h;
    float scale;
    PixelRect viewport;
};

TEST(LayoutMapping, FitsCentresAndRoundTrips) {
    const MappingCase cases[] = {
        {800, 480, 1, {0, 0, 800, 480}},
        {1600, 960, 2, {0, 0, 1600, 960}},
        {1280, 768, 1.6f, {0, 0, 1280, 768}},
        {1920, 1080, 2.25f, {60, 0, 1800, 1080}},     // wider: bars left and right
        {1024, 768, 1.28f, {0, 76.8f, 1024, 614.4f}}, // taller: bars top and bottom
        {2560, 1080, 2.25f, {380, 0, 1800, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LayoutMapping m(c.w, c.h);
        EXPECT_FLOAT_EQ(m.Scale(), c.scale);
        PixelRect vp = m.Viewport();
        EXPECT_NEAR(vp.x, c.viewport.x, 1e-3);
        EXPECT_NEAR(vp.y, c.viewport.y, 1e-3);
        EXPECT_NEAR(vp.w, c.viewport.w, 1e-3);
        EXPECT_NEAR(vp.h, c.viewport.h, 1e-3);

        // The layout's bottom-left is the viewport's bottom-left pixel corner.
        Vec2 origin = m.ToPixel(Vec2{0, 0});
        EXPECT_NEAR(origin.x, vp.x, 1e-3);
        EXPECT_NEAR(origin.y, vp.y + vp.h, 1e-3);

        // The last point lies outside the layout, so clamping in either direction would fail.
        for (Vec2 p : {Vec2{0, 0}, Vec2{800, 480}, Vec2{123.5f, 321.25f}, Vec2{-50, 600}}) {
            Vec2 back = m.ToLayout(m.ToPixel(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
        }
        // The layout rectangle starts at its bottom-left and the pixel one at its top-left, so the
        // matching corner is at layout y 100 + 50 = 150.
        PixelRect r = m.ToPixel(Rect{100, 100, 200, 50});
        Vec2 topLeft = m.ToPixel(Vec2{100, 150});
        EXPECT_NEAR(r.x, topLeft.x, 1e-3);
        EXPECT_NEAR(r.y, topLeft.y, 1e-3);
        EXPECT_NEAR(r.w, 200 * c.scale, 1e-3);
    }
}

TEST(LayoutMapping, ADegenerateOutputStillMapsFinitely) {
    LayoutMapping m(0, 0); // a minimised window reports nothing useful
    Vec2 p = m.ToLayout(Vec2{0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
} // namespace bakery
