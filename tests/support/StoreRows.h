#pragma once
#include <string>

namespace bakery::test {

// Every row of a preference store file, exactly, as another process reads it: one line
// "key|kind|type|hex of the value" per entry, in key order; empty when it cannot be read.
std::string StoreRows(const std::string& path);

} // namespace bakery::test
