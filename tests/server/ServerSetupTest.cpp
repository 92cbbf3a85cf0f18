#include "FormPost.h"
#include "PostgresInstance.h"
#include "ServerCommand.h"

#include "server/ServerCipher.h"
#include "server/ServerOptions.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace bakery;
using namespace bakery::test;

namespace {

const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";

std::string RedeemWord(httplib::Client& client, const std::string& key, const std::string& code) {
    FormAnswer answer = PostForm(
        client, "/scripts/redeem/process-code.php",
        {{"device_id", *ServerCipher::Encrypt("dev", key)}, {"code", *ServerCipher::Encrypt(code, key)}});
    if (answer.status != 200) return "HTTP " + std::to_string(answer.status);
    auto word = ServerCipher::Decrypt(answer.body, key);
    return word ? *word : "undecipherable";
}

} // namespace

TEST(ServerSetup, OptionMistakesStopTheServerWithUsage) {
    // Certificate and key are only accepted as a pair, so either one alone is a mistake. The
    // redeem key in the fourth row has 33 characters, one more than the longest AES key.
    const std::vector<std::string> cases[] = {
        {"--tls-cert", "cert.pem"},
        {"--tls-key", "key.pem"},
        {"--default-key", "too short"},
        {"--redeem-key", "0123456789abcdef0123456789abcdef0"},
        {"--hash-iterations", "10"},
        {"--hash-iterations", "many"},
        {"--store", "a.sqlite", "--database", "host=/tmp"},
    };
    for (const auto& args : cases) {
        ServerCommand run = ServerCommand::Run(args);
        EXPECT_EQ(run.exitCode, 2) << args[0] << ": " << run.output;
        EXPECT_NE(run.output.find("usage:"), std::string::npos);
    }
    // The options are well formed here, so the exit code is 1 and not 2. Nobody, not even root,
    // can create folders under /proc, which makes the failure certain.
    ServerCommand unusable = ServerCommand::Run({"--port", "0", "--store", "/proc/no/such/folder/store.sqlite"});
    EXPECT_EQ(unusable.exitCode, 1) << unusable.output;
    EXPECT_NE(unusable.output.find("cannot open the store"), std::string::npos) << unusable.output;
}

TEST(ServerSetup, EveryOptionIsInTheHelpAndTheManualPage) {
    ServerCommand help = ServerCommand::Run({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    std::ifstream file(BAKERY_SOURCE_DIR "/dist/bakery-server.8");
    const std::string manual{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(manual.empty());
    const std::vector<std::string> names = ServerOptions::Names();
    EXPECT_GT(names.size(), 25u);
    for (const std::string& name : names) {
        std::string roff;
        for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(help.output.find(name + " "), std::string::npos) << name << " in --help";
        EXPECT_NE(manual.find(roff), std::string::npos) << name << " in the manual page";
    }
    // Each limit takes its value, and a value outside its range stops the server.
    for (const std::string& name : names) {
        const bool limit = name.find("seconds") != std::string::npos || name.find("bytes") != std::string::npos;
        if (!limit) continue;
        ServerCommand wrong = ServerCommand::Run({name, "-5"});
        EXPECT_EQ(wrong.exitCode, 2) << name << ": " << wrong.output;
        EXPECT_NE(wrong.output.find(name + " needs a number"), std::string::npos) << wrong.output;
    }
}

TEST(ServerSetup, KeyTextsAreOptionsWithTheGamesDefaults) {
    ServerProcess plain({"--port", "0"});
    // 26 letters and 6 digits make 32 characters, a valid key length.
    ServerProcess custom({"--port", "0", "--redeem-key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"});
    ASSERT_NE(plain.Port(), 0);
    ASSERT_NE(custom.Port(), 0);
    httplib::Client a("127.0.0.1", plain.Port()), b("127.0.0.1", custom.Port());
    EXPECT_EQ(RedeemWord(a, kRedeemKey, "X"), "INVALID");
    // Under its own key the server cannot decrypt a request made with the default one, and refuses
    // it. The next line shows that the same request works with the right key.
    EXPECT_EQ(RedeemWord(b, kRedeemKey, "X"), "HTTP 400");
    EXPECT_EQ(RedeemWord(b, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "X"), "INVALID");
}

TEST(ServerSetup, ServesHttpsWithTheCertificateItIsGiven) {
    TempDir dir;
    const std::string cert = (dir.Path() / "cert.pem").string(), key = (dir.Path() / "key.pem").string();
    // The address must be in subjectAltName for the client to accept the certificate for
    // 127.0.0.1. With -nodes the key file has no pass phrase, so the server can load it
    // unattended.
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "the openssl command line made no certificate";

    ServerProcess server({"--port", "0", "--tls-cert", cert, "--tls-key", key});
    ASSERT_NE(server.Port(), 0);
    httplib::Client secure("https://127.0.0.1:" + std::to_string(server.Port()));
    // The certificate is self-signed, so it acts as its own authority and full verification can
    // stay on.
    secure.set_ca_cert_path(cert.c_str());
    secure.enable_server_certificate_verification(true);
    secure.set_connection_timeout(5);
    auto time = secure.Get("/scripts/universal/gettime.php");
    ASSERT_TRUE(time) << httplib::to_string(time.error());
    EXPECT_EQ(time->status, 200);
    EXPECT_FALSE(time->body.empty());
    EXPECT_EQ(RedeemWord(secure, kRedeemKey, "NONE"), "INVALID");

    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_connection_timeout(2);
    plain.set_read_timeout(2);
    auto refused = plain.Get("/scripts/universal/gettime.php");
    // Either outcome is accepted, a broken connection or an answer other than 200, since a TLS
    // port may react to plain HTTP in both ways.
    EXPECT_TRUE(!refused || refused->status != 200) << "plain HTTP is not served on the TLS port";

    // The file exists but holds no private key, so the failure comes while loading it: exit code
    // 1, not the 2 of an option mistake.
    ServerCommand wrongKey = ServerCommand::Run({"--port", "0", "--tls-cert", cert, "--tls-key", cert});
    EXPECT_EQ(wrongKey.exitCode, 1) << wrongKey.output;
}

class SharedStore : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedStore, TwoServersAndTheAdminCommandsWorkOnOneStore) {
    TempDir dir;
    std::vector<std::string> store = {"--store", (dir.Path() / "store.sqlite").string()};
    if (GetParam() == "postgres") {
        PostgresInstance* postgres = PostgresInstance::Shared();
        if (!postgres) GTEST_SKIP() << "PostgreSQL cases skipped: " << PostgresInstance::Problem();
        store = {"--database", postgres->NewDatabase()};
    }
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), store.begin(), store.end());
        return args;
    };
    ServerCommand added = ServerCommand::AddCode(with({"code-add", "SHARED", "ADD_MONEY_100"}));
    ASSERT_EQ(added.exitCode, 0) << added.output;

    // The maker's side on more than one process (or machine).
    ServerProcess one(with({"--port", "0"}));
    ServerProcess two(with({"--port", "0"}));
    ASSERT_NE(one.Port(), 0);
    ASSERT_NE(two.Port(), 0);
    httplib::Client a("127.0.0.1", one.Port()), b("127.0.0.1", two.Port());
    EXPECT_EQ(RedeemWord(a, kRedeemKey, "SHARED"), "ADD_MONEY_100");
    EXPECT_EQ(RedeemWord(b, kRedeemKey, "SHARED"), "USED");
    ASSERT_EQ(ServerCommand::AddCode(with({"code-add", "LATER", "LEVEL_UP"})).exitCode, 0);
    EXPECT_EQ(RedeemWord(b, kRedeemKey, "LATER"), "LEVEL_UP");
    EXPECT_EQ(RedeemWord(a, kRedeemKey, "LATER"), "USED");
}

INSTANTIATE_TEST_SUITE_P(Stores, SharedStore, ::testing::Values(std::string("sqlite"), std::string("postgres")),
                         [](const auto& info) { return info.param; });

TEST(ServerSetup, AnUnreachableDatabaseStopsTheServerWithoutShowingItsPassword) {
    ServerCommand broken = ServerCommand::Run(
        {"--port", "0", "--database", "host=/nonexistent port=1 password=hunter2"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.output.find("cannot connect"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("hunter2"), std::string::npos) << broken.output;
}
