/*
 * Holds the saved game's entries in a map and answers every read from it; the file behind it is
 * used for opening, commits, snapshots and replacement. Setters and deletes change the map at once
 * and note the key in a set of names. A commit hands both to the file, which looks each name up in
 * the map to write the value or delete the row. A failed write leaves the set as it was, so
 * nothing pending is lost. A process-wide pointer, which owns nothing, names the store in use.
 */
#include "platform/storage/PreferenceStore.h"

#include "platform/system/Log.h"
#include "platform/storage/PreferenceFile.h"

namespace bakery {
namespace {

PreferenceStore*& CurrentStore() {
    static PreferenceStore* store = nullptr;
    return store;
}

} // namespace

struct PreferenceStore::Impl {
    std::string path;
    PreferenceFile file;
    PreferenceMap entries;
    // Keys set or deleted since the last commit; `clearAll` is written before them.
    PreferenceKeys changed;
    bool clearAll = false;
    std::function<void()> beforeCommit, afterCommit;

    bool KeyOk(std::string_view key, const char* what) const {
        if (!key.empty()) return true;
        Log::Error(std::string("Preference key is empty; ") + what + " ignored");
        return false;
    }

    // Writing the value a key already holds is no change, so it costs no transaction.
    void Put(std::string_view key, PreferenceValue value) {
        auto it = entries.find(key);
        // The comparison covers the type as well: int 1 and float 1.0 are different values, so the
        // row is written again with its new kind.
        if (it != entries.end() && it->second == value) return;
        if (it == entries.end()) entries.emplace(std::string(key), std::move(value));
        else it->second = std::move(value);
        // Only the name is kept, so a key set five times in a frame is written once, with its last
        // value.
        changed.emplace(key);
    }

    // Null for a missing key and for one of another type alike: after SetInt("a", 1),
    // Find<float>("a") is null. The pointer leads into the map and ends with the entry.
    template <typename T>
    const T* Find(std::string_view key) const {
        auto it = entries.find(key);
        return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
    }

    // A failed write keeps the changes pending, so the next frame tries again.
    void Commit() {
        if (!clearAll && changed.empty()) return;
        // Entries set by this callback join the same transaction, as the changes are read after it
        // returns. It must not commit itself: the changes are still pending, so it would be called
        // again without end.
        if (beforeCommit) beforeCommit();
        // Without an open file the changes count as committed, so a store in memory does not
        // gather them forever.
        if (file.IsOpen() && !file.Write(entries, changed, clearAll)) return;
        clearAll = false;
        changed.clear();
        if (afterCommit) afterCommit();
    }
};

PreferenceStore::PreferenceStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    // A failed Open leaves the file closed and the store working in memory, which OpenFailed
    // reports.
    if (!path.empty()) impl_->file.Open(path, impl_->entries);
}

// Closing saves what the last frame left pending.
PreferenceStore::~PreferenceStore() {
    // This may still call the commit callbacks, so whatever they use must outlive the store.
    impl_->Commit();
    if (Current() == this) SetCurrent(nullptr);
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const int* v = impl_->Find<int>(key);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = impl_->Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = impl_->Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (impl_->KeyOk(key, "SetInt")) impl_->Put(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (impl_->KeyOk(key, "SetFloat")) impl_->Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (impl_->KeyOk(key, "SetString")) impl_->Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->entries.find(key) != impl_->entries.end(); }

std::vector<std::string> PreferenceStore::KeysWithPrefix(std::string_view prefix, std::string_view suffix) const {
    std::vector<std::string> keys;
    // The map is sorted, so the matching keys lie side by side from here and the first other key
    // ends the search.
    for (auto it = impl_->entries.lower_bound(prefix); it != impl_->entries.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, prefix.size(), prefix) != 0) break;
        // The length test keeps prefix and suffix from sharing characters: "abc" does not match
        // prefix "ab" with suffix "bc", since 3 is less than 4.
        if (key.size() >= prefix.size() + suffix.size() && key.ends_with(suffix)) keys.push_back(key);
    }
    return keys;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (!impl_->KeyOk(key, "DeleteKey")) return;
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end()) return;
    impl_->entries.erase(it);
    // The name without an entry is what tells the file to delete the row.
    impl_->changed.emplace(key);
}

void PreferenceStore::DeleteAll() {
    impl_->entries.clear();
    // Older changes need no writing once every row goes; keys set after this are written after the
    // deletion.
    impl_->changed.clear();
    impl_->clearAll = true;
}

void PreferenceStore::Flush() { impl_->Commit(); }

void PreferenceStore::CommitFrame() { impl_->Commit(); }

void PreferenceStore::WatchCommits(std::function<void()> before, std::function<void()> after) {
    impl_->beforeCommit = std::move(before);
    impl_->afterCommit = std::move(after);
}

bool PreferenceStore::HasPendingChanges() const { return impl_->clearAll || !impl_->changed.empty(); }

size_t PreferenceStore::EntryCount() const { return impl_->entries.size(); }

Status PreferenceStore::SnapshotTo(const std::string& target) {
    if (!impl_->file.IsOpen()) return Status::Fail("The save is not open.");
    // The copy is made from the file, so changes still in memory must reach it first.
    impl_->Commit();
    return impl_->file.SnapshotTo(target);
}

Status PreferenceStore::ReplaceFrom(const std::string& source) {
    if (!impl_->file.IsOpen()) return Status::Fail("The save is not open.");
    Status replaced = impl_->file.ReplaceFrom(source, impl_->entries);
    if (!replaced) return replaced;
    // What was pending belonged to the game that was just replaced.
    impl_->changed.clear();
    impl_->clearAll = false;
    return {};
}

const std::string& PreferenceStore::SetAsidePath() const { return impl_->file.SetAsidePath(); }

const std::string& PreferenceStore::Path() const { return impl_->path; }

bool PreferenceStore::OpenFailed() const { return !impl_->path.empty() && !impl_->file.IsOpen(); }

PreferenceStore* PreferenceStore::Current() { return CurrentStore(); }

void PreferenceStore::SetCurrent(PreferenceStore* store) { CurrentStore() = store; }

} // namespace bakery
