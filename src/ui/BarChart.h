#pragma once
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Label.h"

namespace bakery {

// A bar chart built from the UI's own rectangles and labels: a value axis with
// round-numbered grid lines, one group of bars per category, each bar's value
// written at its end and the category's name under (or beside) it.
//
// The first series is drawn as solid bars, every further one as an outlined bar
// with a pale fill, so the series differ by shape and not by colour alone.
class BarChart : public Component {
public:
    struct Category {
        std::string name;
        std::vector<double> values; // one per series
        std::vector<std::string> valueTexts;
    };

    bool horizontal = false;
    std::string font = "DejaVuSans";
    float fontSize = 12;
    Color textColor{0.35f, 0.2f, 0.09f};
    Color axisColor{0.35f, 0.2f, 0.09f};
    Color gridColor{0.35f, 0.2f, 0.09f, 0.18f};
    std::vector<Color> seriesColors{{0.62f, 0.36f, 0.18f}, {0.56f, 0.17f, 0.15f}};
    // Room for the tick labels (beside a vertical chart's axis, or the category names
    // of a horizontal one), for the category names under a vertical chart, and for
    // the value written past the end of the longest bar.
    float axisMargin = 44;
    float nameMargin = 18;
    float valueMargin = 16;
    // Written before the tick values ("$").
    std::string tickPrefix;
    // The value axis reaches at least this far, split into at most `gridLines` steps,
    // whole ones when the values are counts.
    float minimumTop = 1;
    int gridLines = 4;
    bool wholeNumbers = false;
    // Shown when every value is 0.
    std::string emptyText = "Nothing yet";

    bool WantsUpdate() const override { return false; }

    void Show(const std::vector<Category>& categories);

    // 1, 2, 2.5 or 5 times a power of ten: the grid step that splits `max` into at
    // most `ticks` steps.
    static double NiceStep(double max, int ticks);
    static std::string TickText(double value, const std::string& prefix);

    // What the chart shows, for tests and the state report.
    const std::vector<Ref<Label>>& NameLabels() const { return names_; }
    const std::vector<Ref<Label>>& ValueLabels() const { return values_; }
    const std::vector<Ref<Label>>& TickLabels() const { return ticks_; }
    // The bar of category c in series s, as fractions of the plot (0..1 along the value axis).
    float BarLength(size_t c, size_t s) const;

private:
    GameObject* NewPlot();
    void AddGrid(GameObject* plot, double top, double step);
    void AddBar(GameObject* plot, size_t c, size_t s, size_t series, size_t count, float length);
    Label* AddText(GameObject* o, const std::string& text, float size, Label::HorizontalAlign align);

    Ref<GameObject> plot_;
    std::vector<Ref<Label>> names_, values_, ticks_;
    std::vector<std::vector<float>> lengths_;
};

} // namespace bakery
