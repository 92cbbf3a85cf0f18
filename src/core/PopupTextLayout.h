#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class GameObject;

// How the popup draws its message. Most messages are drawn by the text label as they
// stand. A message with a rule in it (a line of three or more '-' and nothing else), or
// one asked for as a table of figures, is drawn in rows instead, under the label's
// "Lines" child: runs of text, each rule as a thin bar of the panel's line colour, and
// in a table each "name: amount" line as its name on the left and its amount on the
// right. A single line between two rules is a total and is drawn bold. The label keeps
// the message whole either way: that is what the game said.
class PopupTextLayout {
public:
    struct Style {
        std::string font;
        std::string boldFont;
        float fontSize = 22;
        Color text;
        Color rule;
    };

    struct Row {
        enum class Kind { Text, Rule, Figure };
        Kind kind = Kind::Text;
        std::string text{}; // a run's lines, or a figure's name with its colon
        std::string amount{};
        int lines = 1;
        int dashes = 0; // the rule's length in the message
        bool total = false;
    };

    static bool IsRule(std::string_view line);
    static std::vector<Row> Rows(std::string_view message, bool figures);
    // Whether the rows need drawing as rows rather than as the one label.
    static bool NeedsRows(const std::vector<Row>& rows);

    // Puts the rows under `lines` (an area `area` wide and high, in its own units),
    // stacked in the middle of it, after taking away the rows of the last message.
    static void Build(GameObject& lines, const std::vector<Row>& rows, const Style& style, Vec2 area);
    // Takes away the rows of the last message.
    static void Clear(GameObject& lines);
};

} // namespace bakery
