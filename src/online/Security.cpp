/*
 * Turns text into Base64 cipher text and back, and makes random keys, salts and the device
 * identity. The shorter Encrypt and Decrypt overloads only pick a key and end in the ones that
 * take the key text, so the format is decided there alone. GetDeviceID stores its result through
 * SecureData, which calls back into Encrypt and Decrypt; that does not loop, because SecureData
 * passes its own key texts and never asks for the identity.
 */
#include "online/Security.h"

#include "online/SecureData.h"
#include "platform/crypto/Aes256Ecb.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Guid.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/system/Random.h"

namespace bakery {
namespace {

// A value other than RedeemCodeSubmission falls to the default key, so a new KeyChain entry needs
// its own case here.
const std::string& KeyFor(Security::KeyChain keyType) {
    return keyType == Security::KeyChain::RedeemCodeSubmission ? Security::REDEEM_CODE_SUBMISSION_PRIVATE_KEY()
                                                               : Security::DEFAULT_PRIVATE_KEY();
}

// An order of our own, so salts do not look alphabetical.
constexpr std::string_view kSaltAlphabet = "Q7WE3RTY9UIOP1ASDF5GHJKL0ZXC8VBN2M46";
// 26 letters and 10 digits; a character lost in editing stops the build.
static_assert(kSaltAlphabet.size() == 36);

} // namespace

const std::string& Security::DEFAULT_PRIVATE_KEY() { return Settings::Current().defaultPrivateKey; }

const std::string& Security::REDEEM_CODE_SUBMISSION_PRIVATE_KEY() {
    return Settings::Current().redeemCodeSubmissionPrivateKey;
}

Result<std::string> Security::Encrypt(std::string_view toEncrypt) { return Encrypt(toEncrypt, KeyChain::Default); }

Result<std::string> Security::Encrypt(std::string_view toEncrypt, KeyChain keyType) {
    return Encrypt(toEncrypt, std::string_view(KeyFor(keyType)));
}

Result<std::string> Security::Encrypt(std::string_view toEncrypt, std::string_view privateKey) {
    Result<std::string> bytes = Aes256Ecb::Encrypt(toEncrypt, privateKey);
    if (!bytes) return bytes;
    // AES output is arbitrary bytes; Base64 makes it text that fits a form field or a preference.
    return Base64::Encode(*bytes);
}

Result<std::string> Security::Decrypt(std::string_view toDecrypt) { return Decrypt(toDecrypt, KeyChain::Default); }

Result<std::string> Security::Decrypt(std::string_view toDecrypt, KeyChain keyType) {
    return Decrypt(toDecrypt, std::string_view(KeyFor(keyType)));
}

// Undoes Encrypt in reverse order, so text that is not Base64 fails before the key is used.
Result<std::string> Security::Decrypt(std::string_view toDecrypt, std::string_view privateKey) {
    Result<std::string> bytes = Base64::Decode(toDecrypt);
    if (!bytes) return bytes;
    return Aes256Ecb::Decrypt(*bytes, privateKey);
}

std::string Security::CreateKey() {
    Result<std::string> guid = Guid::NewRandom();
    if (!guid) {
        Log::Error("Could not make a random key: " + guid.Error());
        return {};
    }
    return std::move(guid).Value();
}

std::string Security::CreateSalt(int num) {
    std::string salt;
    for (int i = 0; i < num; ++i)
        salt += kSaltAlphabet[static_cast<size_t>(Random::Current().Range(0, static_cast<int>(kSaltAlphabet.size())))];
    return salt;
}

std::string Security::CreateSecureSalt(int num) {
    // Must come before the cast: -1 as size_t would ask for an enormous text.
    if (num <= 0) return {};
    Result<std::string> salt = SecureRandom::Text(static_cast<size_t>(num), kSaltAlphabet);
    if (!salt) {
        Log::Error("Could not make a random key: " + salt.Error());
        return {};
    }
    return std::move(salt).Value();
}

std::string Security::GetDeviceID() {
    // Saved without the user number, so the identity stays the same when the account changes. An
    // unreadable entry also comes back empty and is replaced by a new identity.
    std::string identity = SecureData::LoadString("DeviceID", "", false);
    if (identity.empty()) {
        identity = CreateKey();
        // Nothing is saved when no key could be made, so the next call tries again.
        if (identity.empty()) return identity;
        SecureData::SaveString("DeviceID", identity, false);
        Log::Info("Created New Device ID: " + Masked(identity));
    }
    return identity;
}

std::string Security::Masked(std::string_view secret) { return "<" + std::to_string(secret.size()) + " characters>"; }

} // namespace bakery
