#pragma once
#include "platform/storage/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace bakery::test {

using IntEntries = std::vector<std::pair<std::string, int>>;

// A save file as the game writes one: a preference store with these integer
// entries, copied out whole (no write-ahead log beside it).
inline std::string MakeSaveFile(const std::filesystem::path& folder, const std::string& name, const IntEntries& ints) {
    const std::string live = (folder / (name + ".live")).string();
    const std::string file = (folder / name).string();
    {
        PreferenceStore store(live);
        for (const auto& [key, value] : ints) store.SetInt(key, value);
        store.Flush();
        (void)store.SnapshotTo(file);
    }
    return file;
}

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace bakery::test
