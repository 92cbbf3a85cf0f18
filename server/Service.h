#pragma once

namespace httplib {
class Server;
}

namespace bakery {

// One of the maker's services. Each adds its own routes, so a new service is a new
// class and one line in BakeryServer, never an edit of another service.
class Service {
public:
    virtual ~Service() = default;
    virtual void Register(httplib::Server& server) = 0;
};

} // namespace bakery
