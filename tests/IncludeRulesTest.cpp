// The include rules of the source tree (README, "Include rules"), read from the files
// themselves so that a change that breaks one fails here with the line to fix.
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
    std::string file; // below src/, e.g. "catalog/InventorySystem.cpp"
    int line = 0;
    std::string target; // as written, e.g. "core/Money.h" or "SDL.h"
    // Tells "x" from <x>. Only quoted targets are taken as paths below src/.
    bool quoted = false;
};

const std::set<std::string> kGameFolders = {"core",        "catalog",       "kitchen", "bakery",
                                            "progression", "customization", "online",  "ui"};

// Headers any game folder may include without that counting as a dependency between
// folders: they hold values, the save door, the session's saved keys, the popup door and
// the number texts, and include only each other and the engine.
const std::set<std::string> kValueHeaders = {"core/Money.h",      "core/Level.h",       "core/GamePrefs.h",
                                             "core/EnumName.h",   "bakery/SlotType.h",  "core/PopupRequest.h",
                                             "core/TextFormat.h", "core/SessionKeys.h", "core/PendingGrants.h"};

// The hubs: every part reaches the session and the bakery's books through these, so
// any game folder may include them. They include only value headers and the engine,
// but what they name does depend on other folders (the session points at ovens, shelves
// and customers), so an include of a hub is an arrow into core/ like any other and the
// circles it closes are listed below, one by one, where a new one has to be argued for.
const std::set<std::string> kHubHeaders = {"core/GameController.h", "core/Statistics.h"};

// Every folder circle that only exists through a hub header. A new circle fails, and so
// does one listed here that the tree no longer has, so the list stays the truth.
const std::set<std::string> kHubCircles = {
    "core/GameController.h: bakery -> core -> bakery",
    "core/GameController.h: catalog -> core -> catalog",
    "core/GameController.h: kitchen -> core -> kitchen",
    "core/GameController.h: online -> core -> online",
    "core/GameController.h: progression -> core -> progression",
    "core/GameController.h: ui -> core -> ui",
    "core/Statistics.h: bakery -> core -> bakery",
    "core/Statistics.h: kitchen -> core -> kitchen",
    "core/Statistics.h: ui -> core -> ui",
};

// "catalog/Shelf.cpp" gives "catalog". A path without a slash, such as "SDL.h", gives an empty
// string, which matches no folder in the rules.
std::string TopFolder(const std::string& path) {
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Searching backwards from position 0 can only match at the start, so the rest of the string is
// not scanned.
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
    std::sort(out.begin(), out.end(),
              [](const Include& a, const Include& b) { return a.file != b.file ? a.file < b.file : a.line < b.line; });
    return out;
}

bool IsSystemLibrary(const Include& inc) {
    const std::string& t = inc.target;
    return StartsWith(t, "SDL") || StartsWith(t, "curl/") || t == "sqlite3.h" || StartsWith(t, "openssl/") ||
           t == "png.h";
}

std::string Where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target; }

struct Circle {
    std::string key;  // "a -> b -> a"
    std::string text; // the key and one include per arrow
};

using Arrows = std::map<std::string, std::map<std::string, const Include*>>;

// The arrows between game folders, one include each; a value header is no arrow, and the
// hub headers are left out here and checked on their own.
Arrows FolderArrows(const std::vector<Include>& includes) {
    Arrows arrows;
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file), to = TopFolder(inc.target);
        if (!inc.quoted || !kGameFolders.count(from) || !kGameFolders.count(to) || from == to) continue;
        if (kValueHeaders.count(inc.target) || kHubHeaders.count(inc.target)) continue;
        arrows[from].emplace(to, &inc);
    }
    return arrows;
}

// The circle each hub closes with each folder that includes it: the folder's include of
// the hub, then the shortest way from core/ back to the folder. Keyed
// "hub: folder -> core -> ... -> folder", so a new folder on a hub, or a new way back to
// it, is a new key.
std::vector<Circle> HubCircles(const std::vector<Include>& includes, const Arrows& arrows) {
    std::map<std::pair<std::string, std::string>, const Include*> hubArrows; // (hub, folder)
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file);
        if (inc.quoted && kHubHeaders.count(inc.target) && kGameFolders.count(from) && from != "core")
            hubArrows.emplace(std::make_pair(inc.target, from), &inc);
    }
    std::vector<Circle> circles;
    for (const auto& [hubAndFolder, hubInclude] : hubArrows) {
        const auto& [hub, folder] = hubAndFolder;
        std::map<std::string, std::string> cameFrom = {{"core", ""}};
        std::vector<std::string> queue = {"core"};
        for (size_t i = 0; i < queue.size() && !cameFrom.count(folder); ++i) {
            const auto found = arrows.find(queue[i]);
            if (found == arrows.end()) continue;
            for (const auto& [next, _] : found->second)
                if (cameFrom.emplace(next, queue[i]).second) queue.push_back(next);
        }
        if (!cameFrom.count(folder)) continue;
        std::vector<std::string> back; // folder, ..., core
        for (std::string at = folder; !at.empty(); at = cameFrom[at]) back.push_back(at);
        std::string key = hub + ": " + folder;
        std::string text = " [" + Where(*hubInclude) + "]";
        for (size_t i = back.size() - 1; i > 0; --i) {
            key += " -> " + back[i];
            text += " [" + Where(*arrows.at(back[i]).at(back[i - 1])) + "]";
        }
        key += " -> " + folder;
        circles.push_back({key, "include circle through a hub " + key + ":" + text});
    }
    return circles;
}

// Circles between game folders, each as "a -> b -> a" with one include per arrow.
std::vector<Circle> FolderCircles(Arrows arrows) {
    std::vector<Circle> circles;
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
                circles.push_back({key, text});
            } else if (path.size() <= kGameFolders.size()) {
                walk(next);
            }
        }
        path.pop_back();
    };
    for (const std::string& folder : kGameFolders) walk(folder);
    return circles;
}

std::vector<std::string> Violations(const std::vector<Include>& includes, const std::set<std::string>& hubCircles) {
    std::vector<std::string> out;
    const Arrows arrows = FolderArrows(includes);
    for (const Circle& c : FolderCircles(arrows)) out.push_back(c.text);
    std::set<std::string> throughHubs;
    for (const Circle& c : HubCircles(includes, arrows)) {
        throughHubs.insert(c.key);
        if (!hubCircles.count(c.key)) out.push_back("a new circle through a hub header, not in the list: " + c.text);
    }
    for (const std::string& listed : hubCircles)
        if (!throughHubs.count(listed))
            out.push_back("a listed hub circle is gone, strike it from the list: " + listed);
    for (const Include& inc : includes) {
        const std::string from = TopFolder(inc.file), to = inc.quoted ? TopFolder(inc.target) : "";
        if (kGameFolders.count(from) && IsSystemLibrary(inc))
            out.push_back("game code reaches a system library directly: " + Where(inc));
        if (StartsWith(inc.target, "SDL") && from != "backend" && from != "app")
            out.push_back("only the backends and the program's start-up see SDL: " + Where(inc));
        if (from == "platform" && (kGameFolders.count(to) || to == "app" || to == "backend"))
            out.push_back("the engine knows nothing of the game, the program or the backends: " + Where(inc));
        const bool shared = kValueHeaders.count(inc.file) || kHubHeaders.count(inc.file);
        if (shared && kGameFolders.count(to) && !kValueHeaders.count(inc.target))
            out.push_back("a header everyone may include must include only its kind: " + Where(inc));
        if (kGameFolders.count(from) && from != "core" && to == "core" && !kValueHeaders.count(inc.target) &&
            !kHubHeaders.count(inc.target))
            out.push_back("core/ is reached only through the value and hub headers: " + Where(inc));
    }
    return out;
}

} // namespace

TEST(IncludeRules, TheSourceTreeKeepsThem) {
    const std::vector<Include> includes = ReadIncludes(fs::path(BAKERY_SOURCE_DIR) / "src");
    ASSERT_GT(includes.size(), 500u) << "the tree was not found or not read";
    const std::vector<std::string> broken = Violations(includes, kHubCircles);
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

    const std::vector<std::string> got = Violations(ReadIncludes(dir.Path() / "src"), {});
    const std::vector<std::string> want = {
        "include circle catalog -> core -> catalog: [catalog/Shelf.cpp:3 includes core/PopupManager.h] "
        "[core/PopupManager.cpp:2 includes catalog/Shelf.h]",
        "a header everyone may include must include only its kind: bakery/SlotType.h:2 includes ui/Fade.h",
        "core/ is reached only through the value and hub headers: catalog/Shelf.cpp:3 includes core/PopupManager.h",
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

// The hub headers: their circles pass only while listed, a listed one that is gone is
// reported so the list cannot go stale, and a hub includes value headers alone.
TEST(IncludeRules, HubCirclesAreListedOneByOne) {
    bakery::test::TempDir dir;
    dir.Write("src/kitchen/Oven.cpp", "#include \"core/GameController.h\"\n#include \"core/Money.h\"\n");
    dir.Write("src/core/GameController.cpp", "#include \"kitchen/Oven.h\"\n#include \"bakery/Shelf.h\"\n");
    dir.Write("src/bakery/Shelf.cpp", "#include \"core/Statistics.h\"\n");
    dir.Write("src/core/Statistics.h", "#pragma once\n#include \"core/Money.h\"\n#include \"ui/Fade.h\"\n");
    const std::vector<Include> includes = ReadIncludes(dir.Path() / "src");

    const std::string kitchen = "core/GameController.h: kitchen -> core -> kitchen";
    const std::string bakery = "core/Statistics.h: bakery -> core -> bakery";
    const std::string badHub =
        "a header everyone may include must include only its kind: core/Statistics.h:3 includes ui/Fade.h";
    const struct {
        std::set<std::string> listed;
        std::vector<std::string> want;
    } cases[] = {
        {{kitchen, bakery}, {badHub}},
        {{bakery},
         {"a new circle through a hub header, not in the list: include circle through a hub " + kitchen +
              ": [kitchen/Oven.cpp:1 includes core/GameController.h] [core/GameController.cpp:1 includes "
              "kitchen/Oven.h]",
          badHub}},
        {{kitchen, bakery, "core/GameController.h: catalog -> core -> catalog"},
         {"a listed hub circle is gone, strike it from the list: core/GameController.h: catalog -> core -> catalog",
          badHub}},
    };
    for (const auto& c : cases) EXPECT_EQ(Violations(includes, c.listed), c.want) << *c.listed.rbegin();
}
