#pragma once
#include <functional>
#include <string>

#include "platform/runtime/Coroutine.h"

namespace bakery {

// Whether the maker's server answers at all: one GET, the body ignored.
class InternetConnectivity {
public:
    // Started as a coroutine of the component that asks; `action` gets the outcome.
    static Task TestConnection(std::function<void(bool)> action, std::string URL_SERVER);
};

} // namespace bakery
