#pragma once
#include "ServerOptions.h"
#include "Service.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bakery {

class AccountBook;
class HttpListener;
class PasswordHasher;
class RouteTable;
class ServerStore;

// The maker's services on one HTTP listener. Bind first (to learn the port), then
// Run until Stop is called from another thread.
class BakeryServer {
public:
    // Throws std::runtime_error when the store or the TLS files cannot be opened.
    explicit BakeryServer(const ServerOptions& options);
    ~BakeryServer();
    BakeryServer(const BakeryServer&) = delete;
    BakeryServer& operator=(const BakeryServer&) = delete;

    // The bound port, or -1 with the reason in error.
    int Bind(std::string& error);
    // Blocks while serving; false when the listener failed.
    bool Run();
    bool IsRunning() const;
    void Stop();

private:
    ServerOptions options_;
    std::unique_ptr<ServerStore> store_;
    std::unique_ptr<PasswordHasher> hasher_;
    std::unique_ptr<AccountBook> accounts_;
    std::unique_ptr<RouteTable> routes_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unique_ptr<HttpListener> listener_;
};

} // namespace bakery
