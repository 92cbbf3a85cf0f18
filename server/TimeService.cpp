/*
 * Answers a GET on one fixed path with the system clock's whole seconds as plain text, reading the
 * clock afresh for each request.
 */
#include "TimeService.h"

#include <httplib.h>

#include <chrono>
#include <string>

namespace bakery {

void TimeService::Register(httplib::Server& server) {
    server.Get(kPath, [](const httplib::Request&, httplib::Response& response) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
        response.set_content(std::to_string(seconds), "text/plain");
    });
}

} // namespace bakery
