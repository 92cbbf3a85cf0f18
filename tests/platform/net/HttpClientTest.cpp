/*
 * Drives HttpClient against real local endpoints: a bakery-server process, a server that records
 * raw requests, in-process httplib servers and file URLs. A request starts with Get, PostForm or
 * Send and returns a handle, and it moves forward and reports back while the test thread calls
 * Poll or RunUntilDone. The tests cover the bytes sent, how failures are sorted into network and
 * HTTP errors, progress, size and time limits, and redirects. They also cover lifetime, where
 * requests are cancelled or the client is destroyed, even from within a callback.
 */
#include "platform/net/HttpClient.h"

#include "support/RawCaptureServer.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"
#include "support/ThreadedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace bakery;
using namespace bakery::test;

namespace {

constexpr const char* kArchive = "DVTbundles/1.0/Android/scenes/main";
// 8 MiB is large enough for a transfer to spread over many polls, which the progress and
// mid-transfer cancel tests depend on.
constexpr size_t kLargeSize = 8 * 1024 * 1024;

// The bytes climb by 131/128 per position, so a value is skipped now and then: index 42 gives 42
// and index 43 gives 44. The pattern repeats after 32768 bytes rather than 256, so lost or shifted
// data shows up in a comparison.
std::string LargeBody() {
    std::string body(kLargeSize, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 131) >> 7);
    return body;
}

// bakery-server over a folder holding one small and one large archive.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        archives.Write(kArchive, "scene bytes\n\x01\x02");
        archives.Write("DVTbundles/1.0/Android/textures.2x", LargeBody());
        // The archives are written before the server starts. Port 0 asks the system for a free
        // port, which Port() then reports; it stays 0 if the server did not come up.
        server = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--port", "0", "--archives", archives.Path().string(), "--notification", "Fresh bread today"});
        ASSERT_NE(server->Port(), 0) << "bakery-server did not start";
    }

    std::string Url(const std::string& path) const { return server->BaseUrl() + "/" + path; }

    // Members are destroyed in reverse order: the client goes first, then the server, and the
    // folder it serves last.
    TempDir archives;
    std::unique_ptr<ServerProcess> server;
    HttpClient client;
};

} // namespace

TEST_F(HttpClientTest, GetDeliversArchiveThroughPollOnly) {
    int calls = 0;
    HttpResponse seen;
    RequestHandle handle = client.Get(Url(kArchive), {}, [&](const HttpResponse& r) {
        ++calls;
        seen = r;
    });
    // Starting a request must not run the callback, however quickly the answer comes, so callers
    // can finish storing the handle first.
    EXPECT_EQ(calls, 0) << "the callback must wait for Poll";
    EXPECT_EQ(client.ActiveCount(), 1u);
    ASSERT_TRUE(client.RunUntilDone(handle, 5));

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.isDone);
    EXPECT_FALSE(seen.isNetworkError);
    EXPECT_FALSE(seen.isHttpError);
    EXPECT_EQ(seen.statusCode, 200);
    EXPECT_EQ(seen.body, std::string("scene bytes\n\x01\x02"));
    EXPECT_EQ(seen.error, "");
    // The handle keeps its own view of the response, which is still readable after the callback
    // has run.
    EXPECT_EQ(handle.Response().body, seen.body);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

// The two flags exclude each other in these cases. A network error means no answer was obtained
// and the status stays 0, while an HTTP error means the server answered with a failing status,
// which the error text must also mention.
TEST_F(HttpClientTest, FailuresAreClassified) {
    struct Case {
        std::string name, url;
        bool network, http;
        long status;
    };
    // %2e%2e is the encoded form of "..", and the server is expected to reject it with 400 rather
    // than look outside its folder. The last two cases fail without any server: one has no
    // listener on the port, the other a scheme the client does not accept.
    const Case cases[] = {
        {"missing archive", Url("DVTbundles/1.0/Android/nothing"), false, true, 404},
        {"path escape", Url("DVTbundles/%2e%2e/secret"), false, true, 400},
        {"refused", "http://127.0.0.1:" + std::to_string(RawHttp::ClosedPort()) + "/x", true, false, 0},
        {"unknown scheme", "gopher://127.0.0.1/x", true, false, 0},
    };
    for (const Case& c : cases) {
        RequestHandle handle = client.Get(c.url);
        ASSERT_TRUE(client.RunUntilDone(handle, 5)) << c.name;
        const HttpResponse& r = handle.Response();
        EXPECT_EQ(r.isNetworkError, c.network) << c.name;
        EXPECT_EQ(r.isHttpError, c.http) << c.name;
        EXPECT_EQ(r.statusCode, c.status) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        if (c.http) {
            EXPECT_NE(r.error.find(std::to_string(c.status)), std::string::npos) << r.error;
        }
    }
}

TEST_F(HttpClientTest, FormFieldsArriveDecodedAtTheNotificationService) {
    // The values hold characters that carry meaning in a form body. Sent unencoded, "1.0
    // beta&build=7" would end at the ampersand and create an extra field named build.
    const HttpFormFields fields = {
        {"gid", "DVT"},
        {"version", "1.0 beta&build=7"},
        {"platform", "An=droid+100%"},
        {"note", "caf\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x8D\x9E / ?#"},
        {"empty", ""},
    };
    RequestHandle handle = client.PostForm(Url("scripts/universal/notifications.php"), fields);
    ASSERT_TRUE(client.RunUntilDone(handle, 5));
    EXPECT_EQ(handle.Response().body, "Fresh bread today");

    // Every field arrives (the log names them), and no value reaches the log.
    std::string line = server->NextLine("notifications request ");
    ASSERT_FALSE(line.empty());
    // The log lists the names in alphabetical order. The space after version closes the list, so
    // an additional field would break the match wherever it sorted.
    EXPECT_NE(line.find("fields=empty,gid,note,platform,version "), std::string::npos) << line;
    // The empty value is skipped because searching for an empty string succeeds at position 0 in
    // any line.
    for (const auto& [name, value] : fields)
        if (!value.empty()) {
            EXPECT_EQ(line.find(value), std::string::npos) << name << ": " << line;
        }
}

TEST(HttpClientWire, HeadersAndFormBodyGoOutAsGiven) {
    RawCaptureServer capture;
    HttpClient client;
    std::string base = "http://127.0.0.1:" + std::to_string(capture.Port());
    HttpHeaders headers = {
        {"X-First", "1"}, {"Accept", "*/*"}, {"Accept-Encoding", "gzip, deflate"}, {"User-Agent", "runscope/0.1"},
        {"X-Empty", ""},  {"A-Last", "z"}};

    RequestHandle get = client.Get(base + "/archive", headers);
    RequestHandle post = client.PostForm(base + "/form", {{"a&b", "c=d"}, {"sp ace", "\xC3\xA9+%"}}, headers);
    ASSERT_TRUE(client.RunUntilDone(get, 5));
    ASSERT_TRUE(client.RunUntilDone(post, 5));
    auto requests = capture.Requests();
    ASSERT_EQ(requests.size(), 2u);

    for (const std::string& raw : requests) {
        size_t at = 0;
        for (const auto& [name, value] : headers) {
            // Includes the line breaks on both sides so that a header matches as a whole line.
            // X-Empty must still be sent, as "X-Empty:" with nothing after the colon.
            std::string line = "\r\n" + name + ":" + (value.empty() ? "" : " " + value) + "\r\n";
            size_t found = raw.find(line);
            ASSERT_NE(found, std::string::npos) << name << " missing in\n" << raw;
            // Each header must start after the one before it, which checks the caller's order. The
            // first is compared with 0 and passes because the request line precedes it.
            EXPECT_GT(found, at) << name << " out of order in\n" << raw;
            at = found;
        }
        // The first and last occurrence are the same only if the header appears once; its presence
        // was asserted in the loop above.
        EXPECT_EQ(raw.find("User-Agent:"), raw.rfind("User-Agent:")) << "the caller's agent replaces ours";
        EXPECT_EQ(raw.find("\r\nAccept:"), raw.rfind("\r\nAccept:"));
    }
    // The two requests run side by side and may be captured in either order, so the form is picked
    // by its method.
    const std::string& form = requests[0].rfind("POST", 0) == 0 ? requests[0] : requests[1];
    EXPECT_NE(form.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    // The body begins 4 characters after the start of the blank line. A space must become %20, not
    // a plus sign, and a literal plus becomes %2B, so the two cannot be confused when decoded.
    EXPECT_EQ(form.substr(form.find("\r\n\r\n") + 4), "a%26b=c%3Dd&sp%20ace=%C3%A9%2B%25");
}

TEST(HttpClientFile, ReadsFilesAndNamesTheMissingOne) {
    TempDir dir;
    // The explicit length of 13 keeps the zero byte: 7 for "catalog", 1 for the zero and 5 for
    // "bytes". Without it the string would stop after "catalog".
    auto file = dir.Write("Android/data", std::string("catalog\0bytes", 13));
    HttpClient client;

    RequestHandle present = client.Get("file://" + file.string());
    RequestHandle missing = client.Get("file://" + (dir.Path() / "Android/fonts").string());
    ASSERT_TRUE(client.RunUntilDone(present, 5));
    ASSERT_TRUE(client.RunUntilDone(missing, 5));

    EXPECT_FALSE(present.Response().isNetworkError);
    EXPECT_FALSE(present.Response().isHttpError);
    EXPECT_EQ(present.Response().body, std::string("catalog\0bytes", 13));
    // A file URL has no HTTP status to report, so a missing file counts as a network error, and
    // the message must contain the path to be of use.
    EXPECT_TRUE(missing.Response().isNetworkError);
    EXPECT_FALSE(missing.Response().isHttpError);
    EXPECT_NE(missing.Response().error.find("Android/fonts"), std::string::npos) << missing.Response().error;
}

TEST(HttpClientTimeout, TotalTimeOutEndsASlowAnswer) {
    ThreadedServer slow;
    slow.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        res.set_content("late", "text/plain");
    });
    // The connection itself is quick and has 5 seconds, so it is the total limit of 0.3 seconds
    // that must cut the request off while the handler still sleeps for 1.2.
    HttpClient client(
        HttpSettings{.connectTimeoutSeconds = 5, .totalTimeoutSeconds = 0.3, .userAgent = {}, .caFile = {}});
    auto started = std::chrono::steady_clock::now();
    RequestHandle handle = client.Get(slow.Url("/slow"));
    ASSERT_TRUE(client.RunUntilDone(handle, 5));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    EXPECT_TRUE(handle.Response().isNetworkError);
    EXPECT_EQ(handle.Response().body, "");
    EXPECT_NE(handle.Response().error.find("timed out"), std::string::npos) << handle.Response().error;
    // Less than a second proves the client gave up by itself instead of waiting for the answer due
    // at 1.2 seconds.
    EXPECT_LT(took, 1.0);
}

TEST(HttpClientRedirect, FollowsWebRedirectsButNeverIntoFiles) {
    TempDir dir;
    auto secret = dir.Write("secret", "do not serve");
    ThreadedServer web;
    web.Routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/here"); });
    web.Routes().Get("/here",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("arrived", "text/plain"); });
    // A web server must not be able to point the client at a local file. File URLs work when the
    // caller asks for them, so the rule has to apply to redirects separately.
    web.Routes().Get("/local", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file://" + secret.string());
    });
    HttpClient client;

    RequestHandle moved = client.Get(web.Url("/moved"));
    RequestHandle local = client.Get(web.Url("/local"));
    ASSERT_TRUE(client.RunUntilDone(moved, 5));
    ASSERT_TRUE(client.RunUntilDone(local, 5));
    EXPECT_EQ(moved.Response().body, "arrived");
    EXPECT_EQ(moved.Response().statusCode, 200);
    EXPECT_TRUE(local.Response().isNetworkError);
    EXPECT_EQ(local.Response().body.find("do not serve"), std::string::npos);
}

TEST_F(HttpClientTest, ProgressClimbsToOneOnALargeArchive) {
    RequestHandle handle = client.Get(Url("DVTbundles/1.0/Android/textures.2x"));
    std::vector<float> progress;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls by hand instead of calling RunUntilDone, to sample the progress between polls. The
    // sample is taken after Poll, so the last one sees the finished state and can be compared with
    // exactly 1.
    while (!handle.IsDone() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        progress.push_back(handle.DownloadProgress());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Response().isNetworkError) << handle.Response().error;
    EXPECT_EQ(handle.Response().body.size(), kLargeSize);
    EXPECT_EQ(handle.Response().body, LargeBody());
    EXPECT_EQ(handle.BytesReceived(), static_cast<std::int64_t>(kLargeSize));
    EXPECT_EQ(handle.BytesTotal(), static_cast<std::int64_t>(kLargeSize));
    EXPECT_EQ(progress.back(), 1.0f);
    // Progress may stand still but must not fall back, including over the early polls when the
    // total size may not be known yet.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float p) { return p > 0.0f && p < 1.0f; }))
        << "no partial progress seen over " << progress.size() << " polls";
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    int calls = 0;
    RequestHandle early = client.Get(Url(kArchive), {}, [&](const HttpResponse&) { ++calls; });
    // Cancelled before the first Poll; the request must leave the active count at once, not at the
    // next Poll.
    early.Cancel();
    EXPECT_EQ(client.ActiveCount(), 0u);

    // Cancelled halfway through a large body.
    RequestHandle midway = client.Get(Url("DVTbundles/1.0/Android/textures.2x"), {},
                                      [&](const HttpResponse&) { ++calls; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Stops as soon as some bytes have arrived. The assertion below then makes sure the transfer
    // is still under way, since cancelling a finished request would test something else.
    while (midway.BytesReceived() == 0 && !midway.IsDone() && std::chrono::steady_clock::now() < deadline)
        client.Poll();
    ASSERT_FALSE(midway.IsDone());
    midway.Cancel();
    // The second call checks that cancelling twice has no further effect.
    midway.Cancel();

    // Keeps polling for about 100 ms so that a callback wrongly left in the queue would have time
    // to fire.
    for (int i = 0; i < 20; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_TRUE(early.IsCancelled());
    EXPECT_TRUE(midway.IsCancelled());
    EXPECT_FALSE(midway.IsDone());
    // Cancelled is a separate end state from done, so RunUntilDone reports false for it.
    EXPECT_FALSE(client.RunUntilDone(midway, 1));
}

TEST(HttpClientLifetime, DestroyedClientDropsItsCallbacks) {
    ThreadedServer slow;
    // Atomic because the handler sets it on a server thread while the test thread reads it.
    std::atomic<bool> arrived = false;
    slow.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    int calls = 0;
    RequestHandle handle;
    {
        HttpClient client;
        handle = client.Get(slow.Url("/slow"), {}, [&](const HttpResponse&) { ++calls; });
        // The request goes out only while the client is polled. Waiting for the handler to start
        // ensures the client is destroyed with an answer still pending, not before anything was
        // sent.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!arrived && std::chrono::steady_clock::now() < deadline) client.Poll();
        ASSERT_TRUE(arrived);
        EXPECT_EQ(client.ActiveCount(), 1u);
    }
    handle.Cancel(); // the client is gone; must be harmless
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(handle.IsCancelled());
    EXPECT_FALSE(handle.IsDone());
}

TEST(HttpClientLifetime, CallbacksMayCancelStartOrDestroyDuringPoll) {
    TempDir dir;
    auto file = dir.Write("a", "A");
    std::string url = "file://" + file.string();

    { // Both files finish in the same Poll; whichever reports first cancels the other.
        HttpClient client;
        int calls = 0;
        // Declared before the requests because each callback refers to the other's handle, which
        // is assigned only when its Get returns.
        RequestHandle first, second;
        first = client.Get(url, {}, [&](const HttpResponse&) {
            ++calls;
            second.Cancel();
        });
        second = client.Get(url, {}, [&](const HttpResponse&) {
            ++calls;
            first.Cancel();
        });
        // The results are ignored on purpose: one of the two ends up cancelled, for which
        // RunUntilDone returns false, and which one is not fixed.
        client.RunUntilDone(first, 5);
        client.RunUntilDone(second, 5);
        EXPECT_EQ(calls, 1);
        EXPECT_NE(first.IsCancelled(), second.IsCancelled());
    }
    { // A callback that starts the next request, as a chain of archive loads does.
        HttpClient client;
        RequestHandle next;
        // Get runs here inside Poll, so the client's set of requests grows while finished ones are
        // being reported. The new request must survive that and complete in later polls.
        RequestHandle first = client.Get(url, {}, [&](const HttpResponse&) { next = client.Get(url); });
        ASSERT_TRUE(client.RunUntilDone(first, 5));
        ASSERT_TRUE(next.IsValid());
        ASSERT_TRUE(client.RunUntilDone(next, 5));
        EXPECT_EQ(next.Response().body, "A");
    }
    { // A callback that destroys its own client: the others stay silent.
        auto client = std::make_unique<HttpClient>();
        int calls = 0;
        std::vector<RequestHandle> handles;
        for (int i = 0; i < 3; ++i)
            handles.push_back(client->Get(url, {}, [&](const HttpResponse&) {
                ++calls;
                client.reset();
            }));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client && std::chrono::steady_clock::now() < deadline) client->Poll();
        EXPECT_EQ(calls, 1);
        // The handles outlive the client, and cancelling through them must not reach into it.
        for (auto& handle : handles) handle.Cancel();
    }
}

TEST(HttpClientLimits, AnEndlessBodyEndsAtTheLimitAndASlowAnswerAtTheRequestsTimeOut) {
    ThreadedServer web;
    std::atomic<bool> stop = false;
    web.Routes().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        // A chunked answer declares no length in advance, so the limit has to be enforced by
        // counting the bytes as they arrive.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'z');
            // Bounded on this side too: 256 MiB at most, or until the client goes away.
            if (stop || offset > (std::size_t(256) << 20)) {
                sink.done();
                return true;
            }
            return sink.write(chunk.data(), chunk.size());
        });
    });
    web.Routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        // Up to 300 naps of 10 ms make about 3 seconds, in short steps so that setting stop ends
        // the wait early.
        for (int i = 0; i < 300 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.set_content("late", "text/plain");
    });

    HttpSettings settings;
    // 1 << 20 is 1048576, the figure the error message has to name.
    settings.maxBodyBytes = 1 << 20;
    HttpClient client(settings);
    RequestHandle endless = client.Get(web.Url("/endless"));
    ASSERT_TRUE(client.RunUntilDone(endless, 10));
    EXPECT_TRUE(endless.Response().isNetworkError);
    EXPECT_NE(endless.Response().error.find("larger than 1048576 bytes"), std::string::npos)
        << endless.Response().error;
    // The part received before the limit is dropped, so a caller cannot mistake a truncated body
    // for a complete one.
    EXPECT_TRUE(endless.Response().body.empty());

    // A request's own limit is tighter than the client's; it can never loosen it.
    HttpRequest quick;
    quick.url = web.Url("/slow");
    quick.totalTimeoutSeconds = 0.3;
    const auto started = std::chrono::steady_clock::now();
    RequestHandle slow = client.Send(quick);
    ASSERT_TRUE(client.RunUntilDone(slow, 10));
    EXPECT_TRUE(slow.Response().isNetworkError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    HttpRequest small;
    small.url = web.Url("/endless");
    // 4096 is below the client's 1 MiB, and the message naming 4096 shows that the request's own
    // limit was the one applied.
    small.maxBodyBytes = 4096;
    RequestHandle cut = client.Send(small);
    ASSERT_TRUE(client.RunUntilDone(cut, 10));
    EXPECT_NE(cut.Response().error.find("larger than 4096 bytes"), std::string::npos) << cut.Response().error;
    // Lets handlers that are still sleeping or sending finish promptly when the server shuts down.
    stop = true;
}

TEST(HttpClientLimits, TimeOutsOutsideTheRangeStillLimitAndNeverOverflow) {
    ThreadedServer web;
    web.Routes().Get("/hello",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    // 1e300 s once became 1 ms, so nothing ever arrived.
    HttpSettings huge;
    // 1e300 seconds fits no integer count of milliseconds, and converting an out-of-range double
    // to an integer is undefined in C++. The value has to be bounded while it is still a double.
    huge.connectTimeoutSeconds = 1e300;
    huge.totalTimeoutSeconds = 1e300;
    HttpClient client(huge);
    RequestHandle hello = client.Get(web.Url("/hello"));
    ASSERT_TRUE(client.RunUntilDone(hello, 10));
    EXPECT_EQ(hello.Response().body, "hi") << hello.Response().error;
}

TEST(HttpClientRedirects, AnHttpsRequestIsNeverRedirectedToPlainHttp) {
    TempDir dir;
    TestCertificate certificate(dir.Path());
    ASSERT_TRUE(certificate.made);
    ThreadedServer plain;
    std::atomic<int> plainHits = 0;
    plain.Routes().Post("/land", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("landed in the clear", "text/plain");
    });
    httplib::SSLServer secure(certificate.cert.c_str(), certificate.key.c_str());
    const std::string down = plain.Url("/land");
    // 307 and 308 tell the client to repeat the method and body at the new address, so following
    // this one would send the form unencrypted. /across uses a relative target and stays on HTTPS.
    secure.Post("/down", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(down, 307); });
    secure.Post("/across", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/land", 308); });
    secure.Post("/land",
                [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
    const int port = secure.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { secure.listen_after_bind(); });
    while (!secure.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpSettings settings;
    // The server's own certificate serves as the client's CA file, so verification succeeds. The
    // first request proves this, which means the later failure comes from the redirect and not
    // from the handshake.
    settings.caFile = certificate.cert;
    HttpClient client(settings);
    const std::string base = "https://127.0.0.1:" + std::to_string(port);
    RequestHandle across = client.PostForm(base + "/across", {{"password", "rolling-pin"}});
    ASSERT_TRUE(client.RunUntilDone(across, 10));
    EXPECT_EQ(across.Response().statusCode, 200) << across.Response().error;
    EXPECT_EQ(across.Response().body, "password=rolling-pin") << "HTTPS to HTTPS is followed, body and all";

    RequestHandle downgraded = client.PostForm(base + "/down", {{"password", "rolling-pin"}});
    ASSERT_TRUE(client.RunUntilDone(downgraded, 10));
    EXPECT_TRUE(downgraded.Response().isNetworkError) << downgraded.Response().statusCode;
    // Counting hits on the plain server is the stronger check: an error alone would not show that
    // the form had not already been sent.
    EXPECT_EQ(plainHits, 0) << "the form never crossed in the clear";
    // The serving thread stays in listen_after_bind until stop() is called, so joining first would
    // wait forever.
    secure.stop();
    serving.join();
}
