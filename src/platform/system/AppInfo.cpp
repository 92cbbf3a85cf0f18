/*
 * Returns the product name, version and identifier that the build defines as macros.
 */
#include "platform/system/AppInfo.h"

namespace bakery {

std::string AppInfo::ProductName() { return BAKERY_PRODUCT_NAME; }
std::string AppInfo::Version() { return BAKERY_VERSION; }
std::string AppInfo::Identifier() { return BAKERY_IDENTIFIER; }

} // namespace bakery
