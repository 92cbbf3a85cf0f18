// The save services of a real bakery-server: who may send, list and fetch an
// account's copies, and which files it keeps.
#include "FormPost.h"
#include "ServerCommand.h"

#include "server/AccountBook.h"
#include "server/SaveSnapshotCheck.h"
#include "server/ServerCipher.h"
#include "platform/crypto/Base64.h"
#include "platform/net/HttpRequest.h"
#include "support/RawHttp.h"
#include "support/SaveMaker.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace bakery;
using namespace bakery::test;

namespace {

const std::string kKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
const std::string kProduct = "amber-hollow";
const std::string kDevice = "Q7W8E9R0T1Y2U3I4O5P6A7S8D9F0G1H2";

// The server is started without a key argument, so kKey must equal the key it works with; it reads
// these fields and enciphers its sign-in answer under the same one.
std::string Enc(const std::string& text) { return *ServerCipher::Encrypt(text, kKey); }

struct Session {
    int64_t userId = 0;
    std::string passKey;
    // The token is built anew from passKey on each call, so a Session with a replaced key signs
    // with that key. The user id travels enciphered, product and device as plain text.
    FormFields Fields() const {
        return {{"user_id", Enc(std::to_string(userId))},
                {"communication_token", *AccountBook::TokenFor(userId, kDevice, kProduct, passKey)},
                {"product", kProduct},
                {"device_id", kDevice}};
    }
};

class AccountSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = (dir_.Path() / "store.sqlite").string();
        for (const char* email : {"rye@example.com", "spelt@example.com"}) {
            // Both accounts are added to the store file before the server starts on it. The
            // password is handed over apart from the argument list, and SignIn has to use the same
            // text without the line end.
            ServerCommand added = ServerCommand::Run(
                {"account-add", email, "Baker", "--verified", "--hash-iterations", "1000", "--store", store_},
                "sour-dough-starter\n");
            ASSERT_EQ(added.exitCode, 0) << added.output;
        }
        // Port 0 lets the system pick a free port, so test runs side by side do not collide;
        // Port() then tells which one it was.
        server_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--store", store_, "--hash-iterations", "1000"});
        ASSERT_NE(server_->Port(), 0);
        rye_ = SignIn("rye@example.com");
        // These values come back in the tests: 1234 dollars and 56 cents as 123456 cents, 5400
        // seconds as 1h30m. PlayerNewGame marks that the file holds a game; a file without it is
        // refused.
        save_ = MakeSaveFile(dir_.Path(), "game.sqlite",
                             {{"PlayerNewGame", 1},
                              {"PlayerLevel", 7},
                              {"PlayerMoneyDollars", 1234},
                              {"PlayerMoneyCents", 56},
                              {"PlayerPlaySeconds", 5400}});
    }

    Session SignIn(const std::string& email) {
        FormAnswer answer = PostForm(server_->Port(), "//AccountScripts/login.php",
                                     {{"email", Enc(email)},
                                      {"password", Enc("sour-dough-starter")},
                                      {"device_id", kDevice},
                                      {"product", kProduct}});
        // The answer is one enciphered JSON text. The user id in it is a string, hence the
        // conversion; a body that is not JSON throws and ends the test.
        auto json = nlohmann::json::parse(*ServerCipher::Decrypt(answer.body, kKey));
        EXPECT_EQ(json["status"], "700");
        return {std::stoll(json["userid"].get<std::string>()), json["passkey"].get<std::string>()};
    }

    // The upload's request as the game makes it: the file as the body, the fields as headers.
    std::string UploadRequest(const Session& who, const std::string& bytes, int64_t base, size_t sent) {
        // Content-Length always states the full size, even if `sent` is smaller. That is how a
        // caller makes an upload that breaks off: the server expects more bytes than arrive.
        std::string request = "POST //AccountScripts/saveUpload.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                              "Connection: close\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                              std::to_string(bytes.size()) + "\r\n";
        for (const auto& [name, value] : who.Fields())
            request += HttpRequest::FieldHeader(name) + ": " + value + "\r\n";
        // base is the id of the copy this game was built on, or 0 for none. The empty line after
        // it ends the headers.
        request += HttpRequest::FieldHeader("base") + ": " + std::to_string(base) + "\r\n\r\n";
        return request + bytes.substr(0, sent);
    }

    FormAnswer Upload(const Session& who, const std::string& bytes, int64_t base = 0) {
        const std::string answer = RawHttp::Exchange(server_->Port(), UploadRequest(who, bytes, base, bytes.size()),
                                                     20);
        // The body starts four characters after the first empty line; an answer that has none
        // yields an empty body.
        const size_t body = answer.find("\r\n\r\n");
        return {RawHttp::StatusOf(answer), body == std::string::npos ? "" : answer.substr(body + 4)};
    }

    nlohmann::json List(const Session& who) {
        FormAnswer answer = PostForm(server_->Port(), "//AccountScripts/saveList.php", who.Fields());
        EXPECT_EQ(answer.status, 200) << answer.body;
        // Parsing without exceptions turns a bad body into a discarded value, so the failed status
        // check above is reported and the test is not ended by a throw.
        return nlohmann::json::parse(answer.body, nullptr, false);
    }

    // Members are destroyed in reverse order, so server_ goes before the folder that holds its
    // store.
    TempDir dir_;
    std::string store_, save_;
    std::unique_ptr<ServerProcess> server_;
    Session rye_;
};

TEST_F(AccountSavesTest, ACopyGoesUpIsListedWithWhatItHoldsAndComesBackWhole) {
    FormAnswer sent = Upload(rye_, FileBytes(save_));
    ASSERT_EQ(sent.status, 200) << sent.body;
    // Success is "1|" followed by the new copy's id, so the id starts at the third character.
    ASSERT_EQ(sent.body.rfind("1|", 0), 0u) << sent.body;
    const std::string id = sent.body.substr(2);

    const nlohmann::json listed = List(rye_);
    ASSERT_EQ(listed["saves"].size(), 1u) << listed.dump();
    const nlohmann::json& copy = listed["saves"][0];
    EXPECT_EQ(std::to_string(copy["id"].get<int64_t>()), id);
    EXPECT_EQ(copy["level"], 7);
    EXPECT_EQ(copy["cashCents"], 123456);
    EXPECT_EQ(copy["playedSeconds"], 5400);

    FormFields fetch = rye_.Fields();
    fetch.emplace_back("save_id", id);
    FormAnswer fetched = PostForm(server_->Port(), "//AccountScripts/saveDownload.php", fetch);
    ASSERT_EQ(fetched.status, 200);
    // The file is sent back as Base64 and must match the upload byte for byte.
    EXPECT_EQ(*Base64::Decode(fetched.body), FileBytes(save_));

    // Another account sees none of it, not even by number.
    const Session spelt = SignIn("spelt@example.com");
    EXPECT_TRUE(List(spelt)["saves"].empty());
    FormFields theirs = spelt.Fields();
    // This account is properly signed in and names a copy that exists, so the 404 can only come
    // from the copy belonging to someone else.
    theirs.emplace_back("save_id", id);
    EXPECT_EQ(PostForm(server_->Port(), "//AccountScripts/saveDownload.php", theirs).status, 404);
}

TEST_F(AccountSavesTest, AStaleKeyAndAnUnknownAccountGetTheSameRefusal) {
    // The two-minute check replaces the key: the old one no longer signs anything.
    FormAnswer renewed = PostForm(server_->Port(), "//AccountScripts/passkeyLogin.php", rye_.Fields());
    ASSERT_EQ(renewed.body.rfind("1|", 0), 0u) << renewed.body;
    const Session stale = rye_;
    // The renewed key comes after "1|" and is enciphered. The copy in stale keeps the old key,
    // while current has the same user with the new one.
    const Session current{rye_.userId, *ServerCipher::Decrypt(renewed.body.substr(2), kKey)};
    // No account with this id was made in SetUp; the pass key is just a well-formed one.
    const Session nobody{9999, rye_.passKey};

    const std::string bytes = FileBytes(save_);
    // Both must get the same status and body, so the answer does not tell whether an account
    // exists.
    for (const Session& who : {stale, nobody}) {
        SCOPED_TRACE(who.userId);
        const FormAnswer up = Upload(who, bytes);
        EXPECT_EQ(up.status, 403);
        EXPECT_EQ(up.body, "0");
        const FormAnswer list = PostForm(server_->Port(), "//AccountScripts/saveList.php", who.Fields());
        EXPECT_EQ(list.status, 403);
        EXPECT_EQ(list.body, "0");
    }
    // The one copy listed afterwards is this upload, so the refused ones left nothing behind. The
    // same key signs both calls: uploading does not replace it as the pass key check does.
    EXPECT_EQ(Upload(current, bytes).status, 200);
    EXPECT_EQ(List(current)["saves"].size(), 1u);
}

TEST_F(AccountSavesTest, OversizedDamagedAndGamelessFilesAreRefusedAndTheGoodCopyStays) {
    ASSERT_EQ(Upload(rye_, FileBytes(save_)).status, 200);
    const int64_t good = List(rye_)["saves"][0]["id"];

    std::string damaged = FileBytes(save_);
    // Changes every seventh byte from offset 100 on. An SQLite file header is 100 bytes long, so
    // the file still looks like a database at its start and the damage has to be found further in.
    for (size_t i = 100; i < damaged.size(); i += 7) damaged[i] = char(damaged[i] ^ 0x5A);
    const std::string gameless = FileBytes(MakeSaveFile(dir_.Path(), "empty.sqlite", {{"PlayerLevel", 3}}));
    // The top level is 100, so 250 is a value the game cannot produce although the file itself is
    // sound.
    const std::string outOfRange = FileBytes(
        MakeSaveFile(dir_.Path(), "edited.sqlite", {{"PlayerNewGame", 1}, {"PlayerLevel", 250}}));
    std::string oversized = FileBytes(save_);
    // One byte over the limit is the smallest size that must be refused, and it gets 413 where the
    // other bad files get 422.
    oversized.resize(SaveSnapshotCheck::kMaxBytes + 1, '\0');
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"damaged", damaged, 422},
        {"not a save", std::string(5000, 'x'), 422},
        {"no game in it", gameless, 422},
        {"a level past the top", outOfRange, 422},
        {"empty", "", 422},
        {"oversized", oversized, 413},
    };
    for (const Case& c : cases) {
        // Sent with the id of the copy the account holds, so the refusal comes from the file and
        // not from a wrong base, which is answered with 409.
        const FormAnswer up = Upload(rye_, c.bytes, good);
        EXPECT_EQ(up.status, c.status) << c.what << ": " << up.body;
    }
    // Based on no copy while the account holds one: another machine's game would be hidden.
    EXPECT_EQ(Upload(rye_, FileBytes(save_), 0).status, 409);

    const nlohmann::json listed = List(rye_);
    ASSERT_EQ(listed["saves"].size(), 1u);
    EXPECT_EQ(listed["saves"][0]["id"], good);
}

TEST_F(AccountSavesTest, AnUploadCutShortKeepsNothingOfIt) {
    ASSERT_EQ(Upload(rye_, FileBytes(save_)).status, 200);
    const int64_t good = List(rye_)["saves"][0]["id"];
    const std::string bytes = FileBytes(save_);
    // Half the file, then the connection closes: the game was killed mid-upload.
    const std::string request = UploadRequest(rye_, bytes, good, bytes.size() / 2);
    RawHttp::Exchange(server_->Port(), request, 2.0);

    const nlohmann::json listed = List(rye_);
    ASSERT_EQ(listed["saves"].size(), 1u);
    // The base was right, so a complete file would have been accepted; the old id alone in the
    // list shows that the half file was not kept.
    EXPECT_EQ(listed["saves"][0]["id"], good);
}

TEST_F(AccountSavesTest, AdminCommandsListAndRemoveAnAccountsCopies) {
    ASSERT_EQ(Upload(rye_, FileBytes(save_)).status, 200);
    const int64_t first = List(rye_)["saves"][0]["id"];
    // The second upload names the first as its base, as it must while the account holds a copy.
    // The account now has two, one for each kind of removal below.
    ASSERT_EQ(Upload(rye_, FileBytes(save_), first).status, 200);

    // The command works on the store file while the server still has it open, and finds the
    // account whatever the case of the address.
    ServerCommand listed = ServerCommand::Run({"account-saves", "RYE@example.com", "--store", store_});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_NE(listed.output.find("level 7  $1234.56  played 1h30m"), std::string::npos) << listed.output;

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // The rows run in order on one store. The first removal takes one of the two copies, its
    // repeat finds nothing, and "all" then removes the one left. Exit code 1 means the account or
    // save was not found, 2 that the arguments were wrong.
    const Case cases[] = {
        {{"account-save-remove", "rye@example.com", std::to_string(first)}, 0, "removed 1 save"},
        {{"account-save-remove", "rye@example.com", std::to_string(first)}, 1, "holds no save"},
        {{"account-save-remove", "nobody@example.com", "all"}, 1, "no account"},
        {{"account-save-remove", "rye@example.com", "some"}, 2, "or all"},
        {{"account-saves", "rye@example.com", "extra"}, 2, "takes 1 argument"},
        {{"account-save-remove", "rye@example.com", "all"}, 0, "removed 1 save"},
        {{"account-saves", "rye@example.com"}, 0, "no saves"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The store path is added to each row, so the "extra" case still has exactly one argument
        // too many.
        args.insert(args.end(), {"--store", store_});
        ServerCommand run = ServerCommand::Run(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
