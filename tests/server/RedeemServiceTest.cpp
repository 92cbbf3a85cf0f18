#include "FormPost.h"
#include "ServerCommand.h"
#include "StoreFile.h"

#include "server/ServerCipher.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace bakery;
using namespace bakery::test;

namespace {

// Has to equal the key the server uses when it is started without --redeem-key, as it is here.
const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
const char* kPath = "/scripts/redeem/process-code.php";

std::string Enc(const std::string& text, const std::string& key = kRedeemKey) {
    // The result is dereferenced unchecked, so the key must have a length the cipher accepts; both
    // keys used here have 32 characters.
    return *ServerCipher::Encrypt(text, key);
}

// What the game shows: the decrypted answer word, or the status when it is an error.
std::string Redeem(int port, const std::string& code, const std::string& device) {
    FormAnswer answer = PostForm(port, kPath, {{"device_id", Enc(device)}, {"code", Enc(code)}});
    if (answer.status != 200) return "HTTP " + std::to_string(answer.status);
    auto word = ServerCipher::Decrypt(answer.body, kRedeemKey);
    // A body that does not decrypt is returned with a label, so a failed comparison shows what the
    // server really sent.
    return word ? *word : "undecipherable: " + answer.body;
}

std::vector<std::string> AllLines(ServerProcess& server) {
    std::vector<std::string> lines;
    // Takes lines until NextLine gives back an empty text, waiting up to 0.2 for each, so the
    // server can still be running.
    for (std::string line; !(line = server.NextLine("", 0.2)).empty();) lines.push_back(line);
    return lines;
}

} // namespace

TEST(RedeemService, CodesAddedByTheAdminCommandAreRedeemedAsTheirRewardWordOnce) {
    TempDir dir;
    const std::string store = (dir.Path() / "store.sqlite").string();
    ServerProcess server({"--port", "0", "--store", store});
    ASSERT_NE(server.Port(), 0);
    // Added while the server runs: the server reads the store, it does not cache it.
    for (const std::vector<std::string>& add : {std::vector<std::string>{"code-add", "SPRING", "ADD_MONEY_1000"},
                                                {"code-add", "bread for all", "LEVEL_UP", "--per-device"}}) {
        std::vector<std::string> args = add;
        args.insert(args.end(), {"--store", store});
        ServerCommand added = ServerCommand::AddCode(args);
        ASSERT_EQ(added.exitCode, 0) << added.output;
        EXPECT_EQ(added.output.find(add[1]), std::string::npos) << "the code is not echoed";
    }
    const struct {
        const char* code;
        const char* device;
        const char* answer;
    } steps[] = {
        {"SPRING", "3f1c2a8e-0b7d-4c55-9a10-6e2f4d8b7c01", "ADD_MONEY_1000"},
        {"SPRING", "3f1c2a8e-0b7d-4c55-9a10-6e2f4d8b7c01", "USED"},
        {"SPRING", "9d0e1f2a-3b4c-4d5e-8f60-7a8b9c0d1e2f", "USED"},
        {"spring", "9d0e1f2a-3b4c-4d5e-8f60-7a8b9c0d1e2f", "INVALID"},
        {"bread for all", "3f1c2a8e-0b7d-4c55-9a10-6e2f4d8b7c01", "LEVEL_UP"},
        {"bread for all", "9d0e1f2a-3b4c-4d5e-8f60-7a8b9c0d1e2f", "LEVEL_UP"},
        {"bread for all", "9d0e1f2a-3b4c-4d5e-8f60-7a8b9c0d1e2f", "USED"},
        {"NO SUCH CODE", "9d0e1f2a-3b4c-4d5e-8f60-7a8b9c0d1e2f", "INVALID"},
    };
    for (const auto& step : steps) EXPECT_EQ(Redeem(server.Port(), step.code, step.device), step.answer) << step.code;

    const std::string stored = StoreFileBytes(store);
    EXPECT_NE(stored.find("ADD_MONEY_1000"), std::string::npos) << "the store file was read";
    for (const char* secret : {"SPRING", "bread for all", "3f1c2a8e", "9d0e1f2a"})
        EXPECT_EQ(stored.find(secret), std::string::npos) << "stored in the clear: " << secret;

    // The log says what happened, never which code or device.
    std::vector<std::string> lines = AllLines(server);
    EXPECT_GE(lines.size(), std::size(steps));
    for (const std::string& line : lines) {
        for (const char* secret : {"SPRING", "spring", "bread for all", "3f1c2a8e", "9d0e1f2a"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& step : steps) EXPECT_EQ(line.find(Enc(step.code)), std::string::npos) << line;
    }
}

TEST(RedeemService, TheAdminCommandRefusesMistakes) {
    TempDir dir;
    const std::string store = (dir.Path() / "store.sqlite").string();
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"code-add", "A", "ADD_MONEY_5", "--store", store}, 2},   // not a reward the game knows
        {{"code-add", "A", "add_money_100", "--store", store}, 2}, // the words are exact
        {{"code-add", "", "LEVEL_UP", "--store", store}, 2},
        {{"code-add", "A", "LEVEL_UP"}, 2}, // no store given
        {{"code-add", "A", "LEVEL_UP", "--store", store, "--database", "host=/nowhere"}, 2},
        {{"code-add", "A", "LEVEL_UP", "--store", store, "--verified"}, 2},
        {{"code-add", "A", "--store", store}, 2},
        {{"code-add", "A", "LEVEL_UP", "--store", store}, 0},
        {{"code-add", "A", "ADD_MONEY_100", "--store", store}, 1}, // the code exists already
        {{"code-add", "B", "LEVEL_UP", "--store", (dir.Path() / "no" / "such" / "dir" / "s").string()}, 1},
    };
    for (const auto& c : cases) {
        ServerCommand run = ServerCommand::AddCode(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    }
    // A code on the command line is seen by every user of the machine (ps) and kept in
    // the shell's history: it is refused, and the one from standard input is taken.
    EXPECT_EQ(ServerCommand::Run({"code-add", "SEEN", "LEVEL_UP", "--store", store}, "SEEN\n").exitCode, 2);
    EXPECT_EQ(ServerCommand::Run({"code-add", "LEVEL_UP", "--store", store}, "SPOKEN SOFTLY\r\n").exitCode, 0);
    EXPECT_EQ(ServerCommand::Run({"code-add", "LEVEL_UP", "--store", store}, "SPOKEN SOFTLY\n").exitCode, 1)
        << "the same code again, its line end aside";
}

TEST(RedeemService, MalformedOrHostileRequestsAreRefusedAndTheServerGoesOn) {
    ServerProcess server({"--port", "0"});
    ASSERT_NE(server.Port(), 0);
    const std::string device = Enc("device"), code = Enc("CODE");
    // The rows cover missing and doubled fields, values that are not cipher text, a foreign key,
    // an empty device and oversized values. The binary row gives its length explicitly, since a
    // plain C string would end at the leading zero byte.
    const struct {
        FormFields fields;
        const char* why;
    } cases[] = {
        {{}, "no fields"},
        {{{"device_id", device}}, "no code"},
        {{{"code", code}}, "no device"},
        {{{"device_id", device}, {"code", code}, {"code", Enc("OTHER")}}, "two codes"},
        {{{"device_id", "device"}, {"code", code}}, "device in plain"},
        {{{"device_id", device}, {"code", "CODE"}}, "code in plain"},
        {{{"device_id", Enc("device", "7c1e5f03ab8d4e62b90f1a7d3c5e8b24")}, {"code", code}}, "the wrong key"},
        {{{"device_id", Enc("")}, {"code", code}}, "an empty device"},
        {{{"device_id", device}, {"code", std::string(3000, 'A')}}, "a long code"},
        {{{"device_id", device}, {"code", std::string(100000, 'A')}}, "a form larger than the server takes"},
        {{{"device_id", device}, {"code", std::string("\0\xff\xfe", 3)}}, "binary"},
    };
    for (const auto& c : cases) {
        FormAnswer answer = PostForm(server.Port(), kPath, c.fields);
        // Only the 4xx range passes: a 5xx would mean that bad input was treated as a failure of
        // the server itself.
        EXPECT_GE(answer.status, 400) << c.why;
        EXPECT_LT(answer.status, 500) << c.why;
    }
    // A well-formed request for an unknown code still gets its encrypted answer, so decryption and
    // lookup work after the bad requests.
    EXPECT_EQ(Redeem(server.Port(), "CODE", "device"), "INVALID") << "still serving";
}
