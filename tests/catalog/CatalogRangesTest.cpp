/*
 * Loads a small catalog with bad numbers and checks what is left of it. The bad fields log an
 * error with list, index, hash name, field and range, and they keep the value of a
 * default-constructed item, while the rest of the entry still loads.
 */
#include <gtest/gtest.h>

#include "catalog/CatalogFixture.h"

using namespace bakery;
using namespace bakery::test;

// Numbers past their range once overflowed a product (divisor x quantity) or had the
// start walk two billion slots; they are refused at load, naming the entry.
TEST(CatalogRanges, OutOfRangeCountsAreRefusedByNameAndKeepTheirDefault) {
    // Goes with a divisor of the wrong type, so the loader meets a fault in an entry whose name is
    // 100,000 characters long. The last loop checks that log lines stay under 600 characters all
    // the same.
    const std::string longName(100000, 'n');
    SessionTest t(R"({
     "ingredientItems": [
      {"hashName": "flour", "divisor": 2147483647, "regularOptionQuantity": 2, "stackLimit": 2000000000},
      {"hashName": "sugar", "divisor": 0, "goldOptionQuantity": -1},
      {"hashName": "salt", "divisor": 10000, "regularOptionQuantity": 10000},
      {"hashName": ")" +
                  longName + R"(", "divisor": "x"}
     ],
     "bakedItems": [{"hashName": "pie", "category": "Pastry", "bakeTime": -5, "makesQuantity": 99999}]
    })");
    t.Build();
    struct Case {
        const char* entry;
        const char* field;
        const char* range;
    };
    const Case cases[] = {
        {"ingredientItems[0] 'flour'", "divisor", "from 1 to 10000"},
        {"ingredientItems[0] 'flour'", "stackLimit", "from 0 to 10000"},
        {"ingredientItems[1] 'sugar'", "divisor", "from 1 to 10000"},
        {"ingredientItems[1] 'sugar'", "goldOptionQuantity", "from 0 to 10000"},
        {"bakedItems[0] 'pie'", "bakeTime", "from 0 to 604800"},
        {"bakedItems[0] 'pie'", "makesQuantity", "from 0 to 10000"},
    };
    for (const Case& c : cases) {
        const std::string line = std::string(c.entry) + ": field \"" + c.field + "\" must be a whole number " + c.range;
        EXPECT_TRUE(Log::Contains(line, LogLevel::Error)) << line;
    }
    const auto* flour = t.catalog->FindFromHash<IngredientItem>("flour");
    ASSERT_NE(flour, nullptr);
    EXPECT_EQ(flour->divisor, IngredientItem{}.divisor);
    EXPECT_EQ(flour->stackLimit, IngredientItem{}.stackLimit);
    const auto* salt = t.catalog->FindFromHash<IngredientItem>("salt");
    ASSERT_NE(salt, nullptr);
    // The upper limit is inclusive, so salt keeps both values. 10000 x 10000 fits a 32-bit int;
    // flour's 2147483647 x 2 would not.
    EXPECT_EQ(salt->divisor * salt->regularOptionQuantity, 100000000) << "the largest product still fits";
    for (const LogEntry& e : Log::Entries()) EXPECT_LT(e.text.size(), 600u) << e.text.substr(0, 200);
}
