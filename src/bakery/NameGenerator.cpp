/*
 * Builds customers' names by joining random entries from the fixed lists, through the one picker
 * getRandomFromArray. Each part is drawn on its own, so nothing prevents the same word from coming
 * up twice.
 */
#include "bakery/NameGenerator.h"

#include "platform/system/Log.h"
#include "platform/system/Random.h"

namespace bakery {
namespace {

std::string Start(const std::string& prefix) { return prefix.empty() ? std::string() : prefix + " "; }

} // namespace

std::string NameGenerator::getRandomFromArray(const std::vector<std::string>& options) {
    if (options.empty()) {
        Log::Warning("Array of Names is Empty!");
        return "";
    }
    // Range leaves out its upper end, so size() itself is not drawn as an index.
    return options[static_cast<size_t>(Random::Current().Range(0, static_cast<int>(options.size())))];
}

std::string NameGenerator::CreateName(const std::string& prefix, bool isMale, bool first, bool last) {
    std::string name = Start(prefix);
    if (first) name += getRandomFromArray(isMale ? firstNamesMale() : firstNamesFemale());
    if (last) {
        if (first) name += " ";
        name += getRandomFromArray(lastNames());
    }
    return name;
}

std::string NameGenerator::CreateFunName(int maxQuantity, const std::string& prefix) {
    std::string name = Start(prefix);
    // A maxQuantity of 4 gives 1 to 3 words; below 2 no draw is made.
    const int words = maxQuantity < 2 ? 1 : Random::Current().Range(1, maxQuantity);
    for (int i = 0; i < words; ++i) {
        if (i > 0) name += " ";
        name += getRandomFromArray(funNames());
    }
    return name;
}

} // namespace bakery
