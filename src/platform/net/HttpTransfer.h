#pragma once
#include "platform/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace bakery {

class HttpClientCore;

// The state of one request that both its client and its handles see. The client
// fills it from inside Poll; handles only read it, or ask the client to cancel.
struct HttpTransfer {
    using Callback = std::function<void(const HttpResponse&)>;

    Callback onDone;
    HttpResponse response;
    std::int64_t bytesReceived = 0;
    std::int64_t bytesTotal = -1; // -1 while the size is unknown
    bool cancelled = false;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    // Set while the client still drives the transfer; cleared when it ends for any reason.
    HttpClientCore* owner = nullptr;
    // The curl easy handle, opaque here so that this header stays free of curl.
    void* easy = nullptr;
};

} // namespace bakery
