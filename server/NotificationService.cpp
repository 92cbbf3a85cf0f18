/*
 * Answers a form post with one fixed text, after logging which fields came and checking that three
 * of them are present. The text is set at construction and the handler only reads it, so requests
 * share it without a lock.
 */
#include "NotificationService.h"

#include "RequestLog.h"
#include "RouteTable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace bakery {

NotificationService::NotificationService(std::string message) : message_(std::move(message)) {}

void NotificationService::Register(RouteTable& routes) {
    routes.Post(kPath, [this](const ServiceRequest& request, ServiceResponse& response) {
        // Field values are the players' data: the log keeps their names (sorted) and the size only.
        std::vector<std::string> sorted;
        for (const auto& field : request.fields) sorted.push_back(field.first);
        std::sort(sorted.begin(), sorted.end());
        std::string names;
        for (const auto& name : sorted) names += (names.empty() ? "" : ",") + name;
        // Logged before the check below, so refused requests leave a line too. The names come from
        // the client: Quote bounds their length and escapes control characters, so a newline in a
        // name cannot start a false log line.
        RequestLog::Write("notifications request fields=" + RequestLog::Quote(names) +
                          " bytes=" + std::to_string(request.body.size() + request.target.size()));

        for (const char* required : {"gid", "version", "platform"}) {
            if (!request.Field(required)) {
                response.status = 400;
                response.SetContent(std::string("missing field ") + required + "\n", "text/plain");
                return;
            }
        }
        response.SetContent(message_, "text/plain; charset=utf-8");
    });
}

} // namespace bakery
