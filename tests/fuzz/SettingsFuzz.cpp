// libFuzzer target: any settings file must load, and whatever it says, the
// time-outs that reach the network stay inside their ranges and the texture
// variant is one the game knows.
#include "platform/storage/Settings.h"

#include <unistd.h>

#include "platform/system/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bakery::Log::SetEcho(false);
    bakery::Log::Clear();
    static const std::string path = "/dev/shm/bakery-settings-fuzz-" + std::to_string(::getpid()) + ".json";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const bakery::Settings s = bakery::Settings::Load(path);
    using S = bakery::Settings;
    if (!(s.httpConnectTimeoutSeconds >= S::kMinConnectSeconds && s.httpConnectTimeoutSeconds <= S::kMaxConnectSeconds))
        std::abort();
    if (!(s.httpTotalTimeoutSeconds >= S::kMinTotalSeconds && s.httpTotalTimeoutSeconds <= S::kMaxTotalSeconds))
        std::abort();
    if (!s.textureVariant.empty() && s.textureVariant != "1x" && s.textureVariant != "2x" && s.textureVariant != "4x")
        std::abort();
    return 0;
}
