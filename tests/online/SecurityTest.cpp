/*
 * Checks the encryption helpers, the device identity and the hidden preference entries, and how
 * they depend on the installation settings. Security turns text into Base64 cipher text under a
 * key chosen by key chain or given directly; SecureData uses ciphers to hide both the names and
 * the values in the preference store. Tests that touch preferences first create a Store, which
 * becomes the current one for as long as it lives. Keys are read from the global settings at the
 * time of the call, so a test that changes them must put them back.
 */
#include "online/Security.h"

#include <gtest/gtest.h>

#include "online/SecureData.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "support/TempDir.h"
#include "platform/system/Log.h"

using namespace bakery;

namespace {

// Makes its own store the current one and starts with a cleared, silent log, so that tests can
// count entries. The destructor detaches the store before the member is destroyed, which keeps the
// global pointer from outliving it.
struct Store {
    PreferenceStore store{""};
    Store() {
        Log::Clear();
        Log::SetEcho(false);
        PreferenceStore::SetCurrent(&store);
    }
    ~Store() {
        PreferenceStore::SetCurrent(nullptr);
        Log::SetEcho(true);
    }
};

// Turns a failure into readable text, so a failed comparison shows the error.
std::string Ok(const Result<std::string>& r) { return r ? *r : "(failed: " + r.Error() + ")"; }

} // namespace

TEST(Security, KeyChainsChooseTheirKeysAndRoundTrip) {
    const std::string text = "USED";
    // Comparing cipher texts works because equal text and key give equal output.
    EXPECT_EQ(Ok(Security::Encrypt(text)), Ok(Security::Encrypt(text, Security::KeyChain::Default)));
    // A value that names no key chain falls back to the default key.
    EXPECT_EQ(Ok(Security::Encrypt(text, Security::KeyChain(7))), Ok(Security::Encrypt(text)));
    EXPECT_EQ(Ok(Security::Encrypt(text, Security::KeyChain::RedeemCodeSubmission)),
              Ok(Security::Encrypt(text, std::string_view("e8fddca5b9d4107ab7ef4856c9c3ec46"))));
    EXPECT_NE(Ok(Security::Encrypt(text, Security::KeyChain::RedeemCodeSubmission)), Ok(Security::Encrypt(text)));
    const auto redeem = Security::KeyChain::RedeemCodeSubmission;
    EXPECT_EQ(Ok(Security::Decrypt(Ok(Security::Encrypt(text, redeem)), redeem)), text);
    EXPECT_FALSE(Security::Decrypt(Ok(Security::Encrypt(text, redeem))).Ok()) << "wrong key must not pass";

    // Cipher text comes in 16-byte blocks with at least one byte of padding, then goes through
    // Base64. So 15 bytes fit one block (24 characters), 16 need a second (32 bytes, 44
    // characters), and 32 need a third (48 bytes, 64 characters).
    const struct {
        size_t bytes;
        size_t chars;
    } lengths[] = {{0, 24}, {15, 24}, {16, 44}, {31, 44}, {32, 64}};
    for (const auto& l : lengths)
        EXPECT_EQ(Ok(Security::Encrypt(std::string(l.bytes, 'z'))).size(), l.chars) << l.bytes;
    EXPECT_FALSE(Security::Decrypt("not base64 at all!").Ok());
    // A key of unsuitable length is refused with an error, not stretched to fit.
    EXPECT_FALSE(Security::Encrypt("x", std::string_view("short key")).Ok());
}

TEST(Security, SaltsAndKeys) {
    // A negative length counts as 0 and gives an empty salt; the character check then has nothing
    // to look at.
    for (int n : {-3, 0, 1, 32}) {
        const std::string salt = Security::CreateSalt(n);
        const std::string secure = Security::CreateSecureSalt(n);
        EXPECT_EQ(salt.size(), static_cast<size_t>(std::max(n, 0)));
        EXPECT_EQ(secure.size(), static_cast<size_t>(std::max(n, 0)));
        for (char c : salt + secure) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    }
    EXPECT_NE(Security::CreateKey(), Security::CreateKey());
    EXPECT_EQ(Security::CreateKey().size(), 36u);
}

TEST(Security, DeviceIdentityIsMadeOnceAndNeverLogged) {
    Store s;
    const std::string first = Security::GetDeviceID();
    const std::string second = Security::GetDeviceID();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(first, second);
    int made = 0;
    for (const auto& e : Log::Entries()) {
        // The comparison adds 0 or 1, so made ends up as the number of creation messages. Two
        // calls must leave exactly one.
        made += e.text.starts_with("Created New Device ID: ");
        EXPECT_EQ(e.text.find(first), std::string::npos) << "identity in the log: " << e.text;
    }
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(s.store.HasKey("DeviceID")) << "stored only under its enciphered name";
    EXPECT_TRUE(s.store.HasKey(SecureData::StoredName("DeviceID", false)));

    // The identity lives in the store alone. If it were also kept in memory, the next call would
    // still return the old one.
    s.store.DeleteAll();
    EXPECT_NE(Security::GetDeviceID(), first) << "a wiped store gets a new identity";
}

TEST(SecureData, EntriesAreHiddenFoundAgainAndOverwritten) {
    Store s;
    SecureData::SaveString("Pin", "1234", false);
    SecureData::SaveString("Pin", "5678", false);
    SecureData::SaveString("Empty", "", false);
    SecureData::SaveInt("Count", -42, false);
    // Pin, Empty and Count make three. A second save under one name can overwrite the first only
    // because the enciphered name comes out the same both times.
    EXPECT_EQ(s.store.KeysWithPrefix("").size(), 3u) << "two saves under one name are one entry";
    for (const std::string& k : s.store.KeysWithPrefix("")) {
        EXPECT_EQ(k.find("Pin"), std::string::npos);
        EXPECT_EQ(s.store.GetString(k).find("5678"), std::string::npos);
    }
    EXPECT_EQ(SecureData::LoadString("Pin", "d", false), "5678");
    EXPECT_EQ(SecureData::LoadString("Empty", "d", false), "") << "only a missing entry gives the default";
    EXPECT_EQ(SecureData::LoadString("Missing", "d", false), "d");
    EXPECT_EQ(SecureData::LoadInt("Count", 7, false), -42);
    EXPECT_EQ(SecureData::LoadInt("Missing", 7, false), 7);
    // The last argument appends the user id to the name, so this looks for Pin0 and does not find
    // Pin.
    EXPECT_EQ(SecureData::LoadString("Pin", "", true), "") << "with user id 0 appended it is another entry";

    SecureData::RemoveKey("Pin", false);
    EXPECT_EQ(SecureData::LoadString("Pin", "gone", false), "gone");
    SecureData::RemoveKey("Pin", true);
    EXPECT_TRUE(Log::Contains("Could not remove key 'Pin0' because key not found!", LogLevel::Warning));
}

TEST(SecureData, DamagedEntriesReadAsAbsent) {
    Store s;
    const std::string name = SecureData::StoredName("Coins", false);
    // Each row fails at a later stage: the first is not valid Base64, the second decodes to 3
    // bytes and not to whole 16-byte blocks, and the third decodes well but does not decipher
    // under the key for preference values.
    const struct {
        const char* stored;
        const char* why;
    } cases[] = {
        {"%%%not base64%%%", "not Base64"},
        {"AAAA", "not whole blocks"},
        {"7CFrLOaJJFI4UEX5ihfsmw==", "enciphered under another key"},
    };
    for (const auto& c : cases) {
        s.store.SetString(name, c.stored);
        EXPECT_EQ(SecureData::LoadString("Coins", "none", false), "none") << c.why;
        EXPECT_EQ(SecureData::LoadInt("Coins", 5, false), 5) << c.why;
    }
    // Stored correctly and readable as text, but not as a number; LoadInt must not settle for the
    // leading 12.
    SecureData::SaveString("Coins", "12abc", false);
    EXPECT_EQ(SecureData::LoadInt("Coins", 5, false), 5) << "not a whole number";
    // Three damaged entries, each read twice, give six warnings, and the bad number gives the
    // seventh.
    EXPECT_GE(Log::Count(LogLevel::Warning), 7);
}

TEST(Security, KeyTextsAreInstallationSettingsWithTheDocumentedDefaults) {
    const Settings defaults;
    EXPECT_EQ(defaults.defaultPrivateKey, "7c0d01e26a35688a265579378f5c6c2a");
    EXPECT_EQ(defaults.redeemCodeSubmissionPrivateKey, "e8fddca5b9d4107ab7ef4856c9c3ec46");
    EXPECT_EQ(defaults.preferenceKeyEncryptionKey, "Qm7rTz2Wb-Kx9LpN4vHs-Jd6GfY8cEaU");
    EXPECT_EQ(defaults.preferenceValueEncryptionKey, "Hn3Bw-Zq8Rt5Mk1Ye7Vu-Dc4Sx9Pg2Ja");

    test::TempDir dir;
    const auto file = dir.Write("settings.json", R"({"defaultPrivateKey": "0123456789abcdef0123456789abcdef",
                                                     "accountServerUrl": "http://127.0.0.1:9/accounts"})");
    const Settings loaded = Settings::Load(file.string());
    EXPECT_EQ(loaded.defaultPrivateKey, "0123456789abcdef0123456789abcdef");
    // The configured address has no slash at its end; AccountServer adds one.
    EXPECT_EQ(loaded.AccountServer(), "http://127.0.0.1:9/accounts/");
    EXPECT_EQ(defaults.AccountServer(), defaults.serverUrl + "/") << "by default the same scheme as the other services";

    // A full copy, because the next line replaces all the global settings at once.
    const Settings saved = Settings::Current();
    Settings::Current() = loaded;
    EXPECT_EQ(Ok(Security::Encrypt("hello")),
              Ok(Security::Encrypt("hello", std::string_view(loaded.defaultPrivateKey))));
    EXPECT_NE(Ok(Security::Encrypt("hello")), "7CFrLOaJJFI4UEX5ihfsmw==");
    Settings::Current() = saved;
    // A fixed cipher text for the default key. It shows that the restored settings are in force
    // again, and it would reveal a change to the cipher that a round trip could not.
    EXPECT_EQ(Ok(Security::Encrypt("hello")), "7CFrLOaJJFI4UEX5ihfsmw==");
}
