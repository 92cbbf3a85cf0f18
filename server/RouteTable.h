#pragma once
#include "ServiceRequest.h"
#include "ServiceResponse.h"

#include <cstddef>
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

// What a route costs the server, so the transport can put limits in front of it.
enum class RouteCost {
    Light, // answered at once from memory or a file: no rate limit
    Write, // writes the store: per-address rate limit
    Hash,  // runs a password hash: per-address rate limit and a bound on hashes in flight
};

struct RouteOptions {
    RouteCost cost = RouteCost::Light;
    // The largest body this route reads; 0: the server's form limit.
    std::size_t maxBodyBytes = 0;
};

using RouteHandler = std::function<void(const ServiceRequest&, ServiceResponse&)>;

// The routes the services add, tried in the order added. A pattern is matched
// against the whole path (without the query): a plain path is compared as text,
// one with regular-expression characters as an ECMAScript expression.
class RouteTable {
public:
    struct Route {
        std::string method;
        std::string pattern;
        bool literal = true;
        std::regex expression;
        RouteHandler handler;
        RouteOptions options;
    };

    void Get(std::string pattern, RouteHandler handler, RouteOptions options = {});
    void Post(std::string pattern, RouteHandler handler, RouteOptions options = {});

    // The route for a request; null when none. pathKnown tells a path some other
    // method would take (405) from an unknown one (404). HEAD takes GET routes.
    const Route* Find(std::string_view method, std::string_view path, bool& pathKnown) const;

private:
    void Add(std::string method, std::string pattern, RouteHandler handler, RouteOptions options);
    std::vector<Route> routes_;
};

} // namespace bakery
