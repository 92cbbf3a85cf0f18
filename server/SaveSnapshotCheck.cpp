/*
 * Decides whether uploaded bytes are a save worth keeping and reads out the figures its list entry
 * shows. Judge tests the size first, then writes the bytes to a PrivateFile, because the SaveFiles
 * and range checks work on a path. Each early return leaves the verdict at its default of Refused
 * unless it sets another kind, and the file goes when Judge returns.
 */
#include "SaveSnapshotCheck.h"

#include "core/SaveRanges.h"
#include "platform/storage/SaveFiles.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace bakery {
namespace {

// The saved game's own names for what the list shows, with the game's defaults for
// entries never written.
struct SummaryKey {
    const char* key;
    int64_t fallback;
};
constexpr const char* kStartedKey = "PlayerNewGame";
constexpr SummaryKey kLevel{"PlayerLevel", 1};
constexpr SummaryKey kDollars{"PlayerMoneyDollars", 500};
constexpr SummaryKey kCents{"PlayerMoneyCents", 0};
constexpr SummaryKey kPlayed{"PlayerPlaySeconds", 0};

// A file of its own in the temporary folder, removed when this goes.
struct PrivateFile {
    std::string path;
    ~PrivateFile() {
        if (!path.empty()) SaveFiles::Remove(path);
    }
    bool Write(const std::string& bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bakery-upload-XXXXXX").string();
        // Fills in the X's of the pattern in place and creates the file, so the name is known only
        // afterwards.
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return false;
        // Set before anything is written, so the destructor also removes a file that was cut
        // short.
        path = pattern;
        size_t written = 0;
        while (written < bytes.size()) {
            // One write may take only part of the bytes, so the loop goes on from where it
            // stopped.
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        ::close(fd);
        return written == bytes.size();
    }
};

} // namespace

SaveSnapshotCheck::Verdict SaveSnapshotCheck::Judge(const std::string& bytes) {
    Verdict verdict;
    if (bytes.size() > kMaxBytes) {
        verdict.kind = Verdict::TooLarge;
        verdict.reason = "The save is larger than the server keeps.";
        return verdict;
    }
    if (bytes.empty()) {
        verdict.reason = "The save did not arrive.";
        return verdict;
    }
    PrivateFile file;
    if (!file.Write(bytes)) {
        verdict.reason = "The server could not look at the save.";
        return verdict;
    }
    // The two checks of the game's own import: a sound store, and values it can hold.
    Status sound = SaveFiles::Check(file.path, kStartedKey);
    if (sound) sound = CheckSaveRanges(file.path);
    if (!sound) {
        verdict.reason = sound.Error();
        return verdict;
    }
    auto values = SaveFiles::ReadIntegers(file.path, {kLevel.key, kDollars.key, kCents.key, kPlayed.key});
    if (!values) {
        verdict.reason = values.Error();
        return verdict;
    }
    // A key absent from the save gives its fallback, not an error.
    auto read = [&](const SummaryKey& k) {
        auto it = values->find(k.key);
        return it == values->end() ? k.fallback : it->second;
    };
    verdict.kind = Verdict::Accepted;
    verdict.summary.level = read(kLevel);
    // With both entries absent this is 500 * 100 + 0 = 50,000 cents.
    verdict.summary.cashCents = read(kDollars) * 100 + read(kCents);
    verdict.summary.playedSeconds = read(kPlayed);
    verdict.summary.bytes = int64_t(bytes.size());
    return verdict;
}

} // namespace bakery
