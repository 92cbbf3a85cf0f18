#include "core/EnumName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bakery/SlotType.h"
#include "catalog/BakedItem.h"
#include "catalog/Inventory.h"

using namespace bakery;

namespace {

// Every name once, every value once, and each value reads back as its own name: a row
// copied without being changed (a name under two values) fails here.
template <typename E>
void ExpectOneToOne(const char* what) {
    std::set<std::string> names;
    std::set<int> values;
    for (const auto& [name, value] : EnumNames<E>::members) {
        EXPECT_TRUE(names.insert(name).second) << what << ": " << name << " twice";
        EXPECT_TRUE(values.insert(int(value)).second) << what << ": value " << int(value) << " twice";
        EXPECT_STREQ(EnumName(value), name) << what;
    }
}

} // namespace

TEST(EnumName, EachTableNamesEveryValueOnceAndUnlistedValuesFallBack) {
    ExpectOneToOne<SlotType>("slot types");
    ExpectOneToOne<BakedItem::Categories>("categories");
    ExpectOneToOne<Inventory::InventoryType>("inventories");

    // Saved keys are built from these names, so they are part of the save format.
    EXPECT_STREQ(ToString(SlotType::SnackBasket), "SnackBasket");
    EXPECT_STREQ(BakedItem::ToString(BakedItem::Categories::Pies), "Pies");
    EXPECT_STREQ(Inventory::ToString(Inventory::InventoryType::Snacks), "Snacks");
    EXPECT_STREQ(ToString(SlotType(42)), "Undefined");
    EXPECT_STREQ(BakedItem::ToString(BakedItem::Categories(-1)), "Undefined");
    EXPECT_STREQ(EnumName(Inventory::InventoryType(9), "?"), "?");
}
