#pragma once
#include "platform/net/HttpTransfer.h"

#include <cstdint>
#include <memory>

namespace bakery {

// The caller's view of a request in flight. Copies share one request. A handle stays
// readable after its client is gone; Cancel then does nothing.
class RequestHandle {
public:
    RequestHandle() = default;
    explicit RequestHandle(std::shared_ptr<HttpTransfer> transfer);

    bool IsValid() const { return transfer_ != nullptr; }
    bool IsDone() const;
    bool IsCancelled() const;
    // 0..1; 1 once done. While the size is unknown (chunked answers) it stays at 0.
    float DownloadProgress() const;
    std::int64_t BytesReceived() const;
    // -1 until the server has said how large the body is.
    std::int64_t BytesTotal() const;
    // The answer once IsDone(); a blank, not-done response before.
    const HttpResponse& Response() const;

    // Stops the transfer and releases it at once; its callback will never run.
    // Harmless on a finished, cancelled or empty handle.
    void Cancel();

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

} // namespace bakery
