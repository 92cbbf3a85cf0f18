/*
 * Keeps downloaded archives as files in one folder and gives their bytes back only after hashing
 * them again. Storing by hash and storing by version differ in how the file name is built and meet
 * in WriteEntry, which writes a temporary file, renames it into place and then removes the
 * address's other entries. Loading likewise meets in ReadVerified, which deletes a file that fails
 * its check. There is no index in memory: the file names carry the key, the version and the
 * expected hash, so finding a version means listing the folder.
 */
#include "platform/content/ArchiveCache.h"

#include "platform/content/ContentHash.h"
#include "platform/system/Log.h"
#include "platform/storage/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace bakery {
namespace fs = std::filesystem;
namespace {

// Entry files: "<address key>-h<content hash>.zip" or "<address key>-v<version>-<content hash>.zip".
constexpr std::string_view kSuffix = ".zip";
// Address keys are hashes and cannot start with this, so neither the version lookup nor the sweep
// of older entries mistakes a half-written file for an entry. Clear looks for the prefix to remove
// leftovers.
constexpr std::string_view kTempPrefix = ".tmp-";

// A text shorter than the prefix compares unequal, because substr stops at the end of the text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A single write may take only part of the bytes, so the loop goes on from where the last one
// stopped. On false, errno still holds the reason for the caller's message.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal came before anything was written; done has not moved, so the same piece is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

ArchiveCache::ArchiveCache(std::string folder) : folder_(std::move(folder)) {}

std::string ArchiveCache::AddressKey(std::string_view address) const { return ContentHash::Of(address); }

bool ArchiveCache::Has(std::string_view address, std::string_view hash) const {
    // The hash becomes part of a file name, so it is checked before a path is built from it.
    if (!ContentHash::IsValid(hash)) return false;
    std::error_code ec;
    return fs::is_regular_file(
        fs::path(folder_) / (AddressKey(address) + "-h" + ContentHash::Normalize(hash) + std::string(kSuffix)), ec);
}

Status ArchiveCache::Store(std::string_view address, std::string_view hash, std::span<const std::uint8_t> bytes) {
    if (!ContentHash::IsValid(hash))
        return Status::Fail("'" + std::string(hash.substr(0, 64)) + "' is not a content hash");
    // Both sides are compared in normalized form, so the spelling of the caller's hash does not
    // matter.
    std::string expected = ContentHash::Normalize(hash);
    std::string actual = ContentHash::Of(bytes);
    if (actual != expected)
        return Status::Fail("archive " + std::string(address) + " has hash " + actual + ", expected " + expected);
    return StoreVerified(address, expected, bytes);
}

// The bytes are not looked at here. If they do not match the given hash, the entry is written all
// the same and the next Load deletes it.
Status ArchiveCache::StoreVerified(std::string_view address, std::string_view hash,
                                   std::span<const std::uint8_t> bytes) {
    if (!ContentHash::IsValid(hash))
        return Status::Fail("'" + std::string(hash.substr(0, 64)) + "' is not a content hash");
    return WriteEntry(address, AddressKey(address) + "-h" + ContentHash::Normalize(hash) + std::string(kSuffix), bytes);
}

std::optional<std::vector<std::uint8_t>> ArchiveCache::Load(std::string_view address, std::string_view hash) {
    if (!ContentHash::IsValid(hash)) return std::nullopt;
    std::string expected = ContentHash::Normalize(hash);
    return ReadVerified(AddressKey(address) + "-h" + expected + std::string(kSuffix), expected);
}

std::vector<fs::path> ArchiveCache::ListFolder() const {
    // Listed first, so that removing files never disturbs the walk.
    std::vector<fs::path> paths;
    std::error_code ec;
    // An error ends the walk and keeps the paths found so far; a folder that does not exist gives
    // an empty list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) paths.push_back(it->path());
    return paths;
}

std::optional<std::string> ArchiveCache::FindVersionFile(std::string_view address, std::uint32_t version) const {
    // The closing dash keeps versions apart: "-v1-" does not match a file of version 12.
    const std::string prefix = AddressKey(address) + "-v" + std::to_string(version) + "-";
    for (const fs::path& path : ListFolder()) {
        std::string name = path.filename().string();
        // After the prefix come exactly 32 hash digits and the 4 characters of ".zip", 36 in all.
        // LoadVersion relies on this length when it cuts the hash out of the name.
        if (StartsWith(name, prefix) && name.size() == prefix.size() + 32 + kSuffix.size()) return name;
    }
    return std::nullopt;
}

bool ArchiveCache::HasVersion(std::string_view address, std::uint32_t version) const {
    return FindVersionFile(address, version).has_value();
}

Status ArchiveCache::StoreVersion(std::string_view address, std::uint32_t version,
                                  std::span<const std::uint8_t> bytes) {
    // The hash recorded in the name lets every later load notice a damaged file.
    std::string name = AddressKey(address) + "-v" + std::to_string(version) + "-" + ContentHash::Of(bytes) +
                       std::string(kSuffix);
    return WriteEntry(address, name, bytes);
}

void ArchiveCache::DropVersion(std::string_view address, std::uint32_t version) {
    if (std::optional<std::string> name = FindVersionFile(address, version)) {
        std::error_code ignored;
        fs::remove(fs::path(folder_) / *name, ignored);
    }
}

std::optional<std::vector<std::uint8_t>> ArchiveCache::LoadVersion(std::string_view address, std::uint32_t version) {
    std::optional<std::string> name = FindVersionFile(address, version);
    if (!name) return std::nullopt;
    // Counted from the end, since the version has no fixed width: in a name of 72 characters the
    // hash starts at 72 - 4 - 32 = 36.
    std::string hash = name->substr(name->size() - kSuffix.size() - 32, 32);
    return ReadVerified(*name, hash);
}

Status ArchiveCache::WriteEntry(std::string_view address, const std::string& fileName,
                                std::span<const std::uint8_t> bytes) {
    if (!Paths::Ensure(folder_)) return Status::Fail("cannot create cache folder " + folder_);
    // Shared by all caches of the process; together with the process id it keeps two writers from
    // using the same temporary file.
    static std::atomic<unsigned> counter{0};
    const fs::path target = fs::path(folder_) / fileName;
    const fs::path temp = fs::path(folder_) / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
                                               std::to_string(counter++) + "-" + fileName);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Status::Fail("cannot write " + temp.string() + ": " + std::strerror(errno));
    // No fsync: waiting for the disk cost up to 150 ms per archive on a first start,
    // and durability buys nothing here. Every load checks the hash, so an entry torn
    // by a power cut is deleted and fetched again, never opened.
    bool ok = WriteAll(fd, bytes);
    int savedErrno = errno;
    // close stands first so that the descriptor is released even after a failed write.
    ok = (::close(fd) == 0) && ok;
    // The temporary file lies in the same folder as the target, so the rename stays on one file
    // system and replaces an existing entry in one step.
    if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
        // If ok still holds, it was the rename that failed, and errno is its reason.
        if (ok) savedErrno = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Status::Fail("cannot write " + target.string() + ": " + std::strerror(savedErrno));
    }
    // Older entries of this address can never be asked for again.
    const std::string prefix = AddressKey(address) + "-";
    // Runs only after the rename, so a failed write leaves the older entry in place. The prefix
    // covers both kinds of name: storing version 8 removes the version 7 file and any entry by
    // hash of that address.
    for (const fs::path& old : ListFolder())
        if (StartsWith(old.filename().string(), prefix) && old.filename() != fileName) {
            std::error_code ignored;
            fs::remove(old, ignored);
        }
    return {};
}

// The hash is compared as plain text, so callers must pass it normalized or as taken from a file
// name.
std::optional<std::vector<std::uint8_t>> ArchiveCache::ReadVerified(const std::string& fileName,
                                                                    const std::string& hash) {
    const fs::path path = fs::path(folder_) / fileName;
    // A link or a device in the cache folder could be endless; only a regular file
    // of bounded size is an entry.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A missing file is an ordinary miss: no warning, nothing to delete.
    if (fd < 0 && errno == ENOENT) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bool readOk = false;
    struct stat info {};
    // The size and type are asked of the open descriptor, so they describe the very file that is
    // read below.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) <= kMaxEntryBytes) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        readOk = true;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Zero means the file ended before the size fstat gave; without this case the loop
            // would not finish.
            if (n <= 0) {
                readOk = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    if (fd >= 0) ::close(fd);
    if (readOk && ContentHash::Of(bytes) == hash) return bytes;
    Log::Warning("Cached archive " + path.string() + " is damaged; it will be fetched again");
    std::error_code ignored;
    fs::remove(path, ignored);
    return std::nullopt;
}

bool ArchiveCache::Clear() {
    std::error_code ec;
    // A folder that was never created is already clear and counts as success; failing to find out
    // does not.
    if (!fs::exists(folder_, ec)) return !ec;
    bool ok = true;
    for (const fs::path& path : ListFolder()) {
        std::string name = path.filename().string();
        // Files that match neither pattern are left alone, in case the folder holds something
        // else.
        bool ours = (name.size() > kSuffix.size() && name.ends_with(kSuffix)) || StartsWith(name, kTempPrefix);
        if (!ours) continue;
        std::error_code removeError;
        fs::remove(path, removeError);
        // One file that cannot be removed makes the result false but does not stop the rest.
        ok = ok && !removeError;
    }
    return ok;
}

} // namespace bakery
