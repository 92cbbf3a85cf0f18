/*
 * Parses JSON text and fills an AnimatorController from it, stopping at the first thing that does
 * not fit. Names in the data become indices into the controller's vectors, so the sections are
 * read in order of dependency: parameters and clips, then states, then the default state and the
 * transitions. A failed check throws a ReadError holding the path of the field, and Read turns it
 * into the returned text. Values go straight into the caller's controller without clearing it, so
 * entries already there take part in the duplicate checks and shift the indices.
 */
#include "platform/anim/ControllerReader.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/TypeBuilder.h"

namespace bakery {

namespace {

using nlohmann::json;

// Carries a failed check from any depth up to Read in one jump. It does not derive from
// std::exception, so a handler has to name it.
struct ReadError {
    std::string message;
};

// Walks the document keeping the path of the field being read, so an error can
// say where it is without every caller building that text.
class Reader {
public:
    // Keeps a reference and writes through it while reading; the lookups by name run against what
    // has been stored so far.
    explicit Reader(AnimatorController& out) : out_(out) {}

    void Document(const json& doc) {
        Expect(doc.is_object(), "", "expected an object");
        Keys(doc, "", {"parameters", "states", "defaultState", "transitions", "clips"});
        // The order here is fixed by the lookups, not by the order of keys in the file: States
        // resolves clip names, and the default state and Transitions resolve state names.
        // Conditions, called by Transitions, needs the parameters.
        if (doc.contains("parameters")) Parameters(doc["parameters"]);
        if (doc.contains("clips")) Clips(doc["clips"]);
        Expect(doc.contains("states"), "states", "missing (a controller needs at least one state)");
        States(doc["states"]);
        Expect(doc.contains("defaultState"), "defaultState", "missing");
        const std::string def = Text(doc["defaultState"], "defaultState");
        // The name is kept in a local because the error needs it once the lookup has yielded a
        // negative index.
        out_.defaultState = out_.FindState(def);
        Expect(out_.defaultState >= 0, "defaultState", "unknown state \"" + def + "\"");
        if (doc.contains("transitions")) Transitions(doc["transitions"]);
    }

private:
    // An empty field leaves out the "field: " part, which is how an error about the document as a
    // whole is worded. Being noreturn, it can end a branch without a value to return.
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw ReadError{field.empty() ? message : field + ": " + message};
    }
    // The message argument is built before the call even when the check passes, so its expression
    // must be valid in both cases.
    void Expect(bool ok, const std::string& field, const std::string& message) const {
        if (!ok) Fail(field, message);
    }
    // At("states", 2) gives "states[2]", and Member("states[2]", "clip") then gives
    // "states[2].clip".
    static std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }
    static std::string Member(const std::string& object, const std::string& key) {
        return object.empty() ? key : object + "." + key;
    }

    // Rejects keys outside the allowed list, so a misspelt optional field is an error instead of
    // quietly leaving the default in place. A new field must be added to the list at the call as
    // well as read.
    void Keys(const json& obj, const std::string& field, std::initializer_list<const char*> allowed) const {
        for (const auto& [key, _] : obj.items()) {
            // The init capture is needed because a structured binding cannot be captured by its
            // own name before C++20.
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&name = key](const char* a) { return name == a; });
            Expect(known, Member(field, key), "unknown field");
        }
    }
    // Returns its argument, so the check can wrap an access, as Track does with Req inside List.
    const json& List(const json& j, const std::string& field) const {
        Expect(j.is_array(), field, std::string("expected a list, found ") + JsonTypeName(j));
        return j;
    }
    const json& Object(const json& j, const std::string& field) const {
        Expect(j.is_object(), field, std::string("expected an object, found ") + JsonTypeName(j));
        return j;
    }
    std::string Text(const json& j, const std::string& field) const {
        Expect(j.is_string(), field, std::string("expected a text, found ") + JsonTypeName(j));
        return j.get<std::string>();
    }
    std::string Name(const json& j, const std::string& field) const {
        std::string s = Text(j, field);
        Expect(!s.empty(), field, "must not be empty");
        return s;
    }
    // Whole numbers pass too: 1 and 1.0 both yield 1.0f.
    float Number(const json& j, const std::string& field) const {
        Expect(j.is_number(), field, std::string("expected a number, found ") + JsonTypeName(j));
        return j.get<float>();
    }
    bool Boolean(const json& j, const std::string& field) const {
        Expect(j.is_boolean(), field, std::string("expected true or false, found ") + JsonTypeName(j));
        return j.get<bool>();
    }
    // Null means the key is absent. A key present with a JSON null still gives a pointer, and the
    // type check that follows then refuses it. The pointer refers into the parsed document and
    // lives no longer than that.
    static const json* Opt(const json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // For a missing key Expect throws, so the end iterator is never dereferenced.
    const json& Req(const json& obj, const char* key, const std::string& field) const {
        auto it = obj.find(key);
        Expect(it != obj.end(), Member(field, key), "missing");
        return *it;
    }

    void Parameters(const json& list) {
        List(list, "parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = At("parameters", i);
            const json& p = Object(list[i], f);
            Keys(p, f, {"name", "type", "default"});
            AnimatorParameter param;
            param.name = Name(Req(p, "name", f), Member(f, "name"));
            // Compared with the parameters stored so far, so of two equal names the error points
            // at the later one.
            Expect(out_.FindParameter(param.name) < 0, Member(f, "name"), "duplicate parameter \"" + param.name + "\"");
            const std::string type = Text(Req(p, "type", f), Member(f, "type"));
            if (type == "trigger") param.type = AnimatorParameter::Type::Trigger;
            else if (type == "bool") param.type = AnimatorParameter::Type::Bool;
            else Fail(Member(f, "type"), "unknown type \"" + type + "\" (expected trigger or bool)");
            if (const json* d = Opt(p, "default")) {
                // A trigger starts unset by definition, so even "default": false is refused for
                // it.
                Expect(param.type == AnimatorParameter::Type::Bool, Member(f, "default"), "only a bool has a default");
                param.defaultValue = Boolean(*d, Member(f, "default"));
            }
            out_.parameters.push_back(std::move(param));
        }
    }

    // Needs the clips to be loaded. The transition lists of the states stay empty here and are
    // filled by Transitions.
    void States(const json& list) {
        List(list, "states");
        Expect(!list.empty(), "states", "a controller needs at least one state");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = At("states", i);
            const json& s = Object(list[i], f);
            Keys(s, f, {"name", "clip", "loop", "speed"});
            AnimatorState state;
            state.name = Name(Req(s, "name", f), Member(f, "name"));
            // Transitions takes "Any" in "from" as the wildcard before it looks up states, so a
            // state of that name could not be named as a source.
            Expect(state.name != "Any", Member(f, "name"), "\"Any\" is reserved for transitions from every state");
            Expect(out_.FindState(state.name) < 0, Member(f, "name"), "duplicate state \"" + state.name + "\"");
            if (const json* c = Opt(s, "clip")) {
                const std::string clip = Text(*c, Member(f, "clip"));
                // An empty text counts as no clip: the index stays -1 and ClipOf returns null for
                // the state.
                if (!clip.empty()) {
                    state.clip = out_.FindClip(clip);
                    Expect(state.clip >= 0, Member(f, "clip"), "unknown clip \"" + clip + "\"");
                }
            }
            if (const json* l = Opt(s, "loop")) state.loop = Boolean(*l, Member(f, "loop"));
            if (const json* sp = Opt(s, "speed")) {
                state.speed = Number(*sp, Member(f, "speed"));
                // Zero is accepted; only values below it fail.
                Expect(state.speed >= 0, Member(f, "speed"), "must not be negative");
            }
            out_.states.push_back(std::move(state));
        }
    }

    // Stores each transition once in the controller's list and files its index under the state it
    // leaves, or under the "Any" list.
    void Transitions(const json& list) {
        List(list, "transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = At("transitions", i);
            const json& t = Object(list[i], f);
            Keys(t, f, {"from", "to", "conditions", "exitTime", "hasExitTime", "toSelf"});
            AnimatorTransition tr;
            const std::string from = Name(Req(t, "from", f), Member(f, "from"));
            // For "Any" the lookup is skipped and from keeps its initial kAnyState. "Any" as a
            // target gets no such treatment and is looked up like any other name.
            if (from != "Any") {
                tr.from = out_.FindState(from);
                Expect(tr.from >= 0, Member(f, "from"), "unknown state \"" + from + "\"");
            }
            const std::string to = Name(Req(t, "to", f), Member(f, "to"));
            tr.to = out_.FindState(to);
            Expect(tr.to >= 0, Member(f, "to"), "unknown state \"" + to + "\"");
            if (const json* c = Opt(t, "conditions")) Conditions(*c, Member(f, "conditions"), tr);
            const json* exitTime = Opt(t, "exitTime");
            if (exitTime) {
                tr.exitTime = Number(*exitTime, Member(f, "exitTime"));
                Expect(tr.exitTime >= 0, Member(f, "exitTime"), "must not be negative");
            }
            // Giving an exit time switches it on, and an explicit "hasExitTime" has the last word.
            // With "exitTime": 0.5 and "hasExitTime": false the 0.5 is stored but off;
            // "hasExitTime": true alone uses the initial exit time of 1.
            tr.hasExitTime = exitTime != nullptr;
            if (const json* h = Opt(t, "hasExitTime")) tr.hasExitTime = Boolean(*h, Member(f, "hasExitTime"));
            if (const json* s = Opt(t, "toSelf")) {
                tr.toSelf = Boolean(*s, Member(f, "toSelf"));
                // Only true is tied to "Any"; an explicit false passes on any transition.
                Expect(!tr.toSelf || tr.from == AnimatorTransition::kAnyState, Member(f, "toSelf"),
                       "only a transition from \"Any\" can be kept from its own target");
            }
            // Without either it would fire on every frame.
            Expect(tr.hasExitTime || !tr.conditions.empty(), f, "needs conditions or an exit time");
            // Taken before the push at the end of the loop, so it is the position the transition
            // is about to get: with three stored, the next one is index 3. Appending in file order
            // gives the index lists their data order.
            const int index = int(out_.transitions.size());
            if (tr.from == AnimatorTransition::kAnyState) out_.anyStateTransitions.push_back(index);
            else out_.states[size_t(tr.from)].transitions.push_back(index);
            out_.transitions.push_back(std::move(tr));
        }
    }

    // Appends to the transition under construction, which the caller checks afterwards for having
    // conditions or an exit time.
    void Conditions(const json& list, const std::string& field, AnimatorTransition& tr) {
        List(list, field);
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string f = At(field, i);
            const json& c = Object(list[i], f);
            AnimatorCondition cond;
            const bool isTrigger = c.contains("trigger");
            // Both keys or neither make the two sides equal and fail, so exactly one of them is
            // present from here on.
            Expect(isTrigger != c.contains("bool"), f, "expected either \"trigger\" or \"bool\"");
            // "equals" is allowed only beside "bool"; for a trigger the value keeps its initial
            // true.
            if (isTrigger) Keys(c, f, {"trigger"});
            else Keys(c, f, {"bool", "equals"});
            const std::string key = isTrigger ? "trigger" : "bool";
            const std::string name = Name(c[key], Member(f, key));
            cond.parameter = out_.FindParameter(name);
            Expect(cond.parameter >= 0, Member(f, key), "unknown parameter \"" + name + "\"");
            const auto type = out_.parameters[size_t(cond.parameter)].type;
            // The key must agree with the declared type. If "trigger" names a bool parameter, the
            // left side is false and isTrigger is true, so it fails, and the message gives the
            // declared type, the opposite of the key used.
            Expect((type == AnimatorParameter::Type::Trigger) == isTrigger, Member(f, key),
                   "parameter \"" + name + "\" is a " + (isTrigger ? "bool" : "trigger"));
            // Left out, the condition asks for true.
            if (const json* e = Opt(c, "equals")) cond.value = Boolean(*e, Member(f, "equals"));
            tr.conditions.push_back(cond);
        }
    }

    // Clips are an object keyed by name, not a list. The JSON library holds a key once and
    // iterates in sorted order, so there is no duplicate check, and clip indices follow the sorted
    // names instead of the file order.
    void Clips(const json& obj) {
        Object(obj, "clips");
        for (const auto& [clipName, c] : obj.items()) {
            const std::string f = Member("clips", clipName);
            Expect(!clipName.empty(), f, "a clip needs a name");
            Object(c, f);
            Keys(c, f, {"length", "tracks", "events"});
            AnimationClip clip;
            clip.name = clipName;
            // Must be set before tracks and events are read, because TimeIn checks their times
            // against it.
            clip.length = Number(Req(c, "length", f), Member(f, "length"));
            Expect(clip.length > 0, Member(f, "length"), "must be greater than 0");
            if (const json* t = Opt(c, "tracks")) {
                List(*t, Member(f, "tracks"));
                for (size_t i = 0; i < t->size(); ++i)
                    clip.tracks.push_back(Track((*t)[i], At(Member(f, "tracks"), i), clip));
            }
            if (const json* e = Opt(c, "events")) {
                List(*e, Member(f, "events"));
                for (size_t i = 0; i < e->size(); ++i)
                    clip.events.push_back(Event((*e)[i], At(Member(f, "events"), i), clip));
                // Events may stand in any order in the file, unlike keyframes. The sort is stable
                // so that events at the same time keep their file order: A at 0.5, B at 0.2, C at
                // 0.5 become B, A, C.
                std::stable_sort(clip.events.begin(), clip.events.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            }
            out_.clips.push_back(std::move(clip));
        }
    }

    // Both ends are included: in a clip of length 0.5 the times 0 and 0.5 pass and 0.6 fails.
    float TimeIn(const json& j, const std::string& field, const AnimationClip& clip) const {
        const float t = Number(j, field);
        Expect(t >= 0 && t <= clip.length, field,
               "time " + std::to_string(t) + " lies outside the clip (0 to " + std::to_string(clip.length) + ")");
        return t;
    }

    // The clip passed in is still being built; only its length is used. A missing "target" leaves
    // the track's target text as it was constructed.
    AnimationTrack Track(const json& j, const std::string& f, const AnimationClip& clip) const {
        Object(j, f);
        Keys(j, f, {"target", "property", "keyframes"});
        AnimationTrack track;
        if (const json* t = Opt(j, "target")) track.target = Text(*t, Member(f, "target"));
        const std::string prop = Text(Req(j, "property", f), Member(f, "property"));
        // The parsed property is written straight into the track, and must be known before the
        // keyframes because it decides what form their values take.
        Expect(ParseAnimatedProperty(prop, track.property), Member(f, "property"),
               "unknown property \"" + prop + "\" (expected anchoredPosition, scale, alpha or active)");
        const std::string kf = Member(f, "keyframes");
        const json& keys = List(Req(j, "keyframes", f), kf);
        Expect(!keys.empty(), kf, "a track needs at least one keyframe");
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string k = At(kf, i);
            const json& key = Object(keys[i], k);
            Keys(key, k, {"time", "value", "easing"});
            Keyframe frame;
            frame.time = TimeIn(Req(key, "time", k), Member(k, "time"), clip);
            // Equal neighbouring times are accepted: 0, 0.2, 0.2 passes, while 0, 0.3, 0.2 fails
            // at keyframes[2].time. The test for the first index comes first, since back() on an
            // empty vector is undefined.
            Expect(i == 0 || frame.time >= track.keyframes.back().time, Member(k, "time"),
                   "keyframes must be in time order");
            frame.value = Value(Req(key, "value", k), Member(k, "value"), track.property);
            // Set before the optional "easing" is looked at, so leaving it out gives step. A name
            // that is given overwrites this and is then checked to be step again.
            if (track.property == AnimatedProperty::Active) frame.easing = Easing::Step;
            if (const json* e = Opt(key, "easing")) {
                const std::string name = Text(*e, Member(k, "easing"));
                Expect(ParseEasing(name, frame.easing), Member(k, "easing"),
                       "unknown easing \"" + name + "\" (expected linear, easeIn, easeOut, easeInOut or step)");
                Expect(track.property != AnimatedProperty::Active || frame.easing == Easing::Step, Member(k, "easing"),
                       "an active track is always stepped (use \"step\" or leave it out)");
            }
            track.keyframes.push_back(frame);
        }
        return track;
    }

    // Squeezes all properties into one Vec2, with single values in the first component and 0 in
    // the second. An active value of true becomes (1, 0), an alpha of 0.5 becomes (0.5, 0).
    Vec2 Value(const json& j, const std::string& f, AnimatedProperty property) const {
        switch (property) {
        case AnimatedProperty::Active: return {Boolean(j, f) ? 1.0f : 0.0f, 0};
        case AnimatedProperty::Alpha: return {Number(j, f), 0};
        case AnimatedProperty::Scale:
            // A single number scales both axes alike.
            if (j.is_number()) return {j.get<float>(), j.get<float>()};
            // A scale that is not a single number has to be a pair, checked and read like a
            // position.
            [[fallthrough]];
        case AnimatedProperty::AnchoredPosition:
            // The order matters: the elements are examined only once the value is known to be an
            // array of two.
            Expect(j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(), f,
                   std::string("expected [x, y], found ") + JsonTypeName(j));
            return {j[0].get<float>(), j[1].get<float>()};
        }
        return {};
    }

    // The argument's type is taken from the JSON value itself; without an "argument" key the event
    // keeps its initial one.
    AnimationEvent Event(const json& j, const std::string& f, const AnimationClip& clip) const {
        Object(j, f);
        Keys(j, f, {"time", "method", "argument"});
        AnimationEvent ev;
        ev.time = TimeIn(Req(j, "time", f), Member(f, "time"), clip);
        ev.method = Name(Req(j, "method", f), Member(f, "method"));
        if (const json* a = Opt(j, "argument")) {
            const std::string af = Member(f, "argument");
            if (a->is_boolean()) ev.argument = Argument::Bool(a->get<bool>());
            else if (a->is_number_integer()) {
                const auto v = a->get<int64_t>();
                Expect(v >= INT32_MIN && v <= INT32_MAX, af, "integer out of range");
                ev.argument = Argument::Int(int(v));
            } else if (a->is_number()) ev.argument = Argument::Float(a->get<float>());
            else if (a->is_string()) ev.argument = Argument::String(a->get<std::string>());
            else Fail(af, std::string("expected an integer, float, boolean or text, found ") + JsonTypeName(*a));
        }
        return ev;
    }

    // Filled in place, so after an error it keeps whatever was stored before the failing field.
    AnimatorController& out_;
};

} // namespace

std::string ControllerReader::Read(std::string_view fileName, std::string_view text, AnimatorController& out) {
    const std::string prefix = std::string(fileName) + ": ";
    json doc;
    try {
        // Parsing finishes before the Reader exists, so text that is not valid JSON leaves the
        // controller untouched.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return prefix + "not valid JSON (" + e.what() + ")";
    }
    try {
        Reader(out).Document(doc);
    } catch (const ReadError& e) {
        return prefix + e.message;
    }
    return {};
}

} // namespace bakery
