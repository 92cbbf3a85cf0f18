#pragma once
#include <string_view>

namespace bakery {

class Catalog;

// Reads catalog JSON (content/data/README.md) into a catalog's lists. Every problem is
// logged with the source and the entry; a bad field keeps its default, an entry that
// is not an object is left out, and the rest of the file still loads.
class CatalogReader {
public:
    // False when the text is not a catalog at all (not JSON, not an object).
    static bool Read(std::string_view text, std::string_view source, Catalog& into);
};

} // namespace bakery
