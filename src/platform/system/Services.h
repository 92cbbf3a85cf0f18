#pragma once

namespace bakery {

class HttpClient;
class ArchiveLoader;

// The long-lived services of a run, set up by the program before the first scene.
struct Services {
    static HttpClient* Http();
    static ArchiveLoader* Archives();
    static void Set(HttpClient* http, ArchiveLoader* archives);
};

} // namespace bakery
