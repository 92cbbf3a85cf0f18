/*
 * Keeps the goods an open receipt has taken as rows of text in the preference store. Write
 * replaces the whole entry through Encode, and Read turns it back into lines through Decode.
 * ReturnToShelves adds each saved line to its stock and writes back those that could not be added,
 * so goods move only once the catalog and the inventories exist.
 */
#include "bakery/OpenReceiptSave.h"

#include <charconv>

#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "catalog/SnackItem.h"
#include "core/GamePrefs.h"
#include "core/PendingGrants.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

namespace bakery {

void OpenReceiptSave::Write(const std::vector<TakenLine>& lines) {
    PreferenceStore& prefs = GamePrefs();
    if (lines.empty()) {
        if (prefs.HasKey(kOpenReceiptKey.key)) prefs.DeleteKey(kOpenReceiptKey.key);
        return;
    }
    prefs.SetString(kOpenReceiptKey.key, Encode(lines));
}

std::vector<OpenReceiptSave::TakenLine> OpenReceiptSave::Read() {
    return Decode(GamePrefs().GetString(kOpenReceiptKey.key, kOpenReceiptKey.empty));
}

void OpenReceiptSave::ReturnToShelves() {
    const std::vector<TakenLine> lines = Read();
    if (lines.empty()) return;
    const Catalog* catalog = Catalog::SharedInstance();
    std::vector<TakenLine> kept;
    for (const TakenLine& line : lines) {
        const Item* item = nullptr;
        // Without a catalog no item is found, so every line is kept and nothing is lost by a call
        // that comes too early.
        if (catalog) {
            if (line.snack) item = catalog->FindFromHash<SnackItem>(line.hashName);
            else item = catalog->FindFromHash<BakedItem>(line.hashName);
        }
        InventorySystem* stock = line.snack ? Inventory::Snacks() : Inventory::Bakery();
        if (item && stock && stock->Add(item, line.quantity, true)) {
            Log::Info("Back on the shelves from a receipt left open: " + std::to_string(line.quantity) + " x " +
                      line.hashName);
            continue;
        }
        Log::Warning("A receipt left open holds " + std::to_string(line.quantity) + " x " + line.hashName +
                     " that cannot go back on the shelves yet; kept for the next start");
        kept.push_back(line);
    }
    // Replaces the entry with the leftovers; when all went back, the empty list deletes it, so the
    // next load cannot add the same goods twice.
    Write(kept);
}

std::string OpenReceiptSave::Encode(const std::vector<TakenLine>& lines) {
    std::string text;
    for (const TakenLine& line : lines) {
        if (line.quantity <= 0 || line.hashName.empty()) continue;
        text += line.snack ? 'S' : 'B';
        text += ' ' + std::to_string(line.quantity) + ' ' + line.hashName + '\n';
    }
    return text;
}

std::vector<OpenReceiptSave::TakenLine> OpenReceiptSave::Decode(std::string_view text) {
    std::vector<TakenLine> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // Steps past the row before it is checked, so that skipping a bad row still moves on.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The shortest valid row has five characters, such as "B 1 x".
        if (row.size() < 5 || (row[0] != 'B' && row[0] != 'S') || row[1] != ' ') continue;
        const bool snack = row[0] == 'S';
        row.remove_prefix(2);
        int32_t quantity = 0;
        const auto [ptr, ec] = std::from_chars(row.data(), row.data() + row.size(), quantity);
        const size_t digits = size_t(ptr - row.data());
        // "S 3 cola" is now "3 cola": one digit, a space, and the rest is the name, which may
        // itself contain spaces.
        if (ec != std::errc() || quantity <= 0 || digits + 1 >= row.size() || row[digits] != ' ') continue;
        lines.push_back({std::string(row.substr(digits + 1)), quantity, snack});
    }
    return lines;
}

} // namespace bakery
