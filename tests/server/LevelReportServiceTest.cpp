#include "FormPost.h"

#include "server/HttpListener.h"
#include "server/LevelReportService.h"
#include "server/RouteTable.h"
#include "server/ServerStore.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <thread>

using namespace bakery;
using namespace bakery::test;

namespace {

const char* kPath = "/scripts/dovetide/leveldata.php";

// The premium field is filled in here, so the test for its absence has to call PostForm itself.
FormAnswer Report(int port, const std::string& id, const std::string& level, const std::string& money) {
    return PostForm(port, kPath, {{"id", id}, {"level", level}, {"money", money}, {"premium", "1"}});
}

} // namespace

TEST(LevelReportService, TheFirstReportGetsAnIdThatLaterReportsKeep) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    // Id 0 stands for a player without an id yet; the answer's body is the new id, to be sent with
    // later reports.
    FormAnswer first = Report(server.Port(), "0", "2", "12.05");
    ASSERT_EQ(first.status, 200);
    const std::string id = first.body;
    EXPECT_GT(std::stoll(id), 0);

    FormAnswer again = Report(server.Port(), id, "3", "512.00");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, id);

    FormAnswer other = Report(server.Port(), "0", "2", "-3.50");
    EXPECT_EQ(other.status, 200);
    EXPECT_NE(other.body, id) << "a second player gets an id of its own";
    // 2147483647 is the largest id accepted, so this report is valid but unknown: it gets 200 and
    // a new id, not a refusal.
    FormAnswer unknown = Report(server.Port(), "2147483647", "5", "0.00");
    EXPECT_EQ(unknown.status, 200);
    EXPECT_NE(unknown.body, "2147483647") << "an id the server never gave is replaced";
}

TEST(LevelReportService, RefusesReportsThatAreNotTheGamesForm) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    const struct {
        const char *id, *level, *money;
    } cases[] = {
        {"", "2", "1.00"},   {"-1", "2", "1.00"}, {"2147483648", "2", "1.00"}, {"1e3", "2", "1.00"},
        {"+1", "2", "1.00"}, {"0", "0", "1.00"},  {"0", "101", "1.00"},        {"0", "two", "1.00"},
        {"0", "2", "1"},     {"0", "2", "1.5"},   {"0", "2", "1.005"},         {"0", "2", "1,00"},
        {"0", "2", "1.-5"},  {"0", "2", ".50"},   {"0", "2", "NaN"},           {"0' OR '1'='1", "2", "1.00"},
    };
    for (const auto& c : cases) {
        FormAnswer answer = Report(server.Port(), c.id, c.level, c.money);
        EXPECT_EQ(answer.status, 400) << c.id << " " << c.level << " " << c.money;
        EXPECT_EQ(answer.body, "0");
    }
    FormAnswer missing = PostForm(server.Port(), kPath, {{"id", "0"}, {"level", "2"}, {"money", "1.00"}});
    EXPECT_EQ(missing.status, 400) << "no premium field";
    EXPECT_EQ(Report(server.Port(), "0", "100", "999999999.99").status, 200);
}

TEST(LevelReportService, StoresTheMoneyAsExactCents) {
    auto store = ServerStore::Open(":memory:", "");
    ASSERT_TRUE(store.Ok()) << store.Error();
    RouteTable routes;
    LevelReportService service(**store, [] { return int64_t{1'800'000'000}; });
    service.Register(routes);
    HttpListener server(routes, HttpLimits{});
    std::string error;
    int port = server.Bind("127.0.0.1", 0, error);
    ASSERT_GT(port, 0) << error;
    // Bound means listening: the requests below wait in the queue until the loop runs.
    std::thread listener([&] { server.Run(); });

    const struct {
        const char* money;
        const char* cents;
    } cases[] = {
        {"12.05", "1205"}, {"-3.50", "-350"}, {"-0.50", "-50"}, {"0.00", "0"}, {"999999999.99", "99999999999"}};
    for (const auto& c : cases) {
        FormAnswer answer = Report(port, "0", "7", c.money);
        ASSERT_EQ(answer.status, 200) << c.money;
        auto row = (*store)->Database().Run(
            "SELECT level, money_cents, reported_at FROM level_reports WHERE player_id = $1", {answer.body});
        ASSERT_TRUE(row.Ok() && row->rows.size() == 1) << c.money;
        EXPECT_EQ(row->rows[0], (std::vector<std::string>{"7", c.cents, "1800000000"})) << c.money;
    }
    server.Stop();
    listener.join();
}
