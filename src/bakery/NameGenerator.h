#pragma once
#include <string>
#include <vector>

namespace bakery {

// The customers' names: fixed lists drawn from at random with the shared random
// source. The lists live in NameLists.cpp.
class NameGenerator {
public:
    static const std::vector<std::string>& firstNamesMale();
    static const std::vector<std::string>& firstNamesFemale();
    static const std::vector<std::string>& lastNames();
    static const std::vector<std::string>& funNames();

    // "" (with a warning) for an empty list.
    static std::string getRandomFromArray(const std::vector<std::string>& options);
    // prefix (and a space), then a first name and/or a surname, one space between.
    static std::string CreateName(const std::string& prefix, bool isMale, bool first, bool last);
    // prefix (and a space), then 1 word, or 1 .. maxQuantity-1 words for maxQuantity >= 2.
    static std::string CreateFunName(int maxQuantity, const std::string& prefix);
};

} // namespace bakery
