/*
 * Turns the argument list into an Options value, or into one error text for the user.
 * ParseCommandLine walks the arguments once, left to right: switches set a flag, and options with
 * a value take the argument after them, which the number helpers check when it must be numeric.
 * The first wrong argument ends the walk, so the options returned beside an error may be only
 * partly filled. Rules that join several options are checked after the walk, which lets them come
 * in any order.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace bakery {
namespace {

// Accepts the whole string or nothing: from_chars stops at the first character it can't use, so
// "5s" leaves p short of end and is refused, though out already holds 5. An empty string is
// refused too.
bool ToDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Quoted back to the user, but never at any length.
std::string Shown(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

// A minus sign is not accepted for an unsigned type, so "-1" is refused, and a number too big for
// 64 bits comes back as an error rather than wrapped.
bool ToUnsigned(const std::string& s, uint64_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

} // namespace

// The defaults and limits quoted here are plain text, so a change to them elsewhere has to be
// repeated by hand.
std::string HelpText() {
    return "Usage: bakery [options]\n"
           "\n"
           "Runs the bakery game in a window.\n"
           "\n"
           "Options:\n"
           "  --headless           run without a window at a fixed step of 1/60 s of game time\n"
           "  --data-dir DIR       keep the saved game, log, cache and settings in DIR\n"
           "                       (default: the XDG data, cache and config folders)\n"
           "  --seed N             seed of the random source, for repeatable runs\n"
           "  --seconds S          headless: run S seconds of game time, then exit\n"
           "                       (default 5, or until the script ends)\n"
           "  --script FILE        headless: play the steps in FILE (see README)\n"
           "  --server             script: run bakery-server on a free loopback port for it,\n"
           "                       with the script's server-code and server-account lines\n"
           "  --save FILE          start from a copy of the save FILE\n"
           "  --settings FILE      merge FILE over settings.json\n"
           "  --screenshot FILE    headless: write a PNG of the screen to FILE at the end\n"
           "  --screenshot-scale N 1 (800x480) or 2 (1600x960)\n"
           "  --autoplay MINUTES   let the bot play MINUTES of game time, print what it did\n"
           "                       and exit non-zero if the game broke a rule; in the\n"
           "                       window too, where every changed frame is still drawn\n"
           "                       but time goes in 1/60 s steps as fast as it can\n"
           "  --journal FILE       autoplay: write what the player owns after each change\n"
           "  --login              after loading, open the account sign-in instead of the bakery\n"
           "  --export-save FILE   write the saved game to FILE as one file, then exit\n"
           "  --import-save FILE   check FILE and make it the saved game (the one before it\n"
           "                       becomes the newest backup), then exit\n"
           "  --version            print the version and exit\n"
           "  --help               print this text and exit\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop doesn't read it again as an option. Whatever comes
        // next is taken, even with leading dashes: "--script --headless" names a script called
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--login") o.login = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) r.error = "--data-dir needs a folder";
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return r;
            if (!ToUnsigned(v, n)) r.error = "--seed needs a whole number, not \"" + Shown(v) + "\"";
            // The field is optional, so "--seed 0" is a given seed and differs from none.
            o.seed = n;
        } else if (a == "--seconds") {
            if (!value(v)) return r;
            // "nan" and "inf" read as numbers; neither is a length of time to run.
            if (!ToDouble(v, o.seconds) || !(o.seconds >= 0 && o.seconds <= kMaxSeconds))
                r.error = "--seconds needs a number of seconds from 0 to " + std::to_string(int(kMaxSeconds)) +
                          ", not \"" + Shown(v) + "\"";
        } else if (a == "--autoplay") {
            if (!value(v)) return r;
            // Written as a negated "inside" test because comparisons with NaN are false; 0 is
            // refused since it stands for no bot in Options.
            if (!ToDouble(v, o.autoplayMinutes) || !(o.autoplayMinutes > 0 && o.autoplayMinutes <= kMaxAutoplayMinutes))
                r.error = "--autoplay needs a number of minutes above 0 and up to " +
                          std::to_string(int(kMaxAutoplayMinutes)) + ", not \"" + Shown(v) + "\"";
        } else if (a == "--journal") {
            if (!value(o.journal)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--screenshot-scale") {
            if (!value(v)) return r;
            // v is exactly one digit here, so '2' - '0' gives 2.
            if (v == "1" || v == "2") o.screenshotScale = v[0] - '0';
            else r.error = "--screenshot-scale is 1 or 2";
        } else if (a == "--save") {
            if (!value(o.saveFile)) return r;
            if (o.saveFile.empty()) r.error = "--save needs a file";
        } else if (a == "--settings") {
            if (!value(v)) return r;
            if (v.empty()) r.error = "--settings needs a file";
            // Added to a list, so the option can be repeated and its order is kept; a repeated
            // --save keeps just the last file.
            o.settingsFiles.push_back(v);
        } else if (a == "--server") {
            o.server = true;
        } else if (a == "--export-save" || a == "--import-save") {
            if (!value(a == "--export-save" ? o.exportSave : o.importSave)) return r;
            // value() has moved i, so args[i] is now the file, while a still refers to the
            // option's name for the message.
            if (args[i].empty()) r.error = a + " needs a file";
        } else {
            r.error = "unknown option " + Shown(a);
        }
        if (!r.error.empty()) return r;
    }
    // An else-if chain gives one message even when several rules are broken, the export and import
    // clash first.
    if (!o.exportSave.empty() && !o.importSave.empty()) r.error = "--export-save and --import-save go one at a time";
    else if (!o.saveFile.empty() && o.dataDir.empty())
        r.error = "--save needs --data-dir: the save there is replaced, never the player's own";
    else if (o.server && (o.script.empty() || !o.headless))
        r.error = "--server serves a script: it needs --headless and --script";
    return r;
}

} // namespace bakery
