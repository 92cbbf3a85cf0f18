#include "platform/content/ArchiveManifest.h"

#include "platform/content/ContentHash.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>

namespace bakery {
namespace {

using nlohmann::json;

bool SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool ReadNameList(const json& node, const std::string& where, std::vector<std::string>& out,
                  std::string* error) {
    if (!node.is_array()) return SetError(error, where + " must be a list of archive names");
    for (const json& item : node) {
        if (!item.is_string()) return SetError(error, where + " must hold only texts");
        out.push_back(item.get<std::string>());
    }
    return true;
}

} // namespace

bool ArchiveManifest::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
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

std::optional<ArchiveManifest> ArchiveManifest::Parse(std::string_view text, std::string* error) {
    json root;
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
        entry.name = name->get<std::string>();
        if (hash == item.end() || !hash->is_string()) {
            SetError(error, "manifest archive '" + entry.name + "' needs a \"hash\" text");
            return std::nullopt;
        }
        entry.hash = hash->get<std::string>();
        auto deps = item.find("dependencies");
        if (deps != item.end() &&
            !ReadNameList(*deps, "dependencies of '" + entry.name + "'", entry.dependencies, error))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    std::vector<std::string> variants;
    auto variantNode = root.find("variants");
    if (variantNode != root.end() && !ReadNameList(*variantNode, "manifest \"variants\"", variants, error))
        return std::nullopt;
    return Make(std::move(entries), std::move(variants), error);
}

std::optional<ArchiveManifest> ArchiveManifest::Make(std::vector<Entry> entries, std::vector<std::string> variants,
                                                     std::string* error) {
    ArchiveManifest manifest;
    for (Entry& entry : entries) entry.hash = ContentHash::Normalize(entry.hash);
    manifest.entries_ = std::move(entries);
    manifest.variants_ = std::move(variants);
    if (!manifest.Check(error)) return std::nullopt;
    return manifest;
}

bool ArchiveManifest::Check(std::string* error) const {
    std::set<std::string_view> names;
    for (const Entry& entry : entries_) {
        if (!IsValidName(entry.name)) return SetError(error, "invalid archive name '" + entry.name + "'");
        if (!names.insert(entry.name).second) return SetError(error, "archive '" + entry.name + "' is listed twice");
        if (!ContentHash::IsValid(entry.hash))
            return SetError(error, "archive '" + entry.name + "' has a hash that is not 32 hex digits");
    }
    for (const Entry& entry : entries_)
        for (const std::string& dep : entry.dependencies)
            if (!names.count(dep))
                return SetError(error, "archive '" + entry.name + "' depends on unknown archive '" + dep + "'");
    for (const std::string& variant : variants_) {
        if (!names.count(variant)) return SetError(error, "variant '" + variant + "' is not a listed archive");
        std::size_t dot = variant.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == variant.size())
            return SetError(error, "variant archive '" + variant + "' must be named base.variant");
    }
    // A cycle would make loading wait on itself forever.
    enum class Mark { None, Visiting, Done };
    std::vector<Mark> marks(entries_.size(), Mark::None);
    std::vector<std::string> path;
    std::function<bool(std::size_t)> visit = [&](std::size_t i) -> bool {
        if (marks[i] == Mark::Done) return true;
        path.push_back(entries_[i].name);
        if (marks[i] == Mark::Visiting) {
            std::string chain;
            auto first = std::find(path.begin(), path.end() - 1, entries_[i].name);
            for (auto it = first; it != path.end(); ++it) chain += (chain.empty() ? "" : " -> ") + *it;
            return SetError(error, "dependency cycle: " + chain);
        }
        marks[i] = Mark::Visiting;
        for (const std::string& dep : entries_[i].dependencies) {
            auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == dep; });
            if (!visit(static_cast<std::size_t>(it - entries_.begin()))) return false;
        }
        marks[i] = Mark::Done;
        path.pop_back();
        return true;
    };
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!visit(i)) return false;
    return true;
}

std::string ArchiveManifest::ToJson() const {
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

const ArchiveManifest::Entry* ArchiveManifest::Find(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool ArchiveManifest::Contains(std::string_view name) const { return Find(name) != nullptr; }

std::string ArchiveManifest::Hash(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hash : std::string();
}

std::vector<std::string> ArchiveManifest::Dependencies(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->dependencies : std::vector<std::string>();
}

std::vector<std::string> ArchiveManifest::AllDependencies(std::string_view name) const {
    std::vector<std::string> order;
    std::set<std::string> seen{std::string(name)};
    // Check() has ruled out cycles, so this walk ends.
    std::function<void(const Entry&)> walk = [&](const Entry& entry) {
        for (const std::string& dep : entry.dependencies) {
            if (!seen.insert(dep).second) continue;
            if (const Entry* child = Find(dep)) walk(*child);
            order.push_back(dep);
        }
    };
    if (const Entry* entry = Find(name)) walk(*entry);
    return order;
}

std::string ArchiveManifest::ResolveVariant(std::string_view name, const std::vector<std::string>& preferred) const {
    if (std::find(variants_.begin(), variants_.end(), name) == variants_.end()) return std::string(name);
    std::string_view base = name.substr(0, name.find('.'));
    for (const std::string& variant : preferred) {
        std::string candidate = std::string(base) + "." + variant;
        for (const std::string& listed : variants_)
            if (listed == candidate) return candidate;
    }
    return std::string(name);
}

} // namespace bakery
