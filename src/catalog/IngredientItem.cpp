/*
 * Formats a count of pantry units as a measure, simplifying halves and choosing singular or
 * plural, and adds the ingredient's name unless the measure already says it.
 */
#include "catalog/IngredientItem.h"

#include <algorithm>
#include <cctype>

namespace bakery {
namespace {

// Half of the measure reads "1/2" only where it is one: an odd divisor has no half.
std::string Fraction(int32_t units, int32_t divisor) {
    // 2 of 4 gives "1/2"; 2 of 3 stays "2/3". No other fraction is reduced.
    if (units == 2 && divisor % 2 == 0) return "1/" + std::to_string(divisor / 2);
    return std::to_string(units) + "/" + std::to_string(divisor);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

std::string IngredientItem::MeasureText(int32_t q) const {
    const int32_t d = divisor;
    const float x = d != 0 ? static_cast<float>(q) / static_cast<float>(d) : static_cast<float>(q);
    const std::string& singular = measureSuffixSingular;
    const std::string& plural = measureSuffixPlural;
    if (d > 1 && x > 0 && x < 1) {
        if (q == 1) return "1/" + std::to_string(d) + " " + singular;
        // A half takes the singular, as one unit does: "1/2 CUP", but "2/3 CUPS".
        const bool half = q == 2 && d % 2 == 0;
        return Fraction(q, d) + " " + (half ? singular : plural);
    }
    // With divisor 4, 11 units give whole 2 and rest 3: "2 + 3/4 CUPS".
    const int32_t whole = d != 0 ? q / d : q;
    const int32_t rest = d != 0 ? q - whole * d : 0;
    std::string text;
    if (whole >= 1) text = std::to_string(whole);
    else if (whole == 0 && rest == 0) text = "0";
    if (rest >= 1) {
        if (!text.empty()) text += " +";
        text += " " + Fraction(rest, d);
    }
    // Exactly one measure is singular; zero and anything above one are plural.
    return text + " " + (x > 0 && x <= 1 ? singular : plural);
}

std::string IngredientItem::AmountText(int32_t pantryUnits) const {
    const std::string measure = MeasureText(pantryUnits);
    // "EGG" and "Eggs", "APPLE" and "Apples": the measure is the thing itself.
    const std::string name = Lower(itemName);
    const std::string unit = Lower(measureSuffixSingular);
    // The name may be at most one letter longer than the unit, so "Eggplant" measured in "EGG"
    // keeps its name.
    if (!unit.empty() && name.rfind(unit, 0) == 0 && name.size() <= unit.size() + 1) return measure;
    return measure + " " + itemName;
}

} // namespace bakery
