/*
 * Answers a form post with one fixed text once the needed fields are there, and logs the request
 * first, so refused requests show up in the log as well.
 */
#include "NotificationService.h"

#include "RequestLog.h"

#include <httplib.h>

#include <utility>

namespace bakery {

NotificationService::NotificationService(std::string message) : message_(std::move(message)) {}

void NotificationService::Register(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        // Field values are the players' data: the log keeps their names and the size only.
        std::string names;
        // Joined with commas; a field sent twice is listed twice.
        for (const auto& [name, value] : request.params) names += (names.empty() ? "" : ",") + name;
        RequestLog::Write("notifications request fields=" + RequestLog::Quote(names) +
                          " bytes=" + std::to_string(request.body.size() + request.target.size()));

        // Only presence counts, so an empty value passes. The first missing name in this order is
        // the one reported.
        for (const char* required : {"gid", "version", "platform"}) {
            if (!request.has_param(required)) {
                response.status = 400;
                response.set_content(std::string("missing field ") + required + "\n", "text/plain");
                return;
            }
        }
        response.set_content(message_, "text/plain; charset=utf-8");
    });
}

} // namespace bakery
