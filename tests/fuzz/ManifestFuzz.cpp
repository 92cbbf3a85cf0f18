// libFuzzer target: any text given to the manifest parser must give an error or
// a manifest whose queries and written form hold together.
#include "platform/content/ArchiveManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto manifest = bakery::ArchiveManifest::Parse(text);
    const std::string error = manifest.Error();
    if (!manifest) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const std::string& name : manifest->Archives()) {
        (void)manifest->AllDependencies(name);
        (void)manifest->ResolveVariant(name, {"1x", "2x", "4x"});
    }
    // What we write must read back as the same manifest.
    auto again = bakery::ArchiveManifest::Parse(manifest->ToJson());
    if (!again || again->ToJson() != manifest->ToJson()) std::abort();
    return 0;
}
