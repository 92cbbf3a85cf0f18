/*
 * Builds each folder path from the override when one is set, else from an absolute XDG variable,
 * else from the home folder.
 */
#include "platform/storage/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bakery {
namespace {

std::string& Override() {
    static std::string dir;
    return dir;
}

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "/tmp";
}

std::string FromEnv(const char* var, const std::string& fallback) {
    const char* v = std::getenv(var);
    // The rules say a relative value is invalid and must be ignored.
    if (v && *v == '/') return v;
    return fallback;
}

const char* kAppFolder = "bakery";

} // namespace

void Paths::SetDataDirOverride(const std::string& dir) { Override() = dir; }

std::string Paths::DataDir() {
    // The override is used as it stands, with no app folder added; the cache, config and pictures
    // folders become subfolders of it.
    if (!Override().empty()) return Override();
    // With neither XDG_DATA_HOME nor HOME set, this gives "/tmp/.local/share/bakery".
    return FromEnv("XDG_DATA_HOME", Home() + "/.local/share") + "/" + kAppFolder;
}

std::string Paths::CacheDir() {
    if (!Override().empty()) return Override() + "/cache";
    return FromEnv("XDG_CACHE_HOME", Home() + "/.cache") + "/" + kAppFolder;
}

std::string Paths::ConfigDir() {
    if (!Override().empty()) return Override() + "/config";
    return FromEnv("XDG_CONFIG_HOME", Home() + "/.config") + "/" + kAppFolder;
}

std::string Paths::PicturesDir() {
    if (!Override().empty()) return Override() + "/pictures";
    const char* v = std::getenv("XDG_PICTURES_DIR");
    if (v && *v == '/') return v;
    return Home() + "/Pictures";
}

bool Paths::Ensure(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so the answer comes
    // from looking at the path afterwards.
    return std::filesystem::is_directory(dir, ec);
}

} // namespace bakery
