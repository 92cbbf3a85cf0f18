/*
 * Checks that keys can be listed by prefix, and by prefix plus suffix, in sorted order.
 */
#include <gtest/gtest.h>

#include "platform/storage/PreferenceStore.h"

using namespace bakery;

TEST(PreferenceStore, KeysWithPrefixListsExactlyThatGroupInOrder) {
    PreferenceStore store("");
    for (const char* k : {"Bakery12ItemHash", "Bakery2ItemHash", "Bakerz1", "Baker", "Pantry1ItemHash"})
        store.SetString(k, "x");
    // Order goes by character, not by number: 12 comes before 2 because '1' sorts before '2'.
    EXPECT_EQ(store.KeysWithPrefix("Bakery"), (std::vector<std::string>{"Bakery12ItemHash", "Bakery2ItemHash"}));
    store.DeleteKey("Bakery2ItemHash");
    EXPECT_EQ(store.KeysWithPrefix("Bakery"), (std::vector<std::string>{"Bakery12ItemHash"}));
    EXPECT_TRUE(store.KeysWithPrefix("Oven").empty());
    EXPECT_EQ(store.KeysWithPrefix("").size(), 4u);
    store.SetInt("Bakery12Quantity", 3);
    // Bakery12Quantity has the prefix too and is dropped for its ending.
    EXPECT_EQ(store.KeysWithPrefix("Bakery", "ItemHash"), (std::vector<std::string>{"Bakery12ItemHash"}));
    EXPECT_EQ(store.KeysWithPrefix("Bakery12", "Bakery12ItemHash").size(), 0u) << "prefix and suffix may not overlap";
}
