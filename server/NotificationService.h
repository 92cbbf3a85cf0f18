#pragma once
#include "Service.h"

#include <string>

namespace bakery {

// Answers the game's start-up question "is there a message for this game and
// version?" with the configured text, or an empty body when there is none.
class NotificationService : public Service {
public:
    static constexpr const char* kPath = "/scripts/universal/notifications.php";

    explicit NotificationService(std::string message);
    void Register(RouteTable& routes) override;

private:
    std::string message_;
};

} // namespace bakery
