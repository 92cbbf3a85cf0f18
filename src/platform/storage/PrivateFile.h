#pragma once
#include <string>

namespace bakery {

// Makes path an empty file only its owner may read and write, when nothing is
// there yet; an existing file is left as it is. SQLite then opens it, and gives its
// -wal and -shm files the same permissions. False when the file could not be made.
bool CreatePrivateFile(const std::string& path);

} // namespace bakery
