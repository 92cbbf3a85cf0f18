// libFuzzer target: the server's own reading of a request. Any target must map
// to a file inside the served folder or be refused, and any Range header must give
// a whole body, an unsatisfiable answer, or a part that lies inside the body; any
// form text reads as no more fields than it has separators, each no longer than it.
#include "server/ArchiveService.h"
#include "server/ByteRange.h"
#include "server/ServiceRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const bakery::ArchiveService& Service() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / "bakery-server-fuzz";
        std::filesystem::create_directories(dir / "bakery/1/Android");
        std::ofstream(dir / "bakery/1/Android/sounds") << "sounds";
        return std::filesystem::canonical(dir);
    }();
    static const bakery::ArchiveService service(root);
    return service;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lookup = Service().Resolve(text);
    if (lookup.status == 200) {
        const auto root = std::filesystem::canonical(std::filesystem::temp_directory_path() / "bakery-server-fuzz");
        const std::string file = lookup.file.string();
        if (file.rfind(root.string() + "/", 0) != 0) std::abort();
    } else if (lookup.status != 400 && lookup.status != 404) {
        std::abort();
    }

    for (std::uint64_t bodySize : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(100), UINT64_MAX / 2}) {
        const bakery::ByteRange range = bakery::ByteRange::Parse(text, bodySize);
        if (range.kind == bakery::ByteRange::Kind::Part &&
            (range.first > range.last || range.last >= bodySize || range.Length() > bodySize))
            std::abort();
    }
    const auto fields = bakery::ServiceRequest::ParseForm(text);
    std::size_t separators = 0;
    for (char c : text) separators += c == '&';
    if (fields.size() > separators + 1) std::abort();
    for (const auto& [name, value] : fields)
        if (name.size() + value.size() > text.size()) std::abort();
    return 0;
}
