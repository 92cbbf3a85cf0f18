/*
 * Covers the path from configuration text to server options. ConfigFile::Read turns each setting
 * line into an option name and a value, as they would stand on a command line, and
 * ServerOptions::Parse handles them together with the real arguments. The tests therefore look
 * first at the list that comes out, then at which source wins, and last at the messages that stop
 * the parse.
 */
#include "server/ConfigFile.h"
#include "server/ServerOptions.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace bakery;
using namespace bakery::test;

TEST(ConfigFile, LinesBecomeOptionsOrNameTheirMistake) {
    const struct {
        const char* text;
        std::vector<std::string> args;
        const char* error; // empty: the text reads
    } cases[] = {
        {"port = 8080\n", {"--port", "8080"}, ""},
        {"# a comment\n\n   \n  host=127.0.0.2  \r\n", {"--host", "127.0.0.2"}, ""},
        {"notification = Fresh bread = 2 rolls\n", {"--notification", "Fresh bread = 2 rolls"}, ""},
        {"notification =\n", {"--notification", ""}, ""},
        {"port = 1\nport = 2\n", {"--port", "1", "--port", "2"}, ""},
        {"port 8080\n", {}, "f.conf:1: expected \"name = value\""},
        {"\n\n--port = 8080\n", {}, "f.conf:3: \"--port\" is not an option name"},
        {"Port = 8080\n", {}, "f.conf:1: \"Port\" is not an option name"},
        {" = 8080\n", {}, "f.conf:1: \"\" is not an option name"},
        {"config = other.conf\n", {}, "f.conf:1: a configuration file cannot name another"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        std::string error;
        bool read = ConfigFile::Read(c.text, "f.conf", args, error);
        EXPECT_EQ(read, std::string(c.error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // After a mistake the list is not compared, so callers should not count on what it then
        // holds.
        if (read) {
            EXPECT_EQ(args, c.args) << c.text;
        }
    }
}

TEST(ConfigFile, TheCommandLineOverridesTheFile) {
    TempDir dir;
    const std::string file = dir.Write("server.conf", "# the installed defaults\n"
                                                      "port = 8080\n"
                                                      "store = /var/lib/bakery-server/store.sqlite\n"
                                                      "notification = from the file\n"
                                                      "redeem-key = 0123456789abcdef0123456789abcdef\n")
                                 .string();
    std::string error;
    auto fromFile = ServerOptions::Parse({"--config", file}, error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->port, 8080);
    EXPECT_EQ(fromFile->storePath, "/var/lib/bakery-server/store.sqlite");
    EXPECT_EQ(fromFile->notification, "from the file");
    EXPECT_EQ(fromFile->redeemKey, "0123456789abcdef0123456789abcdef");

    // Before or after --config, a command-line option wins; one half of an
    // either-or pair replaces the file's other half instead of clashing with it.
    const std::string notice = dir.Write("notice.txt", "from a file of its own").string();
    // Port 0 must win over 8080 although it comes before --config, and 0 must count as a given
    // value. --database pushes out the file's store, so storePath reads ":memory:", and
    // --notification-file pushes out the file's notification. The redeem key has no rival on the
    // command line and stays.
    auto overridden = ServerOptions::Parse(
        {"--port", "0", "--config", file, "--database", "host=/tmp", "--notification-file", notice}, error);
    ASSERT_TRUE(overridden) << error;
    EXPECT_EQ(overridden->port, 0);
    EXPECT_EQ(overridden->database, "host=/tmp");
    EXPECT_EQ(overridden->storePath, ":memory:");
    EXPECT_EQ(overridden->notification, "from a file of its own");
    EXPECT_EQ(overridden->redeemKey, "0123456789abcdef0123456789abcdef");
}

TEST(ConfigFile, FileMistakesStopTheParse) {
    TempDir dir;
    const std::string badKey = dir.Write("bad-key.conf", "default-key = short\n").string();
    const std::string unknown = dir.Write("unknown.conf", "colour = blue\n").string();
    // Both halves of the pair come from the same source here, so neither overrides the other and
    // the parse has to fail.
    const std::string both = dir.Write("both.conf", "store = a.sqlite\ndatabase = host=/tmp\n").string();
    const std::string noEquals = dir.Write("no-equals.conf", "port\n").string();
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--config", badKey}, "--default-key needs a key text of 16, 24 or 32 bytes"},
        {{"--config", unknown}, "unknown argument: --colour"},
        {{"--config", both}, "give either --store or --database, not both"},
        {{"--config", noEquals}, noEquals + ":1: expected \"name = value\""},
        {{"--config", (dir.Path() / "missing.conf").string()},
         "cannot read the configuration file " + (dir.Path() / "missing.conf").string()},
        {{"--config", badKey, "--config", unknown}, "give --config once"},
        {{"--port", "1", "--config"}, "--config needs a value"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
    // A value that reads "--config" is a value, not the option.
    std::string error;
    // The search for --config has to step over the values of other options. Otherwise this call
    // would fail with "--config needs a value".
    auto options = ServerOptions::Parse({"--notification", "--config"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->notification, "--config");
}
