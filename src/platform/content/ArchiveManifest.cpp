/*
 * Reads, checks, writes and queries the JSON list of archives with their hashes, dependencies and
 * variants. Parse starts from text and Make from ready entries; both pass through Assemble, which
 * normalizes the hashes and gives out a manifest only if Check accepts it. The queries lean on
 * what Check has established: names are valid and unique, dependencies are listed, and chains are
 * free of cycles and bounded in length. The first problem found ends the work, and its message
 * travels through an error pointer into the failed Result.
 */
#include "platform/content/ArchiveManifest.h"

#include "platform/content/ContentHash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace bakery {
namespace {

using nlohmann::json;

// Returns false so that a check can set its message and fail in one return statement. A null
// pointer means the caller does not want the text.
bool SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Names are appended as they are read, so after a failure the list may be partly filled; ParseText
// then gives up the whole manifest.
bool ReadNameList(const json& node, const std::string& where, std::vector<std::string>& out, std::string* error) {
    if (!node.is_array()) return SetError(error, where + " must be a list of archive names");
    for (const json& item : node) {
        if (!item.is_string()) return SetError(error, where + " must hold only texts");
        out.push_back(item.get<std::string>());
    }
    return true;
}

// Names in a message are the manifest's own text, which can be of any length.
std::string Quote(std::string_view text) {
    // A text of 300 characters comes out as its first 120 and three dots, 123 in all.
    constexpr std::size_t kLimit = 120;
    if (text.size() <= kLimit) return std::string(text);
    return std::string(text.substr(0, kLimit)) + "...";
}

} // namespace

// A valid name is a relative path of segments parted by '/', made of ASCII letters, digits, '.',
// '_' and '-'. Backslashes, colons, spaces and percent signs are therefore refused, as is any step
// to a parent folder.
bool ArchiveManifest::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // Less-or-equal, so that a trailing slash is noticed: in "a/" the second round starts at 2,
    // the size, and finds an empty segment. For "a/b" the start goes 0, 2, 4 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        // An empty segment comes from a leading, doubled or trailing slash.
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (char c : segment) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

Result<ArchiveManifest> ArchiveManifest::Parse(std::string_view text) {
    std::string error;
    auto manifest = ParseText(text, &error);
    if (!manifest) return Result<ArchiveManifest>::Fail(error);
    return std::move(*manifest);
}

// Entries built in code meet the same rules as parsed ones, since both end in Assemble.
Result<ArchiveManifest> ArchiveManifest::Make(std::vector<Entry> entries, std::vector<std::string> variants) {
    std::string error;
    auto manifest = Assemble(std::move(entries), std::move(variants), &error);
    if (!manifest) return Result<ArchiveManifest>::Fail(error);
    return std::move(*manifest);
}

// Tests only the shape of the JSON, that is which fields exist and their types; what the names,
// hashes and links mean is left to Check.
std::optional<ArchiveManifest> ArchiveManifest::ParseText(std::string_view text, std::string* error) {
    // Measured before parsing, so an oversized text costs no parser time or memory.
    if (text.size() > kMaxTextBytes) {
        SetError(error,
                 "manifest is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxTextBytes));
        return std::nullopt;
    }
    json root;
    // Only the parse needs the try: the reads below each follow a test of the value's type, so
    // they do not meet a wrong one.
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        SetError(error, std::string("manifest is not valid JSON: ") + e.what());
        return std::nullopt;
    }
    if (!root.is_object()) {
        SetError(error, "manifest must be a JSON object");
        return std::nullopt;
    }
    auto format = root.find("format");
    // The number must be written as an integer; one with a decimal point is refused even if its
    // value is equal.
    if (format == root.end() || !format->is_number_integer() || format->get<long long>() != kFormat) {
        SetError(error, "manifest \"format\" must be " + std::to_string(kFormat));
        return std::nullopt;
    }
    auto archives = root.find("archives");
    if (archives == root.end() || !archives->is_array()) {
        SetError(error, "manifest \"archives\" must be a list");
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < archives->size(); ++i) {
        const json& item = (*archives)[i];
        // Counted from 1 in messages, so the first archive in the list is #1.
        const std::string where = "manifest archive #" + std::to_string(i + 1);
        if (!item.is_object()) {
            SetError(error, where + " must be an object");
            return std::nullopt;
        }
        Entry entry;
        auto name = item.find("name");
        auto hash = item.find("hash");
        if (name == item.end() || !name->is_string()) {
            SetError(error, where + " needs a \"name\" text");
            return std::nullopt;
        }
        // Set before the hash is tested, so that the later messages can name the archive instead
        // of giving its position.
        entry.name = name->get<std::string>();
        if (hash == item.end() || !hash->is_string()) {
            SetError(error, "manifest archive '" + Quote(entry.name) + "' needs a \"hash\" text");
            return std::nullopt;
        }
        entry.hash = hash->get<std::string>();
        // The list may be left out, which means no dependencies; if it is present it must be an
        // array, and null is refused.
        auto deps = item.find("dependencies");
        if (deps != item.end() &&
            !ReadNameList(*deps, "dependencies of '" + Quote(entry.name) + "'", entry.dependencies, error))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> variants;
    auto variantNode = root.find("variants");
    if (variantNode != root.end() && !ReadNameList(*variantNode, "manifest \"variants\"", variants, error))
        return std::nullopt;
    return Assemble(std::move(entries), std::move(variants), error);
}

std::optional<ArchiveManifest> ArchiveManifest::Assemble(std::vector<Entry> entries, std::vector<std::string> variants,
                                                         std::string* error) {
    ArchiveManifest manifest;
    // Normalized before Check runs, so the form that was checked is the form that Hash and ToJson
    // give out.
    for (Entry& entry : entries) entry.hash = ContentHash::Normalize(entry.hash);
    manifest.entries_ = std::move(entries);
    manifest.variants_ = std::move(variants);
    if (!manifest.Check(error)) return std::nullopt;
    return manifest;
}

// The order of the passes matters: names are indexed first, then dependencies are resolved through
// that index, and only then can the graph be walked for cycles and depth.
bool ArchiveManifest::Check(std::string* error) const {
    if (entries_.size() > kMaxArchives)
        return SetError(error, "manifest lists " + std::to_string(entries_.size()) + " archives, more than " +
                                   std::to_string(kMaxArchives));
    // The keys are views into the names in entries_, which stay put while this const method runs.
    std::map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!IsValidName(entry.name)) return SetError(error, "invalid archive name '" + Quote(entry.name) + "'");
        // emplace reports false if the name is already there. The name has passed IsValidName, so
        // it is at most 200 characters long and goes into messages without Quote.
        if (!index.emplace(entry.name, i).second)
            return SetError(error, "archive '" + entry.name + "' is listed twice");
        if (!ContentHash::IsValid(entry.hash))
            return SetError(error, "archive '" + entry.name + "' has a hash that is not 32 hex digits");
        if (entry.dependencies.size() > kMaxArchives)
            return SetError(error, "archive '" + entry.name + "' has too many dependencies");
    }
    // For each entry, the positions of its direct dependencies. This takes a second pass because
    // an archive may be listed before the ones it depends on.
    std::vector<std::vector<std::size_t>> edges(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        for (const std::string& dep : entries_[i].dependencies) {
            auto it = index.find(dep);
            if (it == index.end())
                return SetError(error,
                                "archive '" + entries_[i].name + "' depends on unknown archive '" + Quote(dep) + "'");
            edges[i].push_back(it->second);
        }
    for (const std::string& variant : variants_) {
        if (!index.count(variant)) return SetError(error, "variant '" + Quote(variant) + "' is not a listed archive");
        // ResolveVariant cuts at the same first dot, so there must be text on both sides of it:
        // "ui.hd" passes, ".hd" and "ui." do not.
        std::size_t dot = variant.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == variant.size())
            return SetError(error, "variant archive '" + variant + "' must be named base.variant");
    }
    // A cycle would make loading wait on itself forever, and a very long chain is
    // no content anyone builds. The walk keeps its own stack: a chain of any length
    // must not reach the end of the thread's.
    enum class Mark { None, Visiting, Done };
    // None is not reached yet, Visiting is on the stack now, and Done has had all its dependencies
    // walked, so its depth is final.
    std::vector<Mark> marks(entries_.size(), Mark::None);
    // The number of archives in the longest chain starting at an entry, itself included. If A
    // needs B and B needs C, then C has 1, B 2 and A 3.
    std::vector<std::size_t> depth(entries_.size(), 1);
    struct Frame {
        std::size_t entry;
        // Position of the next dependency to follow, so the walk can resume here after a child is
        // finished.
        std::size_t next;
    };
    std::vector<Frame> stack;
    // Each entry is tried as a start, because parts of the graph may not be connected; those
    // already reached are skipped.
    for (std::size_t root = 0; root < entries_.size(); ++root) {
        if (marks[root] != Mark::None) continue;
        marks[root] = Mark::Visiting;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == edges[top.entry].size()) {
                marks[top.entry] = Mark::Done;
                // Copied out because top refers into the stack and is no longer valid after
                // pop_back.
                const std::size_t done = top.entry;
                stack.pop_back();
                // The finished child passes its depth up to the entry below it on the stack, which
                // is the one that led to it.
                if (!stack.empty()) depth[stack.back().entry] = std::max(depth[stack.back().entry], depth[done] + 1);
                continue;
            }
            const std::size_t child = edges[top.entry][top.next++];
            // A dependency shared by several archives is walked once; later arrivals only take
            // over its final depth.
            if (marks[child] == Mark::Done) {
                depth[top.entry] = std::max(depth[top.entry], depth[child] + 1);
            } else if (marks[child] == Mark::Visiting) {
                // A child that is still being visited is on the stack, and the frames from it to
                // the top form the cycle. With X, A, B on the stack and B needing A, the message
                // reads "A -> B -> A", without X.
                std::string chain;
                auto first = std::find_if(stack.begin(), stack.end(), [&](const Frame& f) { return f.entry == child; });
                for (auto it = first; it != stack.end(); ++it) chain += entries_[it->entry].name + " -> ";
                return SetError(error, "dependency cycle: " + Quote(chain + entries_[child].name));
            } else if (stack.size() >= kMaxDepth) {
                return SetError(error, "dependency chain from '" + entries_[root].name + "' is longer than " +
                                           std::to_string(kMaxDepth) + " archives");
            } else {
                // The push may move the stack's storage, so top must not be used after it.
                marks[child] = Mark::Visiting;
                stack.push_back({child, 0});
            }
        }
    }
    // The stack test misses chains that run into a finished entry. With a limit of 3, let C -> D
    // -> E be walked first, giving C a depth of 3: an A needing C then has a stack of only 1 but a
    // depth of 4, and is caught here.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (depth[i] > kMaxDepth)
            return SetError(error, "dependency chain from '" + entries_[i].name + "' is longer than " +
                                       std::to_string(kMaxDepth) + " archives");
    return true;
}

// Archives and variants are sorted, so two manifests that differ only in the order of these lists
// give the same text. Each archive's dependencies keep their own order.
std::string ArchiveManifest::ToJson() const {
    // Sorting pointers leaves entries_ in its order, which Archives gives out, and copies no
    // entries.
    std::vector<const Entry*> sorted;
    for (const Entry& entry : entries_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });
    json archives = json::array();
    for (const Entry* entry : sorted) {
        json item = json::object();
        item["name"] = entry->name;
        item["hash"] = entry->hash;
        item["dependencies"] = entry->dependencies;
        archives.push_back(std::move(item));
    }
    std::vector<std::string> variants = variants_;
    std::sort(variants.begin(), variants.end());
    json root = json::object();
    root["format"] = kFormat;
    root["archives"] = std::move(archives);
    root["variants"] = std::move(variants);
    return root.dump(2) + "\n";
}

std::vector<std::string> ArchiveManifest::Archives() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_) names.push_back(entry.name);
    return names;
}

// Searches the list from the front, so the cost grows with the number of archives. The pointer
// leads into entries_ and is good only while the manifest stays alive and unchanged; null means
// not listed.
const ArchiveManifest::Entry* ArchiveManifest::Find(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool ArchiveManifest::Contains(std::string_view name) const { return Find(name) != nullptr; }

// An empty text means the archive is not listed, since Check lets no entry through without a valid
// hash.
std::string ArchiveManifest::Hash(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hash : std::string();
}

// Direct dependencies only; an unknown name gives the same empty list as an archive that has none.
std::vector<std::string> ArchiveManifest::Dependencies(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->dependencies : std::vector<std::string>();
}

// The result can be loaded from front to back. If A needs B and C, and both need D, the walk gives
// D, B, C; A itself is not in the list.
std::vector<std::string> ArchiveManifest::AllDependencies(std::string_view name) const {
    std::vector<std::string> order;
    // Starts with the asked name, so it cannot be added as its own dependency.
    std::set<std::string, std::less<>> seen{std::string(name)};
    const Entry* start = Find(name);
    if (!start) return order;
    // Depth-first, each dependency after its own; Check() has ruled out cycles and
    // bounded the depth, and the stack is ours rather than the thread's.
    struct Frame {
        const Entry* entry;
        std::size_t next;
        // Points to the text in the parent's dependency list, not into the stack, so it stays
        // valid as the stack grows. Null marks the starting archive, which is left out of the
        // result.
        const std::string* name;
    };
    std::vector<Frame> stack{{start, 0, nullptr}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.entry->dependencies.size()) {
            // Reached once all of this entry's dependencies are in the list, which is what puts
            // them ahead of it.
            if (top.name) order.push_back(*top.name);
            stack.pop_back();
            continue;
        }
        const std::string& dep = top.entry->dependencies[top.next++];
        // A shared dependency keeps its first place in the order and is not walked again.
        if (!seen.insert(dep).second) continue;
        if (const Entry* child = Find(dep)) stack.push_back({child, 0, &dep});
        else order.push_back(dep);
    }
    return order;
}

// Swaps a variant for the preferred one of the same base. Asked for "ui.sd" with "hd" before "sd"
// in the preferences, it gives "ui.hd" if that is listed. A name that is not a variant comes back
// unchanged.
std::string ArchiveManifest::ResolveVariant(std::string_view name, const std::vector<std::string>& preferred) const {
    if (std::find(variants_.begin(), variants_.end(), name) == variants_.end()) return std::string(name);
    std::string_view base = name.substr(0, name.find('.'));
    // The order of the preferences decides, not the order in the manifest: the first one that is
    // listed for this base wins.
    for (const std::string& variant : preferred) {
        std::string candidate = std::string(base) + "." + variant;
        for (const std::string& listed : variants_)
            if (listed == candidate) return candidate;
    }
    // None of the preferences exists for this base, so the variant that was asked for is used.
    return std::string(name);
}

} // namespace bakery
