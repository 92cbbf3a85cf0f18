/*
 * Holds two plain pointers, null until Set replaces both together; nothing here deletes them, so
 * ownership stays outside.
 */
#include "platform/system/Services.h"

namespace bakery {
namespace {
HttpClient* g_http = nullptr;
ArchiveLoader* g_archives = nullptr;
} // namespace

HttpClient* Services::Http() { return g_http; }
ArchiveLoader* Services::Archives() { return g_archives; }
void Services::Set(HttpClient* http, ArchiveLoader* archives) {
    g_http = http;
    g_archives = archives;
}

} // namespace bakery
