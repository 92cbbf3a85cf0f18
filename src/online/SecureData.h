#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bakery {

// Preference entries whose names and values are both cipher text, so a reader of
// the preference file sees neither which entries exist nor what they hold. With
// `appendUserID` the signed-in account's number is added to the name first.
//
// An entry that cannot be deciphered (damaged, or written under other keys) reads
// as absent: a warning is logged and the default returned.
class SecureData {
public:
    static const std::string& ENCRYPTION_KEY_FOR_PREFERENCE_KEY();
    static const std::string& ENCRYPTION_KEY_FOR_PREFERENCE_VALUE();

    static void SaveString(std::string_view key, std::string_view value, bool appendUserID);
    static void SaveInt(std::string_view key, int32_t value, bool appendUserID);
    static std::string LoadString(std::string_view key, std::string_view defaultValue, bool appendUserID);
    static int32_t LoadInt(std::string_view key, int32_t defaultValue, bool appendUserID);
    static void RemoveKey(std::string_view key, bool appendUserID);

    // The name the store keeps the entry under.
    static std::string StoredName(std::string_view key, bool appendUserID);
};

} // namespace bakery
