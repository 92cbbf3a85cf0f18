#pragma once
#include "Service.h"

namespace bakery {

// The game's clock reference: the current time as decimal Unix seconds (UTC).
class TimeService : public Service {
public:
    static constexpr const char* kPath = "/scripts/universal/gettime.php";

    void Register(RouteTable& routes) override;
};

} // namespace bakery
