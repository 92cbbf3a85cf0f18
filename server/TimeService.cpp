#include "TimeService.h"
#include "RouteTable.h"

#include <chrono>
#include <string>

namespace bakery {

void TimeService::Register(RouteTable& routes) {
    routes.Get(kPath, [](const ServiceRequest&, ServiceResponse& response) {
        auto now = std::chrono::system_clock::now().time_since_epoch();
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
        response.SetContent(std::to_string(seconds), "text/plain");
    });
}

} // namespace bakery
