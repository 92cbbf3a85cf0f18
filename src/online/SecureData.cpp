/*
 * Keeps preference entries as cipher text, names under one key and values under another. An entry
 * is found by enciphering its name again, so the name key and the account number must be the same
 * at load as they were at save. The integer methods are a thin layer over the string ones, and
 * GamePrefs holds the data; this class has no state of its own.
 */
#include "online/SecureData.h"

#include <charconv>

#include "core/GamePrefs.h"
#include "online/Security.h"
#include "online/account/MasterController.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// Without a MasterController the number 0 is added: "Save" becomes "Save0", and for user 12
// "Save12". An entry saved under one number is not found under the other.
std::string FullKey(std::string_view key, bool appendUserID) {
    std::string full(key);
    if (appendUserID) {
        const MasterController* account = MasterController::SharedInstance();
        full += std::to_string(account ? account->userID : 0);
    }
    return full;
}

} // namespace

const std::string& SecureData::ENCRYPTION_KEY_FOR_PREFERENCE_KEY() {
    return Settings::Current().preferenceKeyEncryptionKey;
}

const std::string& SecureData::ENCRYPTION_KEY_FOR_PREFERENCE_VALUE() {
    return Settings::Current().preferenceValueEncryptionKey;
}

std::string SecureData::StoredName(std::string_view key, bool appendUserID) {
    Result<std::string> name = Security::Encrypt(FullKey(key, appendUserID),
                                                 std::string_view(ENCRYPTION_KEY_FOR_PREFERENCE_KEY()));
    // An empty name stands for failure, and the methods here that use it check for that before
    // they touch the store.
    if (!name) {
        Log::Error("Secure entry name could not be enciphered: " + name.Error());
        return {};
    }
    return std::move(name).Value();
}

void SecureData::SaveString(std::string_view key, std::string_view value, bool appendUserID) {
    const std::string name = StoredName(key, appendUserID);
    Result<std::string> cipher = Security::Encrypt(value, std::string_view(ENCRYPTION_KEY_FOR_PREFERENCE_VALUE()));
    // Name and value are both ready before anything is written, so a failure leaves an earlier
    // entry as it was. "bad key" stands for a failed name, whose real cause StoredName has already
    // logged.
    if (name.empty() || !cipher) {
        Log::Error("Secure entry not saved: " + (cipher ? std::string("bad key") : cipher.Error()));
        return;
    }
    GamePrefs().SetString(name, *cipher);
}

void SecureData::SaveInt(std::string_view key, int32_t value, bool appendUserID) {
    SaveString(key, std::to_string(value), appendUserID);
}

std::string SecureData::LoadString(std::string_view key, std::string_view defaultValue, bool appendUserID) {
    const std::string name = StoredName(key, appendUserID);
    if (name.empty()) return std::string(defaultValue);
    const std::string stored = GamePrefs().GetString(name, "");
    if (stored.empty()) return std::string(defaultValue);
    Result<std::string> plain = Security::Decrypt(stored, std::string_view(ENCRYPTION_KEY_FOR_PREFERENCE_VALUE()));
    if (!plain) {
        Log::Warning("Secure entry '" + std::string(key) + "' could not be read (" + plain.Error() +
                     "); treated as absent");
        return std::string(defaultValue);
    }
    return std::move(plain).Value();
}

int32_t SecureData::LoadInt(std::string_view key, int32_t defaultValue, bool appendUserID) {
    // An empty default marks a missing or unreadable entry, which cannot be mistaken for a saved
    // number because that has at least one digit.
    const std::string text = LoadString(key, "", appendUserID);
    if (text.empty()) return defaultValue;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops at the x and a value beyond int32_t sets ec,
    // and both give the default.
    if (ec != std::errc() || end != text.data() + text.size()) {
        Log::Warning("Secure entry '" + std::string(key) + "' is not a whole number; the default is used");
        return defaultValue;
    }
    return value;
}

void SecureData::RemoveKey(std::string_view key, bool appendUserID) {
    const std::string name = StoredName(key, appendUserID);
    if (name.empty() || !GamePrefs().HasKey(name)) {
        Log::Warning("Could not remove key '" + FullKey(key, appendUserID) + "' because key not found!");
        return;
    }
    GamePrefs().DeleteKey(name);
}

} // namespace bakery
