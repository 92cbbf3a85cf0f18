// The real program, headless, against a loopback stand-in for the maker's redeem and
// account services: the screens a player uses, from tap to reward.
#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "online/OnlineFixture.h"
#include "online/Security.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

std::string Script(const char* name) { return std::string(BAKERY_SOURCE_DIR) + "/tests/scripts/" + name; }

} // namespace

// The fake service pays for one word only, GIFT100; a code it cannot read or does not know is
// answered NOPE. Request and reply both use the redeem key chain, so the reward depends on the
// program enciphering and deciphering with that same key.
TEST(OnlineScript, ARedeemCodeTypedInTheMenuPopupPaysOut) {
    FakeServer server;
    server.On("/scripts/redeem/process-code.php", [](const httplib::Request& req, httplib::Response& res) {
        Result<std::string> code = Security::Decrypt(FormField(req, "code"), Security::KeyChain::RedeemCodeSubmission);
        const std::string word = code && *code == "GIFT100" ? "ADD_MONEY_100" : "NOPE";
        res.set_content(*Security::Encrypt(word, Security::KeyChain::RedeemCodeSubmission), "text/plain");
    });
    TempDir dir;
    // The settings file must be written before the run starts, because it is how the program
    // learns this server's address.
    dir.Write("config/settings.json", R"({"serverUrl": ")" + server.Url() + R"("})");
    const ProgramRun r = Bakery("--headless --data-dir " + dir.Path().string() + " --script " +
                                Script("redeem_from_menu.txt"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("GIFT100"), std::string::npos) << "the code is not logged";
    // Counted on the server's side: the code crossed the wire exactly once, whatever the program
    // printed.
    EXPECT_EQ(server.Bodies("/scripts/redeem/process-code.php").size(), 1u);
}

TEST(OnlineScript, SignInLeadsThroughMainSceneIntoTheBakery) {
    FakeServer server;
    // The double slash belongs to the path. The account address is by default the server URL with
    // a slash added, so a handler under a single slash would not match.
    server.On("//AccountScripts/login.php", [](const httplib::Request& req, httplib::Response& res) {
        // Account fields use the default key chain, chosen by leaving out the second argument.
        const bool ok = *Security::Decrypt(FormField(req, "password")) == "correct horse";
        // Status 700 brings the user id, screen name and pass key with it; the refusal, 200,
        // carries nothing but the status.
        const nlohmann::json j = ok ? nlohmann::json{{"status", "700"},
                                                     {"userid", "42"},
                                                     {"screenname", "Baker Bob"},
                                                     {"passkey", "KEY0KEY0KEY0KEY0"}}
                                    : nlohmann::json{{"status", "200"}};
        res.set_content(*Security::Encrypt(j.dump()), "text/plain");
    });
    TempDir dir;
    dir.Write("config/settings.json", R"({"serverUrl": ")" + server.Url() + R"("})");
    const ProgramRun r = Bakery("--headless --login --data-dir " + dir.Path().string() + " --script " +
                                Script("login_and_play.txt"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("correct horse"), std::string::npos) << "the password is not logged";
}
