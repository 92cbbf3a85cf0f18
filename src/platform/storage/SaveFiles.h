#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Result.h"

struct sqlite3;

namespace bakery {

// Whole save files: consistent copies, checks before one is trusted, and a look inside.
// The failure texts are sentences a player can read.
namespace SaveFiles {

// Copies the open database through SQLite's online backup into `target`, so the copy is
// one consistent state even while the store is in use. It is written beside the target
// and renamed into place, and it is a standalone file (no write-ahead log) that opens
// anywhere, also read-only.
Status Backup(sqlite3* source, const std::string& target);

// The file is a preference store that holds a started game: it opens, passes SQLite's
// check, has the store's one table (a table, not a view) in its shape, every value is of its kind, and the
// integer entry `startedKey` is 1. Nothing is written to the file.
Status Check(const std::string& path, std::string_view startedKey);

using IntegerEntries = std::map<std::string, int64_t, std::less<>>;
// The integer entries of those keys that the file holds.
Result<IntegerEntries> ReadIntegers(const std::string& path, const std::vector<std::string>& keys);

// Entries that belong to one machine rather than to the game (its identity, its
// sign-in), each named by a key prefix.
using KeyPrefixes = std::vector<std::string>;

// Deletes the entries of those prefixes from the file and compacts it, so not even
// the free pages keep their bytes. For a scratch copy that leaves the machine: it is
// written without a journal, so a crash meanwhile may leave it damaged.
Status DropEntries(const std::string& path, const KeyPrefixes& prefixes);

// Makes the entries of those prefixes in `to` the ones `from` holds (deleting what
// `to` had of them), in one transaction: a restored game keeps this machine's own.
Status CarryEntries(const std::string& from, const std::string& to, const KeyPrefixes& prefixes);

// The integer entries whose keys begin with `prefix`.
Result<IntegerEntries> ReadIntegersWithPrefix(const std::string& path, std::string_view prefix);

// Byte copy, written beside the target and renamed into place.
Status CopyBytes(const std::string& from, const std::string& to);

// Removes the file with its -wal, -shm and -journal companions.
void Remove(const std::string& path);

} // namespace SaveFiles
} // namespace bakery
