#include <cmath>
#include <cstdio>

#include "core/TextFormat.h"

// The duration and count texts of the oven bubbles, the cookbook and the oven popups.
namespace bakery {
namespace {

enum class Unit { Seconds, Minutes, Hours };

// In double: a count of hours near a million has no tenths left in single precision
// once it is multiplied by ten, and "#.#" would round to the wrong tenth.
struct Simplified {
    double value;
    Unit unit;
};

double RoundToTenth(double v) { return std::nearbyint(v * 10.0) / 10.0; }

// One decision for the number and its suffix: minutes stay minutes only while the
// number a player reads ("#.#") is below 60, so 3,597 seconds read 1 HR, not 60 MIN.
Simplified Simplify(int32_t seconds) {
    const double s = static_cast<double>(seconds);
    if (seconds <= 60) return {s, Unit::Seconds};
    const double minutes = s / 60.0;
    if (RoundToTenth(minutes) < 60.0) return {minutes, Unit::Minutes};
    return {s / 3600.0, Unit::Hours};
}

std::string Counted(int64_t n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

} // namespace

std::string FormatN0(long long value) {
    const bool negative = value < 0;
    // Through unsigned so the most negative value has a magnitude too.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                                  : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string text = negative ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string secondsToTimeString(int32_t seconds) {
    if (seconds <= 0) return "";
    const float value = static_cast<float>(seconds);
    const int64_t minutes = static_cast<int64_t>(std::floor(value / 60.0f));
    const int64_t hours = minutes / 60;
    const int64_t secs = static_cast<int64_t>(std::nearbyint(std::fmod(value, 60.0f)));
    if (hours >= 1) return Counted(hours, " HR", " HRS");
    if (minutes >= 1) return Counted(secs > 1 ? minutes + 1 : minutes, " MIN", " MINS");
    if (secs >= 1) return Counted(secs, " SEC", " SECS");
    return "";
}

float SimplifySeconds(int32_t seconds) { return static_cast<float>(Simplify(seconds).value); }

std::string SimplifySecondsSuffix(int32_t seconds) {
    switch (Simplify(seconds).unit) {
    case Unit::Seconds: return "SEC";
    case Unit::Minutes: return "MIN";
    case Unit::Hours: return "HR";
    }
    return "";
}

std::string FormatF2(float value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string SimplifySecondsText(int32_t seconds) {
    const double tenth = RoundToTenth(Simplify(seconds).value);
    char text[32];
    if (tenth == std::floor(tenth)) std::snprintf(text, sizeof text, "%.0f", tenth);
    else std::snprintf(text, sizeof text, "%.1f", tenth);
    return text;
}

} // namespace bakery
