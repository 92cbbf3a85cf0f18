/*
 * Builds the server from its options and passes Bind, Run and Stop on to the listener. The
 * constructor opens the store, makes the hasher and account book that services share, lets the
 * services add their routes, and creates the listener on the finished table.
 */
#include "BakeryServer.h"

#include "AccountBook.h"
#include "AccountPages.h"
#include "AccountSavesService.h"
#include "AccountService.h"
#include "ArchiveService.h"
#include "HttpListener.h"
#include "LevelReportService.h"
#include "NotificationService.h"
#include "PasswordHasher.h"
#include "RedeemService.h"
#include "RouteTable.h"
#include "ServerStore.h"
#include "TimeService.h"

#include <memory>
#include <stdexcept>

namespace bakery {

BakeryServer::BakeryServer(const ServerOptions& options) : options_(options) {
    auto store = ServerStore::Open(options_.storePath, options_.database);
    if (!store) throw std::runtime_error(store.Error());
    store_ = std::move(*store);
    hasher_ = std::make_unique<PasswordHasher>(options_.hashIterations);
    // The book and several services hold on to the store, so it must exist before them and outlive
    // them. Members are destroyed in reverse order of declaration: the listener goes first, then
    // the services, and the store after everything that uses it.
    accounts_ = std::make_unique<AccountBook>(*store_, options_.defaultKey);

    // The catch-all archive route goes last: routes are tried in the order added.
    services_.push_back(std::make_unique<NotificationService>(options_.notification));
    services_.push_back(std::make_unique<TimeService>());
    services_.push_back(std::make_unique<RedeemService>(*store_, options_.redeemKey));
    services_.push_back(std::make_unique<LevelReportService>(*store_));
    services_.push_back(std::make_unique<AccountService>(*accounts_, options_.defaultKey));
    services_.push_back(std::make_unique<AccountPages>(*store_, *hasher_));
    services_.push_back(std::make_unique<AccountSavesService>(*store_, *accounts_, options_.defaultKey));
    if (!options_.archivesDir.empty()) services_.push_back(std::make_unique<ArchiveService>(options_.archivesDir));
    routes_ = std::make_unique<RouteTable>();
    for (auto& service : services_) service->Register(*routes_);
    listener_ = std::make_unique<HttpListener>(*routes_, options_.limits, options_.tlsCert, options_.tlsKey);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full definitions.
BakeryServer::~BakeryServer() = default;

int BakeryServer::Bind(std::string& error) { return listener_->Bind(options_.host, options_.port, error); }

bool BakeryServer::Run() { return listener_->Run(); }

bool BakeryServer::IsRunning() const { return listener_->IsRunning(); }

void BakeryServer::Stop() { listener_->Stop(); }

} // namespace bakery
