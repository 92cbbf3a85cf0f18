/*
 * Opens zip archives from a file or from memory through libzip and reads single entries into byte
 * vectors. Opening first drops whatever was open, then lists the entry names that Contains and
 * Read check against. Failures return false or nothing and leave their text in the shared error,
 * which the next successful open or read clears. A moved-from archive has no Impl, so the methods
 * either treat it as closed or make a new one.
 */
#include "platform/content/Archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace bakery {
namespace {

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

struct Archive::Impl {
    // Null means closed; IsOpen tests just this.
    zip_t* zip = nullptr;
    // The archive reads straight from these bytes when opened from memory.
    std::vector<std::uint8_t> bytes;
    // Files only, in archive order; ListEntries leaves directories out.
    std::vector<std::string> entries;
    std::string source;
    std::string error;

    ~Impl() { CloseZip(); }

    // The zip handle goes first because it may still refer to the bytes. Discarding closes it
    // without writing anything back. The source and error texts stay, so Fail can set its message
    // afterwards.
    void CloseZip() {
        if (zip) zip_discard(zip);
        zip = nullptr;
        bytes.clear();
        entries.clear();
    }

    // Returns false so that a failing open can close, record the reason and return in one
    // statement.
    bool Fail(std::string text) {
        CloseZip();
        error = std::move(text);
        return false;
    }

    bool ListEntries() {
        zip_int64_t count = zip_get_num_entries(zip, 0);
        if (count < 0) return Fail(source + ": cannot list entries");
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
            if (!name) return Fail(source + ": entry " + std::to_string(i) + " has no readable name");
            std::string entry = name;
            // A trailing slash marks a directory in a zip.
            if (entry.empty() || entry.back() == '/') continue;
            entries.push_back(std::move(entry));
        }
        error.clear();
        return true;
    }
};

Archive::Archive() : impl_(std::make_unique<Impl>()) {}
// Defined here and not in the header because unique_ptr needs the complete Impl to delete it.
Archive::~Archive() = default;
Archive::Archive(Archive&& other) noexcept = default;
Archive& Archive::operator=(Archive&& other) noexcept = default;

bool Archive::OpenFile(const std::string& path) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->CloseZip();
    impl_->source = path;
    // libzip takes a zero-byte file for an archive with no entries; for us it is
    // always a failed download or write.
    std::error_code ec;
    // With the error code overloads a missing path does not throw; it falls through to zip_open,
    // which supplies the error text.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec)
        return impl_->Fail(path + ": file is empty, not an archive");
    int code = 0;
    impl_->zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!impl_->zip) return impl_->Fail(path + ": " + ZipErrorText(code));
    return impl_->ListEntries();
}

bool Archive::OpenMemory(std::vector<std::uint8_t> bytes) {
    if (!impl_) impl_ = std::make_unique<Impl>();
    impl_->CloseZip();
    impl_->source = "archive in memory";
    if (bytes.empty()) return impl_->Fail(impl_->source + ": no bytes, not an archive");
    // Moved into the Impl before the source is made, since libzip keeps a pointer to this buffer.
    // The 0 passed below tells it not to free the memory.
    impl_->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(impl_->bytes.data(), impl_->bytes.size(), 0, &error);
    if (!src) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        return impl_->Fail(impl_->source + ": " + text);
    }
    impl_->zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!impl_->zip) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // The zip takes over the source only when opening succeeds, so on failure it has to be
        // freed here.
        zip_source_free(src);
        return impl_->Fail(impl_->source + ": " + text);
    }
    zip_error_fini(&error);
    return impl_->ListEntries();
}

void Archive::Close() {
    if (impl_) {
        impl_->CloseZip();
        impl_->error.clear();
    }
}

bool Archive::IsOpen() const { return impl_ && impl_->zip; }

const std::vector<std::string>& Archive::Entries() const {
    static const std::vector<std::string> kNone;
    return impl_ ? impl_->entries : kNone;
}

bool Archive::Contains(std::string_view name) const {
    const auto& list = Entries();
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::optional<std::vector<std::uint8_t>> Archive::Read(std::string_view name) {
    if (!IsOpen()) {
        if (!impl_) impl_ = std::make_unique<Impl>();
        impl_->error = "archive is not open";
        return std::nullopt;
    }
    std::string entry(name);
    // Long names are cut to 120 characters, for the error text only.
    const std::string where = impl_->source + ": " + (entry.size() > 120 ? entry.substr(0, 120) + "..." : entry);
    zip_int64_t index = zip_name_locate(impl_->zip, entry.c_str(), 0);
    // The second test compares the full name with the list: it refuses directories, and names with
    // an embedded zero byte, which c_str() would cut short for libzip.
    if (index < 0 || !Contains(entry)) {
        impl_->error = where + ": no such entry";
        return std::nullopt;
    }
    zip_stat_t declared;
    zip_stat_init(&declared);
    // Turns an oversized entry away before any of it is unpacked. The loop below applies the same
    // limit to the bytes that really arrive.
    if (zip_stat_index(impl_->zip, static_cast<zip_uint64_t>(index), 0, &declared) == 0 &&
        (declared.valid & ZIP_STAT_SIZE) && declared.size > kMaxEntryBytes) {
        impl_->error = where + ": entry declares " + std::to_string(declared.size) + " bytes, more than " +
                       std::to_string(kMaxEntryBytes);
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(impl_->zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        impl_->error = where + ": " + zip_strerror(impl_->zip);
        return std::nullopt;
    }
    // Read in chunks rather than trusting the declared size, which a damaged
    // archive can state as anything.
    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 64 * 1024> chunk{};
    for (;;) {
        zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0) {
            impl_->error = where + ": " + zip_file_strerror(file);
            zip_fclose(file);
            return std::nullopt;
        }
        if (got == 0) break;
        // Tested before the append, so out never grows past the limit; an entry of exactly
        // kMaxEntryBytes passes.
        if (out.size() + static_cast<std::uint64_t>(got) > kMaxEntryBytes) {
            impl_->error = where + ": entry is larger than " + std::to_string(kMaxEntryBytes) + " bytes";
            zip_fclose(file);
            return std::nullopt;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    int closed = zip_fclose(file);
    // Closing can report an error of its own, so the bytes are handed out only after it succeeds.
    if (closed != 0) {
        impl_->error = where + ": " + ZipErrorText(closed);
        return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Catches an entry that unpacks to a different length than recorded. If the archive gives no
    // size, the comparison is skipped.
    if (zip_stat_index(impl_->zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size != out.size()) {
        impl_->error = where + ": entry is " + std::to_string(out.size()) + " bytes, archive says " +
                       std::to_string(stat.size);
        return std::nullopt;
    }
    impl_->error.clear();
    return out;
}

std::optional<std::string> Archive::ReadText(std::string_view name) {
    auto bytes = Read(name);
    if (!bytes) return std::nullopt;
    // Copies the bytes unchanged: no encoding check or line-end conversion, and zero bytes are
    // kept.
    return std::string(bytes->begin(), bytes->end());
}

const std::string& Archive::Error() const {
    static const std::string kNone;
    return impl_ ? impl_->error : kNone;
}

} // namespace bakery
