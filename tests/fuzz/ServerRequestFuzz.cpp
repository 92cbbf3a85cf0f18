// libFuzzer target: any form body posted to any of the maker's services, over
// plain HTTP or TLS, must get an answer below 500 from a running server, never a
// crash or a hang; and any text the cipher accepts must encipher back to itself.
#include "server/BakeryServer.h"
#include "server/ServerCipher.h"

#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

const char* const kPaths[] = {
    "/scripts/redeem/process-code.php",     "/scripts/dovetide/leveldata.php", "//AccountScripts/login.php",
    "//AccountScripts/passkeyLogin.php",    "//AccountScripts/logout.php",     "/account/join/",
    "/scripts/universal/notifications.php",
};

struct Running {
    std::unique_ptr<bakery::BakeryServer> server;
    std::thread thread;
    int port = 0;
};

// A certificate for the TLS server, made once by the openssl command.
std::string MakeCertificate(const std::string& dir) {
    std::filesystem::create_directories(dir);
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + dir +
                             "/key.pem' -out '" + dir + "/cert.pem' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) std::abort();
    return dir;
}

Running Start(bool tls) {
    Running r;
    bakery::ServerOptions options;
    if (tls) {
        static const std::string dir = MakeCertificate(
            (std::filesystem::temp_directory_path() / "bakery-fuzz-tls").string());
        options.tlsCert = dir + "/cert.pem";
        options.tlsKey = dir + "/key.pem";
    }
    // Every request comes from one address: the fuzzer is not a flood.
    options.limits.writeRate = options.limits.hashRate = 1e6;
    options.limits.writeBurst = options.limits.hashBurst = 1e6;
    options.hashIterations = 1000; // the join page hashes what the fuzzer sends
    r.server = std::make_unique<bakery::BakeryServer>(options);
    std::string error;
    r.port = r.server->Bind(error);
    if (r.port <= 0) std::abort();
    r.thread = std::thread([server = r.server.get()] { server->Run(); });
    r.thread.detach();
    return r;
}

Running& Server(bool tls) {
    static Running plain = Start(false), secure = Start(true);
    return tls ? secure : plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* path = kPaths[(data[0] & 0x7F) % (sizeof kPaths / sizeof kPaths[0])];
    const bool tls = data[0] & 0x80;

    auto plain = bakery::ServerCipher::Decrypt(body, "e8f27a4c19d05b3e6a7c2f81d49b0e53");
    if (plain) {
        auto again = bakery::ServerCipher::Encrypt(*plain, "e8f27a4c19d05b3e6a7c2f81d49b0e53");
        if (!again || *again != body) std::abort();
    }

    httplib::Client client((tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(Server(tls).port));
    client.enable_server_certificate_verification(false);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    auto answer = client.Post(path, body, "application/x-www-form-urlencoded");
    if (!answer || answer->status >= 500) std::abort();
    return 0;
}
