/*
 * Checks a coroutine that waits on an HTTP request with co_await, using a real HttpClient over
 * loopback sockets. The Fetcher component logs a word on each side of the await and keeps the
 * response, while a frame-start hook polls the client, so stepping the engine moves the network
 * along. The tests follow a request that is answered or refused, one whose owner is hidden,
 * destroyed or cancelled during the wait, and one that is itself cancelled or empty.
 */
#include "platform/runtime/AwaitRequest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "platform/net/HttpClient.h"
#include "platform/scene/Ref.h"
#include "support/EngineFixture.h"
#include "support/RawCaptureServer.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// Takes connections into its backlog and never answers: a request to it stays in flight.
class SilentServer {
public:
    // Accept is not called anywhere, yet the kernel completes the connection for a listening
    // socket, so a client connects and then waits.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The zeroed address asks for port 0, which lets the system pick a free one; getsockname
        // reads back which. If a call fails, port_ stays 0.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd_, 8) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd_); }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

std::string Url(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/news"; }

struct Fetcher : Component {
    std::vector<std::string> log;
    std::optional<HttpResponse> got;
    // The handle is taken by value so that the coroutine keeps its own copy across the await; a
    // reference to a caller's temporary would dangle once the coroutine is suspended.
    Task Fetch(RequestHandle request) {
        log.push_back("sent");
        HttpResponse r = co_await AwaitRequest{request};
        log.push_back("answered");
        got = r;
    }
};

struct Net : EngineTest {
    HttpClient client;
    Fetcher* fetcher = scene.CreateObject("Fetcher")->AddComponent<Fetcher>();
    Net() {
        // The wait comes before the poll so that a reply has time to arrive; without it the frame
        // budget could be used up before the loopback answer is in.
        engine.AddFrameStartHook([this] {
            client.WaitForNetwork(0.02);
            client.Poll();
        });
    }
    // Frames until the fetcher has its answer, or the budget runs out.
    int StepUntilAnswered(int budget = 300) {
        // Returns the whole budget when no answer came, which is why the caller asserts a count
        // below 300. An answer on the very last frame counts as too late as well.
        int frames = 0;
        while (!fetcher->got && frames < budget) {
            engine.Step(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST(AwaitRequest, ResumesWithTheAnswerOnceTheRequestEnds) {
    RawCaptureServer server;
    SilentServer silent;
    struct Case {
        const char* name;
        std::function<int()> port;
        bool networkError;
    };
    int closedPort = 0;
    {
        SilentServer gone; // a port that was free a moment ago: refused now
        closedPort = gone.Port();
    }
    const Case cases[] = {
        {"answered", [&] { return server.Port(); }, false},
        {"refused", [&] { return closedPort; }, true},
    };
    for (const auto& tc : cases) {
        Net t;
        t.fetcher->StartCoroutine(t.fetcher->Fetch(t.client.Get(Url(tc.port()))));
        // StartCoroutine runs the body up to its first await, so this holds before any frame.
        EXPECT_EQ(t.fetcher->log, (std::vector<std::string>{"sent"})) << tc.name;
        t.engine.Step(1.0f / 60.0f);
        ASSERT_LT(t.StepUntilAnswered(), 300) << tc.name;
        EXPECT_EQ(t.fetcher->log, (std::vector<std::string>{"sent", "answered"})) << tc.name;
        // A refused request is done too, with isNetworkError set. That tells it apart from a
        // cancelled one, whose response is not done.
        EXPECT_TRUE(t.fetcher->got->isDone) << tc.name;
        EXPECT_EQ(t.fetcher->got->isNetworkError, tc.networkError) << tc.name;
        if (!tc.networkError) {
            EXPECT_EQ(t.fetcher->got->statusCode, 200) << tc.name;
            EXPECT_EQ(t.fetcher->got->body, "ok") << tc.name;
        }
        EXPECT_EQ(t.fetcher->PendingCoroutineCount(), 0u) << tc.name;
        EXPECT_EQ(t.engine.GetScheduler().PendingCount(), 0u) << tc.name;
    }
    // Only the answered case reaches this server. The rfind from position 0 checks that the
    // request begins with this line.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET /news HTTP/1.1\r\n", 0), 0u);
}

TEST(AwaitRequest, EndsWithItsOwnerAndReleasesTheRequest) {
    SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    struct Case {
        const char* name;
        std::function<void(Fetcher*)> end;
    };
    const Case cases[] = {
        {"hidden", [](Fetcher* f) { f->GetGameObject()->SetActive(false); }},
        {"destroyed", [](Fetcher* f) { f->GetGameObject()->Destroy(); }},
        {"cancelled", [](Fetcher* f) { f->CancelPending(); }},
    };
    for (const auto& tc : cases) {
        Net t;
        RequestHandle request = t.client.Get(Url(silent.Port()));
        t.fetcher->StartCoroutine(t.fetcher->Fetch(request));
        // A few frames get the request under way, so each ending below meets a wait in progress.
        for (int i = 0; i < 5; ++i) t.engine.Step(1.0f / 60.0f);
        ASSERT_EQ(t.client.ActiveCount(), 1u) << tc.name << ": still waiting for an answer";
        // In the destroyed case the raw fetcher pointer is no longer usable after the next step,
        // so later checks go through this reference, which then reads as empty.
        Ref<Fetcher> alive(t.fetcher);
        tc.end(t.fetcher);
        t.engine.Step(1.0f / 60.0f);
        EXPECT_EQ(t.client.ActiveCount(), 0u) << tc.name;
        EXPECT_TRUE(request.IsCancelled()) << tc.name;
        if (alive) {
            EXPECT_EQ(alive->log, (std::vector<std::string>{"sent"})) << tc.name;
            // Showing the object again must not resume the old wait: the log and the empty
            // response are checked with the owner active.
            alive->GetGameObject()->SetActive(true);
        }
        t.engine.RunFor(0.2);
        EXPECT_EQ(t.engine.GetScheduler().PendingCount(), 0u) << tc.name;
        if (alive) {
            EXPECT_FALSE(alive->got) << tc.name;
        }
    }
}

TEST(AwaitRequest, CancelledOrEmptyRequestResumesWithABlankResponse) {
    SilentServer silent;
    Net t;
    RequestHandle request = t.client.Get(Url(silent.Port()));
    t.fetcher->StartCoroutine(t.fetcher->Fetch(request));
    t.engine.Step(1.0f / 60.0f);
    // Cancelling the request, unlike ending its owner, lets the coroutine run on: it resumes by
    // the next frame with a response that is not done.
    request.Cancel();
    t.engine.Step(1.0f / 60.0f);
    ASSERT_TRUE(t.fetcher->got);
    EXPECT_FALSE(t.fetcher->got->isDone);

    // Cleared so that the next check cannot pass on the first response.
    t.fetcher->got.reset();
    t.fetcher->StartCoroutine(t.fetcher->Fetch(RequestHandle()));
    ASSERT_TRUE(t.fetcher->got) << "nothing to wait for: runs on at once";
    EXPECT_FALSE(t.fetcher->got->isDone);
}
