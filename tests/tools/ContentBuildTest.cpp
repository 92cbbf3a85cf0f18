/*
 * Runs the content builder as a separate program and inspects the archives it writes. The suite
 * builds the shipped content twice into one temporary folder, and the tests compare those two
 * trees, read the manifest and open single archives. Tests that need altered content copy it below
 * the same folder and build into an output folder of their own. Some of them reuse the first
 * build's work folder, so they run after it and start from its intermediate files.
 */
#include "platform/content/Archive.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ContentHash.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace bakery;
namespace fs = std::filesystem;

namespace {

const std::string kBuilder = std::string(BAKERY_BINARY_DIR) + "/bakery-content";
const std::string kContent = std::string(BAKERY_SOURCE_DIR) + "/content";

// Returns the builder's exit code, or -1 when it could not be started, could not be waited for or
// was ended by a signal. A check for a nonzero code therefore accepts those cases too.
int RunBuilder(std::vector<std::string> args) {
    args.insert(args.begin(), {kBuilder, "--quiet"});
    // The pointers lead into args, which must not change again before the spawn.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, kBuilder.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads every regular file below root into memory, keyed by its relative path with forward
// slashes, such as "scenes/main". The map sorts the keys, so two trees can be compared whatever
// order the directory walk has.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().lexically_relative(root).generic_string()] = std::string(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// Pixel width from a PNG's header.
std::uint32_t PngWidth(const std::vector<std::uint8_t>& png) {
    // A PNG opens with an 8-byte signature, then the IHDR chunk's length and type; width and
    // height follow at bytes 16 to 23. Anything shorter gives 0, which callers treat as no
    // picture.
    if (png.size() < 24) return 0;
    // The width is big-endian: bytes 0, 0, 1, 0 give 256.
    return (std::uint32_t(png[16]) << 24) | (std::uint32_t(png[17]) << 16) | (std::uint32_t(png[18]) << 8) | png[19];
}

// Both builds are shared by the tests below; building takes about a second.
class ContentBuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/bakery-content-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        // Separate work folders: the second build makes every file anew.
        firstCode_ = RunBuilder({"--content", kContent, "--out", root_ + "/a", "--work", root_ + "/work-a"});
        // A single job here against the default above also shows whether the order of work leaks
        // into the archives.
        secondCode_ = RunBuilder(
            {"--content", kContent, "--out", root_ + "/b", "--work", root_ + "/work-b", "--jobs", "1"});
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // The suite keeps only the exit codes; asserting them here makes each test stop at once
    // instead of reading archives that were not built.
    void SetUp() override {
        ASSERT_EQ(firstCode_, 0);
        ASSERT_EQ(secondCode_, 0);
    }
    // The builds pass no directory or version option, so this is the default layout below the
    // output folder.
    static fs::path Platform(const std::string& out) { return fs::path(root_) / out / "bakery" / "1" / "Android"; }
    // Opens an archive of the first build. A failure is recorded without stopping the test, so the
    // caller may go on with an archive that did not open.
    static Archive Open(const std::string& name) {
        Archive archive;
        EXPECT_TRUE(archive.OpenFile((Platform("a") / name).string())) << archive.Error();
        return archive;
    }
    // The manifest is an entry inside the archive named after the platform. Failures are recorded
    // and an empty manifest is returned, so callers fail on their own checks instead of crashing.
    static ArchiveManifest LoadManifest() {
        Archive archive = Open("Android");
        auto text = archive.ReadText(ArchiveManifest::kEntryName);
        EXPECT_TRUE(text) << archive.Error();
        auto manifest = ArchiveManifest::Parse(text.value_or(""));
        EXPECT_TRUE(manifest) << manifest.Error();
        return manifest ? std::move(manifest).Value() : ArchiveManifest();
    }

    static inline std::string root_;
    static inline int firstCode_ = -1;
    static inline int secondCode_ = -1;
};

} // namespace

TEST_F(ContentBuildTest, SameContentGivesByteIdenticalArchives) {
    auto a = ReadTree(Platform("a"));
    auto b = ReadTree(Platform("b"));
    std::vector<std::string> names;
    for (const auto& entry : a) names.push_back(entry.first);
    // The map orders names by byte value, which puts the capital "Android" before the lower-case
    // names.
    EXPECT_EQ(names, (std::vector<std::string>{"Android", "animations", "data", "fonts", "prefabs", "scenes/main",
                                               "sounds", "textures.1x", "textures.2x", "textures.4x"}));
    // Must stop the test on a mismatch, since b[name] below would quietly add an empty entry for a
    // missing file.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) EXPECT_TRUE(bytes == b[name]) << name << " differs between builds";
}

TEST_F(ContentBuildTest, ManifestHashesMatchTheArchiveFiles) {
    ArchiveManifest manifest = LoadManifest();
    std::vector<std::string> archives = manifest.Archives();
    // Nine, because the manifest lists the other archives and not the "Android" file that holds
    // it.
    EXPECT_EQ(archives.size(), 9u);
    for (const std::string& name : archives) {
        // Hashes the file on disk, so a manifest written from other bytes than those shipped is
        // caught.
        EXPECT_EQ(ContentHash::OfFile((Platform("a") / name).string()), manifest.Hash(name)) << name;
        Archive archive = Open(name);
        EXPECT_FALSE(archive.Entries().empty()) << name;
    }
    EXPECT_EQ(manifest.VariantArchives(), (std::vector<std::string>{"textures.1x", "textures.2x", "textures.4x"}));
    // Asking for the 4x archive with "2x" as the wanted variant must lead to its 2x sibling.
    EXPECT_EQ(manifest.ResolveVariant("textures.4x", {"2x"}), "textures.2x");
    // Everything the scene needs is loaded before it.
    auto needed = manifest.AllDependencies("scenes/main");
    for (const char* name : {"textures.4x", "sounds", "fonts", "animations", "prefabs", "data"})
        EXPECT_NE(std::find(needed.begin(), needed.end(), name), needed.end()) << name;
}

TEST_F(ContentBuildTest, SoundsHoldEveryNameTheGamePlays) {
    Archive sounds = Open("sounds");
    for (const char* name : {"button", "click", "sell", "buy", "bell", "woosh", "popup", "customer", "money",
                             "male_hmm", "female_hmm", "male_hmmbad", "female_hmmbad"}) {
        auto bytes = sounds.Read(std::string(name) + ".ogg");
        ASSERT_TRUE(bytes) << name << ": " << sounds.Error();
        // An entry could exist and still hold next to nothing; the size check also makes reading
        // the first four bytes below valid.
        ASSERT_GT(bytes->size(), 1000u) << name;
        // Every Ogg page begins with these four bytes, so a file of another format under an .ogg
        // name fails.
        EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "OggS") << name;
    }
}

TEST_F(ContentBuildTest, TexturesAndFontsArePacked) {
    Archive x1 = Open("textures.1x"), x2 = Open("textures.2x"), x4 = Open("textures.4x");
    // The game may swap one variant for another, so all three must offer the same names; the loop
    // below relies on it by walking only the entries of x1.
    EXPECT_EQ(x1.Entries(), x2.Entries());
    EXPECT_EQ(x1.Entries(), x4.Entries());
    EXPECT_TRUE(x1.Contains("splash_logo.png"));
    EXPECT_TRUE(x1.Contains("icon_coin.png"));
    EXPECT_TRUE(x1.Contains("icons/products/vanilla_sponge_cake.png"));
    for (const std::string& entry : x1.Entries()) {
        std::uint32_t width = PngWidth(x1.Read(entry).value_or(std::vector<std::uint8_t>{}));
        // An unreadable entry gives width 0, and 2 * 0 would match another unreadable entry, so
        // zero has to be ruled out first.
        ASSERT_GT(width, 0u) << entry;
        EXPECT_EQ(PngWidth(x2.Read(entry).value_or(std::vector<std::uint8_t>{})), 2 * width) << entry;
        EXPECT_EQ(PngWidth(x4.Read(entry).value_or(std::vector<std::uint8_t>{})), 4 * width) << entry;
    }
    Archive fonts = Open("fonts");
    EXPECT_EQ(fonts.Entries(), (std::vector<std::string>{"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}));
    // Compares with the font installed on the machine, so the test needs it at this path; a
    // missing file reads as empty text and does not match the packed font.
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
    auto packed = fonts.ReadText("DejaVuSans.ttf");
    EXPECT_TRUE(packed && *packed == original);
}

TEST_F(ContentBuildTest, ChangingOneArtPieceRebuildsOnlyTheTextures) {
    const fs::path content = fs::path(root_) / "content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    const std::string work = root_ + "/work-a";
    // This build of the unchanged copy is the baseline; it shares its work folder with the run
    // after the edits, so leftovers from before must not hide a change.
    ASSERT_EQ(RunBuilder({"--content", content.string(), "--out", root_ + "/c", "--work", work}), 0);
    const auto before = ReadTree(Platform("c"));
    {
        const fs::path svg = content / "art" / "button.svg";
        std::ifstream in(svg);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "#ffd36b";
        ASSERT_NE(text.find(from), std::string::npos);
        text.replace(text.find(from), from.size(), "#6bd3ff");
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before the builder starts.
        std::ofstream(svg) << text;
    }
    // A second, separate change: the data archive must follow it as well, while the archives that
    // neither edit touches stay the same byte for byte.
    std::ofstream(content / "data" / "catalog.json") << "{\"items\": []}\n";
    ASSERT_EQ(RunBuilder({"--content", content.string(), "--out", root_ + "/c", "--work", work}), 0);
    const auto after = ReadTree(Platform("c"));
    for (const char* same : {"sounds", "fonts", "animations", "prefabs", "scenes/main"})
        EXPECT_TRUE(before.at(same) == after.at(same)) << same;
    // "Android" changes too, because its manifest carries the hashes of the archives that did.
    for (const char* changed : {"textures.1x", "textures.2x", "textures.4x", "data", "Android"})
        EXPECT_FALSE(before.at(changed) == after.at(changed)) << changed;
    Archive data;
    ASSERT_TRUE(data.OpenFile((Platform("c") / "data").string()));
    // Checks the content itself: a data archive that merely differs could still hold the wrong
    // catalog.
    EXPECT_EQ(data.ReadText("catalog.json"), "{\"items\": []}\n");
}

TEST_F(ContentBuildTest, RefusesUnsafeOptionsAndBadRecipes) {
    // Both values become parts of the output path, so one that climbs out of it or adds a level
    // must be refused.
    EXPECT_NE(RunBuilder({"--content", kContent, "--out", root_ + "/d", "--directory", "../escape"}), 0);
    EXPECT_NE(RunBuilder({"--content", kContent, "--out", root_ + "/d", "--version", "1/2"}), 0);
    // From the output folder "d", "../escape" would land here; a nonzero exit alone would not show
    // that nothing was written first.
    EXPECT_FALSE(fs::exists(fs::path(root_) / "escape"));

    const fs::path content = fs::path(root_) / "bad-content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    // An effect argument that sox would read as another effect writing a file.
    std::ofstream(content / "sounds" / "extra.json")
        << R"({"sounds": {"sneaky": {"notes": [{"length": 0.1, "tones": [["sine", "440"]]}],
                                     "effects": [["gain", "noiseprof", "/tmp/x"]]}}})";
    EXPECT_NE(RunBuilder({"--content", content.string(), "--out", root_ + "/e"}), 0);
    // Opening the stream empties the file, so the earlier recipe is gone and cannot be what makes
    // this build fail.
    std::ofstream(content / "sounds" / "extra.json") << R"({"sounds": {"bell": {"notes": [{"length": 1}]}}})";
    EXPECT_NE(RunBuilder({"--content", content.string(), "--out", root_ + "/e"}), 0); // "bell" twice
}

TEST_F(ContentBuildTest, ArtKeepsItsFolderPathAndRefusesOddNames) {
    const fs::path content = fs::path(root_) / "art-content";
    fs::copy(kContent, content, fs::copy_options::recursive);
    const std::string dot =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><circle cx="4" cy="4" r="3"/></svg>)";
    fs::create_directories(content / "art" / "icons" / "extra");
    std::ofstream(content / "art" / "icons" / "extra" / "dot.svg") << dot;
    // A folder whose name starts with a dot must be skipped without failing the build, unlike the
    // badly named file further down.
    fs::create_directories(content / "art" / ".drafts");
    std::ofstream(content / "art" / ".drafts" / "sketch.svg") << dot;
    ASSERT_EQ(RunBuilder({"--content", content.string(), "--out", root_ + "/f", "--work", root_ + "/work-a"}), 0);
    for (const char* variant : {"textures.1x", "textures.2x", "textures.4x"}) {
        Archive textures;
        ASSERT_TRUE(textures.OpenFile((Platform("f") / variant).string())) << textures.Error();
        EXPECT_TRUE(textures.Contains("icons/extra/dot.png")) << variant;
        EXPECT_TRUE(textures.Contains("button.png")) << variant;
        // The folder is part of the name: the picture must not also appear under its bare file
        // name.
        EXPECT_FALSE(textures.Contains("dot.png")) << variant;
        for (const std::string& entry : textures.Entries())
            EXPECT_EQ(entry.find("sketch"), std::string::npos) << entry << " comes from a hidden folder";
    }
    // A name the game could not ask for (here a space) fails the build instead of shipping.
    std::ofstream(content / "art" / "icons" / "extra" / "two words.svg") << dot;
    EXPECT_NE(RunBuilder({"--content", content.string(), "--out", root_ + "/g", "--work", root_ + "/work-a"}), 0);
    // The refusal has to come before any texture archive is written, or a failed build would leave
    // one behind.
    EXPECT_FALSE(fs::exists(Platform("g") / "textures.1x"));
}
