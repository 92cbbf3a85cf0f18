#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

// Typed key-value store of the saved game, kept in a SQLite file.
//
// Writes land in memory at once; CommitFrame (called by the engine at the end of
// every frame) writes all entries changed since the last commit in one
// transaction, and Flush does the same at once. A crash loses at most the writes
// of the frame in progress. Reading a key that holds another type gives the
// default. An empty key is refused with an error in the log.
class PreferenceStore {
public:
    // Opens (or creates) the store file. A file that is not a readable store is
    // moved aside to "<path>.damaged-<n>", an error naming it is logged, and a new
    // empty store is started. With an empty path the store lives in memory only.
    explicit PreferenceStore(const std::string& path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Every key that starts with `prefix` and ends with `suffix`, in sorted order (groups
    // of keys numbered without a known bound, such as saved inventory stacks).
    std::vector<std::string> KeysWithPrefix(std::string_view prefix, std::string_view suffix = "") const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commit pending changes now.
    void Flush();
    // End-of-frame commit; does nothing when nothing changed.
    void CommitFrame();

    bool HasPendingChanges() const;
    // Called around every commit that writes, the frame's or a Flush within the
    // frame: `before` while the changes are still pending, `after` once they are
    // in the file (not after a failed write). Empty functions stop the watch.
    void WatchCommits(std::function<void()> before, std::function<void()> after);
    size_t EntryCount() const;

    // Commits what is pending, then writes a consistent copy of the file to `target`.
    Status SnapshotTo(const std::string& target);
    // Drops every pending change and takes the entries of the save file `source` instead,
    // on disk and in memory at once. On failure the store is as it was before the call.
    Status ReplaceFrom(const std::string& source);
    // Where a damaged file found at opening was moved; empty when the file was sound.
    const std::string& SetAsidePath() const;
    // True when the store has a path but its file could not be opened: the game then
    // goes on in memory, and the player should hear that nothing will be kept.
    bool OpenFailed() const;
    const std::string& Path() const;

    // The store the running game uses (set by the engine).
    static PreferenceStore* Current();
    static void SetCurrent(PreferenceStore* store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bakery
