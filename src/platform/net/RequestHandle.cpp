/*
 * Answers from the HttpTransfer it holds, so a handle shows progress without being updated itself.
 * An empty handle gets fixed answers, and Cancel goes to the transfer's owner if there is one.
 */
#include "platform/net/RequestHandle.h"

#include "platform/net/HttpClientCore.h"

#include <utility>

namespace bakery {

RequestHandle::RequestHandle(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

bool RequestHandle::IsDone() const { return transfer_ && transfer_->response.isDone; }

bool RequestHandle::IsCancelled() const { return transfer_ && transfer_->cancelled; }

float RequestHandle::DownloadProgress() const {
    if (!transfer_) return 0.0f;
    // Tested before the size, so a finished transfer of unknown size still reads 1.
    if (transfer_->response.isDone) return 1.0f;
    if (transfer_->bytesTotal <= 0) return 0.0f;
    double ratio = static_cast<double>(transfer_->bytesReceived) / static_cast<double>(transfer_->bytesTotal);
    return static_cast<float>(ratio < 0.0 ? 0.0 : (ratio > 1.0 ? 1.0 : ratio));
}

std::int64_t RequestHandle::BytesReceived() const { return transfer_ ? transfer_->bytesReceived : 0; }

std::int64_t RequestHandle::BytesTotal() const { return transfer_ ? transfer_->bytesTotal : -1; }

const HttpResponse& RequestHandle::Response() const {
    // Static because the caller gets a reference, which must stay valid after the call.
    static const HttpResponse kNone;
    return transfer_ ? transfer_->response : kNone;
}

void RequestHandle::Cancel() {
    if (transfer_ && transfer_->owner) transfer_->owner->Cancel(*transfer_);
}

} // namespace bakery
