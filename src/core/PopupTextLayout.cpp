#include "core/PopupTextLayout.h"

#include <algorithm>
#include <cstdint>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

// Heights in font sizes. The font's own line spacing is a little under 1.2, so a run
// always has the room its lines take; a rule row leaves half a line's air around its bar.
constexpr float kLine = 1.2f;
constexpr float kRuleRow = 0.7f;
constexpr float kRuleThickness = 2;
// A dash of the popup's font is about this wide: a rule is as long as the dashes it stands for.
constexpr float kDashWidth = 0.36f;
// A table is as wide as a figure needs at the popup's own text size, and no wider.
constexpr float kTableWidth = 420;
constexpr float kNameShare = 0.6f;
// An average letter of the popup's font, to keep every run of a message at one size: a
// run that will not fit grows no further than it fits, and the others grow with it.
constexpr float kLetterWidth = 0.55f;

size_t Letters(std::string_view line) {
    return size_t(std::count_if(line.begin(), line.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

float RowHeight(const PopupTextLayout::Row& row, float size) {
    return row.kind == PopupTextLayout::Row::Kind::Rule ? size * kRuleRow : size * kLine * float(row.lines);
}

// A row across the area's middle, `top` down from its top edge.
GameObject* PlaceRow(GameObject& lines, const char* name, Vec2 area, float width, float top, float height) {
    GameObject* row = lines.CreateChild(name);
    row->rect.SetAnchorMin({0.5f, 1});
    row->rect.SetAnchorMax({0.5f, 1});
    row->rect.SetPivot({0.5f, 1});
    row->rect.SetAnchoredPosition({0, -top});
    row->rect.SetSizeDelta({std::min(width, area.x), height});
    return row;
}

// `size` is the size drawn: the layout has already taken the player's text size into
// it, so that every row of a message is drawn at the one size its boxes were made for.
Label* AddText(GameObject& o, const std::string& text, const PopupTextLayout::Style& style, float size, bool bold,
               Label::HorizontalAlign align) {
    auto* label = o.AddComponent<Label>();
    label->raycastTarget = false;
    label->SetFont(bold ? style.boldFont : style.font);
    label->SetFontSize(size / Label::TextScale());
    label->SetColor(style.text);
    label->SetAlignment(align, Label::VerticalAlign::Middle);
    // A line longer than the guess of its width is drawn smaller rather than over its box.
    label->SetShrinkToFit(true);
    label->SetText(text);
    return label;
}

GameObject* Column(GameObject& row, const char* name, float from, float to) {
    GameObject* o = row.CreateChild(name);
    o->rect.SetAnchorMin({from, 0});
    o->rect.SetAnchorMax({to, 1});
    o->rect.SetInset(0, 0, 0, 0);
    return o;
}

} // namespace

bool PopupTextLayout::IsRule(std::string_view line) {
    return line.size() >= 3 && line.find_first_not_of('-') == std::string_view::npos;
}

std::vector<PopupTextLayout::Row> PopupTextLayout::Rows(std::string_view message, bool figures) {
    std::vector<Row> rows;
    for (std::string_view line : Lines(message)) {
        if (IsRule(line)) {
            rows.push_back({.kind = Row::Kind::Rule, .dashes = int(line.size())});
            continue;
        }
        const size_t colon = figures ? line.rfind(": ") : std::string_view::npos;
        if (colon != std::string_view::npos) {
            rows.push_back({.kind = Row::Kind::Figure,
                            .text = std::string(line.substr(0, colon + 1)),
                            .amount = std::string(line.substr(colon + 2))});
            continue;
        }
        if (!rows.empty() && rows.back().kind == Row::Kind::Text && !figures) {
            rows.back().text.append("\n").append(line);
            ++rows.back().lines;
            continue;
        }
        rows.push_back({.kind = Row::Kind::Text, .text = std::string(line)});
    }
    for (size_t i = 1; i + 1 < rows.size(); ++i)
        rows[i].total = rows[i].kind != Row::Kind::Rule && rows[i].lines == 1 && rows[i - 1].kind == Row::Kind::Rule &&
                        rows[i + 1].kind == Row::Kind::Rule;
    return rows;
}

bool PopupTextLayout::NeedsRows(const std::vector<Row>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.kind != Row::Kind::Text; });
}

void PopupTextLayout::Clear(GameObject& lines) {
    for (const auto& child : lines.Children()) {
        // Gone from the screen now, from the tree at the end of the frame.
        child->SetActive(false);
        child->Destroy();
    }
}

void PopupTextLayout::Build(GameObject& lines, const std::vector<Row>& rows, const Style& style, Vec2 area) {
    Clear(lines);
    float natural = 0;
    for (const Row& row : rows) natural += RowHeight(row, style.fontSize);
    if (natural <= 0 || area.y <= 0) return;
    // Room for the player's larger text where the area has it; a message taller than
    // the area is squeezed into it, its text drawn smaller.
    float grow = std::min(Label::TextScale(), area.y / natural);
    size_t widest = 0;
    for (const Row& row : rows)
        if (row.kind == Row::Kind::Text)
            for (std::string_view line : Lines(row.text)) widest = std::max(widest, Letters(line));
    if (widest > 0) grow = std::min(grow, std::max(1.0f, area.x / (float(widest) * kLetterWidth * style.fontSize)));
    const float size = style.fontSize * grow;
    const bool table = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.kind == Row::Kind::Figure; });
    const float tableWidth = kTableWidth * grow;

    float top = (area.y - natural * grow) / 2;
    for (const Row& row : rows) {
        const float height = RowHeight(row, size);
        switch (row.kind) {
        case Row::Kind::Rule: {
            const float width = table ? tableWidth : float(row.dashes) * kDashWidth * size;
            GameObject* o = PlaceRow(lines, "Rule", area, width, top + (height - kRuleThickness) / 2, kRuleThickness);
            auto* bar = o->AddComponent<Image>();
            bar->raycastTarget = false;
            bar->SetColor(style.rule);
            break;
        }
        case Row::Kind::Figure: {
            GameObject* o = PlaceRow(lines, "Figure", area, tableWidth, top, height);
            AddText(*Column(*o, "Name", 0, kNameShare), row.text, style, size, row.total, Label::HorizontalAlign::Left);
            AddText(*Column(*o, "Amount", kNameShare, 1), row.amount, style, size, row.total,
                    Label::HorizontalAlign::Right);
            break;
        }
        case Row::Kind::Text:
            AddText(*PlaceRow(lines, "Run", area, area.x, top, height), row.text, style, size, row.total,
                    Label::HorizontalAlign::Center);
            break;
        }
        top += height;
    }
}

} // namespace bakery
