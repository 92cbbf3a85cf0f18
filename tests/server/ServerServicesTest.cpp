#include "platform/net/HttpClient.h"

#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

using namespace bakery;
using namespace bakery::test;

namespace {

// The fields the notification request needs; a later test takes them away one at a time.
const HttpFormFields kGameFields = {{"gid", "DVT"}, {"version", "0.1.0"}, {"platform", "Android"}};

HttpResponse Post(ServerProcess& server, const HttpFormFields& fields) {
    HttpClient client;
    RequestHandle handle = client.PostForm(server.BaseUrl() + "/scripts/universal/notifications.php", fields);
    // The result is not checked here: the response goes back to the caller as a copy, and the
    // callers test its error flags and body themselves.
    client.RunUntilDone(handle, 5);
    return handle.Response();
}

} // namespace

TEST(NotificationService, AnswersTheConfiguredMessageUnchanged) {
    TempDir dir;
    // Leading space, inner new line and non-ASCII text must all survive.
    const std::string message = " Ovens are \xC3\xA0 moiti\xC3\xA9 prix!\nToday only. ";
    auto file = dir.Write("message.txt", message);
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // Without a message option the answer is still a success, with an empty body. The file case
    // expects the exact bytes, so trimming or converting line ends would show.
    const Case cases[] = {
        {{}, ""},
        {{"--notification", "Hello bakers"}, "Hello bakers"},
        {{"--notification-file", file.string()}, message},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--port", "0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ServerProcess server(args);
        ASSERT_NE(server.Port(), 0);
        HttpResponse response = Post(server, kGameFields);
        EXPECT_FALSE(response.isNetworkError || response.isHttpError) << response.error;
        EXPECT_EQ(response.body, c.expected);
    }
}

TEST(NotificationService, RefusesARequestWithoutTheGameFields) {
    ServerProcess server({"--port", "0", "--notification", "Hello"});
    ASSERT_NE(server.Port(), 0);
    // Leaves out one field per request: three fields, three requests, and each must be refused.
    for (size_t skip = 0; skip < kGameFields.size(); ++skip) {
        HttpFormFields fields = kGameFields;
        fields.erase(fields.begin() + static_cast<long>(skip));
        HttpResponse response = Post(server, fields);
        EXPECT_TRUE(response.isHttpError) << kGameFields[skip].first;
        EXPECT_EQ(response.statusCode, 400);
        // A refusal must not carry the configured message along.
        EXPECT_EQ(response.body.find("Hello"), std::string::npos);
    }
}

TEST(TimeService, AnswersUnixSecondsAsDecimalText) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    HttpClient client;
    RequestHandle handle = client.Get(server.BaseUrl() + "/scripts/universal/gettime.php");
    ASSERT_TRUE(client.RunUntilDone(handle, 5));
    const std::string& body = handle.Response().body;
    ASSERT_FALSE(body.empty());
    EXPECT_TRUE(std::all_of(body.begin(), body.end(), [](char c) { return c >= '0' && c <= '9'; })) << body;
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_LE(std::llabs(std::stoll(body) - now), 2) << body;
}

TEST(BakeryServerProcess, StopsCleanlyOnTerminationSignals) {
    // A process can be stopped only once, so each signal gets a new server.
    for (int signal : {SIGTERM, SIGINT}) {
        ServerProcess server({"--port", "0"});
        ASSERT_NE(server.Port(), 0);
        EXPECT_EQ(server.Stop(signal), 0) << "signal " << signal;
    }
}

TEST(BakeryServerProcess, RejectsBadCommandLines) {
    TempDir dir;
    std::string message = dir.Write("message.txt", "hi").string();
    // 70000 lies above 65535, the highest port. The message file used in the fifth row does exist,
    // so giving both notification options is the only mistake there.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "70000"},
        {"--port", "eighty"},
        {"--archives", (dir.Path() / "missing").string()},
        {"--notification-file", (dir.Path() / "missing.txt").string()},
        {"--notification", "a", "--notification-file", message},
        {"--colour", "blue"},
        {"--port"},
    };
    for (const auto& args : bad) {
        ServerProcess server(args);
        // Port 0 here means that the server never came up; Stop then gives the exit code it ended
        // with.
        EXPECT_EQ(server.Port(), 0) << args[0];
        EXPECT_EQ(server.Stop(), 2) << args[0];
    }
}
