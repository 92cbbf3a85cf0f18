/*
 * Keeps a once-a-second clock, converts time stamps to and from save text, and asks a server for
 * its time. Elapsed times are measured against the stored currentDate, not the live clock, so they
 * move in steps. RequestServerTime starts the ServerTalk coroutine, whose outcomes all end in
 * FinishServerTalk, which clears the busy flag and raises the event; OnDisable clears the flag
 * without raising it. The server's time goes to lastServerDate and the listeners, and currentDate
 * follows the device clock alone.
 */
#include "online/TimeSystem.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/GamePrefs.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/SharedInstance.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

SharedInstance<TimeSystem>& Shared() {
    static SharedInstance<TimeSystem> shared;
    return shared;
}

std::string Part(int64_t n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

} // namespace

TimeSystem* TimeSystem::SharedInstance() { return Shared().Get(); }

// From one day up, minutes and seconds are left out: 93784 seconds is 1 day, 2 hours, 3 minutes
// and 4 seconds, and gives "1 day 2 hrs ". Parts that are zero are skipped.
std::string TimeSystem::secondsToTimeString(int32_t seconds) {
    if (seconds <= 0) return "";
    const float value = static_cast<float>(seconds);
    const int64_t totalMinutes = static_cast<int64_t>(std::floor(value / 60.0f));
    const int64_t totalHours = totalMinutes / 60;
    const int64_t secs = static_cast<int64_t>(std::nearbyint(std::fmod(value, 60.0f)));
    const int64_t minutes = totalMinutes - 60 * totalHours;
    const int64_t days = totalHours >= 24 ? totalHours / 24 : 0;
    const int64_t hours = totalHours >= 24 ? totalHours % 24 : totalHours;
    std::string text;
    if (days > 0) text += Part(days, " day ", " days ");
    if (hours > 0) text += Part(hours, " hr ", " hrs ");
    if (minutes > 0 && days == 0) text += Part(minutes, " min ", " mins ");
    if (secs > 0 && days == 0) text += Part(secs, " sec ", " secs ");
    return text;
}

TimeSystem::DateTime TimeSystem::Now() { return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now()); }

TimeSystem::DateTime TimeSystem::UnixTimeStampToDateTime(int64_t unixTimeStamp, bool usingSeconds) {
    if (usingSeconds) return DateTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(unixTimeStamp)));
    return DateTime(std::chrono::duration_cast<Ticks>(std::chrono::milliseconds(unixTimeStamp)));
}

std::string TimeSystem::DateTimeToBinarySaveString(DateTime dt) {
    const int64_t ticks = dt.time_since_epoch().count() + TICKS_TO_UNIX_EPOCH;
    // Ticks of present-day dates stay far below bit 62, so the flag does not disturb them. The
    // Unix epoch, 621355968000000000 ticks, is saved as 5233041986427387904.
    return std::to_string(ticks | KIND_UTC);
}

// Text that is empty or unreadable gives the current time, so an elapsed time computed from it
// comes out near zero instead of centuries.
TimeSystem::DateTime TimeSystem::BinarySaveStringToDateTime(const std::string& dtStr) {
    if (dtStr.empty()) {
        Log::Warning("Empty DateTime string! May not be returning the correct DateTime!");
        return Now();
    }
    int64_t binary = 0;
    const auto [end, ec] = std::from_chars(dtStr.data(), dtStr.data() + dtStr.size(), binary);
    // The end check refuses text with anything after the number, such as "123x", which from_chars
    // alone would accept as 123.
    if (ec != std::errc() || end != dtStr.data() + dtStr.size()) {
        Log::Warning("Unreadable DateTime string '" + dtStr + "'; using the current time");
        return Now();
    }
    // Keeps the low 62 bits, which removes the kind flag before the ticks are moved back to the
    // Unix epoch.
    const int64_t ticks = binary & (KIND_UTC - 1);
    return DateTime(Ticks(ticks - TICKS_TO_UNIX_EPOCH));
}

// Surrounding white space is trimmed first because from_chars does not skip it. " 1700000000\n"
// gives 1700000000, while "12.5" stops at the point and gives none, as does a blank body.
std::optional<int64_t> TimeSystem::ParseServerSeconds(const std::string& body) {
    size_t begin = 0, end = body.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(body[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(body[end - 1]))) --end;
    int64_t seconds = 0;
    const auto [stop, ec] = std::from_chars(body.data() + begin, body.data() + end, seconds);
    if (begin == end || ec != std::errc() || stop != body.data() + end) return std::nullopt;
    return seconds;
}

void TimeSystem::Awake() {
    Shared().Set(this);
    if (URL_SERVER_TIME.empty()) URL_SERVER_TIME = Settings::Current().serverUrl + SERVER_TIME_PATH;
    // Without this, currentDate would stand at 1970 until the first tick, and elapsed times would
    // be measured from there.
    UpdateTime();
}

void TimeSystem::Update(float dt) {
    secondTimer += dt;
    if (secondTimer < 1.0f) return;
    // Starts again from zero, so a frame of three seconds raises one tick, not three. Listeners
    // should not count ticks as exact seconds.
    secondTimer = 0;
    // Listeners run before the refresh, so during the tick currentDate still holds the previous
    // value.
    OnSecondTick.Raise();
    UpdateTime();
}

void TimeSystem::OnDisable() {
    // Hiding ends the request's coroutine; without this the flag would stay set and
    // the time would never be asked for again.
    if (!serverTalkInProgress) return;
    // The request is cancelled and its handle dropped, and no response event is raised for it.
    request_.Cancel();
    request_ = {};
    serverTalkInProgress = false;
}

void TimeSystem::UpdateTime() { currentDate = Now(); }

void TimeSystem::SaveTime(const std::string& prefixKey) { SaveTime(prefixKey, currentDate); }

void TimeSystem::SaveTime(const std::string& prefixKey, DateTime dt) {
    GamePrefs().SetString(prefixKey, DateTimeToBinarySaveString(dt));
}

double TimeSystem::SecondsSince(const std::string& dtBinary) const {
    return SecondsSince(BinarySaveStringToDateTime(dtBinary));
}

// Negative when the date lies after currentDate, for instance when the device clock was set back.
double TimeSystem::SecondsSince(DateTime dt) const { return std::chrono::duration<double>(currentDate - dt).count(); }

int32_t TimeSystem::DaysSince(const std::string& dtBinary) const {
    return DaysSince(BinarySaveStringToDateTime(dtBinary));
}

int32_t TimeSystem::DaysSince(DateTime dt) const {
    // Counts full 24-hour spans, not calendar days: 172799 seconds is 1 day, and half a day into
    // the future is 0.
    return static_cast<int32_t>(std::trunc(SecondsSince(dt) / 86400.0));
}

void TimeSystem::LoadCatchUp(const std::string& prefixKey) {
    PreferenceStore& prefs = GamePrefs();
    // With no saved stamp the event is not raised at all, so listeners cannot count on a catch-up
    // of 0.
    if (!prefs.HasKey(prefixKey)) {
        Log::Error("Unable to load time data to catch up.");
        return;
    }
    const int32_t seconds = static_cast<int32_t>(SecondsSince(prefs.GetString(prefixKey, "")));
    Log::Info("Catch Up: " + std::to_string(seconds) + " second(s)");
    OnCatchUp.Raise(seconds);
}

void TimeSystem::LoadCatchUp(DateTime dt) {
    const int32_t seconds = static_cast<int32_t>(SecondsSince(dt));
    Log::Info("Catch Up Event: " + secondsToTimeString(seconds));
    OnCatchUp.Raise(seconds);
}

void TimeSystem::RequestServerTime() {
    // A second call while one is running is dropped; the pending answer reaches the listeners
    // through the same event.
    if (serverTalkInProgress) return;
    // Set before the coroutine starts, because ServerTalk can finish without waiting when there is
    // no network service. Setting it afterwards could leave it stuck on.
    serverTalkInProgress = true;
    Log::Info("Requesting Time from Server...");
    StartCoroutine(ServerTalk());
    // A hidden object cannot run the request: nothing is in flight then.
    if (!IsActiveInHierarchy()) serverTalkInProgress = false;
}

// Each failure reports the last good server date, or year 1 if there was none, so listeners must
// check the error flag before using the time.
Task TimeSystem::ServerTalk() {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Error("Error Response: no network service in this run");
        FinishServerTalk(true, lastServerDate);
        co_return;
    }
    // Kept in a member so that OnDisable can cancel the request while the coroutine waits.
    request_ = http->Get(URL_SERVER_TIME);
    while (!request_.IsDone()) co_await NextFrame{};
    // The response is taken as a value before the handle is cleared, because the lines below still
    // read it.
    const HttpResponse response = request_.Response();
    request_ = {};
    if (response.isNetworkError || response.isHttpError) {
        Log::Info("Error Response: " + response.error);
        FinishServerTalk(true, lastServerDate);
        co_return;
    }
    Log::Info("WWW Response: " + response.body);
    const std::optional<int64_t> seconds = ParseServerSeconds(response.body);
    if (!seconds) {
        Log::Warning("Time service answer is not a whole number of seconds: '" + response.body + "'");
        FinishServerTalk(true, lastServerDate);
        co_return;
    }
    lastServerDate = UnixTimeStampToDateTime(*seconds, true);
    FinishServerTalk(false, lastServerDate);
}

void TimeSystem::FinishServerTalk(bool error, DateTime time) {
    // Cleared first: a listener may ask again straight away.
    serverTalkInProgress = false;
    OnServerTimeResponse.Raise(error, time);
}

} // namespace bakery
