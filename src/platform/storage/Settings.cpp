/*
 * Reads the installation's JSON settings over a set of base values and works out the addresses and
 * folders that follow from them. Load starts from the base, takes over the keys that are present
 * with a usable type, then brings the numbers into range, so a bad entry costs that one setting
 * and not the rest. The accessors fill in empty addresses when they are called, mostly from
 * `serverUrl`, so they follow later changes to the fields. Load does not touch the shared object
 * behind Current.
 */
#include "platform/storage/Settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/system/Log.h"

namespace bakery {
namespace {

// The conversion throws before anything is assigned, so `out` keeps its former value on a wrong
// type. A null given for a text setting counts as a wrong type as well.
template <typename T>
void Take(const nlohmann::json& j, const char* key, T& out, const std::string& path) {
    if (!j.contains(key)) return;
    try {
        out = j.at(key).get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Error(path + ": setting \"" + key + "\" has the wrong type; the default is kept");
    }
}

// "%g" drops trailing zeros, so a warning shows 30 and 0.1, not 30.000000 and 0.100000.
std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A connect timeout of 45 becomes 30 and one of 0 becomes 0.1, with a warning for either. The
// value may also have come from the base, since this runs whether or not the file had the key.
void Clamp(double& value, double low, double high, const char* key, const std::string& path) {
    const double wanted = value;
    value = std::clamp(value, low, high);
    if (value != wanted)
        Log::Warning(path + ": setting \"" + key + "\" is " + Seconds(wanted) + "; " + Seconds(value) + " is used");
}

} // namespace

Settings Settings::Load(const std::string& path) { return Load(path, Settings()); }

Settings Settings::Load(const std::string& path, Settings base) {
    Settings s = std::move(base);
    std::ifstream in(path);
    // A file that cannot be opened is no error: the base comes back unlogged and without the range
    // checks below.
    if (!in) return s;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, broken text gives a discarded value, which the next test catches
    // together with valid JSON that is not an object.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(path + ": not a JSON object; default settings are used");
        return s;
    }
    // Keep this list in step with the Take calls below: a setting that is read but not named here
    // would be reported as ignored although it takes effect.
    static const char* known[] = {"serverUrl",
                                  "archiveBaseUrl",
                                  "archiveDirectory",
                                  "archiveVersion",
                                  "textureVariant",
                                  "audioDriver",
                                  "httpConnectTimeoutSeconds",
                                  "httpTotalTimeoutSeconds",
                                  "defaultPrivateKey",
                                  "redeemCodeSubmissionPrivateKey",
                                  "preferenceKeyEncryptionKey",
                                  "preferenceValueEncryptionKey",
                                  "accountServerUrl",
                                  "accountWebUrl",
                                  "accountSavesUrl",
                                  "supportUrl",
                                  "ratingUrl",
                                  "websiteUrl",
                                  "advertisingGameId",
                                  "houseVideoReady",
                                  "houseVideoFails",
                                  "houseVideoSkips",
                                  "houseVideoSeconds"};
    for (const auto& [k, _] : j.items()) {
        bool ok = false;
        for (const char* n : known) ok |= k == n;
        if (!ok) Log::Warning(path + ": unknown setting \"" + k + "\" ignored");
    }
    Take(j, "serverUrl", s.serverUrl, path);
    // Every service path is added with its own leading "/": a base ending in "/" would
    // make "//scripts/...", which a server need not know.
    while (!s.serverUrl.empty() && s.serverUrl.back() == '/') s.serverUrl.pop_back();
    Take(j, "archiveBaseUrl", s.archiveBaseUrl, path);
    Take(j, "archiveDirectory", s.archiveDirectory, path);
    Take(j, "archiveVersion", s.archiveVersion, path);
    Take(j, "textureVariant", s.textureVariant, path);
    Take(j, "audioDriver", s.audioDriver, path);
    Take(j, "httpConnectTimeoutSeconds", s.httpConnectTimeoutSeconds, path);
    Take(j, "httpTotalTimeoutSeconds", s.httpTotalTimeoutSeconds, path);
    Clamp(s.httpConnectTimeoutSeconds, kMinConnectSeconds, kMaxConnectSeconds, "httpConnectTimeoutSeconds", path);
    Clamp(s.httpTotalTimeoutSeconds, kMinTotalSeconds, kMaxTotalSeconds, "httpTotalTimeoutSeconds", path);
    // The pointers lead into `s`, so Take writes straight to its fields. Only the first entry
    // spells out std::pair; the list's type is deduced from it and the others convert to it.
    for (auto [key, field] : {std::pair{"defaultPrivateKey", &s.defaultPrivateKey},
                              {"redeemCodeSubmissionPrivateKey", &s.redeemCodeSubmissionPrivateKey},
                              {"preferenceKeyEncryptionKey", &s.preferenceKeyEncryptionKey},
                              {"preferenceValueEncryptionKey", &s.preferenceValueEncryptionKey},
                              {"accountServerUrl", &s.accountServerUrl},
                              {"accountWebUrl", &s.accountWebUrl},
                              {"accountSavesUrl", &s.accountSavesUrl},
                              {"supportUrl", &s.supportUrl},
                              {"ratingUrl", &s.ratingUrl},
                              {"websiteUrl", &s.websiteUrl},
                              {"advertisingGameId", &s.advertisingGameId}})
        Take(j, key, *field, path);
    for (auto [key, field] : {std::pair{"houseVideoReady", &s.houseVideoReady},
                              {"houseVideoFails", &s.houseVideoFails},
                              {"houseVideoSkips", &s.houseVideoSkips}})
        Take(j, key, *field, path);
    Take(j, "houseVideoSeconds", s.houseVideoSeconds, path);
    Clamp(s.houseVideoSeconds, kMinVideoSeconds, kMaxVideoSeconds, "houseVideoSeconds", path);
    // The comparison is exact: "8x" or "2X" is logged and cleared, which leaves the setting as if
    // no variant were forced.
    if (!s.textureVariant.empty() && s.textureVariant != "1x" && s.textureVariant != "2x" && s.textureVariant != "4x") {
        Log::Error(path + ": textureVariant must be 1x, 2x or 4x; ignored");
        s.textureVariant.clear();
    }
    return s;
}

// The link names the running executable itself, so the result does not depend on the working
// directory. If it cannot be read, the current folder stands in.
std::string Settings::ProgramDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::string Settings::ArchiveDir() {
    const std::filesystem::path program = ProgramDir();
    std::error_code ec;
    // For a program in /opt/game/bin this tries /opt/game/bin/archives, then
    // /opt/game/share/bakery/archives. The error code overload makes an unreadable folder count as
    // absent instead of throwing.
    for (const std::filesystem::path& dir : {program / "archives", program.parent_path() / "share/bakery/archives"})
        if (std::filesystem::is_directory(dir, ec)) return dir.lexically_normal().string();
#ifdef BAKERY_DATADIR
    // The last choice is returned without a look at the disk, so callers can receive a folder that
    // does not exist.
    return std::string(BAKERY_DATADIR) + "/archives";
#else
    return (program / "archives").string();
#endif
}

std::string Settings::ArchiveBase() const {
    if (!archiveBaseUrl.empty()) return archiveBaseUrl;
    return "file://" + ArchiveDir();
}

// Load strips the slashes from the end of `serverUrl`, so the fallback needs one put back; an
// address that already ends in one is left alone.
std::string Settings::AccountServer() const {
    std::string url = accountServerUrl.empty() ? serverUrl : accountServerUrl;
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

std::string Settings::AccountSaves() const {
    std::string url = accountSavesUrl.empty() ? serverUrl : accountSavesUrl;
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

// Handed out as written, with no slash added or removed, unlike the account server's address.
std::string Settings::AccountWeb() const { return accountWebUrl.empty() ? serverUrl : accountWebUrl; }

std::string Settings::Website() const {
    std::string site = websiteUrl.empty() ? serverUrl : websiteUrl;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site;
}

// Joining with "/support" relies on `serverUrl` having no slash at its end, which Load sees to.
std::string Settings::SupportPage() const { return supportUrl.empty() ? serverUrl + "/support" : supportUrl; }

// Built with the defaults at the first call and shared from then on. It comes back by reference,
// so assigning loaded settings to it changes what later callers see.
Settings& Settings::Current() {
    static Settings current;
    return current;
}

} // namespace bakery
