/*
 * Scans the system's interface list for a usable one other than loopback, unless Force has stored
 * an answer in the shared static, which then wins.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace bakery {
namespace {

std::optional<bool>& Forced() {
    static std::optional<bool> forced;
    return forced;
}

} // namespace

bool Reachability::IsNetworkReachable() {
    if (Forced()) return *Forced();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* i = list; i && !reachable; i = i->ifa_next) {
        const unsigned wanted = IFF_UP | IFF_RUNNING;
        // The address pointer may be null for an interface without one; both flags must be set,
        // not just either.
        reachable = i->ifa_addr && (i->ifa_flags & wanted) == wanted && !(i->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return reachable;
}

void Reachability::Force(std::optional<bool> reachable) { Forced() = reachable; }

} // namespace bakery
