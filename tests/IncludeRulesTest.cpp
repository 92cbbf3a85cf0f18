// The include rules of the source tree (README, "Layout of the code"), read from the
// files themselves so that a change that breaks one fails here with the line to fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Include {
    std::string file;   // below src/, e.g. "catalog/InventorySystem.cpp"
    int line = 0;
    std::string target; // as written, e.g. "core/Money.h" or "SDL.h"
    bool quoted = false;
};

const std::set<std::string> kGameFolders = {"core",     "catalog",       "kitchen", "bakery",
                                            "progression", "customization", "online",  "ui"};

// Headers any game folder may include without that counting as a dependency between
// folders: they hold values and the session's accessor, and include only each other.
const std::set<std::string> kLeafHeaders = {"core/Money.h",       "core/Level.h",     "core/GamePrefs.h",
                                            "core/EnumName.h",    "bakery/SlotType.h", "core/GameController.h",
                                            "core/PopupRequest.h", "core/Statistics.h", "core/PendingGrants.h"};

std::string TopFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<Include> ReadIncludes(const fs::path& src) {
    static const std::regex kLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, kLine)) out.push_back({file, n, m[2].str(), m[1].str() == "\""});
        }
    }
    std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

bool IsSystemLibrary(const Include& inc) {
    const std::string& t = inc.target;
    return StartsWith(t, "SDL") || StartsWith(t, "curl/") || t == "sqlite3.h" || StartsWith(t, "openssl/") || t == "png.h";
}

std::string Where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target; }

// Circles between game folders, each as "a -> b -> a" with one include per arrow.
std::vector<std::string> FolderCircles(const std::vector<Include>& includes) {
    std::map<std::string, std::map<std::string, const Include*>> arrows;
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file), to = TopFolder(inc.target);
        if (!inc.quoted || !kGameFolders.count(from) || !kGameFolders.count(to) || from == to) continue;
        if (kLeafHeaders.count(inc.target)) continue;
        arrows[from].emplace(to, &inc);
    }
    std::vector<std::string> circles;
    std::set<std::string> reported;
    std::vector<std::string> path;
    std::function<void(const std::string&)> walk = [&](const std::string& at) {
        path.push_back(at);
        for (const auto& [next, inc] : arrows[at]) {
            const auto back = std::find(path.begin(), path.end(), next);
            if (back != path.end()) {
                std::vector<std::string> loop(back, path.end());
                std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
                std::string key;
                for (const std::string& f : loop) key += f + " -> ";
                key += loop.front();
                if (!reported.insert(key).second) continue;
                std::string text = "include circle " + key + ":";
                for (size_t i = 0; i < loop.size(); ++i)
                    text += " [" + Where(*arrows[loop[i]][loop[(i + 1) % loop.size()]]) + "]";
                circles.push_back(text);
            } else if (path.size() <= kGameFolders.size()) {
                walk(next);
            }
        }
        path.pop_back();
    };
    for (const std::string& folder : kGameFolders) walk(folder);
    return circles;
}

std::vector<std::string> Violations(const std::vector<Include>& includes) {
    std::vector<std::string> out = FolderCircles(includes);
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file), to = inc.quoted ? TopFolder(inc.target) : "";
        if (kGameFolders.count(from) && IsSystemLibrary(inc))
            out.push_back("game code reaches a system library directly: " + Where(inc));
        if (StartsWith(inc.target, "SDL") && from != "backend" && from != "app")
            out.push_back("only the backends and the program's start-up see SDL: " + Where(inc));
        if (from == "platform" && (kGameFolders.count(to) || to == "app" || to == "backend"))
            out.push_back("the engine knows nothing of the game, the program or the backends: " + Where(inc));
        if (kLeafHeaders.count(inc.file) && kGameFolders.count(to) && !kLeafHeaders.count(inc.target))
            out.push_back("a header everyone may include must include only its kind: " + Where(inc));
    }
    return out;
}

} // namespace

TEST(IncludeRules, TheSourceTreeKeepsThem) {
    const std::vector<Include> includes = ReadIncludes(fs::path(BAKERY_SOURCE_DIR) / "src");
    ASSERT_GT(includes.size(), 500u) << "the tree was not found or not read";
    const std::vector<std::string> broken = Violations(includes);
    for (const std::string& b : broken) ADD_FAILURE() << b;
}

// A small tree that breaks every rule once, so each check is seen to bite.
TEST(IncludeRules, EachBrokenRuleIsReportedWithItsLine) {
    bakery::test::TempDir dir;
    dir.Write("src/catalog/Shelf.cpp", "#include \"catalog/Shelf.h\"\n#include \"core/Money.h\"\n"
                                       "#include \"core/PopupManager.h\"\n");
    dir.Write("src/core/PopupManager.cpp", "#include \"core/PopupManager.h\"\n  #  include \"catalog/Shelf.h\"\n");
    dir.Write("src/ui/Fade.cpp", "#include \"core/GameController.h\"\n#include <SDL.h>\n");
    dir.Write("src/bakery/SlotType.h", "#pragma once\n#include \"ui/Fade.h\"\n");
    dir.Write("src/kitchen/Oven.cpp", "#include <sqlite3.h>\n#include <curl/curl.h>\n#include <openssl/evp.h>\n");
    dir.Write("src/platform/scene/Scene.cpp", "#include \"online/AssetManager.h\"\n#include \"app/Game.h\"\n"
                                              "#include \"backend/sdl/SdlWindow.h\"\n");
    dir.Write("src/app/Presentation.cpp", "#include <SDL.h>\n#include \"core/PopupManager.h\"\n");
    dir.Write("src/backend/sdl/SdlWindow.cpp", "#include <SDL.h>\n");
    dir.Write("src/online/Notes.txt", "#include \"core/PopupManager.h\"\n");

    const std::vector<std::string> got = Violations(ReadIncludes(dir.Path() / "src"));
    const std::vector<std::string> want = {
        "include circle catalog -> core -> catalog: [catalog/Shelf.cpp:3 includes core/PopupManager.h] "
        "[core/PopupManager.cpp:2 includes catalog/Shelf.h]",
        "a header everyone may include must include only its kind: bakery/SlotType.h:2 includes ui/Fade.h",
        "game code reaches a system library directly: kitchen/Oven.cpp:1 includes sqlite3.h",
        "game code reaches a system library directly: kitchen/Oven.cpp:2 includes curl/curl.h",
        "game code reaches a system library directly: kitchen/Oven.cpp:3 includes openssl/evp.h",
        "the engine knows nothing of the game, the program or the backends: platform/scene/Scene.cpp:1 includes "
        "online/AssetManager.h",
        "the engine knows nothing of the game, the program or the backends: platform/scene/Scene.cpp:2 includes "
        "app/Game.h",
        "the engine knows nothing of the game, the program or the backends: platform/scene/Scene.cpp:3 includes "
        "backend/sdl/SdlWindow.h",
        "game code reaches a system library directly: ui/Fade.cpp:2 includes SDL.h",
        "only the backends and the program's start-up see SDL: ui/Fade.cpp:2 includes SDL.h",
    };
    EXPECT_EQ(got, want);
}
