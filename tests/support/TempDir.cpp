/*
 * Creates a uniquely named folder, fills it on request and deletes it with the object that owns
 * it.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>

namespace bakery::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bakery-test-XXXXXX").string();
    // mkdtemp replaces the X's in place; on failure path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

} // namespace bakery::test
