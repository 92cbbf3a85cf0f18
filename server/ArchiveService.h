#pragma once
#include "Service.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bakery {

// Serves the files of one folder read-only under "/", so that
// /<directory>/<version>/Android/<archive> answers with that archive. Nothing
// outside the folder is ever served, whatever the request looks like.
class ArchiveService : public Service {
public:
    // The folder must exist; it is resolved once, symlinks included.
    explicit ArchiveService(const std::filesystem::path& root);

    void Register(RouteTable& routes) override;

    struct Lookup {
        int status = 404; // 200: file holds the path to send
        std::filesystem::path file;
    };
    // Maps a raw request target (path and query, still percent-encoded) to a file.
    // Malformed or suspicious targets give 400; anything not a regular file inside
    // the folder after resolving symlinks gives 404.
    Lookup Resolve(std::string_view target) const;

private:
    std::filesystem::path root_;
};

} // namespace bakery
