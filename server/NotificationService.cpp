#include "NotificationService.h"

#include "RequestLog.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace bakery {

NotificationService::NotificationService(std::string message) : message_(std::move(message)) {}

void NotificationService::Register(httplib::Server& server) {
    server.Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        // The fields as they arrived, decoded; JSON keeps odd bytes from breaking the line.
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [name, value] : request.params) fields[name] = value;
        RequestLog::Write("notifications request " +
                          fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));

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
