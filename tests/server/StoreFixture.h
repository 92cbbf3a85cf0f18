#pragma once
#include "PostgresInstance.h"
#include "server/ServerStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bakery::test {

// A fresh, empty store for each test, on the backend named by the parameter:
// "sqlite" (a file in a temporary folder) or "postgres" (a database of its own on
// the test program's private PostgreSQL server).
class StoreFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        std::string connection;
        if (GetParam() == "postgres") {
            PostgresInstance* postgres = PostgresInstance::Shared();
            if (!postgres) GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresInstance::Problem();
            connection = postgres->NewDatabase();
        }
        connection_ = connection;
        auto opened = ServerStore::Open((dir_.Path() / "store.sqlite").string(), connection);
        ASSERT_TRUE(opened.Ok()) << opened.Error();
        store_ = std::move(*opened);
    }

    ServerStore& Store() { return *store_; }
    // A second connection to the same store, as another server process would hold.
    std::unique_ptr<ServerStore> OpenAgain() {
        auto opened = ServerStore::Open((dir_.Path() / "store.sqlite").string(), connection_);
        EXPECT_TRUE(opened.Ok()) << opened.Error();
        return opened ? std::move(*opened) : nullptr;
    }

    TempDir dir_;
    std::string connection_;
    std::unique_ptr<ServerStore> store_;
};

inline std::string BackendName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

} // namespace bakery::test

#define BAKERY_ON_BOTH_STORES(Fixture)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Stores, Fixture, ::testing::Values(std::string("sqlite"), std::string("postgres")),       \
                             bakery::test::BackendName)
