/*
 * Turns a request target into a file below one folder and sends it whole or in part. Resolve
 * refuses bad spellings in the raw text, decodes it, checks the segments, and then compares the
 * path with symlinks resolved against the root. The text checks come first and the file system has
 * the last word, so a link leading out of the folder is caught too. Register adds the Range
 * handling on top of a successful lookup.
 */
#include "ArchiveService.h"

#include "ByteRange.h"
#include "RouteTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>

namespace bakery {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Escapes that spell a dot, a slash, a backslash or NUL have no business in an
// archive name; they only appear in attempts to climb out of the folder.
bool HasForbiddenEscape(std::string_view path) {
    // A "%" with fewer than two characters after it is passed over here; PercentDecode refuses it
    // later.
    for (size_t i = 0; i + 2 < path.size(); ++i) {
        if (path[i] != '%') continue;
        int high = HexValue(path[i + 1]), low = HexValue(path[i + 2]);
        if (high < 0 || low < 0) continue;
        // For "%2E" this is 2 * 16 + 14 = 46, the dot.
        int value = high * 16 + low;
        if (value == '.' || value == '/' || value == '\\' || value == 0) return true;
    }
    return false;
}

// Decodes once only, so "%2541" becomes "%41" and not "A". A cut-off or non-hexadecimal escape
// gives no result.
std::optional<std::string> PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Compares whole path components, not characters: with the root /srv/a, the path /srv/ab/x differs
// at the second name and is outside. The root itself does not count as inside. Both paths must
// already be canonical.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto [rootEnd, candidateAt] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return rootEnd == root.end() && candidateAt != candidate.end();
}

} // namespace

// canonical throws when the folder does not exist, so a wrong setting shows at start-up.
ArchiveService::ArchiveService(const std::filesystem::path& root) : root_(std::filesystem::canonical(root)) {}

ArchiveService::Lookup ArchiveService::Resolve(std::string_view target) const {
    std::string_view raw = target.substr(0, target.find('?'));
    if (raw.empty() || raw.front() != '/') return {400, {}};
    // This has to look at the raw text, since after decoding an escaped slash could not be told
    // from a real one.
    if (raw.find('\\') != std::string_view::npos || HasForbiddenEscape(raw)) return {400, {}};
    std::optional<std::string> decoded = PercentDecode(raw.substr(1));
    if (!decoded) return {400, {}};
    const std::string& path = *decoded;
    if (path.empty()) return {404, {}};
    // A second leading slash would make the joined path absolute and replace the folder.
    if (path.front() == '/' || path.find('\0') != std::string::npos || path.find('\\') != std::string::npos)
        return {400, {}};
    size_t begin = 0;
    // The bound includes path.size() so that the last segment is tested as well: "a/.." has length
    // 4, gives "a" and "..", and is refused at the second.
    while (begin <= path.size()) {
        size_t end = std::min(path.find('/', begin), path.size());
        std::string_view segment(path.data() + begin, end - begin);
        if (segment == "." || segment == "..") return {400, {}};
        begin = end + 1;
    }

    std::error_code ec;
    // weakly_canonical also accepts a path whose end does not exist, so a missing file is turned
    // away by the regular-file test.
    std::filesystem::path candidate = std::filesystem::weakly_canonical(root_ / path, ec);
    if (ec || !IsInside(root_, candidate)) return {404, {}};
    if (!std::filesystem::is_regular_file(candidate, ec)) return {404, {}};
    return {200, candidate};
}

void ArchiveService::Register(RouteTable& routes) {
    routes.Get(R"(/.*)", [this](const ServiceRequest& request, ServiceResponse& response) {
        Lookup lookup = Resolve(request.target);
        if (lookup.status != 200) {
            response.status = lookup.status;
            response.SetContent(lookup.status == 400 ? "Bad request\n" : "Not found\n", "text/plain");
            return;
        }
        std::error_code ec;
        // The file can vanish between the lookup and this call; the error code turns that into a
        // 404 instead of an exception.
        auto size = std::filesystem::file_size(lookup.file, ec);
        if (ec) {
            response.status = 404;
            response.SetContent("Not found\n", "text/plain");
            return;
        }
        const std::uint64_t total = size;
        ByteRange range;
        if (auto header = request.Header("Range")) range = ByteRange::Parse(*header, total);
        if (range.kind == ByteRange::Kind::Unsatisfiable) {
            response.status = 416;
            // The star form tells the client the real size, so it can ask again with a range that
            // fits.
            response.SetHeader("Content-Range", "bytes */" + std::to_string(total));
            response.SetContent("Range not satisfiable\n", "text/plain");
            return;
        }
        std::uint64_t first = 0, length = total;
        if (range.kind == ByteRange::Kind::Part) {
            first = range.first;
            length = range.Length();
            response.status = 206;
            // Both positions are inclusive: the first 100 bytes of a 1000-byte file read "bytes
            // 0-99/1000".
            response.SetHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                    std::to_string(range.last) + "/" + std::to_string(total));
        }
        response.SendFile(lookup.file, first, length, "application/octet-stream");
    });
}

} // namespace bakery
