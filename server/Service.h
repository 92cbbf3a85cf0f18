#pragma once

namespace bakery {

class RouteTable;

// One of the maker's services. Each adds its own routes, so a new service is a new
// class and one line in BakeryServer, never an edit of another service. Handlers
// may run on several threads at once.
class Service {
public:
    virtual ~Service() = default;
    virtual void Register(RouteTable& routes) = 0;
};

} // namespace bakery
