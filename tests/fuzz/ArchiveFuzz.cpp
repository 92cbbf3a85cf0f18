// libFuzzer target: any bytes given to the zip reader must give an error or a
// readable archive, never a crash. Built with -DBAKERY_FUZZ=ON (clang).
#include "platform/content/Archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bakery::Archive archive;
    if (!archive.OpenMemory(std::vector<std::uint8_t>(data, data + size))) return 0;
    for (const std::string& name : archive.Entries()) (void)archive.Read(name);
    (void)archive.Read("missing");
    return 0;
}
