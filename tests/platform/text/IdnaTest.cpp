/*
 * Checks that host names are turned into their ASCII form, plain ones unchanged, and that
 * malformed ones give a failed result.
 */
#include <gtest/gtest.h>

#include "platform/text/Idna.h"

using namespace bakery;

TEST(Idna, ConvertsInternationalNamesAndRefusesBrokenOnes) {
    const struct {
        const char* in;
        const char* out;
    } good[] = {
        {"example.com", "example.com"},
        {"bäckerei.de", "xn--bckerei-5wa.de"},
        {"пекарня.рф", "xn--80ajpngj0i.xn--p1ai"},
    };
    for (const auto& c : good) {
        Result<std::string> r = Idna::ToAscii(c.in);
        ASSERT_TRUE(r) << c.in << ": " << r.Error();
        EXPECT_EQ(*r, c.out) << c.in;
    }
    // Bytes that are not UTF-8, and a label of 64 letters where DNS allows 63.
    const std::string bad[] = {"\xff\xfe.com", std::string(64, 'a') + ".com"};
    for (const std::string& b : bad) EXPECT_FALSE(Idna::ToAscii(b).Ok()) << b;
}
