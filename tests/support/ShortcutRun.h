#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace bakery::test {

// A test-only prefab of tests/data/prefabs and the screen under Main it goes on.
struct Shortcut {
    std::string prefab;
    std::string screen;
};

// The shipped content plus test-only shortcut prefabs of tests/data/prefabs, each put
// on one screen of the main scene as "Shortcuts", built into archives of its own; and
// the real program playing scripts against them in one data folder.
struct ShortcutRun {
    TempDir dir;
    std::filesystem::path data = dir.Path() / "data";

    explicit ShortcutRun(const std::vector<Shortcut>& shortcuts) {
        namespace fs = std::filesystem;
        const fs::path content = dir.Path() / "content";
        fs::copy(fs::path(BAKERY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        const fs::path scene = content / "scenes/main/Main.json";
        nlohmann::json main = nlohmann::json::parse(ReadText(scene));
        for (const auto& [prefab, screenName] : shortcuts) {
            fs::copy_file(fs::path(BAKERY_SOURCE_DIR) / "tests/data/prefabs" / (prefab + ".json"),
                          content / "prefabs" / (prefab + ".json"));
            for (auto& root : main["objects"]) {
                if (root["name"] != "Main") continue;
                for (auto& screen : root["children"])
                    if (screen.value("name", "") == screenName)
                        screen["children"].push_back({{"template", prefab}, {"name", "Shortcuts"}});
            }
        }
        std::ofstream(scene, std::ios::trunc) << main.dump(1);
        // The build's rasterised art, so only what changed is made again.
        const fs::path work = dir.Path() / "work";
        std::error_code ec;
        fs::copy(fs::path(BAKERY_BINARY_DIR) / "content-work", work, fs::copy_options::recursive, ec);
        const std::string build = std::string(BAKERY_BINARY_DIR) + "/bakery-content --quiet --content " +
                                  content.string() + " --out " + (dir.Path() / "archives").string() + " --work " +
                                  work.string();
        EXPECT_EQ(std::system(build.c_str()), 0) << build;
        dir.Write("data/config/settings.json", "{\"serverUrl\": \"http://127.0.0.1:1\", \"archiveBaseUrl\": \"file://" +
                                                   (dir.Path() / "archives").string() + "\"}");
    }

    // A script of tests/scripts with its placeholders filled in.
    ProgramRun Play(const std::string& script, const std::map<std::string, std::string>& fill = {}) {
        std::string text = ReadText(std::filesystem::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        for (const auto& [key, value] : fill) text = std::regex_replace(text, std::regex(key), value);
        const std::filesystem::path file = dir.Write("run-" + script, text);
        return Bakery("--headless --seed 3 --data-dir " + data.string() + " --script " + file.string());
    }

    int SavedInt(const std::string& key) {
        PreferenceStore save((data / "save.sqlite").string());
        return save.GetInt(key, -1);
    }

    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace bakery::test
