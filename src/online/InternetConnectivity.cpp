/*
 * Sends one GET and reports a single yes or no through the callback; without an HTTP client the
 * answer is no, given before any request is made.
 */
#include "online/InternetConnectivity.h"

#include "platform/net/HttpClient.h"
#include "platform/runtime/AwaitRequest.h"

namespace bakery {

Task InternetConnectivity::TestConnection(std::function<void(bool)> action, std::string URL_SERVER) {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        action(false);
        co_return;
    }
    RequestHandle request = http->Get(URL_SERVER);
    const HttpResponse response = co_await AwaitRequest{request};
    request = {};
    action(response.isDone && !response.isNetworkError && !response.isHttpError);
}

} // namespace bakery
