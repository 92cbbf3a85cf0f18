/*
 * Parses catalog JSON and fills the catalog's four lists and its start recipe names. Read checks
 * the root and hands each list to ReadList, which creates one object per entry with its defaults
 * in place and lets the matching Read function overwrite fields through an EntryReader. The
 * EntryReader checks type and range, logs what it refuses and notes each key asked for, so
 * leftover keys can be reported once the fields are read. Names are only stored here;
 * Catalog::BuildMaps later checks them for duplicates and resolves them to pointers.
 */
#include "catalog/CatalogReader.h"

#include <nlohmann/json.hpp>

#include <set>

#include "catalog/Catalog.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

using json = nlohmann::json;

// divisor x quantity stays far inside 32 bits at these bounds.
constexpr int32_t kMaxCount = 10000;
// Seven days, 604800 seconds.
constexpr int32_t kMaxSeconds = 7 * 24 * 3600;
constexpr int32_t kMaxLevel = 1000;

// Names quoted in a message are the file's own text, of any length.
std::string Quoted(const std::string& text) { return text.size() <= 80 ? text : text.substr(0, 80) + "..."; }

// Reads the fields of one entry, remembering which keys were used so that a misspelt
// key is reported instead of silently keeping a default.
class EntryReader {
public:
    EntryReader(const json& j, std::string where) : j_(j), where_(std::move(where)) {}

    void Text(const char* key, std::string& out) {
        if (const json* v = Take(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Bad(key, "a text");
        }
    }
    // Counts and times have bounds of their own: a product of two in-range fields
    // must still fit, and a count drives loops at start.
    void Int(const char* key, int32_t& out, int32_t min = INT32_MIN, int32_t max = INT32_MAX) {
        // `out` is written only after both checks pass, which is what makes the "default kept" of
        // the message true. The value is compared as 64 bits before it is narrowed: 3000000000 is
        // refused instead of wrapping to a negative number. A number written 3.0 counts as
        // floating point and is refused as well.
        if (const json* v = Take(key)) {
            const bool whole = v->is_number_integer() && v->get<int64_t>() >= INT32_MIN &&
                               v->get<int64_t>() <= INT32_MAX;
            if (!whole) Bad(key, "a 32-bit integer");
            else if (v->get<int64_t>() < min || v->get<int64_t>() > max)
                Bad(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
            else out = static_cast<int32_t>(v->get<int64_t>());
        }
    }
    void Float(const char* key, float& out) {
        if (const json* v = Take(key)) {
            if (v->is_number()) out = v->get<float>();
            else Bad(key, "a number");
        }
    }
    void MoneyField(const char* key, Money& out) {
        const json* v = Take(key);
        if (!v) return;
        const Result<Money> read = Money::FromJson(*v);
        if (read) out = *read;
        else Log::Error(where_ + ": field \"" + key + "\": " + read.Error() + "; default kept");
    }
    // Appends the valid steps in file order; a bad step costs only itself, not the recipe.
    void RecipeField(const char* key, Recipe& out) {
        const json* v = Take(key);
        if (!v) return;
        if (!v->is_array()) return Bad(key, "a list of steps");
        for (size_t i = 0; i < v->size(); ++i) {
            const json& s = (*v)[i];
            // The size test refuses a step with a third field, so a misspelt extra key is noticed
            // here too. The contains tests must stand before the lookups, because operator[] on a
            // const json has no defined result for a missing key.
            if (s.is_object() && s.size() == 2 && s.contains("ingredientHashName") && s.contains("quantity") &&
                s["ingredientHashName"].is_string() && s["quantity"].is_number_integer() &&
                s["quantity"].get<int64_t>() > 0 && s["quantity"].get<int64_t>() <= INT32_MAX) {
                out.recipeSteps.push_back(
                    {s["ingredientHashName"].get<std::string>(), static_cast<int32_t>(s["quantity"].get<int64_t>())});
            } else {
                Log::Error(where_ + ": step " + std::to_string(i) + " of \"" + key +
                           "\" must be {\"ingredientHashName\": text, \"quantity\": whole > 0}; left out");
            }
        }
    }
    void Names(const char* key, std::vector<std::string>& out) {
        const json* v = Take(key);
        if (!v) return;
        if (!v->is_array()) return Bad(key, "a list of hash names");
        for (const json& n : *v) {
            if (n.is_string()) out.push_back(n.get<std::string>());
            else Bad(key, "a list of hash names");
        }
    }
    // Needs an EnumNames specialization for E. The match is exact, including case: for a category
    // "Cake" is accepted, while "cake" or the number 1 ends in the message that lists the allowed
    // names.
    template <typename E>
    void Enum(const char* key, E& out) {
        const json* v = Take(key);
        if (!v) return;
        if (v->is_string())
            for (const auto& [name, value] : EnumNames<E>::members)
                if (v->get<std::string>() == name) {
                    out = value;
                    return;
                }
        std::string allowed;
        for (const auto& [name, value] : EnumNames<E>::members)
            allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        Bad(key, "one of " + allowed);
    }
    // Call it after the fields have been read: until then `used_` is empty and every key of the
    // entry would be reported.
    void ReportUnknownKeys() const {
        for (const auto& [key, value] : j_.items())
            if (!used_.count(key)) Log::Error(where_ + ": unknown field \"" + key + "\" ignored");
    }

private:
    // Every field method goes through here, so asking for a key is what marks it as known, even
    // when the entry lacks it. Null means the key is absent and the default stays without a
    // message; a JSON null is a present value and still goes to the caller's type check.
    const json* Take(const char* key) {
        used_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    void Bad(const char* key, const std::string& expected) {
        Log::Error(where_ + ": field \"" + key + "\" must be " + expected + "; default kept");
    }

    // A reference, so the parsed document must outlive the reader. Read keeps the root in a local
    // for the whole load.
    const json& j_;
    std::string where_;
    std::set<std::string> used_;
};

// Fields shared by all items. An entry without a hash name still goes into its list with the name
// empty; Catalog::BuildMaps takes it out.
void ReadItem(EntryReader& r, Item& item) {
    r.Text("hashName", item.hashName);
    r.Text("itemName", item.itemName);
    r.Int("stackLimit", item.stackLimit, 0, kMaxCount);
    r.Text("icon", item.icon);
    r.MoneyField("basePrice", item.basePrice);
}

void ReadSlotItem(EntryReader& r, SlotItem& item) {
    ReadItem(r, item);
    r.Enum("slotType", item.slotType);
    r.Text("bakerySlotObject", item.bakerySlotObject);
}

// Reads the shared item and slot fields first, then its own. A field added to BakedItem needs a
// line here, or its key in the data is reported as unknown.
void ReadBaked(EntryReader& r, BakedItem& item) {
    ReadSlotItem(r, item);
    r.Text("itemNameShort", item.itemNameShort);
    r.Enum("category", item.category);
    r.Int("bakeTime", item.bakeTime, 0, kMaxSeconds);
    r.Int("makesQuantity", item.makesQuantity, 0, kMaxCount);
    r.MoneyField("sellPrice1Star", item.sellPrice1Star);
    r.MoneyField("sellPrice2Star", item.sellPrice2Star);
    r.MoneyField("sellPrice3Star", item.sellPrice3Star);
    r.RecipeField("MainRecipe", item.MainRecipe);
    r.RecipeField("Star2_RecipeExtras", item.Star2_RecipeExtras);
    r.RecipeField("Star3_RecipeExtras", item.Star3_RecipeExtras);
}

void ReadSnack(EntryReader& r, SnackItem& item) {
    ReadSlotItem(r, item);
    r.Text("itemNameShort", item.itemNameShort);
    r.Int("minLevel", item.minLevel, 0, kMaxLevel);
    r.MoneyField("restockPrice", item.restockPrice);
}

void ReadIngredient(EntryReader& r, IngredientItem& item) {
    ReadItem(r, item);
    // The lower bound is 1 because the divisor is what pantry units are divided by; a 0 in the
    // data is logged and the default of 1 stays.
    r.Int("divisor", item.divisor, 1, kMaxCount);
    r.Text("measureSuffixSingular", item.measureSuffixSingular);
    r.Text("measureSuffixPlural", item.measureSuffixPlural);
    r.Float("regularRate", item.regularRate);
    r.Text("regularOptionName", item.regularOptionName);
    r.Int("regularOptionQuantity", item.regularOptionQuantity, 0, kMaxCount);
    r.Float("goldRate", item.goldRate);
    r.Text("goldOptionName", item.goldOptionName);
    r.Int("goldOptionQuantity", item.goldOptionQuantity, 0, kMaxCount);
    r.Float("platinumRate", item.platinumRate);
    r.Text("platinumOptionName", item.platinumOptionName);
    r.Int("platinumOptionQuantity", item.platinumOptionQuantity, 0, kMaxCount);
}

// Does not go through ReadItem, so an item field such as "stackLimit" is reported as unknown on an
// upgrade.
void ReadUpgrade(EntryReader& r, Upgrade& upgrade) {
    r.Text("hashName", upgrade.hashName);
    r.Text("upgradeName", upgrade.upgradeName);
    r.Text("upgradeDesc", upgrade.upgradeDesc);
    r.Text("icon", upgrade.icon);
    r.MoneyField("basePrice", upgrade.basePrice);
    r.Int("minLevel", upgrade.minLevel, 0, kMaxLevel);
    // The key is named after the pointers, but the text goes into the name list; BuildMaps fills
    // the pointers from it, since an upgrade may need one that stands later in the file.
    r.Names("prerequisiteUpgrades", upgrade.prerequisiteHashNames);
}

// Appends to `out` one object for each entry that is a JSON object. A missing list is accepted
// silently, while a value of another type is logged and skipped. `read` is the function that knows
// the fields of T.
template <typename T, typename ReadFn>
void ReadList(const json& root, const char* key, std::string_view source, std::vector<std::unique_ptr<T>>& out,
              ReadFn read) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_array()) {
        Log::Error(std::string(source) + ": \"" + key + "\" must be a list; left out");
        return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        // Prefix of every message about this entry, such as `data/catalog.json: bakedItems[3]
        // 'name'`. The index counts all entries of the file's list, including those left out.
        std::string where = std::string(source) + ": " + key + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            Log::Error(where + " is not an object; left out");
            continue;
        }
        if (auto name = entry.find("hashName"); name != entry.end() && name->is_string())
            where += " '" + Quoted(name->get<std::string>()) + "'";
        auto object = std::make_unique<T>();
        EntryReader reader(entry, where);
        read(reader, *object);
        reader.ReportUnknownKeys();
        out.push_back(std::move(object));
    }
}

} // namespace

bool CatalogReader::Read(std::string_view text, std::string_view source, Catalog& into) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(std::string(source) + ": not a catalog (expected one JSON object); the catalog stays empty");
        return false;
    }
    // A new top-level list has to be added here as well as read below, or its key is reported as
    // ignored.
    static const std::set<std::string> known = {"bakedItemsUnlockedAtStart", "bakedItems", "snackItems",
                                                "ingredientItems", "upgrades"};
    for (const auto& [key, value] : root.items())
        if (!known.count(key)) Log::Error(std::string(source) + ": unknown field \"" + key + "\" ignored");

    ReadList(root, "bakedItems", source, into._bakedItems, ReadBaked);
    ReadList(root, "snackItems", source, into._snackItems, ReadSnack);
    ReadList(root, "ingredientItems", source, into._ingredientItems, ReadIngredient);
    ReadList(root, "upgrades", source, into._upgrades, ReadUpgrade);
    // ReportUnknownKeys is not called on this reader: it takes a single key and would report the
    // four lists as unknown. The loop over the root has already done that check.
    EntryReader top(root, std::string(source));
    top.Names("bakedItemsUnlockedAtStart", into.startRecipeHashNames);
    // An object without any known list also counts as a catalog: `{}` gives true and adds nothing.
    return true;
}

} // namespace bakery
