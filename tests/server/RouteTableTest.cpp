#include "server/RouteTable.h"
#include "server/ServiceRequest.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(RouteTable, FindsTheFirstRouteOfTheMethodAndTellsAWrongMethodFromAnUnknownPath) {
    RouteTable routes;
    std::string hit;
    routes.Get("/scripts/universal/gettime.php", [&](const ServiceRequest&, ServiceResponse&) { hit = "time"; });
    routes.Post(R"(/+AccountScripts/login\.php)", [&](const ServiceRequest&, ServiceResponse&) { hit = "login"; },
                {RouteCost::Hash});
    routes.Get("/.*", [&](const ServiceRequest&, ServiceResponse&) { hit = "files"; });
    RouteTable none;
    none.Post("/only", [](const ServiceRequest&, ServiceResponse&) {});
    bool unknown = true;
    EXPECT_EQ(none.Find("POST", "/other", unknown), nullptr);
    EXPECT_FALSE(unknown) << "no route at all takes it: 404";
    const struct {
        const char *method, *path, *hit;
        bool known;
    } cases[] = {
        {"GET", "/scripts/universal/gettime.php", "time", false},
        {"HEAD", "/scripts/universal/gettime.php", "time", false},
        {"POST", "//AccountScripts/login.php", "login", false},
        {"POST", "///AccountScripts/login.php", "login", false},
        // The dot is a dot, and the whole path must match; a GET would take these (405).
        {"POST", "//AccountScripts/loginXphp", "", true},
        {"POST", "/AccountScripts/login.php/more", "", true},
        {"GET", "/bakery/1/Android/sounds", "files", false},
        {"POST", "/bakery/1/Android/sounds", "", true}, // 405, not 404
        {"PUT", "/scripts/universal/gettime.php", "", true},
        {"GET", "//AccountScripts/login.php", "files", true},
    };
    for (const auto& c : cases) {
        bool known = false;
        const RouteTable::Route* route = routes.Find(c.method, c.path, known);
        hit.clear();
        ServiceResponse response;
        if (route) route->handler({}, response);
        EXPECT_EQ(hit, c.hit) << c.method << " " << c.path;
        if (!route) {
            EXPECT_EQ(known, c.known) << c.method << " " << c.path;
        }
    }
    bool known = false;
    EXPECT_EQ(routes.Find("POST", "//AccountScripts/login.php", known)->options.cost, RouteCost::Hash);
}

TEST(ServiceRequest, FormFieldsAreDecodedInOrderFromTheQueryThenAFormBody) {
    ServiceRequest request;
    request.target = "/x?a=1&b=%2Fq+r";
    request.headers = {{"content-type", "Application/X-WWW-Form-Urlencoded; charset=utf-8"}};
    request.body = "c=caf%C3%A9&a=2&bad=%zz%4&empty=&flag";
    request.ReadFields();
    EXPECT_EQ(request.path, "/x");
    const ServiceRequest::Pairs expected = {{"a", "1"},       {"b", "/q r"}, {"c", "caf\xC3\xA9"}, {"a", "2"},
                                            {"bad", "%zz%4"}, {"empty", ""}, {"flag", ""}};
    EXPECT_EQ(request.fields, expected);
    EXPECT_EQ(request.FieldCount("a"), 2u);
    EXPECT_EQ(request.Field("a"), "1");
    EXPECT_FALSE(request.Field("missing"));
    EXPECT_EQ(request.Header("CONTENT-TYPE"), "Application/X-WWW-Form-Urlencoded; charset=utf-8");

    // Another content type's body is not a form.
    ServiceRequest json;
    json.target = "/x";
    json.headers = {{"Content-Type", "application/json"}};
    json.body = "a=1";
    json.ReadFields();
    EXPECT_TRUE(json.fields.empty());
}
