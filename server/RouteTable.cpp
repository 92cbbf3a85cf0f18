/*
 * Keeps the server's routes in one list and picks the one that answers a request. Get and Post
 * register through Add, which settles once whether a pattern is plain text or an expression. Find
 * walks the list in the order added, so the first fitting route wins.
 */
#include "RouteTable.h"

#include <utility>

namespace bakery {

void RouteTable::Get(std::string pattern, RouteHandler handler, RouteOptions options) {
    Add("GET", std::move(pattern), std::move(handler), options);
}

void RouteTable::Post(std::string pattern, RouteHandler handler, RouteOptions options) {
    Add("POST", std::move(pattern), std::move(handler), options);
}

void RouteTable::Add(std::string method, std::string pattern, RouteHandler handler, RouteOptions options) {
    Route route;
    route.method = std::move(method);
    route.literal = pattern.find_first_of("\\^$.|?*+()[]{}") == std::string::npos;
    // Compiled before the pattern is moved away below.
    if (!route.literal) route.expression = std::regex(pattern, std::regex::ECMAScript | std::regex::optimize);
    route.pattern = std::move(pattern);
    route.handler = std::move(handler);
    route.options = options;
    routes_.push_back(std::move(route));
}

const RouteTable::Route* RouteTable::Find(std::string_view method, std::string_view path, bool& pathKnown) const {
    pathKnown = false;
    std::string_view wanted = method == "HEAD" ? std::string_view("GET") : method;
    for (const Route& route : routes_) {
        bool matches = route.literal ? path == route.pattern
                                     : std::regex_match(path.begin(), path.end(), route.expression);
        if (!matches) continue;
        // Points into routes_, so adding a route later may leave it dangling.
        if (route.method == wanted) return &route;
        // The search goes on, as a later route may take the same path with the wanted method.
        pathKnown = true;
    }
    return nullptr;
}

} // namespace bakery
