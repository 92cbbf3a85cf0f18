/*
 * Checks a posted level report and passes it to the store, then answers with the id the store
 * returns. Register installs one handler that captures this, so the service and the store it
 * refers to must outlive the routes. Every field is checked before the store is called, so a
 * refused report changes nothing there.
 */
#include "LevelReportService.h"

#include "FormField.h"
#include "RequestLog.h"
#include "ServerStore.h"
#include "RouteTable.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace bakery {
namespace {

// "F2" money: digits, a point and exactly two decimals, as cents.
std::optional<int64_t> MoneyCents(const std::string& text) {
    size_t point = text.find('.');
    // The first point must stand third from the end: "5", "5.2" and "5.250" are refused. This also
    // keeps text[point + 1] below within the string.
    if (point == std::string::npos || point + 3 != text.size()) return std::nullopt;
    auto whole = FormField::Integer(text.substr(0, point), -2'147'483'648LL, 2'147'483'647LL);
    auto cents = FormField::Integer(text.substr(point + 1), 0, 99);
    if (!whole || !cents || text[point + 1] == '-') return std::nullopt;
    // The sign is read from the text because a whole part of zero cannot carry it. "-5.25" becomes
    // -500 - 25 = -525; adding the cents unsigned would give -475.
    bool negative = text[0] == '-';
    return *whole * 100 + (negative ? -*cents : *cents);
}

} // namespace

LevelReportService::LevelReportService(ServerStore& store, ServerClock clock)
    : store_(store), clock_(std::move(clock)) {}

void LevelReportService::Register(RouteTable& routes) {
    routes.Post(kPath,
                [this](const ServiceRequest& request, ServiceResponse& response) {
                    auto id = FormField::Single(request, "id", 32);
                    auto level = FormField::Single(request, "level", 32);
                    auto money = FormField::Single(request, "money", 32);
                    auto premium = FormField::Single(request, "premium", 32);
                    if (!id || !level || !money || !premium) return FormField::Refuse(response, "", "0");
                    auto playerId = FormField::Integer(*id, 0, std::numeric_limits<int32_t>::max());
                    auto playerLevel = FormField::Integer(*level, 1, 100);
                    auto cents = MoneyCents(*money);
                    if (!playerId || !playerLevel || !cents) return FormField::Refuse(response, "", "0");

                    auto stored = store_.ReportLevel(*playerId, static_cast<int>(*playerLevel), *cents, clock_());
                    if (!stored) {
                        RequestLog::Write("level report: " + stored.Error());
                        response.status = 500;
                        response.SetContent("0", "text/plain");
                        return;
                    }
                    RequestLog::Write("level report: player " + std::to_string(*stored) + " at level " +
                                      std::to_string(*playerLevel));
                    // The id comes from the store, not from the request, as a first report does
                    // not know its id yet.
                    response.SetContent(std::to_string(*stored), "text/plain");
                },
                {RouteCost::Write});
}

} // namespace bakery
