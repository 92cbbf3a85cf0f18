#include "platform/content/ArchiveManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bakery;

namespace {

// Both are 32 lower-case hex digits, so they pass the format check and come back unchanged. They
// differ so that a lookup returning another archive's hash would show.
const std::string kHashA = "0123456789abcdef0123456789abcdef";
const std::string kHashB = "fedcba9876543210fedcba9876543210";

// Both arguments go in as raw JSON without quotes, which lets a test pass a wrong kind on purpose,
// such as 7 for the variants.
std::string Manifest(const std::string& archives, const std::string& variants = "[]") {
    return R"({"format": 1, "archives": )" + archives + R"(, "variants": )" + variants + "}";
}

// The name and hash are quoted but not escaped, so a caller must pass text that is already escaped
// for JSON. The four backslashes in the "backslash" case below are two in the JSON and one in the
// parsed name.
std::string Entry(const std::string& name, const std::string& deps = "[]", const std::string& hash = kHashA) {
    return R"({"name": ")" + name + R"(", "hash": ")" + hash + R"(", "dependencies": )" + deps + "}";
}

const std::string kGame = Manifest("[" + Entry("scenes/main", R"(["textures.4x", "sounds", "prefabs"])") + "," +
                                       Entry("prefabs", R"(["textures.4x", "animations"])") + "," +
                                       Entry("animations") + "," + Entry("sounds", "[]", kHashB) + "," +
                                       Entry("textures.1x") + "," + Entry("textures.2x") + "," + Entry("textures.4x") +
                                       "]",
                                   R"(["textures.1x", "textures.2x", "textures.4x"])");

} // namespace

TEST(ArchiveManifest, ReadsArchivesHashesAndDependencies) {
    auto manifest = ArchiveManifest::Parse(kGame);
    ASSERT_TRUE(manifest) << manifest.Error();
    EXPECT_EQ(manifest->Archives().size(), 7u);
    EXPECT_EQ(manifest->Hash("sounds"), kHashB);
    // An unknown name gives an empty text, not a failure.
    EXPECT_EQ(manifest->Hash("nothing"), "");
    // Direct dependencies keep the order of the file. For scenes/main the full list takes
    // textures.4x, then sounds, then reaches prefabs, whose textures.4x is already there and whose
    // animations must go in before prefabs itself.
    EXPECT_EQ(manifest->Dependencies("prefabs"), (std::vector<std::string>{"textures.4x", "animations"}));
    // Each archive comes after what it needs, and only once.
    EXPECT_EQ(manifest->AllDependencies("scenes/main"),
              (std::vector<std::string>{"textures.4x", "sounds", "animations", "prefabs"}));
    EXPECT_TRUE(manifest->AllDependencies("animations").empty());
    EXPECT_TRUE(manifest->AllDependencies("unknown").empty());
}

TEST(ArchiveManifest, ResolvesVariantsByPreference) {
    auto manifest = ArchiveManifest::Parse(kGame);
    ASSERT_TRUE(manifest);
    struct Case {
        std::string name;
        std::vector<std::string> preferred;
        std::string expected;
    };
    // Preferences are tried in order: with 8x then 4x, no textures.8x is listed, so 4x wins. A
    // variant in the requested name does not outrank the preference, so textures.2x with 1x gives
    // textures.1x.
    const Case cases[] = {
        {"textures.4x", {"2x"}, "textures.2x"},
        {"textures.4x", {"1x"}, "textures.1x"},
        {"textures.4x", {"8x", "4x"}, "textures.4x"},
        {"textures.2x", {"1x"}, "textures.1x"},
        {"textures.4x", {"8x"}, "textures.4x"}, // no such variant: unchanged
        {"sounds", {"2x"}, "sounds"},           // not a variant archive
        {"scenes/main", {"1x"}, "scenes/main"},
        {"textures", {"2x"}, "textures"}, // only listed variant names are remapped
    };
    for (const Case& c : cases) EXPECT_EQ(manifest->ResolveVariant(c.name, c.preferred), c.expected) << c.name;
}

TEST(ArchiveManifest, WritesTextThatReadsBackTheSame) {
    auto manifest = ArchiveManifest::Parse(kGame);
    ASSERT_TRUE(manifest);
    const std::string text = manifest->ToJson();
    auto again = ArchiveManifest::Parse(text);
    ASSERT_TRUE(again);
    // The second writing is compared with the first, not with kGame, because spacing and key order
    // may differ from the hand-made text.
    EXPECT_EQ(again->ToJson(), text);
    EXPECT_EQ(again->AllDependencies("scenes/main"), manifest->AllDependencies("scenes/main"));
    EXPECT_EQ(again->VariantArchives(), manifest->VariantArchives());
    for (const std::string& name : manifest->Archives()) EXPECT_EQ(again->Hash(name), manifest->Hash(name));
}

TEST(ArchiveManifest, RejectsBadTextWithAClearReason) {
    struct Case {
        const char* what;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        {"not JSON", "{\"format\": 1,", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"no format", R"({"archives": []})", "\"format\" must be 1"},
        {"other format", R"({"format": 2, "archives": []})", "\"format\" must be 1"},
        {"archives not a list", R"({"format": 1, "archives": {}})", "\"archives\" must be a list"},
        {"entry not an object", Manifest("[3]"), "archive #1 must be an object"},
        {"entry without name", Manifest(R"([{"hash": ")" + kHashA + "\"}]"), "needs a \"name\""},
        {"entry without hash", Manifest(R"([{"name": "fonts"}])"), "'fonts' needs a \"hash\""},
        {"short hash", Manifest("[" + Entry("fonts", "[]", "abc") + "]"), "not 32 hex digits"},
        {"listed twice", Manifest("[" + Entry("fonts") + "," + Entry("fonts") + "]"), "listed twice"},
        {"unknown dependency", Manifest("[" + Entry("prefabs", R"(["fonts"])") + "]"),
         "depends on unknown archive 'fonts'"},
        {"dependency not text", Manifest("[" + Entry("prefabs", "[1]") + "]"), "must hold only texts"},
        {"cycle",
         Manifest("[" + Entry("a", R"(["b"])") + "," + Entry("b", R"(["c"])") + "," + Entry("c", R"(["a"])") + "]"),
         "dependency cycle: a -> b -> c -> a"},
        {"self dependency", Manifest("[" + Entry("a", R"(["a"])") + "]"), "dependency cycle: a -> a"},
        {"parent folder name", Manifest("[" + Entry("../secret") + "]"), "invalid archive name '../secret'"},
        {"absolute name", Manifest("[" + Entry("/etc/passwd") + "]"), "invalid archive name"},
        {"empty segment", Manifest("[" + Entry("scenes//main") + "]"), "invalid archive name"},
        {"backslash", Manifest("[" + Entry("scenes\\\\main") + "]"), "invalid archive name"},
        {"unlisted variant", Manifest("[" + Entry("textures.1x") + "]", R"(["textures.2x"])"),
         "variant 'textures.2x' is not a listed archive"},
        {"variant without dot", Manifest("[" + Entry("textures") + "]", R"(["textures"])"), "base.variant"},
        {"variants not a list", Manifest("[]", "7"), "\"variants\" must be a list"},
    };
    for (const Case& c : cases) {
        auto manifest = ArchiveManifest::Parse(c.text);
        EXPECT_FALSE(manifest) << c.what;
        const std::string& error = manifest.Error();
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ArchiveManifest, AcceptsUppercaseHashesAndMissingOptionalLists) {
    auto manifest = ArchiveManifest::Parse(
        R"({"format": 1, "archives": [{"name": "fonts", "hash": "ABCDEF0123456789ABCDEF0123456789"}]})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->Hash("fonts"), "abcdef0123456789abcdef0123456789");
    EXPECT_TRUE(manifest->Dependencies("fonts").empty());
    EXPECT_TRUE(manifest->VariantArchives().empty());
}
