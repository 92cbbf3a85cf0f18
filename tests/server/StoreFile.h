#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace bakery::test {

// A SQLite store's bytes on disk, its write-ahead log included: what someone who
// copied the server's files would have.
inline std::string StoreFileBytes(const std::string& path) {
    std::string all;
    for (const std::string& file : {path, path + "-wal"}) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        all += bytes.str();
    }
    return all;
}

} // namespace bakery::test
