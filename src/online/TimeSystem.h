#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/RequestHandle.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

class Task;

// The game's clock utilities: duration texts, a UTC clock refreshed once a second,
// time stamps in the save, and the maker's time service.
class TimeSystem : public Component {
public:
    // 100-nanosecond ticks, the resolution of the saved time stamps.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
    using OnSecondTickEvent = Event<>;
    using OnCatchUpEvent = Event<int32_t>;
    using OnServerTimeReponseEvent = Event<bool, DateTime>;

    static constexpr const char* SERVER_TIME_PATH = "/scripts/universal/gettime.php";
    // Ticks from 0001-01-01 to 1970-01-01, where the system clock counts from.
    static constexpr int64_t TICKS_TO_UNIX_EPOCH = 621'355'968'000'000'000;
    static constexpr int64_t KIND_UTC = int64_t(1) << 62;

    // Empty: the configured server's address of the service, set when created.
    std::string URL_SERVER_TIME;
    DateTime currentDate{};
    // 0001-01-01 until the service first answers.
    DateTime lastServerDate = MinValue();
    OnSecondTickEvent OnSecondTick;
    OnCatchUpEvent OnCatchUp;
    OnServerTimeReponseEvent OnServerTimeResponse;
    float secondTimer = 0;
    bool serverTalkInProgress = false;

    static TimeSystem* SharedInstance();

    // "1 hr 2 mins 5 secs ", every part followed by one space; empty for 0 or less.
    static std::string secondsToTimeString(int32_t seconds);
    static DateTime Now();
    static DateTime MinValue() { return DateTime(Ticks(-TICKS_TO_UNIX_EPOCH)); }
    static DateTime UnixTimeStampToDateTime(int64_t unixTimeStamp, bool usingSeconds);
    static std::string DateTimeToBinarySaveString(DateTime dt);
    static DateTime BinarySaveStringToDateTime(const std::string& dtStr);
    // The body of a time-service answer as Unix seconds; none when it is not a
    // plain decimal integer.
    static std::optional<int64_t> ParseServerSeconds(const std::string& body);

    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

    void UpdateTime();
    void SaveTime(const std::string& prefixKey);
    void SaveTime(const std::string& prefixKey, DateTime dt);
    double SecondsSince(const std::string& dtBinary) const;
    double SecondsSince(DateTime dt) const;
    int32_t DaysSince(const std::string& dtBinary) const;
    int32_t DaysSince(DateTime dt) const;
    void LoadCatchUp(const std::string& prefixKey);
    void LoadCatchUp(DateTime dt);
    void RequestServerTime();

private:
    Task ServerTalk();
    void FinishServerTalk(bool error, DateTime time);
    RequestHandle request_;
};

} // namespace bakery
