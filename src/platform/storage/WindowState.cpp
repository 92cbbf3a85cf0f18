/*
 * Keeps the window's size and fullscreen flag in a small JSON file. Load lays the file's usable
 * fields over the caller's defaults and then limits the size, while Save writes a temporary file
 * and renames it over the old one. Problems are logged, and Save also reports them through its
 * result.
 */
#include "platform/storage/WindowState.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/system/Log.h"
#include "platform/storage/Paths.h"

namespace bakery {

std::string WindowState::DefaultPath() { return Paths::ConfigDir() + "/window.json"; }

WindowState WindowState::Load(const std::string& path, const WindowState& defaults) {
    WindowState s = defaults;
    std::ifstream in(path);
    // A missing file is normal on a first run: the defaults go back unlogged and without the
    // limits below.
    if (!in) return s;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("Ignoring unreadable window settings in " + path);
        return s;
    }
    // Each field is judged alone: a width of "800" in quotes or 800.5 is skipped, and a valid
    // height still counts.
    if (j.contains("width") && j["width"].is_number_integer()) s.width = j["width"].get<int>();
    if (j.contains("height") && j["height"].is_number_integer()) s.height = j["height"].get<int>();
    if (j.contains("fullscreen") && j["fullscreen"].is_boolean()) s.fullscreen = j["fullscreen"].get<bool>();
    // A hand-edited or stale file must not open a window nobody can see or grab.
    s.width = std::clamp(s.width, kMinWidth, kMaxSide);
    // A height of 10 becomes 240.
    s.height = std::clamp(s.height, kMinHeight, kMaxSide);
    return s;
}

bool WindowState::Save(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path p(path);
    // An error here is not examined, because opening the file below then fails and is reported.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // Written beside and renamed over, so a crash mid-write leaves the old file.
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            Log::Warning("Cannot save window settings to " + path);
            return false;
        }
        out << nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump(2) << "\n";
        if (!out) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) Log::Warning("Cannot save window settings to " + path + ": " + ec.message());
    return !ec;
}

} // namespace bakery
