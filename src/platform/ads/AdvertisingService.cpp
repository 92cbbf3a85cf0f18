/*
 * Holds the process-wide service pointer behind Current and SetCurrent. It starts null and is not
 * owned here, so an installed service must clear it before it goes away.
 */
#include "platform/ads/AdvertisingService.h"

namespace bakery {
namespace {

AdvertisingService*& Installed() {
    static AdvertisingService* service = nullptr;
    return service;
}

} // namespace

AdvertisingService* AdvertisingService::Current() { return Installed(); }

void AdvertisingService::SetCurrent(AdvertisingService* service) { Installed() = service; }

} // namespace bakery
