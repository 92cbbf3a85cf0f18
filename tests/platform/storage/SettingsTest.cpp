/*
 * Checks how settings are loaded from a JSON file and how addresses are derived from them. Most
 * tests write a small file, load it, and compare both the resulting values and the log, because a
 * bad entry does not make loading fail: it is logged and replaced by a usable value. The log is
 * shared by the whole program, so tests that read it clear it before loading. Other checks set
 * fields directly on a Settings object, which bypasses the clean-up that loading does.
 */
#include "platform/storage/Settings.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "platform/system/Log.h"

using namespace bakery;
using bakery::test::TempDir;

TEST(Settings, TheFileOverridesDefaultsAndBadEntriesKeepThem) {
    TempDir dir;
    Log::Clear();
    // One file mixes two good entries with a wrong type, a value that is not allowed and an
    // unknown name, which shows that a bad entry does not stop the others from being read.
    const auto path = dir.Write("settings.json", R"({"serverUrl": "http://127.0.0.1:9", "archiveVersion": 7,
        "textureVariant": "3x", "httpTotalTimeoutSeconds": 5, "colour": "blue"})");
    const Settings s = Settings::Load(path.string());
    EXPECT_EQ(s.serverUrl, "http://127.0.0.1:9");
    EXPECT_EQ(s.archiveVersion, "1") << "a number where a text belongs keeps the default";
    EXPECT_EQ(s.textureVariant, "") << "only 1x, 2x and 4x are variants";
    EXPECT_DOUBLE_EQ(s.httpTotalTimeoutSeconds, 5);
    EXPECT_TRUE(Log::Contains("unknown setting \"colour\" ignored", LogLevel::Warning));
    EXPECT_TRUE(Log::Contains("setting \"archiveVersion\" has the wrong type", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("textureVariant must be 1x, 2x or 4x", LogLevel::Error));
}

// A missing file and one cut off in the middle of its JSON both end in usable defaults; the broken
// one is also logged as an error.
TEST(Settings, NoFileOrABrokenOneGivesTheDefaults) {
    TempDir dir;
    const Settings none = Settings::Load((dir.Path() / "missing.json").string());
    EXPECT_EQ(none.serverUrl, Settings{}.serverUrl);
    EXPECT_EQ(none.ArchiveBase(), "file://" + Settings::ProgramDir() + "/archives");

    Log::Clear();
    const Settings broken = Settings::Load(dir.Write("bad.json", "{\"serverUrl\": ").string());
    EXPECT_EQ(broken.archiveDirectory, "bakery");
    EXPECT_TRUE(Log::Contains("not a JSON object; default settings are used", LogLevel::Error));

    // An archive address that is set replaces the default folder beside the program.
    Settings pinned;
    pinned.archiveBaseUrl = "http://example.invalid";
    EXPECT_EQ(pinned.ArchiveBase(), "http://example.invalid");
}

TEST(Settings, TimeOutsAreBroughtIntoTheirRangeWithAWarning) {
    struct Case {
        const char* value;
        double connect, total;
        const char* warning; // empty: none
    };
    // The same value goes into both time-outs, whose limits differ. 1e300 is a valid JSON number
    // far above either limit and comes out as 30 seconds for connecting, while 2.5 lies within
    // both ranges and passes unchanged.
    const Case cases[] = {
        {"1e300", Settings::kMaxConnectSeconds, Settings::kMaxTotalSeconds, "is 1e+300; 30 is used"},
        {"0", Settings::kMinConnectSeconds, Settings::kMinTotalSeconds, "is 0; 0.1 is used"},
        {"-5", Settings::kMinConnectSeconds, Settings::kMinTotalSeconds, "is -5; 0.1 is used"},
        {"2.5", 2.5, 2.5, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Log::Clear();
        const auto path = dir.Write("settings.json", std::string(R"({"httpConnectTimeoutSeconds": )") + c.value +
                                                         R"(, "httpTotalTimeoutSeconds": )" + c.value + "}");
        const Settings s = Settings::Load(path.string());
        EXPECT_DOUBLE_EQ(s.httpConnectTimeoutSeconds, c.connect) << c.value;
        EXPECT_DOUBLE_EQ(s.httpTotalTimeoutSeconds, c.total) << c.value;
        // For the case without a warning this is just the setting's name, so the check below then
        // demands that no warning mentions it, whatever the wording.
        const std::string warning = std::string("setting \"httpConnectTimeoutSeconds\" ") + c.warning;
        EXPECT_EQ(Log::Contains(warning, LogLevel::Warning), *c.warning != '\0') << warning;
        // Both settings are out of range together, so a bad value gives two warnings, one for
        // each.
        EXPECT_EQ(Log::Count(LogLevel::Warning), *c.warning ? 2 : 0) << c.value;
    }
    EXPECT_DOUBLE_EQ(Settings{}.httpConnectTimeoutSeconds, 3);
    EXPECT_DOUBLE_EQ(Settings{}.httpTotalTimeoutSeconds, 20);
}

TEST(Settings, TheHouseVideoCanBeForcedAndItsLengthStaysWithinFiveToFifteenSeconds) {
    // The length is moved to the nearer limit, 2 to 5 and 90 to 15, and is 8 when not given. The
    // text "no" is not a boolean, so the video stays ready as by default. The last column is about
    // the length warning only.
    const struct {
        const char* json;
        bool ready, fails, skips;
        double seconds;
        bool warned;
    } cases[] = {
        {"{}", true, false, false, 8, false},
        {R"({"houseVideoReady": false, "houseVideoSeconds": 12})", false, false, false, 12, false},
        {R"({"houseVideoFails": true, "houseVideoSkips": true, "houseVideoSeconds": 2})", true, true, true, 5, true},
        {R"({"houseVideoSeconds": 90, "houseVideoReady": "no"})", true, false, false, 15, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Log::Clear();
        const Settings s = Settings::Load(dir.Write("settings.json", c.json).string());
        EXPECT_EQ(s.houseVideoReady, c.ready) << c.json;
        EXPECT_EQ(s.houseVideoFails, c.fails) << c.json;
        EXPECT_EQ(s.houseVideoSkips, c.skips) << c.json;
        EXPECT_DOUBLE_EQ(s.houseVideoSeconds, c.seconds) << c.json;
        EXPECT_EQ(Log::Contains("setting \"houseVideoSeconds\"", LogLevel::Warning), c.warned) << c.json;
        // An unrecognised name would be ignored and leave its default in place, so this makes sure
        // the house video names in these files are really read.
        EXPECT_FALSE(Log::Contains("unknown setting")) << c.json;
    }
}

// An empty website falls back to the server address. The fields are set directly and not loaded,
// so the slash in the last case is still there, and Website() must strip it itself. Repeated
// slashes go too.
TEST(Settings, TheWebsiteIsTheServerUnlessSetAndNeverEndsInASlash) {
    const struct {
        const char* website;
        const char* server;
        const char* site;
    } cases[] = {
        {"", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://example.org//", "http://127.0.0.1:8080", "https://example.org"},
        {"", "https://maker.example/", "https://maker.example"},
    };
    for (const auto& c : cases) {
        Settings s;
        s.websiteUrl = c.website;
        s.serverUrl = c.server;
        EXPECT_EQ(s.Website(), c.site) << c.website << " " << c.server;
    }
}

// Loading removes trailing slashes, however many, and leaves slashes within the address alone.
// Callers can therefore append a path that begins with a slash without doubling it.
TEST(Settings, AServerAddressEndingInASlashIsJoinedToPathsOnce) {
    TempDir dir;
    for (const auto& [given, kept] : {std::pair{"http://127.0.0.1:9/", "http://127.0.0.1:9"},
                                      {"https://bakery.example/base//", "https://bakery.example/base"},
                                      {"http://127.0.0.1:9", "http://127.0.0.1:9"}}) {
        const auto path = dir.Write("settings.json", std::string(R"({"serverUrl": ")") + given + "\"}");
        const Settings s = Settings::Load(path.string());
        EXPECT_EQ(s.serverUrl, kept) << given;
        EXPECT_EQ(s.serverUrl + "/scripts/universal/gettime.php", std::string(kept) + "/scripts/universal/gettime.php");
        EXPECT_EQ(s.AccountServer(), std::string(kept) + "/") << "the account scripts add their own second slash";
    }
}
