// libFuzzer target: any form body posted to any of the maker's services must get
// an answer below 500 from a running server, never a crash or a hang; and any
// text the cipher accepts must encipher back to itself.
#include "server/BakeryServer.h"
#include "server/ServerCipher.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

const char* const kPaths[] = {
    "/scripts/redeem/process-code.php", "/scripts/dovetide/leveldata.php", "//AccountScripts/login.php",
    "//AccountScripts/passkeyLogin.php", "//AccountScripts/logout.php",   "/account/join/",
    "/scripts/universal/notifications.php",
};

struct Running {
    std::unique_ptr<bakery::BakeryServer> server;
    std::thread thread;
    int port = 0;
};

Running& Server() {
    static Running running = [] {
        Running r;
        bakery::ServerOptions options;
        options.hashIterations = 1000; // the join page hashes what the fuzzer sends
        r.server = std::make_unique<bakery::BakeryServer>(options);
        std::string error;
        r.port = r.server->Bind(error);
        if (r.port <= 0) std::abort();
        r.thread = std::thread([server = r.server.get()] { server->Run(); });
        r.thread.detach();
        return r;
    }();
    return running;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* path = kPaths[data[0] % (sizeof kPaths / sizeof kPaths[0])];

    auto plain = bakery::ServerCipher::Decrypt(body, "e8f27a4c19d05b3e6a7c2f81d49b0e53");
    if (plain) {
        auto again = bakery::ServerCipher::Encrypt(*plain, "e8f27a4c19d05b3e6a7c2f81d49b0e53");
        if (!again || *again != body) std::abort();
    }

    httplib::Client client("127.0.0.1", Server().port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto answer = client.Post(path, body, "application/x-www-form-urlencoded");
    if (!answer || answer->status >= 500) std::abort();
    return 0;
}
