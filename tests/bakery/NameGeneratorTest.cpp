/*
 * Pins the contents of the four name lists and checks that the names built from them use words of
 * the right list in the right place. The list test compares sizes, distinct counts, openings and
 * repeats with fixed figures. The builder test reseeds the shared random source and splits each
 * result into words to look them up. The last test covers the empty list, which yields an empty
 * string and a logged warning.
 */
#include "bakery/NameGenerator.h"

#include <map>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "support/GlobalStateGuard.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Splits on runs of whitespace, so a stray leading or double space does not show up as an extra
// word, and an empty text gives an empty vector.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool In(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

TEST(NameGenerator, ListsHaveTheirSizesRepeatsAndOpenings) {
    // Entries count duplicates and distinct does not: the male list has 210 entries but 129
    // different names, so dropping one repeated "James" changes the first figure and leaves the
    // second.
    const struct {
        const char* list;
        const std::vector<std::string>& names;
        size_t entries;
        size_t distinct;
        std::vector<std::string> opening;
        std::map<std::string, int> repeats;
    } cases[] = {
        {"male",
         NameGenerator::firstNamesMale(),
         210,
         129,
         {"Adam", "Gregory", "Damian", "Damien", "Antonio", "Leo", "James", "Henry", "Douglas", "Issac"},
         {{"James", 8}, {"David", 5}, {"Michael", 5}, {"Dennis", 5}}},
        {"female",
         NameGenerator::firstNamesFemale(),
         214,
         174,
         {"Dottie", "Tracy", "Amy", "Denise", "Darla", "Ellie-May", "Charlotte", "Lori", "Debra", "Zoe"},
         {{"Elizabeth", 5}, {"Barbara", 4}}},
        {"last",
         NameGenerator::lastNames(),
         257,
         238,
         {"Bowles", "Haynes", "Rule", "Dillan", "Whatley", "Bookman", "Holland", "Bolton", "Haite", "Smith"},
         {{"Moore", 4}, {"Gonzalez", 3}, {"Williams", 3}, {"Jones", 3}}},
        {"fun",
         NameGenerator::funNames(),
         246,
         246,
         {"Ice", "Tea", "Butter", "Love", "Caramel", "Camel", "Dew", "Rose", "Mist", "Freckle"},
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.names.size(), c.entries) << c.list;
        std::map<std::string, int> counts;
        for (const std::string& n : c.names) {
            ++counts[n];
            EXPECT_FALSE(n.empty()) << c.list;
            EXPECT_EQ(n.find(' '), std::string::npos) << c.list << ": one word each, " << n;
        }
        EXPECT_EQ(counts.size(), c.distinct) << c.list;
        // Stops before the next line reads ten entries from the front, which would run past the
        // end of a shorter list.
        ASSERT_GE(c.names.size(), c.opening.size());
        EXPECT_EQ(std::vector<std::string>(c.names.begin(), c.names.begin() + 10), c.opening) << c.list;
        // Looking up a missing name inserts it with a count of 0, so this must come after the
        // check on the number of distinct names.
        for (const auto& [name, times] : c.repeats) EXPECT_EQ(counts[name], times) << c.list << " " << name;
    }
}

TEST(NameGenerator, NamesAreMadeFromTheirListsInOrder) {
    GlobalStateGuard guard;
    for (int seed = 0; seed < 40; ++seed) {
        // Reseeding each round makes a failure repeatable from its seed; even seeds ask for male
        // names and odd ones for female.
        Random::Current().Seed(uint64_t(seed));
        const bool male = seed % 2 == 0;
        const auto full = Words(NameGenerator::CreateName("", male, true, true));
        ASSERT_EQ(full.size(), 2u) << seed;
        EXPECT_TRUE(In(male ? NameGenerator::firstNamesMale() : NameGenerator::firstNamesFemale(), full[0])) << full[0];
        EXPECT_TRUE(In(NameGenerator::lastNames(), full[1])) << full[1];

        const std::string surname = NameGenerator::CreateName("Dr.", male, false, true);
        // A match at position 0 means the text starts with the title, whose four characters, space
        // included, are then cut off to leave the surname.
        ASSERT_EQ(surname.rfind("Dr. ", 0), 0u) << surname;
        EXPECT_TRUE(In(NameGenerator::lastNames(), surname.substr(4))) << surname;
        EXPECT_EQ(NameGenerator::CreateName("", male, true, false).find(' '), std::string::npos);

        const auto fun = Words(NameGenerator::CreateFunName(4, "Sir"));
        ASSERT_GE(fun.size(), 2u);
        EXPECT_LE(fun.size(), 4u) << "the prefix and 1 to 3 words";
        EXPECT_EQ(fun[0], "Sir");
        for (size_t i = 1; i < fun.size(); ++i) EXPECT_TRUE(In(NameGenerator::funNames(), fun[i])) << fun[i];
        // With a limit of one word and no prefix there is exactly one possible length.
        EXPECT_EQ(Words(NameGenerator::CreateFunName(1, "")).size(), 1u);
    }
}

TEST(NameGenerator, AnEmptyListGivesNoNameAndSaysSo) {
    GlobalStateGuard guard;
    Log::SetEcho(false);
    EXPECT_EQ(NameGenerator::getRandomFromArray({}), "");
    EXPECT_TRUE(Log::Contains("Array of Names is Empty!", LogLevel::Warning));
}
