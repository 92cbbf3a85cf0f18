/*
 * Runs a table of well-formed and malformed addresses through IsValidEmail, then uses one object
 * twice to show that its invalid flag belongs to the latest call alone.
 */
#include "online/account/RegexUtilities.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(RegexUtilities, EmailAddresses) {
    // The long endings mark the length limit: a to y, 25 letters, is refused, while a to x, 24
    // letters, passes. At the short end, the single letter in "example.c" is refused.
    const struct {
        const char* address;
        bool valid;
    } cases[] = {
        {"baker@example.com", true},
        {"Baker.Bob@Example.COM", true},
        {"a@example.com", true},
        {"o'neil+cakes@shop.example.co", true},
        {"first_last@sub-domain.example.org", true},
        {"\"quoted name\"@example.com", true},
        {"x@[192.168.0.1]", true},
        {"konditor@bäckerei.de", true},
        {"", false},
        {"no-at-sign.example.com", false},
        {"two..dots@example.com", false},
        {".starts@example.com", false},
        {"ends.@example.com", false},
        {"baker@example.c", false},
        {"baker@example", false},
        {"baker@-bad.example.com", false},
        {"baker@exa mple.com", false},
        {"baker@example.abcdefghijklmnopqrstuvwxy", false},
        {"baker@example.abcdefghijklmnopqrstuvwx", true},
        {"baker@", false},
        {"\"unfinished\\\"@example.com", false},
        {"x@[192.168.0]", false},
        {"baker@\xff\xfe.com", false},
    };
    for (const auto& c : cases) {
        // A new object for each row, so no state left by one address can affect the next.
        RegexUtilities r;
        EXPECT_EQ(r.IsValidEmail(c.address), c.valid) << c.address;
    }
    RegexUtilities r;
    EXPECT_FALSE(r.IsValidEmail("baker@\xff\xfe.com"));
    EXPECT_TRUE(r.invalid) << "a domain that has no ASCII form sets the flag";
    EXPECT_TRUE(r.IsValidEmail("baker@example.com"));
    EXPECT_FALSE(r.invalid) << "cleared at every check";
}
