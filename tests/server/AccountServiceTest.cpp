/*
 * Tests the account service from outside: it starts the real server on a temporary store, posts
 * forms to it over HTTP and runs the admin commands as processes. The fixture adds one verified
 * account before the server opens the store, so its tests begin from the same state. Login and
 * Check build the two kinds of request, with enciphered fields and, for Check, a token made from
 * the current pass key. A pass key is good for one successful check, so callers must carry the new
 * key from each answer into the next request. The AccountAdmin tests need no server and judge
 * commands by exit code and output.
 */
#include "FormPost.h"
#include "ServerCommand.h"
#include "StoreFile.h"

#include "server/AccountBook.h"
#include "server/ServerCipher.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>

using namespace bakery;
using namespace bakery::test;

namespace {

// Used in both directions: Enc enciphers request fields with it and Login deciphers the answer.
// SetUp gives the server no key option, so changing this value alone would make the two sides
// disagree.
const std::string kKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
const std::string kProduct = "amber-hollow";
// Sent as a plain form field and also mixed into the token in Check. Both uses must have the same
// text, or the token would not belong to the device named beside it.
const std::string kDevice = "Q7W8E9R0T1Y2U3I4O5P6A7S8D9F0G1H2";
const std::string kPassword = "sour-dough-starter";

// Dereferences the result without a test, so it relies on the cipher accepting kKey.
std::string Enc(const std::string& text) { return *ServerCipher::Encrypt(text, kKey); }

class AccountServiceTest : public ::testing::Test {
protected:
    // The account is written first and the server started second, on the same store path. A failed
    // ASSERT here makes GoogleTest skip the test body, so no test runs against a server that did
    // not start.
    void SetUp() override {
        store_ = (dir_.Path() / "store.sqlite").string();
        ServerCommand added = ServerCommand::Run(
            {"account-add", "rye@example.com", "Rye Guy", "--verified", "--hash-iterations", "1000", "--store", store_},
            kPassword + "\n");
        ASSERT_EQ(added.exitCode, 0) << added.output;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // requests then use the number that Port() reports.
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--store", store_, "--hash-iterations", "1000"});
        ASSERT_NE(server_->Port(), 0);
    }

    // The path goes straight in front of the script name, so the default gives
    // "///AccountScripts/login.php". Other callers pass "//" or "/", which shows that one, two or
    // three leading slashes reach the same script. An answer that cannot be deciphered comes back
    // as a null value, which is why the first test checks is_object before reading fields.
    nlohmann::json Login(const std::string& email, const std::string& password, const std::string& path = "///") {
        FormAnswer answer = PostForm(
            server_->Port(), path + "AccountScripts/login.php",
            {{"email", Enc(email)}, {"password", Enc(password)}, {"device_id", kDevice}, {"product", kProduct}});
        EXPECT_EQ(answer.status, 200) << answer.body;
        auto plain = ServerCipher::Decrypt(answer.body, kKey);
        if (!plain) return {};
        // With exceptions turned off, text that is not JSON gives a discarded value instead of
        // throwing.
        return nlohmann::json::parse(*plain, nullptr, false);
    }

    // The pass key itself is not sent, but goes into the token along with the user id, device and
    // product. The form repeats those three so that the server can tell what the token was made
    // for.
    FormAnswer Check(const char* script, int64_t userId, const std::string& passKey) {
        return PostForm(server_->Port(), std::string("//AccountScripts/") + script,
                        {{"user_id", Enc(std::to_string(userId))},
                         {"communication_token", *AccountBook::TokenFor(userId, kDevice, kProduct, passKey)},
                         {"product", kProduct},
                         {"device_id", kDevice}});
    }

    TempDir dir_;
    std::string store_;
    // Declared after dir_, so it is destroyed first: the process handle goes before the folder
    // that holds its store.
    std::unique_ptr<ServerProcess> server_;
};

} // namespace

// Follows one session in order: login, two key changes, a refused logout, a real one, and a check
// after it. Later steps use the key left by earlier ones, so they cannot be reordered freely.
TEST_F(AccountServiceTest, LoginCheckAndLogoutSpeakTheGamesFormats) {
    nlohmann::json login = Login("rye@example.com", kPassword);
    ASSERT_TRUE(login.is_object()) << login;
    // Statuses are strings. 700 is a successful login; these tests also meet 100 for an unknown
    // address, 200 for a wrong password and 600 for an account not yet verified.
    EXPECT_EQ(login["status"], "700");
    EXPECT_EQ(login["screenname"], "Rye Guy");
    const std::string userText = login["userid"];
    const int64_t userId = std::stoll(userText);
    EXPECT_GT(userId, 0);
    std::string passKey = login["passkey"];
    ASSERT_EQ(passKey.size(), 32u);

    // Two checks in a row: each answers "1|" and the next key, enciphered.
    for (int round = 0; round < 2; ++round) {
        FormAnswer check = Check("passkeyLogin.php", userId, passKey);
        ASSERT_EQ(check.status, 200);
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // two characters "1|" are then cut off before deciphering.
        ASSERT_EQ(check.body.rfind("1|", 0), 0u) << check.body;
        auto next = ServerCipher::Decrypt(check.body.substr(2), kKey);
        ASSERT_TRUE(next.Ok()) << check.body;
        EXPECT_NE(*next, passKey);
        // The refused reuse must leave the new key valid, because the second round starts with
        // that key right after this failed attempt.
        EXPECT_EQ(Check("passkeyLogin.php", userId, passKey).body, "0") << "the old key is spent";
        passKey = *next;
    }
    // The store is read while the server is still running. Finding the address first matters: if
    // the read came back empty, the searches below would pass without having looked at anything.
    const std::string stored = StoreFileBytes(store_);
    EXPECT_NE(stored.find("rye@example.com"), std::string::npos) << "the store file was read";
    // By now passKey is the key from the second round, while login["passkey"] is the first one. So
    // a current key and a spent key are both searched for.
    for (const std::string& secret : {kPassword, kDevice, passKey, login["passkey"].get<std::string>()})
        EXPECT_EQ(stored.find(secret), std::string::npos) << "stored in the clear: " << secret;

    // The wrong key goes first. Had it ended the session, the logout with the right key on the
    // next line could not answer "1".
    EXPECT_EQ(Check("logout.php", userId, "0123456789abcdef0123456789abcdef").body, "0");
    EXPECT_EQ(Check("logout.php", userId, passKey).body, "1");
    EXPECT_EQ(Check("passkeyLogin.php", userId, passKey).body, "0");

    EXPECT_EQ(Login("nobody@example.com", kPassword, "//")["status"], "100");
    EXPECT_EQ(Login("rye@example.com", "not-the-password", "/")["status"], "200");

    // Nothing secret reaches the log.
    server_->Stop();
    int lines = 0;
    // The loop ends at the first empty result, which stands for no further line in the time given.
    for (std::string line; !(line = server_->NextLine("", 0.2)).empty(); ++lines) {
        for (const std::string& secret : {kPassword, kDevice, passKey, Enc(kPassword), std::string("rye@example.com")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Ten requests were sent: one login, two checks in each of two rounds, three calls around the
    // logout and two refused logins.
    EXPECT_GE(lines, 9) << "each request leaves a line";
}

TEST_F(AccountServiceTest, TheJoinPageMakesAnUnverifiedAccountUntilTheAdminVerifiesIt) {
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_read_timeout(10);
    auto page = client.Get("/account/join/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<form method=\"post\""), std::string::npos);
    // The form's token comes back as a field and as the cookie set with the page.
    const std::string cookie = page->get_header_value("Set-Cookie");
    // "bakery_join=" is 12 characters long, so once this prefix is confirmed, substr(12, 32) below
    // cuts out exactly the 32 characters of the token.
    ASSERT_EQ(cookie.rfind("bakery_join=", 0), 0u) << cookie;
    EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos) << cookie;
    const std::string token = cookie.substr(12, 32);
    EXPECT_NE(page->body.find("name=\"csrf\" value=\"" + token + "\""), std::string::npos) << page->body;

    const FormFields good = {{"email", "dough@example.com"}, {"screenname", "Dough"}, {"password", "long-enough"}};
    // Takes the fields by value, so good and the table entries stay without a token and can be
    // used again.
    auto with = [](FormFields fields, const std::string& csrf) {
        fields.emplace_back("csrf", csrf);
        return fields;
    };
    // Posts another site could make a browser send: no token, a token without the
    // cookie, or one that is not the cookie's.
    EXPECT_EQ(PostForm(client, "/account/join/", good).status, 403);
    EXPECT_EQ(PostForm(client, "/account/join/", with(good, token)).status, 403) << "no cookie";
    // Default headers go out with each later request of this client, so the posts in the loop
    // below carry the cookie too. The unrelated cookie in front shows that the right one is found
    // by name and not by position.
    client.set_default_headers({{"Cookie", "other=1; bakery_join=" + token}});
    EXPECT_EQ(PostForm(client, "/account/join/", with(good, std::string(32, 'a'))).status, 403);
    EXPECT_EQ(Login("dough@example.com", "long-enough")["status"], "100") << "none of them made an account";

    // The rows run in order against one store. The crust address is refused four times before the
    // row that succeeds, which shows that a refused form leaves no account behind. The next row
    // repeats the address in capitals and must be refused, so addresses are compared without
    // regard to case.
    const struct {
        FormFields fields;
        int status;
        const char* shown;
    } joins[] = {
        {{{"email", "not-an-address"}, {"screenname", "X"}, {"password", "long-enough"}}, 400, "not an e-mail"},
        {{{"email", "crust@example.com"}, {"screenname", "X"}, {"password", "short"}}, 400, "more than 6"},
        // Six characters are twelve bytes here: still too short.
        {{{"email", "crust@example.com"},
          {"screenname", "X"},
          {"password", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}},
         400,
         "more than 6"},
        {{{"email", "crust@example.com"}, {"screenname", std::string(33, 'x')}, {"password", "long-enough"}},
         400,
         "screen name"},
        {{{"email", "crust@example.com"}, {"screenname", "  "}, {"password", "long-enough"}}, 400, "screen name"},
        {{{"email", "crust@example.com"}, {"screenname", "<b>Crust</b>"}, {"password", "long-enough"}},
         200,
         "&lt;b&gt;Crust&lt;/b&gt;"},
        {{{"email", "CRUST@example.com"}, {"screenname", "Again"}, {"password", "long-enough"}},
         400,
         "has an account already"},
        // 32 characters of two bytes each, and seven of them a password.
        {{{"email", "creme@example.com"},
          {"screenname",
           [] {
               std::string name;
               // The name comes to 64 bytes but 32 characters and is accepted, while 33 plain
               // letters were refused above: the limit counts characters, not bytes.
               for (int i = 0; i < 32; ++i) name += "\xC3\xA8";
               return name;
           }()},
          {"password", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}},
         200,
         "Welcome"},
    };
    for (const auto& join : joins) {
        FormAnswer answer = PostForm(client, "/account/join/", with(join.fields, token));
        EXPECT_EQ(answer.status, join.status) << join.shown;
        EXPECT_NE(answer.body.find(join.shown), std::string::npos) << answer.body;
        EXPECT_EQ(answer.body.find("<b>Crust"), std::string::npos) << "text from the form is escaped";
    }

    // The password is right, so 600 comes from the missing verification alone.
    EXPECT_EQ(Login("crust@example.com", "long-enough")["status"], "600");
    // Runs as a separate process on the store the server has open. The next login must see the
    // change without a restart.
    ServerCommand verify = ServerCommand::Run({"account-verify", "crust@example.com", "--store", store_});
    ASSERT_EQ(verify.exitCode, 0) << verify.output;
    nlohmann::json login = Login("crust@example.com", "long-enough");
    EXPECT_EQ(login["status"], "700");
    // The name is stored as typed. Escaping belongs to the HTML page and must not show up in the
    // JSON answer.
    EXPECT_EQ(login["screenname"], "<b>Crust</b>");
    EXPECT_EQ(ServerCommand::Run({"account-verify", "nobody@example.com", "--store", store_}).exitCode, 1);
}

TEST_F(AccountServiceTest, MalformedRequestsAreRefused) {
    // Shared by the passkeyLogin rows, so that the user id is the field at fault in them.
    const std::string token = *AccountBook::TokenFor(1, kDevice, kProduct, "0123456789abcdef0123456789abcdef");
    // Each row spoils one thing in a request that is otherwise complete. The address with a NUL is
    // built with an explicit length of 17 (15 characters, the NUL and one more), since a plain C
    // string would end at the NUL and turn into a valid address.
    const struct {
        const char* script;
        FormFields fields;
        const char* why;
    } cases[] = {
        {"login.php",
         {{"email", Enc("rye@example.com")}, {"password", Enc(kPassword)}, {"device_id", kDevice}},
         "no product"},
        {"login.php",
         {{"email", "rye@example.com"}, {"password", Enc(kPassword)}, {"device_id", kDevice}, {"product", kProduct}},
         "e-mail in plain"},
        {"login.php",
         {{"email", Enc("rye@example.com")},
          {"password", Enc(kPassword)},
          {"device_id", "has space"},
          {"product", kProduct}},
         "a device id with a space"},
        {"login.php",
         {{"email", Enc(std::string("rye@example.com\0x", 17))},
          {"password", Enc(kPassword)},
          {"device_id", kDevice},
          {"product", kProduct}},
         "a NUL in the address"},
        {"login.php",
         {{"email", Enc("\xC0\xAF@example.com")},
          {"password", Enc(kPassword)},
          {"device_id", kDevice},
          {"product", kProduct}},
         "an address that is not UTF-8"},
        {"passkeyLogin.php",
         {{"user_id", "1"}, {"communication_token", token}, {"product", kProduct}, {"device_id", kDevice}},
         "user id in plain"},
        {"passkeyLogin.php",
         {{"user_id", Enc("-1")}, {"communication_token", token}, {"product", kProduct}, {"device_id", kDevice}},
         "a negative user id"},
        {"passkeyLogin.php",
         {{"user_id", Enc("1 OR 1=1")}, {"communication_token", token}, {"product", kProduct}, {"device_id", kDevice}},
         "not a number"},
        {"logout.php", {{"user_id", Enc("1")}, {"product", kProduct}, {"device_id", kDevice}}, "no token"},
    };
    for (const auto& c : cases) {
        FormAnswer answer = PostForm(server_->Port(), std::string("//AccountScripts/") + c.script, c.fields);
        EXPECT_EQ(answer.status, 400) << c.why;
    }
    EXPECT_EQ(Login("rye@example.com", kPassword)["status"], "700") << "still serving";
}

TEST(AccountAdmin, AccountAddTakesThePasswordFromStandardInputOnly) {
    TempDir dir;
    const std::string store = (dir.Path() / "store.sqlite").string();
    // Exit code 2 stands for unusable arguments or password, 1 for an address already taken. The
    // rows share a store: the third creates the account, so the fourth, the same address in
    // capitals, collides with it. Six characters are too few and seven are enough.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int exitCode;
    } cases[] = {
        {{"account-add", "a@example.com", "A", "--store", store}, "", 2},         // no password
        {{"account-add", "a@example.com", "A", "--store", store}, "sixsix\n", 2}, // 6 characters
        {{"account-add", "a@example.com", "A", "--store", store, "--hash-iterations", "1000"}, "seven77\n", 0},
        {{"account-add", "A@EXAMPLE.COM", "B", "--store", store, "--hash-iterations", "1000"}, "seven77\n", 1},
        {{"account-add", "b@example.com", "--store", store}, "seven77\n", 2},
        {{"account-add", "b@example.com", "B", "--store", store, "--per-device"}, "seven77\n", 2},
    };
    for (const auto& c : cases) {
        ServerCommand run = ServerCommand::Run(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_EQ(run.output.find("seven77"), std::string::npos);
    }
}

// Runs the binary on a pseudo-terminal, because a pipe has no echo and could not show whether the
// typed text is hidden.
TEST(AccountAdmin, OnATerminalTheSecretIsAskedForAndNotEchoed) {
    TempDir dir;
    const std::string store = (dir.Path() / "store.sqlite").string();
    const std::string binary = BAKERY_BINARY_DIR "/bakery-server";
    for (const auto& [command, secret] :
         {std::pair<std::vector<std::string>, std::string>{
              {"account-add", "t@example.com", "T", "--hash-iterations", "1000"}, "terminal-secret"},
          {{"code-add", "LEVEL_UP"}, "TYPED CODE"}}) {
        std::vector<std::string> words = command;
        words.insert(words.begin(), binary);
        words.insert(words.end(), {"--store", store});
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The pointers refer into words, which must not change from here until execv. The
            // closing null marks the end of the list for it.
            std::vector<char*> argv;
            for (auto& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            // _exit leaves without running the exit handlers or flushing the buffers copied from
            // the test process. If execv fails, the status 127 reaches the parent and fails the
            // check there.
            _exit(127);
        }
        std::string seen;
        // Collects output until the time is up or the terminal closes. Polling in steps of 50 ms
        // keeps a silent child from holding the loop past its limit.
        auto readFor = [&](double seconds) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
            char buffer[512];
            while (std::chrono::steady_clock::now() < until) {
                pollfd p{terminal, POLLIN, 0};
                if (poll(&p, 1, 50) <= 0) continue;
                const ssize_t n = read(terminal, buffer, sizeof buffer);
                // Once the child has exited and its side is closed, read gives an error or zero,
                // so the wait ends early.
                if (n <= 0) break;
                seen.append(buffer, static_cast<std::size_t>(n));
            }
        };
        readFor(1.0); // the prompt, and the echo turned off before anything is typed
        const std::string line = secret + "\n";
        ASSERT_EQ(write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // Output is drained before waitpid, which has no time limit: a child stuck on a full
        // terminal buffer would never exit.
        readFor(3.0);
        int status = 0;
        waitpid(child, &status, 0);
        close(terminal);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << seen;
        EXPECT_NE(seen.find(": "), std::string::npos) << "asked for: " << seen;
        // A terminal with echo on sends typed text back to this side, so the secret would turn up
        // in seen.
        EXPECT_EQ(seen.find(secret), std::string::npos) << "echoed: " << seen;
    }
}
