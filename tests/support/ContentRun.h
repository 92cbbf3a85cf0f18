#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace bakery::test {

namespace fs = std::filesystem;

// The shipped content built into archives of its own, and the real program playing
// scripts against them in one data folder.
struct ContentRun {
    TempDir dir;
    fs::path data = dir.Path() / "data";

    ContentRun() {
        const fs::path content = dir.Path() / "content";
        fs::copy(fs::path(BAKERY_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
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
        std::string text = ReadText(fs::path(BAKERY_SOURCE_DIR) / "tests/scripts" / script);
        for (const auto& [key, value] : fill) text = std::regex_replace(text, std::regex(key), value);
        const fs::path file = dir.Write("run-" + script, text);
        return Bakery("--headless --seed 3 --data-dir " + data.string() + " --script " + file.string());
    }

    int SavedInt(const std::string& key) {
        PreferenceStore save((data / "save.sqlite").string());
        return save.GetInt(key, -1);
    }

    static std::string ReadText(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace bakery::test
