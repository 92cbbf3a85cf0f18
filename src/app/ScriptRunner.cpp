#include "app/ScriptRunner.h"

#include "app/InputScriptVerbs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

constexpr double kMaxScriptSeconds = 86400;
constexpr long kMaxScriptFrames = 86400L * 60;

// How many words a verb takes before the text that ends the line (-1: no text).
struct Shape {
    int words;
    bool text; // a final argument that keeps its spaces
};

const std::map<std::string, Shape>& Verbs() {
    static std::map<std::string, Shape> verbs{
        {"wait", {1, false}},       {"frames", {1, false}},     {"tap", {1, false}},
        {"press", {1, false}},      {"release", {1, false}},    {"hold", {2, false}},
        {"drag", {3, false}},       {"type", {1, true}},        {"expect-text", {1, true}},
        {"wait-text", {2, true}},
        {"expect-active", {2, false}}, {"expect-pref", {1, true}}, {"expect-log", {0, true}},   {"expect-no-log", {0, true}},
        {"state", {0, false}},      {"screenshot", {1, false}},
    };
    static const bool withInput = [] {
        for (const auto& v : InputScriptVerbs::All()) verbs.emplace(v.name, Shape{v.words, false});
        return true;
    }();
    (void)withInput;
    return verbs;
}

bool ToNumber(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

std::string Shown(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

// The numbers each step takes: "nan", "inf" and counts past an int would run a
// script forever or not at all, so they are refused before anything runs.
std::string CheckNumbers(const ScriptStep& step) {
    const auto& a = step.args;
    double n = 0;
    auto seconds = [&](const std::string& v) {
        return ToNumber(v, n) && n >= 0 && n <= kMaxScriptSeconds ? std::string()
               : step.verb + ": \"" + Shown(v) + "\" is not a number of seconds from 0 to " +
                     std::to_string(int(kMaxScriptSeconds));
    };
    if (step.verb == "wait") return seconds(a[0]);
    if (step.verb == "hold") return seconds(a[1]);
    if (step.verb == "frames")
        return ToNumber(a[0], n) && n >= 0 && n <= kMaxScriptFrames && n == double(long(n))
                   ? std::string()
                   : "frames: \"" + Shown(a[0]) + "\" is not a whole number from 0 to " +
                         std::to_string(kMaxScriptFrames);
    if (step.verb == "drag") {
        double dy = 0;
        const bool ok = ToNumber(a[1], n) && ToNumber(a[2], dy) && std::abs(n) <= 1e5 && std::abs(dy) <= 1e5;
        return ok ? std::string() : "drag needs numbers DX DY";
    }
    if (step.verb == "expect-active" && a[1] != "on" && a[1] != "off") return "expect-active takes on or off";
    if (InputScriptVerbs::Handles(step.verb)) return InputScriptVerbs::Check(step);
    return {};
}

} // namespace

Result<std::vector<ScriptStep>> ScriptRunner::Load(const std::string& path) {
    using Steps = Result<std::vector<ScriptStep>>;
    // A folder opens as a stream of nothing and /dev/zero never ends: only a regular
    // file of bounded size is a script.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return Steps::Fail("cannot read the script " + path + ": not a file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes)
        return Steps::Fail("the script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(size);
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) return Steps::Fail("cannot read the script " + path);
    Steps steps = Parse(text);
    if (!steps) return Steps::Fail(path + ": " + steps.Error());
    return steps;
}

Result<std::vector<ScriptStep>> ScriptRunner::Parse(const std::string& source) {
    using Steps = Result<std::vector<ScriptStep>>;
    std::vector<ScriptStep> steps;
    std::istringstream in(source);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        const std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') continue;
        ScriptStep step;
        step.line = line;
        step.text = text;
        size_t pos = text.find_first_of(" \t");
        step.verb = text.substr(0, pos);
        auto verb = Verbs().find(step.verb);
        if (verb == Verbs().end()) {
            return Steps::Fail(At(line) + "unknown step \"" + Shown(step.verb) + "\"");
        }
        std::string rest = pos == std::string::npos ? "" : Trim(text.substr(pos));
        for (int i = 0; i < verb->second.words; ++i) {
            if (rest.empty()) break;
            const size_t sp = rest.find_first_of(" \t");
            step.args.push_back(rest.substr(0, sp));
            rest = sp == std::string::npos ? "" : Trim(rest.substr(sp));
        }
        if (verb->second.text) step.args.push_back(rest);
        else if (!rest.empty()) {
            return Steps::Fail(At(line) + "too many arguments for " + step.verb);
        }
        const size_t wanted = size_t(verb->second.words) + (verb->second.text ? 1 : 0);
        if (step.args.size() != wanted || (verb->second.text && step.verb != "expect-log" && step.verb != "expect-no-log" && step.verb != "type" &&
                                           step.verb != "expect-text" && step.verb != "wait-text" && step.args.back().empty())) {
            return Steps::Fail(At(line) + step.verb + " needs " + std::to_string(wanted) + " argument(s)");
        }
        if (std::string bad = CheckNumbers(step); !bad.empty()) return Steps::Fail(At(line) + bad);
        steps.push_back(std::move(step));
    }
    return steps;
}

void ScriptRunner::Wait(double seconds) {
    const float step = host_.FrameStep();
    const double end = host_.GetEngine().Clock().time + seconds - step * 0.5;
    while (host_.GetEngine().Clock().time < end) host_.Frame();
}

GameObject* ScriptRunner::Resolve(const ScriptStep& step, const std::string& path, std::string& failure) {
    Scene* scene = host_.GetEngine().ActiveScene();
    GameObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) failure = At(step.line) + step.verb + " " + path + ": no such object";
    return o;
}

bool ScriptRunner::Run(const std::vector<ScriptStep>& steps, std::string& failure) {
    for (const auto& s : steps) {
        if (!RunStep(s, failure)) return false;
    }
    return true;
}

bool ScriptRunner::RunStep(const ScriptStep& s, std::string& failure) {
    if (InputScriptVerbs::Handles(s.verb)) return InputScriptVerbs::Run(s, host_, failure);
    const auto& a = s.args;
    double n = 0;
    auto number = [&](const std::string& v) {
        if (ToNumber(v, n) && n >= 0) return true;
        failure = At(s.line) + s.verb + ": \"" + v + "\" is not a number";
        return false;
    };
    auto centre = [](GameObject& o) { return o.rect.WorldRect().Center(); };
    auto activeCheck = [&](GameObject& o) {
        if (o.ActiveInHierarchy()) return true;
        failure = At(s.line) + s.verb + " " + o.Path() + ": the object is not on screen";
        return false;
    };

    if (s.verb == "wait") {
        if (!number(a[0])) return false;
        Wait(n);
    } else if (s.verb == "frames") {
        if (!number(a[0])) return false;
        for (int i = 0; i < int(n); ++i) host_.Frame();
    } else if (s.verb == "tap" || s.verb == "press" || s.verb == "release" || s.verb == "hold" || s.verb == "drag") {
        GameObject* o = Resolve(s, a[0], failure);
        if (!o || !activeCheck(*o)) return false;
        const Vec2 at = centre(*o);
        if (s.verb == "tap") {
            host_.PointerDown(at);
            host_.Frame();
            host_.PointerUp(at);
            host_.Frame();
        } else if (s.verb == "press") {
            host_.PointerDown(at);
            host_.Frame();
        } else if (s.verb == "release") {
            host_.PointerUp(at);
            host_.Frame();
        } else if (s.verb == "hold") {
            if (!number(a[1])) return false;
            host_.PointerDown(at);
            Wait(n);
            host_.PointerUp(at);
            host_.Frame();
        } else {
            double dx = 0, dy = 0;
            if (!ToNumber(a[1], dx) || !ToNumber(a[2], dy)) {
                failure = At(s.line) + "drag needs numbers DX DY";
                return false;
            }
            // Spread over frames, as a finger would move.
            constexpr int kSteps = 10;
            host_.PointerDown(at);
            host_.Frame();
            for (int i = 1; i <= kSteps; ++i) {
                host_.PointerMove({at.x + float(dx) * i / kSteps, at.y + float(dy) * i / kSteps});
                host_.Frame();
            }
            host_.PointerUp({at.x + float(dx), at.y + float(dy)});
            host_.Frame();
        }
    } else if (s.verb == "type") {
        GameObject* o = Resolve(s, a[0], failure);
        if (!o) return false;
        if (!host_.TypeInto(*o, a[1])) {
            failure = At(s.line) + "type " + a[0] + ": no input field there";
            return false;
        }
        host_.Frame();
    } else if (s.verb == "expect-text") {
        GameObject* o = Resolve(s, a[0], failure);
        if (!o) return false;
        std::string shown;
        if (!host_.TextOf(*o, shown)) {
            failure = At(s.line) + "expect-text " + a[0] + ": the object shows no text";
            return false;
        }
        if (shown != a[1]) {
            failure = At(s.line) + "expect-text " + a[0] + ": expected \"" + a[1] + "\", found \"" + shown + "\"";
            return false;
        }
    } else if (s.verb == "wait-text") {
        // For texts that change on their own clock (a countdown): frames run until the
        // text shows, for at most the given game time.
        if (!number(a[0])) return false;
        const double end = host_.GetEngine().Clock().time + n;
        std::string shown;
        for (;;) {
            GameObject* o = Resolve(s, a[1], failure);
            if (!o) return false;
            if (host_.TextOf(*o, shown) && shown == a[2]) break;
            if (host_.GetEngine().Clock().time >= end) {
                failure = At(s.line) + "wait-text " + a[1] + ": expected \"" + a[2] + "\" within " + a[0] +
                          " s, found \"" + shown + "\"";
                return false;
            }
            host_.Frame();
        }
    } else if (s.verb == "expect-active") {
        if (a[1] != "on" && a[1] != "off") {
            failure = At(s.line) + "expect-active takes on or off";
            return false;
        }
        Scene* scene = host_.GetEngine().ActiveScene();
        GameObject* o = scene ? scene->Find(a[0]) : nullptr;
        const bool want = a[1] == "on";
        const bool is = o && o->ActiveInHierarchy();
        if (is != want) {
            failure = At(s.line) + "expect-active " + a[0] + ": expected " + a[1] + ", found " +
                      (o ? (is ? "on" : "off") : "no such object");
            return false;
        }
    } else if (s.verb == "expect-pref") {
        const std::string key = a[0];
        const std::string want = a[1];
        bool found = false;
        const std::string value = host_.PreferenceText(key, found);
        if (!found || value != want) {
            failure = At(s.line) + "expect-pref " + key + ": expected " + want + ", found " +
                      (found ? value : std::string("no such key"));
            return false;
        }
    } else if (s.verb == "expect-log") {
        if (!Log::Contains(a[0])) {
            failure = At(s.line) + "expect-log: no log line contains \"" + a[0] + "\"";
            return false;
        }
    } else if (s.verb == "expect-no-log") {
        if (Log::Contains(a[0])) {
            failure = At(s.line) + "expect-no-log: a log line contains \"" + a[0] + "\"";
            return false;
        }
    } else if (s.verb == "state") {
        std::fputs((host_.StateJson() + "\n").c_str(), stdout);
        std::fflush(stdout);
    } else if (s.verb == "screenshot") {
        std::string error;
        if (!host_.Screenshot(a[0], error)) {
            failure = At(s.line) + "screenshot " + a[0] + ": " + error;
            return false;
        }
    }
    return true;
}

} // namespace bakery
