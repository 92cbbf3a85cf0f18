/*
 * Builds the game's content archives step by step and stops at the first failure. The texture,
 * sound, font and folder steps each collect entry names and bytes in a sorted map and pass it to
 * WriteArchive, which writes the zip and records its hash in hashes_. WriteManifest needs those
 * hashes, so it must come after all the archives. Textures and sounds go through a cache in the
 * work folder and note the names they rely on in usedWork_, which PruneWork reads at the end to
 * decide what to delete.
 */
#include "ContentBuilder.h"

#include "ProcessRunner.h"
#include "SoundRecipes.h"
#include "ZipWriter.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ContentHash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

namespace bakery {
namespace fs = std::filesystem;

namespace {

// One row of the manifest: an archive and the archives it depends on. WriteManifest fails if a row
// has no recorded hash, so a new row also needs a build step that writes an archive of exactly
// that name.
struct ArchiveSpec {
    const char* name;
    std::vector<std::string> dependencies;
};

// Scenes name textures, sounds, fonts, clips, templates and catalog entries;
// templates name textures, clips and fonts. Textures are named by their 4x
// archive; the game resolves it to the chosen variant.
const std::vector<ArchiveSpec> kArchives = {
    {"animations", {}},
    {"data", {}},
    {"fonts", {}},
    {"prefabs", {"textures.4x", "animations", "fonts"}},
    {"scenes/main", {"textures.4x", "sounds", "fonts", "animations", "prefabs", "data"}},
    {"sounds", {}},
    {"textures.1x", {}},
    {"textures.2x", {}},
    {"textures.4x", {}},
};
// The text completes the archive name, as in "textures.2x", and the number is the zoom given to
// the rasteriser. A new variant also needs its own row in kArchives to get an entry in the
// manifest.
const std::vector<std::pair<std::string, int>> kTextureVariants = {{"1x", 1}, {"2x", 2}, {"4x", 4}};
// Folders packed as they are: archive name -> folder under content/.
const std::vector<std::pair<std::string, std::string>> kPackedFolders = {
    {"animations", "animations"}, {"prefabs", "prefabs"}, {"scenes/main", "scenes/main"}, {"data", "data"}};

// Nothing is returned for a file that cannot be opened, while an empty file gives an empty vector,
// so callers can tell the two apart.
std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Writes through a temporary file so a failed build never leaves a half archive;
// unchanged files keep their time stamps.
bool WriteFileIfChanged(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    // A missing file reads as no value and falls through to the write.
    if (auto old = ReadFile(path); old && *old == bytes) return true;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The temporary file sits beside its target, so the rename stays within one folder and
    // replaces the old file in one step.
    fs::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out a failed open or write before the rename can put the file in
        // place. The surrounding block then closes the stream ahead of that rename.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Archive names may contain a slash, as "scenes/main" does, but a single folder or file name may
// not.
bool IsPlainSegment(const std::string& text) {
    return ArchiveManifest::IsValidName(text) && text.find('/') == std::string::npos;
}

} // namespace

// With no output folder the derived work folder would be "/.work". CheckOptions refuses the empty
// output folder before it creates anything, so that path is not used.
ContentBuilder::ContentBuilder(Options options) : options_(std::move(options)) {
    if (options_.workDir.empty()) options_.workDir = options_.outDir + "/.work";
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    // Negative job counts are treated like 0.
    if (options_.jobs <= 0) options_.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Keeps the first message, which is closest to the cause, and returns false so that callers can
// fail and return in one statement.
bool ContentBuilder::Fail(std::string text) {
    if (error_.empty()) error_ = std::move(text);
    return false;
}

std::string ContentBuilder::PlatformDir() const {
    return (fs::path(options_.outDir) / options_.directory / options_.version / kPlatform).string();
}

bool ContentBuilder::CheckOptions() {
    if (options_.outDir.empty()) return Fail("no output folder given (--out DIR)");
    // Both become folder names under the output; keep them to one plain segment.
    if (!IsPlainSegment(options_.directory)) return Fail("bad --directory '" + options_.directory + "'");
    if (!IsPlainSegment(options_.version)) return Fail("bad --version '" + options_.version + "'");
    if (!fs::is_directory(options_.contentDir)) return Fail("no content folder at " + options_.contentDir);
    std::error_code ec;
    // The call returns false for a folder that already exists, so the error code is what tells
    // success from failure.
    fs::create_directories(options_.workDir, ec);
    if (ec) return Fail("cannot create work folder " + options_.workDir + ": " + ec.message());
    return true;
}

// Clearing the three members lets the same object build more than once. Pruning happens only after
// full success: an early return leaves usedWork_ incomplete, and pruning by it would delete cached
// files that are still needed.
bool ContentBuilder::Build() {
    error_.clear();
    hashes_.clear();
    usedWork_.clear();
    if (!CheckOptions() || !BuildTextures() || !BuildSounds() || !BuildFonts()) return false;
    for (const auto& [archive, folder] : kPackedFolders)
        if (!PackFolder(archive, folder)) return false;
    if (!WriteManifest()) return false;
    PruneWork();
    return true;
}

// Works in passes: find the drawings, work out a cache name for each drawing and zoom, render what
// the cache lacks, then pack one archive per variant.
bool ContentBuilder::BuildTextures() {
    const fs::path artDir = fs::path(options_.contentDir) / "art";
    // Texture name -> source; the name keeps the folder path under art/ so
    // "icons/products/x.svg" is asked for as "icons/products/x".
    std::map<std::string, fs::path> svgs;
    std::error_code ec;
    // An error while walking ends the loop and stays in ec, which is checked afterwards, so an
    // unreadable folder fails the build instead of yielding a shorter list.
    for (fs::recursive_directory_iterator it(artDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        // Names starting with a dot are skipped, and for a folder the walk is also told not to go
        // inside it.
        if (!leaf.empty() && leaf[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".svg" || !it->is_regular_file()) continue;
        // Only the last extension is removed, so "a.b.svg" becomes "a.b".
        std::string name = it->path().lexically_relative(artDir).replace_extension().generic_string();
        if (!ArchiveManifest::IsValidName(name))
            return Fail("art file " + it->path().string() + ": name it with letters, digits, '_', '-' or '.' only");
        // The map sorts by name, so the order of the work does not depend on the order in which
        // the file system lists the folder.
        svgs[std::move(name)] = it->path();
    }
    if (ec) return Fail("cannot read " + artDir.string() + ": " + ec.message());

    // One drawing at one zoom. The entry name is the same in all variants, so a texture is found
    // under the same name whichever archive is used.
    struct Raster {
        std::string variant;
        std::string entry;
        fs::path png;
    };
    std::vector<Raster> rasters;
    std::vector<ProcessRunner::Command> commands;
    std::vector<fs::path> made;
    for (const auto& [name, svg] : svgs) {
        auto source = ReadFile(svg);
        if (!source) return Fail("cannot read " + svg.string());
        for (const auto& [variant, zoom] : kTextureVariants) {
            // The key covers the tool tag, the zoom and the full source text. Changing the tag
            // gives every drawing a new key and so forces a full render, which is needed when the
            // command below changes its output.
            std::string key = ContentHash::Of("rsvg-1;zoom=" + std::to_string(zoom) + ";" +
                                              std::string(source->begin(), source->end()));
            fs::path png = fs::path(options_.workDir) / (key + ".png");
            usedWork_.push_back(png.filename().string());
            rasters.push_back({variant, name + ".png", png});
            // A cached picture needs no command, but it has already been listed for packing and
            // marked as used, so it is neither left out nor pruned.
            if (fs::exists(png)) continue;
            fs::path part = png;
            part += ".part";
            made.push_back(png);
            commands.push_back({"rsvg-convert", "--format", "png", "--zoom", std::to_string(zoom), "--output",
                                part.string(), svg.string()});
        }
    }
    std::string runError;
    if (!ProcessRunner(options_.jobs).RunAll(commands, &runError)) return Fail("rasterising failed: " + runError);
    // Pictures get their final name only after all commands have succeeded. A file with that name
    // is therefore a finished one, which is what the exists check above relies on.
    for (const fs::path& png : made) {
        fs::path part = png;
        part += ".part";
        fs::rename(part, png, ec);
        if (ec) return Fail("cannot keep " + png.string() + ": " + ec.message());
    }
    for (const auto& [variant, zoom] : kTextureVariants) {
        (void)zoom;
        std::map<std::string, Bytes> entries;
        for (const Raster& raster : rasters) {
            if (raster.variant != variant) continue;
            auto bytes = ReadFile(raster.png);
            if (!bytes) return Fail("cannot read " + raster.png.string());
            entries[raster.entry] = std::move(*bytes);
        }
        if (!WriteArchive("textures." + variant, entries)) return false;
    }
    return true;
}

// Follows the same cache scheme as the textures, but a sound can take several commands that build
// on each other, so the work is arranged in stages.
bool ContentBuilder::BuildSounds() {
    std::string error;
    auto recipes = SoundRecipes::LoadFolder((fs::path(options_.contentDir) / "sounds").string(), &error);
    if (!recipes) return Fail(error);

    struct Pending {
        fs::path scratch;
        fs::path part;
        fs::path final;
    };
    std::vector<Pending> pending;
    // Stage s gathers the commands that all sounds have at step s. A recipe plan with more than
    // three steps needs this count raised, because the plan's index is used directly.
    std::vector<std::vector<ProcessRunner::Command>> stages(3);
    std::map<std::string, fs::path> outputs;
    for (const std::string& name : recipes->Names()) {
        const std::string key = recipes->Key(name);
        fs::path ogg = fs::path(options_.workDir) / (key + ".ogg");
        usedWork_.push_back(ogg.filename().string());
        outputs[name + ".ogg"] = ogg;
        if (fs::exists(ogg)) continue;
        fs::path scratch = fs::path(options_.workDir) / ("tmp-" + key);
        std::error_code ec;
        fs::create_directories(scratch, ec);
        if (ec) return Fail("cannot create " + scratch.string());
        fs::path part = ogg;
        part += ".part.ogg";
        auto plan = recipes->Plan(name, scratch.string(), part.string());
        for (std::size_t s = 0; s < plan.size(); ++s) stages[s].insert(stages[s].end(), plan[s].begin(), plan[s].end());
        pending.push_back({scratch, part, ogg});
    }
    ProcessRunner runner(options_.jobs);
    // A stage finishes completely before the next begins, so later commands can read what earlier
    // ones wrote, while commands within a stage may run side by side.
    for (const auto& stage : stages)
        if (!runner.RunAll(stage, &error)) return Fail("synthesising failed: " + error);
    for (const Pending& p : pending) {
        std::error_code ec;
        fs::rename(p.part, p.final, ec);
        if (ec) return Fail("cannot keep " + p.final.string() + ": " + ec.message());
        // A scratch folder that cannot be removed does not fail the build, since the sound is
        // already in place.
        fs::remove_all(p.scratch, ec);
    }
    std::map<std::string, Bytes> entries;
    for (const auto& [entry, path] : outputs) {
        auto bytes = ReadFile(path);
        if (!bytes) return Fail("cannot read " + path.string());
        entries[entry] = std::move(*bytes);
    }
    return WriteArchive("sounds", entries);
}

bool ContentBuilder::BuildFonts() {
    const fs::path list = fs::path(options_.contentDir) / "fonts.json";
    auto text = ReadFile(list);
    if (!text) return Fail("cannot read " + list.string());
    // Parsing is told not to throw. Broken JSON gives a discarded value, which is not an object
    // and so ends in the same error as a wrong layout. The object test must come first, because
    // looking up a key in a list or a number would throw.
    nlohmann::json root = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
    if (!root.is_object() || !root["folder"].is_string() || !root["fonts"].is_array())
        return Fail(list.string() + ": needs a \"folder\" text and a \"fonts\" list");
    std::map<std::string, Bytes> entries;
    for (const auto& font : root["fonts"]) {
        if (!font.is_string() || !IsPlainSegment(font.get<std::string>()))
            return Fail(list.string() + ": font names must be plain file names");
        // A relative "folder" is taken from the current directory, not from the content folder.
        fs::path path = fs::path(root["folder"].get<std::string>()) / font.get<std::string>();
        auto bytes = ReadFile(path);
        if (!bytes) return Fail("cannot read font " + path.string() + " (is fonts-dejavu-core installed?)");
        entries[font.get<std::string>()] = std::move(*bytes);
    }
    return WriteArchive("fonts", entries);
}

// Entry names are relative to the packed folder and use forward slashes: "scenes/main/a/b.json"
// under the content folder becomes "a/b.json" in the archive "scenes/main".
bool ContentBuilder::PackFolder(const std::string& archive, const std::string& folder) {
    const fs::path root = fs::path(options_.contentDir) / folder;
    std::map<std::string, Bytes> entries;
    std::error_code ec;
    if (!fs::is_directory(root)) return Fail("no content folder " + root.string());
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        if (!leaf.empty() && leaf[0] == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        auto bytes = ReadFile(it->path());
        if (!bytes) return Fail("cannot read " + it->path().string());
        entries[it->path().lexically_relative(root).generic_string()] = std::move(*bytes);
    }
    if (ec) return Fail("cannot read " + root.string() + ": " + ec.message());
    return WriteArchive(archive, entries);
}

// Entries are added in the map's sorted order, which keeps the bytes, and so the hash, independent
// of how they were collected.
bool ContentBuilder::WriteArchive(const std::string& name, const std::map<std::string, Bytes>& entries) {
    ZipWriter zip;
    for (const auto& [entry, bytes] : entries) zip.Add(entry, bytes);
    std::string error;
    auto bytes = zip.Finish(&error);
    if (!bytes) return Fail("archive " + name + ": " + error);
    if (!WriteFileIfChanged(fs::path(PlatformDir()) / name, *bytes, error)) return Fail(error);
    // Recorded only once the file is in place, whether it was written now or found unchanged.
    hashes_[name] = ContentHash::Of(*bytes);
    if (!options_.quiet)
        std::cout << "bakery-content: " << name << " (" << entries.size() << " entries, " << bytes->size() << " bytes) "
                  << hashes_[name] << "\n";
    return true;
}

bool ContentBuilder::WriteManifest() {
    std::vector<ArchiveManifest::Entry> entries;
    for (const ArchiveSpec& spec : kArchives) {
        auto hash = hashes_.find(spec.name);
        if (hash == hashes_.end()) return Fail(std::string("archive ") + spec.name + " was not built");
        entries.push_back({spec.name, hash->second, spec.dependencies});
    }
    std::vector<std::string> variants;
    for (const auto& [variant, zoom] : kTextureVariants) {
        (void)zoom;
        variants.push_back("textures." + variant);
    }
    auto manifest = ArchiveManifest::Make(std::move(entries), std::move(variants));
    if (!manifest) return Fail("manifest: " + manifest.Error());
    std::string error;
    const std::string json = manifest->ToJson();
    ZipWriter zip;
    zip.Add(std::string(ArchiveManifest::kEntryName), Bytes(json.begin(), json.end()));
    auto bytes = zip.Finish(&error);
    if (!bytes) return Fail("manifest archive: " + error);
    // Written after the archives, so a new manifest never names one that has yet to be written.
    if (!WriteFileIfChanged(fs::path(PlatformDir()) / kPlatform, *bytes, error)) return Fail(error);
    return true;
}

void ContentBuilder::PruneWork() {
    // Keeps the work folder to what the current content needs.
    std::set<std::string> used(usedWork_.begin(), usedWork_.end());
    // Paths are collected first and deleted later, so the folder does not change while it is being
    // walked.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(options_.workDir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string_view key = name;
        if (key.starts_with("tmp-")) key.remove_prefix(4);
        // Only files this builder made, whatever else shares the folder.
        if (!ContentHash::IsValid(key.substr(0, 32)) || used.count(name)) continue;
        stale.push_back(it->path());
    }
    for (const fs::path& path : stale) fs::remove_all(path, ec);
}

} // namespace bakery
