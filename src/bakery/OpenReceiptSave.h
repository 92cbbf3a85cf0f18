#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

// The goods an open receipt has taken off the shelves, kept in the save for as long as
// it is open and written in the frame each line is taken or given back. A game stopped
// with a receipt open puts them back on the shelves at the next load: the customer has
// gone, and the goods were never paid for.
namespace OpenReceiptSave {

struct TakenLine {
    std::string hashName;
    int32_t quantity = 0;
    bool snack = false;
};

// No lines removes the entry.
void Write(const std::vector<TakenLine>& lines);
std::vector<TakenLine> Read();
// At load. A line its stock cannot take (no room, an item the catalog no longer has)
// stays saved, to be tried again at the next load.
void ReturnToShelves();

// One line each: "B" (bakery) or "S" (snacks), the quantity, the hash name.
std::string Encode(const std::vector<TakenLine>& lines);
std::vector<TakenLine> Decode(std::string_view text);

} // namespace OpenReceiptSave
} // namespace bakery
