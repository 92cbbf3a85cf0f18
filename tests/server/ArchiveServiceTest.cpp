/*
 * Checks over raw sockets that the server hands out files from its archive folder and nothing
 * beyond it. The fixture builds a small tree with links leading out of it and one staying inside,
 * then starts a server on that folder. Get sends a target exactly as written, and the tests
 * compare status, headers and body for plain, hostile and ranged requests. The last test reads the
 * server's log and tries the limit on target length.
 */
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// archives/ is served; its neighbours hold what no request may ever read.
class ArchiveServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("archives/DVTbundles/1.0/Android/Android", "manifest");
        dir.Write("archives/DVTbundles/1.0/Android/scenes/main", "scene");
        dir.Write("outside.txt", "TOP SECRET");
        dir.Write("private/secret", "TOP SECRET");
        fs::path android = dir.Path() / "archives/DVTbundles/1.0/Android";
        // Three links for three cases: a file link and a folder link that lead out of the
        // archives, both expected to give 404, and one whose target lies inside and is served.
        fs::create_symlink(dir.Path() / "outside.txt", android / "escape");
        fs::create_directory_symlink(dir.Path() / "private", dir.Path() / "archives/private-link");
        fs::create_symlink(android / "Android", dir.Path() / "archives/inner-link");
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", (dir.Path() / "archives").string()});
        ASSERT_NE(server->Port(), 0);
    }

    // The target goes into the request line unchanged. Dot segments, backslashes and broken
    // escapes must reach the server as they are, and an ordinary client might tidy or encode them
    // first.
    std::string Get(const std::string& target) {
        return RawHttp::Exchange(server->Port(),
                                 "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }

    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

} // namespace

TEST_F(ArchiveServiceTest, ServesArchivesUnderTheirAddress) {
    struct Case {
        std::string target, body;
    };
    // A query is ignored when the file is looked up, and escapes are decoded first: %41 is "A", so
    // "%41ndroid" names the Android file.
    const Case cases[] = {
        {"/DVTbundles/1.0/Android/Android", "manifest"},
        {"/DVTbundles/1.0/Android/scenes/main", "scene"},
        {"/DVTbundles/1.0/Android/Android?cache=1", "manifest"},
        {"/DVTbundles/1.0/Android/%41ndroid", "manifest"},
        {"/inner-link", "manifest"}, // a symlink that stays inside the folder is fine
    };
    for (const Case& c : cases) {
        std::string response = Get(c.target);
        EXPECT_EQ(RawHttp::StatusOf(response), 200) << c.target << "\n" << response;
        // The blank line ends the headers, so matching it together with the body shows that the
        // body holds these bytes and no others.
        EXPECT_TRUE(response.ends_with("\r\n\r\n" + c.body)) << c.target << "\n" << response;
    }
}

TEST_F(ArchiveServiceTest, NeverServesAnythingOutsideTheFolder) {
    struct Case {
        std::string target;
        int status;
    };
    // 400 is for a target whose form is refused, 404 for a well-formed one that leads to nothing
    // servable: a link out of the folder, a directory or a missing name. Escaped forms count as
    // what they decode to, so "%2e%2e" is treated like "..". In the rows with an absolute path,
    // substr(1) drops its own slash, so "/tmp/x" is sent as "//tmp/x".
    const Case cases[] = {
        {"/DVTbundles/1.0/Android/../../../../outside.txt", 400},
        {"/../outside.txt", 400},
        {"/DVTbundles/./1.0/Android/Android", 400},
        {"/DVTbundles/%2e%2e/%2e%2e/outside.txt", 400},
        {"/%2E%2E/outside.txt", 400},
        {"/.%2e/outside.txt", 400},
        {"/DVTbundles%2f..%2f..%2foutside.txt", 400},
        {"/..%2Foutside.txt", 400},
        {"//" + (dir.Path() / "outside.txt").string().substr(1), 400},
        {"/%2f" + (dir.Path() / "outside.txt").string().substr(1), 400},
        {"/DVTbundles\\..\\..\\outside.txt", 400},
        {"/DVTbundles/%5c../outside.txt", 400},
        {"/DVTbundles/1.0/Android/Android%00.txt", 400},
        {"/bad%zzescape", 400},
        // An escape cut off by the end of the path must not be read past it.
        {"/DVTbundles/1.0/Android/Android%2", 400},
        {"/DVTbundles/1.0/Android/Android%", 400},
        {"/DVTbundles/1.0/Android/Android%2?x=1", 400},
        {"/DVTbundles/1.0/Android/escape", 404},
        {"/private-link/secret", 404},
        {"/DVTbundles/1.0", 404},
        {"/", 404},
        {"/DVTbundles/1.0/Android/missing", 404},
    };
    for (const Case& c : cases) {
        std::string response = Get(c.target);
        EXPECT_EQ(RawHttp::StatusOf(response), c.status) << c.target << "\n" << response;
        // Checked apart from the status, so an error answer that carried the file's text would
        // fail as well.
        EXPECT_EQ(response.find("TOP SECRET"), std::string::npos) << c.target;
    }
}

TEST_F(ArchiveServiceTest, RangesGiveTheirBytesOrAnUnsatisfiableAnswer) {
    // "manifest" is 8 bytes.
    struct Case {
        std::string range;
        int status;
        std::string body, contentRange;
    };
    // Both ends of a range are inclusive and count from 0, so the last byte is 7. "4-" runs to 7,
    // and "-3" means the last three bytes, 5 to 7. An end past the file is cut to 7, and a suffix
    // longer than the file starts at 0. A start of 8 or more has no byte to give and yields 416.
    // Several ranges at once get the whole file. An empty contentRange means that the header is
    // not checked.
    const Case cases[] = {
        {"bytes=0-3", 206, "mani", "bytes 0-3/8"},
        {"bytes=4-", 206, "fest", "bytes 4-7/8"},
        {"bytes=-3", 206, "est", "bytes 5-7/8"},
        {"bytes=6-99999999", 206, "st", "bytes 6-7/8"},
        {"bytes=-100", 206, "manifest", "bytes 0-7/8"},
        {"bytes=99999999-", 416, "", "bytes */8"},
        {"bytes=8-8", 416, "", "bytes */8"},
        {"bytes=99999999999999999999999-", 416, "", ""},
        {"bytes=0-1,4-5", 200, "manifest", ""},
        // A range whose end comes before its start, or another unit, is no range at all:
        // the whole file is the answer (once these were refused with 416).
        {"bytes=5-2", 200, "manifest", ""},
        {"bytes=10-5", 200, "manifest", ""},
        {"items=0-1", 200, "manifest", ""},
    };
    for (const Case& c : cases) {
        std::string response = RawHttp::Exchange(
            server->Port(), "GET /DVTbundles/1.0/Android/Android HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: " + c.range +
                                "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(RawHttp::StatusOf(response), c.status) << c.range << "\n" << response;
        const std::size_t split = response.find("\r\n\r\n");
        ASSERT_NE(split, std::string::npos) << c.range;
        const std::string head = response.substr(0, split), body = response.substr(split + 4);
        // The body of a 416 answer is left open; for the others both the bytes and the announced
        // length must fit.
        if (c.status != 416) {
            EXPECT_EQ(body, c.body) << c.range;
            EXPECT_NE(head.find("Content-Length: " + std::to_string(c.body.size())), std::string::npos)
                << c.range << "\n"
                << head;
        }
        if (!c.contentRange.empty()) {
            EXPECT_NE(head.find("Content-Range: " + c.contentRange), std::string::npos) << c.range << "\n" << head;
        }
    }
}

TEST_F(ArchiveServiceTest, TheLogNamesThePathStatusAndSizesButNoQuery) {
    Get("/DVTbundles/1.0/Android/Android?token=s3cret-value");
    std::string line = server->NextLine("GET /DVTbundles/1.0/Android/Android");
    // The request has no body, hence in=0, and "manifest" makes out=8.
    EXPECT_NE(line.find(" 200 in=0 out=8"), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;

    // The longest target let through is routed; a longer one (which once ran a worker
    // out of stack) is refused before any route sees it.
    const std::string longest(4096 - 1, 'n');
    // With the leading slash the target is 4096 characters long. A 404 and not a 414 shows that it
    // got as far as the lookup.
    EXPECT_EQ(RawHttp::StatusOf(Get("/" + longest)), 404);
    line = server->NextLine("GET /nnn");
    EXPECT_LT(line.size(), 300u) << "a long path is cut in the log";
    // The first length is one more than the longest accepted, 4097 with the slash, so the limit is
    // pinned from both sides. The larger ones show that the answer stays 414 far beyond it.
    for (std::size_t length : {longest.size() + 1, std::size_t(8000), std::size_t(100000)})
        EXPECT_EQ(RawHttp::StatusOf(Get("/" + std::string(length, 'n'))), 414) << length;
    EXPECT_EQ(RawHttp::StatusOf(Get("/DVTbundles/1.0/Android/Android")), 200) << "the server is still up";
}
