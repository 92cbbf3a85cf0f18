#pragma once
#include "ServerClock.h"
#include "Service.h"

namespace bakery {

class ServerStore;

// The level report: level and money at each level-up, under a numeric player id
// that the first report is given and later reports send back. Answers the id as
// decimal text; a refused report answers "0".
class LevelReportService : public Service {
public:
    static constexpr const char* kPath = "/scripts/dovetide/leveldata.php";

    explicit LevelReportService(ServerStore& store, ServerClock clock = SystemSeconds);
    void Register(RouteTable& routes) override;

private:
    ServerStore& store_;
    ServerClock clock_;
};

} // namespace bakery
