/*
 * Builds a chart out of child objects anchored at fractions of a plot rectangle, so bars and grid
 * lines share one 0..1 scale. Show drives it: NewPlot drops the previous drawing and empties the
 * label and length lists, the largest value fixes the top of the axis, and grid and bars are then
 * both measured against that top. BarSpan places a bar as well as its value text, which keeps them
 * aligned. A horizontal chart uses the same numbers with the axes swapped and the category order
 * mirrored.
 */
#include "ui/BarChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

namespace {

// Where min and max agree on an axis, size is the whole extent there; where they differ, the
// object stretches between them and size is added, so 0 fits exactly. A vertical grid line uses
// both: 1 wide, full height.
struct Anchors {
    Vec2 min, max, pivot{0.5f, 0.5f}, position{0, 0}, size{0, 0};
};

GameObject* Child(GameObject* parent, const std::string& name, const Anchors& a) {
    GameObject* o = parent->CreateChild(name);
    o->rect.SetAnchorMin(a.min);
    o->rect.SetAnchorMax(a.max);
    o->rect.SetPivot(a.pivot);
    o->rect.SetAnchoredPosition(a.position);
    o->rect.SetSizeDelta(a.size);
    return o;
}

Image* Fill(GameObject* o, const Color& color) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

constexpr float kEdge = 2;

// Where bar s of category c lies along the category axis, 0..1. Each category's slot
// keeps a fifth on either side free; its series share the rest.
struct Span {
    float a, b;
};
// With two categories of two series, slot is 0.5 and width 0.15, so the last bar runs from 0.5 +
// 0.1 + 0.15 = 0.75 to 0.9. Both series and count must be at least 1.
Span BarSpan(size_t c, size_t s, size_t series, size_t count) {
    const float slot = 1.0f / float(count), width = slot * 0.6f / float(series);
    const float a = float(c) * slot + slot * 0.2f + width * float(s);
    return {a, a + width};
}

} // namespace

// Takes the smallest round multiple that is not below max / ticks. For 870 in 4 ticks, raw is
// 217.5 and power 100; 200 is too small, so the step is 250. The tolerance stops a rounding error
// from pushing an exact fit to the next multiple. The negated test also turns away NaN.
double BarChart::NiceStep(double max, int ticks) {
    if (!(max > 0) || ticks < 1) return 1;
    const double raw = max / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw * (1 - 1e-9)) return m * power;
    return 10 * power;
}

// Uses the fewest decimals that show the value, two at most: 250, 2.5, 0.25. The tolerance lets a
// product such as 3 * 0.1 still count as one decimal.
std::string BarChart::TickText(double value, const std::string& prefix) {
    char text[32];
    const double tenths = value * 10;
    if (std::fabs(value - std::round(value)) < 1e-6) std::snprintf(text, sizeof text, "%.0f", value);
    else if (std::fabs(tenths - std::round(tenths)) < 1e-6) std::snprintf(text, sizeof text, "%.1f", value);
    else std::snprintf(text, sizeof text, "%.2f", value);
    return prefix + text;
}

// Categories may hold different numbers of values, so an index past a row's end gives 0, as does
// an unknown category.
float BarChart::BarLength(size_t c, size_t s) const {
    if (c >= lengths_.size() || s >= lengths_[c].size()) return 0;
    return lengths_[c][s];
}

Label* BarChart::AddText(GameObject* o, const std::string& text, float size, Label::HorizontalAlign align) {
    auto* label = o->AddComponent<Label>();
    label->SetFont(font);
    label->SetFontSize(size);
    label->SetColor(textColor);
    label->SetAlignment(align, Label::VerticalAlign::Middle);
    label->raycastTarget = false;
    label->SetShrinkToFit(true);
    label->SetText(text);
    return label;
}

GameObject* BarChart::NewPlot() {
    // The old drawing goes at the end of the frame; hidden now, so it never shows beside the new.
    if (GameObject* old = plot_.Get()) {
        old->SetActive(false);
        old->Destroy();
    }
    // These lists describe the drawing just dropped and must be emptied before Show appends to
    // them, or their indexes would no longer match the categories.
    names_.clear();
    values_.clear();
    ticks_.clear();
    lengths_.clear();
    GameObject* plot = GetGameObject()->CreateChild("Plot");
    // valueMargin lies on the side where bars end, right or top, because a full-length bar writes
    // its value outside the plot.
    if (horizontal) plot->rect.SetInset(axisMargin, nameMargin, valueMargin, 4);
    else plot->rect.SetInset(axisMargin, nameMargin, 6, valueMargin);
    plot_ = plot;
    return plot;
}

void BarChart::AddGrid(GameObject* plot, double top, double step) {
    // Show makes top a multiple of step, so rounding only removes floating-point noise: 1000 / 250
    // gives 4 lines and, with zero, 5 ticks.
    const auto lines = static_cast<int>(std::lround(top / step));
    for (int i = 0; i <= lines; ++i) {
        const float f = static_cast<float>(i * step / top);
        const std::string n = std::to_string(i);
        // The line at zero would coincide with the category axis, so zero gets only its tick
        // label.
        if (i > 0) {
            Anchors line = horizontal ? Anchors{{f, 0}, {f, 1}, {0.5f, 0.5f}, {0, 0}, {1, 0}}
                                      : Anchors{{0, f}, {1, f}, {0.5f, 0.5f}, {0, 0}, {0, 1}};
            Fill(Child(plot, "Grid" + n, line), gridColor);
        }
        Anchors at = horizontal ? Anchors{{f, 0}, {f, 0}, {0.5f, 1}, {0, -2}, {48, nameMargin - 2}}
                                : Anchors{{0, f}, {0, f}, {1, 0.5f}, {-5, 0}, {axisMargin - 6, 14}};
        Label* tick = AddText(Child(plot, "Tick" + n, at), TickText(i * step, tickPrefix), fontSize - 1,
                              horizontal ? Label::HorizontalAlign::Center : Label::HorizontalAlign::Right);
        ticks_.push_back(tick);
    }
    // The two axes, over the grid.
    Fill(Child(plot, "AxisValue",
               horizontal ? Anchors{{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, kEdge}}
                          : Anchors{{0, 0}, {0, 1}, {1, 0.5f}, {0, 0}, {kEdge, 0}}),
         axisColor);
    Fill(Child(plot, "AxisCategory",
               horizontal ? Anchors{{0, 0}, {0, 1}, {1, 0.5f}, {0, 0}, {kEdge, 0}}
                          : Anchors{{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, kEdge}}),
         axisColor);
}

void BarChart::AddBar(GameObject* plot, size_t c, size_t s, size_t series, size_t count, float length) {
    const Span span = BarSpan(c, s, series, count);
    // A small gap between a category's bars; the first category on top of a horizontal chart.
    float a = span.a, b = span.a + (span.b - span.a) * 0.92f;
    // Mirroring also swaps the ends so that a stays the smaller: 0.1 to 0.376 becomes 0.624 to
    // 0.9.
    if (horizontal) std::tie(a, b) = std::pair{1 - b, 1 - a};
    // A series without a colour of its own takes the axis colour.
    const Color color = s < seriesColors.size() ? seriesColors[s] : axisColor;
    const std::string n = std::to_string(c) + "_" + std::to_string(s);
    GameObject* bar = Child(plot, "Bar" + n, horizontal ? Anchors{{0, a}, {length, b}} : Anchors{{a, 0}, {b, length}});
    if (s == 0) {
        Fill(bar, color);
        return;
    }
    Fill(bar, color.WithAlpha(0.22f));
    // Each edge's pivot sits on the border it follows, so the outline grows inwards and does not
    // make the bar look longer than its value.
    const Anchors edges[] = {{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kEdge, 0}},
                             {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kEdge, 0}},
                             {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kEdge}},
                             {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kEdge}}};
    // Edges have a fixed thickness, so without this a zero value would still draw a visible
    // outline.
    if (length <= 0) return;
    for (size_t e = 0; e < 4; ++e) Fill(Child(bar, "Edge" + std::to_string(e), edges[e]), color);
}

void BarChart::Show(const std::vector<Category>& categories) {
    GameObject* plot = NewPlot();
    double max = 0;
    // The widest category sets the bar width for the whole chart; a category with fewer values
    // leaves its last places empty.
    size_t series = 1;
    for (const auto& c : categories) {
        series = std::max(series, c.values.size());
        for (double v : c.values) max = std::max(max, v);
    }
    const double reach = std::max(max, double(minimumTop));
    double step = NiceStep(reach, std::max(1, gridLines));
    // For counts a fractional step is rounded up: a reach of 10 gives 2.5, which becomes 3, and
    // the axis then ends at 12.
    if (wholeNumbers) step = std::max(1.0, std::ceil(step));
    // Rounds reach up to a whole number of steps: 870 with step 250 ends at 1000, so its bar has
    // length 0.87. The small subtraction keeps an exact multiple from gaining an extra step. The
    // outer max keeps top positive even when reach is 0, as the lengths are divided by it.
    const double top = std::max(step, std::ceil(reach / step - 1e-9) * step);
    // An empty chart shows its message alone: an axis and grid would run through it.
    if (max > 0) AddGrid(plot, top, step);
    const size_t count = std::max<size_t>(1, categories.size());
    for (size_t c = 0; c < categories.size(); ++c) {
        const Category& cat = categories[c];
        // The row is added before any value is read, so a category without values still has one
        // and the indexes stay in step.
        lengths_.emplace_back();
        for (size_t s = 0; s < cat.values.size(); ++s) {
            // Negative values are clamped to length 0, and the test below leaves them without a
            // text.
            const float length = static_cast<float>(std::clamp(cat.values[s] / top, 0.0, 1.0));
            lengths_.back().push_back(length);
            AddBar(plot, c, s, series, count, length);
            // A missing bar reads as nothing; only bars carry their value.
            if (cat.values[s] <= 0) continue;
            // The given texts may be fewer than the values; the fallback formats the number
            // without tickPrefix.
            const std::string text = s < cat.valueTexts.size() ? cat.valueTexts[s] : TickText(cat.values[s], "");
            const auto [a, b] = BarSpan(c, s, series, count);
            // The text is anchored at the bar's end and grows away from it, into valueMargin when
            // the bar is full length.
            const Anchors at = horizontal
                                   ? Anchors{{length, 1 - b}, {length, 1 - a}, {0, 0.5f}, {4, 0}, {valueMargin - 6, 0}}
                                   : Anchors{{a, length}, {b, length}, {0.5f, 0}, {0, 1}, {24, valueMargin - 2}};
            values_.push_back(AddText(Child(plot, "Value" + std::to_string(c) + "_" + std::to_string(s), at), text,
                                      fontSize - 1,
                                      horizontal ? Label::HorizontalAlign::Left : Label::HorizontalAlign::Center));
        }
        // The name spans the category's whole slot, including the free fifths, and is mirrored
        // like the bars in a horizontal chart.
        const float slot0 = float(c) / float(count), slot1 = float(c + 1) / float(count);
        const Anchors at = horizontal ? Anchors{{0, 1 - slot1}, {0, 1 - slot0}, {1, 0.5f}, {-6, 0}, {axisMargin - 8, 0}}
                                      : Anchors{{slot0, 0}, {slot1, 0}, {0.5f, 1}, {0, -3}, {0, nameMargin - 3}};
        Label* name = AddText(Child(plot, "Name" + std::to_string(c), at), cat.name, fontSize,
                              horizontal ? Label::HorizontalAlign::Right : Label::HorizontalAlign::Center);
        // Beside a horizontal bar a long name takes a second line rather than a smaller size.
        name->SetWrap(horizontal);
        names_.push_back(name);
    }
    // Also reached with no categories or only negative values; the category names drawn above stay
    // visible around the message.
    if (max <= 0) {
        Label* empty = AddText(Child(plot, "Empty", {{0, 0}, {1, 1}}), emptyText, fontSize + 2,
                               Label::HorizontalAlign::Center);
        empty->SetColor(textColor.WithAlpha(0.7f));
    }
}

} // namespace bakery
