#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bakery {

// What a service answers. The body is either text built in memory or a part of a
// file the transport streams without reading it whole.
struct ServiceResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Non-empty: the body is fileLength bytes of this file from fileOffset.
    std::filesystem::path file;
    std::uint64_t fileOffset = 0, fileLength = 0;

    void SetContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
    void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void SendFile(std::filesystem::path path, std::uint64_t offset, std::uint64_t length, std::string type) {
        file = std::move(path);
        fileOffset = offset;
        fileLength = length;
        contentType = std::move(type);
        body.clear();
    }
    std::uint64_t BodySize() const { return file.empty() ? body.size() : fileLength; }
};

} // namespace bakery
