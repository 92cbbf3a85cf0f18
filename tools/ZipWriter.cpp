/*
 * Collects named byte blocks and packs them into a zip archive held in memory. Add only stores
 * entries; Finish sorts them, hands them to libzip with fixed metadata, closes the archive into a
 * memory buffer and reads that buffer back. Finish leaves the entries as they are, so it can be
 * called again after further calls to Add.
 */
#include "ZipWriter.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace bakery {
namespace {

// Zip stores local time; building the stamp from local fields makes libzip's
// conversion give the same bytes in every time zone.
std::time_t FixedStamp() {
    std::tm fields{};
    fields.tm_year = 2020 - 1900;
    fields.tm_mon = 0;
    fields.tm_mday = 1;
    fields.tm_hour = 12;
    // Lets mktime work out daylight saving. With 0, a zone that has summer time in January would
    // turn noon into 13:00.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

bool AlreadyCompressed(const std::string& name) {
    for (const char* ext : {".png", ".ogg", ".jpg"})
        if (name.ends_with(ext)) return true;
    return false;
}

// The text belongs to the error object, so it is copied into a string.
std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

} // namespace

void ZipWriter::Add(std::string name, std::vector<std::uint8_t> bytes) {
    for (Entry& entry : entries_)
        if (entry.name == name) {
            // Names stay unique this way, which zip_file_add needs, as it is called without the
            // overwrite flag.
            entry.bytes = std::move(bytes);
            return;
        }
    entries_.push_back({std::move(name), std::move(bytes)});
}

std::optional<std::vector<std::uint8_t>> ZipWriter::Finish(std::string* error) const {
    auto fail = [&](std::string text) -> std::optional<std::vector<std::uint8_t>> {
        if (error) *error = std::move(text);
        return std::nullopt;
    };
    if (entries_.empty()) {
        // libzip drops an archive with no entries; write the bare end record.
        std::vector<std::uint8_t> empty(22, 0);
        empty[0] = 'P';
        empty[1] = 'K';
        empty[2] = 5;
        empty[3] = 6;
        return empty;
    }
    std::vector<const Entry*> sorted;
    for (const Entry& entry : entries_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });

    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) return fail("cannot create zip buffer: " + ErrorText(&zerr));
    // The opened archive takes over one reference and drops it in zip_close. This second one, held
    // by the guard, keeps the buffer alive for reading afterwards.
    zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> bufferGuard(buffer, &zip_source_free);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!zip) return fail("cannot open zip buffer: " + ErrorText(&zerr));

    const std::time_t stamp = FixedStamp();
    for (const Entry* entry : sorted) {
        // The last argument 0 leaves ownership of the bytes here. libzip reads them only in
        // zip_close, so entries_ must not change before then.
        zip_source_t* data = zip_source_buffer(zip, entry->bytes.data(), entry->bytes.size(), 0);
        zip_int64_t index = data ? zip_file_add(zip, entry->name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // zip_file_add takes over the source only on success; after a failure it still has to
            // be freed here.
            if (data) zip_source_free(data);
            // The text belongs to the archive, so it must be copied before zip_discard frees it.
            std::string text = zip_strerror(zip);
            zip_discard(zip);
            return fail("cannot add " + entry->name + ": " + text);
        }
        auto i = static_cast<zip_uint64_t>(index);
        // The upper 16 bits of the attributes hold the Unix mode: 0100644 is a regular file that
        // its owner may write and others may read.
        bool ok = zip_file_set_mtime(zip, i, stamp, 0) == 0 &&
                  zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) == 0 &&
                  (AlreadyCompressed(entry->name) ? zip_set_file_compression(zip, i, ZIP_CM_STORE, 0)
                                                  : zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9)) == 0;
        if (!ok) {
            std::string text = zip_strerror(zip);
            zip_discard(zip);
            return fail("cannot set up " + entry->name + ": " + text);
        }
    }
    // Compression and writing happen here. On failure the archive stays open, so it has to be
    // discarded.
    if (zip_close(zip) != 0) {
        std::string text = zip_strerror(zip);
        zip_discard(zip);
        return fail("cannot write zip: " + text);
    }

    if (zip_source_open(buffer) != 0) return fail("cannot read zip buffer");
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        zip_int64_t got = zip_source_read(buffer, chunk, sizeof chunk);
        if (got < 0) {
            zip_source_close(buffer);
            return fail("cannot read zip buffer");
        }
        if (got == 0) break;
        out.insert(out.end(), chunk, chunk + got);
    }
    zip_source_close(buffer);
    return out;
}

} // namespace bakery
