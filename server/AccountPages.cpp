/*
 * Builds the account web pages as HTML strings and serves them. A GET of the join page hands out a
 * token as cookie and hidden field; the POST compares the two, checks the fields, hashes the
 * password and adds the account as unverified. A post that fails the token, the account rules or
 * the store gets the form again with a problem line, while missing fields go to FormField::Refuse.
 * The verify and forgotten-password pages are fixed text.
 */
#include "AccountPages.h"

#include "FormField.h"
#include "RequestLog.h"
#include "ServerStore.h"
#include "RouteTable.h"

#include <algorithm>
#include <utility>

namespace bakery {
namespace {

// The quotes are replaced too because JoinForm puts the results inside quoted attributes. Working
// in a single pass over the input keeps the ampersands it adds from being escaped again.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Only the title is escaped. The body goes in as it is, so a caller must escape request text
// before adding it there.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
           Escape(title) +
           "</title><style>body{font-family:sans-serif;background:#fbf3e4;color:#4a2c17;max-width:28em;"
           "margin:3em auto;padding:0 1em}h1{color:#b5562b}label{display:block;margin-top:1em}"
           "input{width:100%;padding:.4em;box-sizing:border-box}button{margin-top:1.5em;padding:.5em 2em;"
           "background:#b5562b;color:#fff;border:0;border-radius:4px}.problem{color:#a01818}</style></head><body><h1>" +
           Escape(title) + "</h1>" + body + "</body></html>\n";
}

// The join form carries a token that must come back both as a field and as the
// cookie set with the form (double submit): another site can make a browser post
// the form, but can neither read nor set our cookie, so its posts are refused. It
// needs no memory on the server, so any of several servers checks it.
constexpr const char* kTokenCookie = "bakery_join";

// This is the shape RandomHex(16) gives. JoinForm writes the token into the page unescaped and
// relies on this test, which lets no quote or bracket through.
bool IsToken(std::string_view text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Returns the first cookie with the right name and a well-formed token. A malformed one is passed
// over, so a later good one still counts, and an empty string means there was none.
std::string CookieToken(const ServiceRequest& request) {
    std::string_view cookies = request.Header("Cookie").value_or("");
    const std::string wanted = std::string(kTokenCookie) + "=";
    while (!cookies.empty()) {
        // Without a further semicolon end is npos: substr then takes the whole rest, and the view
        // is emptied below, which ends the loop.
        std::size_t end = cookies.find(';');
        std::string_view one = cookies.substr(0, end);
        while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
        if (one.substr(0, wanted.size()) == wanted && IsToken(one.substr(wanted.size())))
            return std::string(one.substr(wanted.size()));
        cookies = end == std::string_view::npos ? std::string_view() : cookies.substr(end + 1);
    }
    return {};
}

// The token of the browser's cookie, or a new one set with the answer.
std::string JoinToken(const ServiceRequest& request, ServiceResponse& response) {
    std::string token = CookieToken(request);
    // A token the browser already holds is kept, so a form open in another tab still matches its
    // cookie.
    if (token.empty()) {
        token = PasswordHasher::RandomHex(16);
        // The path limits the cookie to the account pages, HttpOnly hides it from scripts, and
        // SameSite=Strict keeps the browser from sending it with requests that other sites start.
        response.SetHeader("Set-Cookie",
                           std::string(kTokenCookie) + "=" + token + "; Path=/account/; HttpOnly; SameSite=Strict");
    }
    return token;
}

// Serves both the blank form and the one shown after a problem. The e-mail address and screen name
// are filled in again, but the password has to be retyped. The limits in the markup act only in
// the browser; CheckNewAccount applies the rules on the server.
std::string JoinForm(const std::string& problem, const std::string& email, const std::string& screenName,
                     const std::string& token) {
    std::string body;
    if (!problem.empty()) body += "<p class=\"problem\">" + Escape(problem) + "</p>";
    body += "<form method=\"post\" action=\"/account/join/\">"
            "<input type=\"hidden\" name=\"csrf\" value=\"" +
            token +
            "\">"
            "<label>E-mail address<input name=\"email\" type=\"email\" required value=\"" +
            Escape(email) +
            "\"></label>"
            "<label>Screen name<input name=\"screenname\" required maxlength=\"32\" value=\"" +
            Escape(screenName) +
            "\"></label>"
            "<label>Password (more than 6 characters)<input name=\"password\" type=\"password\" required "
            "minlength=\"7\"></label>"
            "<button type=\"submit\">Create account</button></form>";
    return Page("Join the bakery", body);
}

// Text of nothing but blanks gives an empty string; that case is tested first because both
// positions are then npos and give no usable length.
std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

} // namespace

AccountPages::AccountPages(ServerStore& store, const PasswordHasher& hasher, ServerClock clock)
    : store_(store), hasher_(hasher), clock_(std::move(clock)) {}

// Returns the first problem found. It expects an address and name already trimmed, since a blank
// left at the end of the address would fail it.
std::string AccountPages::CheckNewAccount(const std::string& email, const std::string& screenName,
                                          const std::string& password) {
    size_t at = email.find('@');
    // The cast keeps bytes above 127 from turning negative, so non-ASCII letters pass while spaces
    // and control characters fail.
    bool plain = std::all_of(email.begin(), email.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
    if (email.size() > 254 || !plain || at == 0 || at == std::string::npos ||
        email.find('@', at + 1) != std::string::npos || email.find('.', at) == std::string::npos || email.back() == '.')
        return "That is not an e-mail address.";
    if (!FormField::IsCleanText(email)) return "That is not an e-mail address.";
    if (screenName.empty() || FormField::Characters(screenName) > 32 || !FormField::IsCleanText(screenName))
        return "A screen name has 1 to 32 characters.";
    // Characters, as the page says, not bytes: "éééé" is four.
    if (FormField::Characters(password) < 7 || password.size() > 1024)
        return "A password must be more than 6 characters.";
    return {};
}

// The join handler captures this, so the object must outlive the routes.
void AccountPages::Register(RouteTable& routes) {
    routes.Get(kJoinPath, [](const ServiceRequest& request, ServiceResponse& response) {
        response.SetContent(JoinForm("", "", "", JoinToken(request, response)), "text/html; charset=utf-8");
    });
    routes.Post(
        kJoinPath,
        [this](const ServiceRequest& request, ServiceResponse& response) {
            auto email = FormField::Single(request, "email", 254);
            // 128 bytes leave room for 32 characters of up to four UTF-8 bytes each;
            // CheckNewAccount counts the characters.
            auto screenName = FormField::Single(request, "screenname", 128);
            auto password = FormField::Single(request, "password", 1024);
            auto token = FormField::Single(request, "csrf", 64);
            // Read without JoinToken, which would make a new token when the cookie is missing.
            const std::string cookie = CookieToken(request);
            // The empty test is needed because an empty csrf field would otherwise equal a missing
            // cookie. This comes before the other checks, so a refused post never reaches the hash
            // or the store.
            if (!token || cookie.empty() || *token != cookie) {
                response.status = 403;
                response.SetContent(
                    JoinForm("The form had run out; please fill it in again.", "", "", JoinToken(request, response)),
                    "text/html; charset=utf-8");
                return;
            }
            if (!email || !screenName || !password)
                return FormField::Refuse(response, "needs one email, screenname and password");
            // The password is not trimmed: blanks at its ends are part of it.
            std::string name = Trimmed(*screenName), address = Trimmed(*email);
            std::string problem = CheckNewAccount(address, name, *password);
            if (problem.empty()) {
                // The hash runs only once the cheaper checks have passed. The account starts
                // unverified, and SignIn answers 600 for it until that changes.
                auto made = store_.AddAccount(address, name, hasher_.Hash(*password), false, clock_());
                if (made) {
                    RequestLog::Write("join: account " + std::to_string(*made) + " made, not verified");
                    response.SetContent(Page("Welcome, " + name + "!",
                                             "<p>Your account is made. Once we have checked your e-mail address you "
                                             "can sign in from the game.</p>"),
                                        "text/html; charset=utf-8");
                    return;
                }
                // A duplicate address is known only by the word "exists" in the store's error
                // text, so a change of that wording would bring up the general message instead.
                problem = made.Error().find("exists") != std::string::npos
                              ? "That e-mail address has an account already."
                              : "The account could not be made; try later.";
            }
            response.status = 400;
            // The cookie was shown to be valid above, so its token goes into the new form and no
            // cookie needs setting.
            response.SetContent(JoinForm(problem, address, name, cookie), "text/html; charset=utf-8");
        },
        {RouteCost::Hash});
    // A visit here changes nothing in the store and verifies no account.
    routes.Get(kVerifyPath, [](const ServiceRequest&, ServiceResponse& response) {
        response.SetContent(Page("Verify your e-mail address",
                                 "<p>We check each new account's e-mail address by hand. Once yours is checked, "
                                 "sign in from the game again.</p>"),
                            "text/html; charset=utf-8");
    });
    routes.Get(kForgotPath, [](const ServiceRequest&, ServiceResponse& response) {
        response.SetContent(Page("Forgotten password",
                                 "<p>Write to the bakery's support from the address of your account, and we will "
                                 "set you a new password.</p>"),
                            "text/html; charset=utf-8");
    });
}

} // namespace bakery
