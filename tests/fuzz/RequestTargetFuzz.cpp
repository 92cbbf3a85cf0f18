// libFuzzer target: the server's own reading of a request. Any target must map
// to a file inside the served folder or be refused, and any Range header must give
// a whole body, an unsatisfiable answer, or a part that lies inside the body; any
// bytes a client sends first give one verdict on its request head, stable as more
// bytes arrive once it is ready.
#include "server/ArchiveService.h"
#include "server/ByteRange.h"
#include "server/RequestHeadGate.h"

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
    bakery::RequestHeadGate::Limits limits;
    limits.headBytes = 2048;
    limits.headLines = 20;
    limits.requestLineBytes = 256;
    using V = bakery::RequestHeadGate::Verdict;
    const V verdict = bakery::RequestHeadGate::Judge(text.data(), text.size(), false, limits);
    if (verdict == V::Ready) {
        const std::string more = std::string(text) + "trailing body bytes";
        if (bakery::RequestHeadGate::Judge(more.data(), more.size(), false, limits) != V::Ready) std::abort();
    }
    if (verdict == V::Waiting && text.size() >= limits.headBytes) std::abort();
    return 0;
}
