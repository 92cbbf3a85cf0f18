/*
 * A four-float colour value, opaque white by default, whose product multiplies alpha along with
 * the other channels; nothing here clamps results to the range.
 */
#pragma once

namespace bakery {

// Linear RGBA, each 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Black at alpha 0, so raising its alpha gives black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

} // namespace bakery
