/*
 * Checks how AnimationLibrary turns controller JSON into linked data, and what it reports when the
 * JSON is wrong. AddFromJson returns an empty string on success and otherwise a message that
 * starts with the file name, mostly followed by the path of the offending field. A controller is
 * registered under its file name without folder or extension, and its parts refer to each other by
 * index. The tests read one real content file, then small inline documents for defaults, errors
 * and reloading. Each test or case uses its own library, so nothing loaded earlier can hide a
 * failure.
 */
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/anim/AnimationLibrary.h"

namespace bakery {
namespace {

// Reads a file below BAKERY_SOURCE_DIR as one string. A file that can't be opened gives an empty
// string without any error here, so the failure shows up only when the caller parses the text.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(BAKERY_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Uses the real popup content, so renaming its states or its parameter, or changing the length or
// event of its "Exit" clip, has to be matched here.
TEST(ControllerReaderTest, ReadsThePopupExample) {
    AnimationLibrary lib;
    ASSERT_EQ(lib.AddFromJson("animations/popup.json", ReadContent("content/animations/popup.json")), "");
    auto c = lib.FindController("popup");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "popup");
    // States, transitions and parameters are linked by position in the controller's own vectors,
    // so every link is followed by indexing.
    EXPECT_EQ(c->states[size_t(c->defaultState)].name, "Enter");
    ASSERT_EQ(c->anyStateTransitions.size(), 1u);
    // The list for "Any" holds indexes into transitions, not the transitions themselves, hence the
    // double lookup.
    const AnimatorTransition& exit = c->transitions[size_t(c->anyStateTransitions[0])];
    EXPECT_EQ(c->states[size_t(exit.to)].name, "Exit");
    ASSERT_EQ(exit.conditions.size(), 1u);
    EXPECT_EQ(c->parameters[size_t(exit.conditions[0].parameter)].name, "Exit");
    EXPECT_FALSE(exit.hasExitTime);
    // FindState gives the index of "Enter", whose own list again holds transition indexes. The
    // at(0) throws if that list is empty, which fails the test instead of reading past the end.
    const AnimatorTransition& rest = c->transitions[size_t(c->states[size_t(c->FindState("Enter"))].transitions.at(0))];
    EXPECT_TRUE(rest.hasExitTime);
    EXPECT_FLOAT_EQ(rest.exitTime, 1);

    const AnimationClip* clip = lib.FindClip("popup", "Exit");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.2f);
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].method, "invokeEvent");
    // The event sits exactly at the clip's length of 0.2 s, so the end itself is a valid event
    // time.
    EXPECT_FLOAT_EQ(clip->events[0].time, 0.2f);
    EXPECT_EQ(lib.FindClip("popup", "Nope"), nullptr);
}

// Leaves out optional fields and puts the events out of order, to fix what the reader fills in and
// how it sorts.
TEST(ControllerReaderTest, DefaultsAndEventOrder) {
    AnimationLibrary lib;
    ASSERT_EQ(lib.AddFromJson("m.json", R"({
        "parameters": [{"name": "Open", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"}],
        "states": [{"name": "A", "clip": "c", "loop": true, "speed": 2}, {"name": "B"}],
        "defaultState": "B",
        "transitions": [{"from": "A", "to": "B", "hasExitTime": true},
                        {"from": "B", "to": "A", "conditions": [{"bool": "Open", "equals": false}], "exitTime": 0.5, "hasExitTime": false}],
        "clips": {"c": {"length": 2, "tracks": [{"property": "scale", "keyframes": [{"time": 0, "value": 2}]}],
                        "events": [{"time": 1.5, "method": "Late", "argument": "x"}, {"time": 0.5, "method": "Early", "argument": 2.5},
                                   {"time": 1.5, "method": "Later", "argument": true}, {"time": 1, "method": "Mid", "argument": 7}]}}
    })"),
              "");
    auto c = lib.FindController("m");
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->parameters[0].defaultValue);
    EXPECT_TRUE(c->states[0].loop);
    EXPECT_FLOAT_EQ(c->states[0].speed, 2);
    // A state that names no clip holds -1, so the index must be checked before it is used on
    // clips.
    EXPECT_EQ(c->states[1].clip, -1);
    EXPECT_EQ(c->defaultState, 1);
    EXPECT_TRUE(c->transitions[0].hasExitTime);
    // "hasExitTime" without an "exitTime" means 1, the end of the clip.
    EXPECT_FLOAT_EQ(c->transitions[0].exitTime, 1);
    EXPECT_FALSE(c->transitions[1].hasExitTime); // explicitly off despite exitTime
    // This is the value the parameter must have, taken from "equals", so the condition holds while
    // "Open" is false.
    EXPECT_FALSE(c->transitions[1].conditions[0].value);
    // No target in the data becomes an empty path, which stands for the animated object itself.
    EXPECT_EQ(c->clips[0].tracks[0].target, "");
    // A single number for scale is spread over both axes, so 2 reads as (2, 2). A position gets no
    // such shorthand, as the error cases below show.
    EXPECT_EQ(c->clips[0].tracks[0].keyframes[0].value, Vec2(2, 2));
    // The data lists the times 1.5, 0.5, 1.5 and 1; the reader sorts them to 0.5, 1, 1.5 and 1.5.
    const auto& ev = c->clips[0].events;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].method, "Early");
    // The kind follows how the JSON value is written: 2.5 becomes a Float, and 7 below an Int.
    EXPECT_EQ(ev[0].argument.kind, Argument::Kind::Float);
    EXPECT_EQ(ev[1].method, "Mid");
    EXPECT_EQ(ev[1].argument.kind, Argument::Kind::Int);
    EXPECT_EQ(ev[2].method, "Late"); // equal times keep their data order
    EXPECT_EQ(ev[2].argument.s, "x");
    EXPECT_EQ(ev[3].method, "Later");
    EXPECT_TRUE(ev[3].argument.b);
}

// Each case is spliced into a valid controller, so the error is the case's alone.
TEST(ControllerReaderTest, BadDataNamesFileAndField) {
    // The first four fields are JSON text for the sections of one controller; expected is the
    // beginning of the message.
    struct Case {
        const char* parameters;
        const char* states;
        const char* transitions;
        const char* clips;
        const char* expected;
    };
    // Valid text for each section, used wherever a case doesn't replace it.
    const char* P = R"([{"name": "Go", "type": "trigger"}, {"name": "Open", "type": "bool"}])";
    const char* S = R"([{"name": "A", "clip": "c"}, {"name": "B"}])";
    const char* T = R"([{"from": "A", "to": "B", "conditions": [{"trigger": "Go"}]}])";
    const char* C =
        R"({"c": {"length": 1, "tracks": [{"property": "alpha", "keyframes": [{"time": 0, "value": 1}]}]}})";
    // Cases that replace the parameters or the states pass "[]" as transitions, because T needs
    // "Go", "A" and "B" and could otherwise raise an error of its own.
    const Case cases[] = {
        {P, S, T, R"({"c": {"length": 1, "tracks": [{"property": "colour", "keyframes": [{"time": 0, "value": 1}]}]}})",
         "bad.json: clips.c.tracks[0].property: unknown property \"colour\""},
        {P, R"([{"name": "A", "clip": "missing"}])", "[]", C, "bad.json: states[0].clip: unknown clip \"missing\""},
        {P, S, T,
         R"({"c": {"length": 1, "tracks": [{"property": "alpha", "keyframes": [{"time": 0, "value": 1, "easing": "bouncy"}]}]}})",
         "bad.json: clips.c.tracks[0].keyframes[0].easing: unknown easing \"bouncy\""},
        {P, S, T,
         R"({"c": {"length": 1, "tracks": [{"property": "active", "keyframes": [{"time": 0, "value": true, "easing": "linear"}]}]}})",
         "bad.json: clips.c.tracks[0].keyframes[0].easing: an active track is always stepped"},
        {P, S, T,
         R"({"c": {"length": 1, "tracks": [{"property": "anchoredPosition", "keyframes": [{"time": 0, "value": 3}]}]}})",
         "bad.json: clips.c.tracks[0].keyframes[0].value: expected [x, y]"},
        {P, S, T,
         R"({"c": {"length": 1, "tracks": [{"property": "alpha", "keyframes": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]}})",
         "bad.json: clips.c.tracks[0].keyframes[1].time: keyframes must be in time order"},
        {P, S, T, R"({"c": {"length": 1, "events": [{"time": 1.5, "method": "M"}]}})",
         "bad.json: clips.c.events[0].time: time 1.5"},
        {P, S, T, R"({"c": {"length": 1, "events": [{"time": 0.5, "method": "M", "argument": [1]}]}})",
         "bad.json: clips.c.events[0].argument: expected an integer, float, boolean or text"},
        {P, S, T, R"({"c": {"length": 0}})", "bad.json: clips.c.length: must be greater than 0"},
        {P, S, T, R"({"c": {"length": 1, "curve": []}})", "bad.json: clips.c.curve: unknown field"},
        {R"([{"name": "Go", "type": "trigger", "default": true}])", S, "[]", C,
         "bad.json: parameters[0].default: only a bool has a default"},
        {R"([{"name": "Go", "type": "int"}])", S, "[]", C, "bad.json: parameters[0].type: unknown type \"int\""},
        {R"([{"name": "Go", "type": "trigger"}, {"name": "Go", "type": "bool"}])", S, "[]", C,
         "bad.json: parameters[1].name: duplicate parameter \"Go\""},
        {P, R"([{"name": "Any"}])", "[]", C, "bad.json: states[0].name: \"Any\" is reserved"},
        {P, R"([{"name": "A", "speed": -1}])", "[]", C, "bad.json: states[0].speed: must not be negative"},
        {P, S, R"([{"from": "Nowhere", "to": "B", "exitTime": 1}])", C,
         "bad.json: transitions[0].from: unknown state \"Nowhere\""},
        {P, S, R"([{"from": "A", "to": "B"}])", C, "bad.json: transitions[0]: needs conditions or an exit time"},
        {P, S, R"([{"from": "A", "to": "B", "conditions": [{"trigger": "Open"}]}])", C,
         "bad.json: transitions[0].conditions[0].trigger: parameter \"Open\" is a bool"},
        {P, S, R"([{"from": "A", "to": "B", "conditions": [{"bool": "Gone"}]}])", C,
         "bad.json: transitions[0].conditions[0].bool: unknown parameter \"Gone\""},
        {P, S, R"([{"from": "A", "to": "B", "conditions": [{"trigger": "Go", "equals": false}]}])", C,
         "bad.json: transitions[0].conditions[0].equals: unknown field"},
        {P, S, R"([{"from": "A", "to": "B", "exitTime": 1, "toSelf": true}])", C,
         "bad.json: transitions[0].toSelf: only a transition from \"Any\""},
    };
    for (const Case& c : cases) {
        // The default state is fixed to "A". The case whose only state is called "Any" therefore
        // also relies on state names being checked before the default is looked up.
        const std::string text = std::string(R"({"parameters": )") + c.parameters + R"(, "states": )" + c.states +
                                 R"(, "defaultState": "A", "transitions": )" + c.transitions + R"(, "clips": )" +
                                 c.clips + "}";
        AnimationLibrary lib;
        const std::string error = lib.AddFromJson("bad.json", text);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix. The rest of a message, such as what follows "time 1.5", is free to change.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "expected: " << c.expected << "\n     got: " << error;
        // A rejected document must leave nothing behind, not even a partly read controller.
        EXPECT_EQ(lib.FindController("bad"), nullptr) << c.expected;
    }
}

// These documents are broken as a whole or at the top level, so they are written out in full
// instead of being spliced from sections.
TEST(ControllerReaderTest, DocumentLevelErrors) {
    // The row with an empty list of states also has a default that can't be found; the empty list
    // is what must be reported.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": [{"name": "A"}], "defaultState": "A",)", "bad.json: not valid JSON"},
        {R"([1, 2])", "bad.json: expected an object"},
        {R"({"defaultState": "A"})", "bad.json: states: missing"},
        {R"({"states": [{"name": "A"}]})", "bad.json: defaultState: missing"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "bad.json: defaultState: unknown state \"B\""},
        {R"({"states": [], "defaultState": "A"})", "bad.json: states: a controller needs at least one state"},
        {R"({"states": [{"name": "A"}], "defaultState": "A", "layers": 2})", "bad.json: layers: unknown field"},
    };
    for (const auto& [text, expected] : cases) {
        AnimationLibrary lib;
        const std::string error = lib.AddFromJson("bad.json", text);
        EXPECT_EQ(error.rfind(expected, 0), 0u) << "expected: " << expected << "\n     got: " << error;
    }
}

// All three paths end in door.json and so compete for the one name "door", whatever their folder.
TEST(ControllerReaderTest, FailedReloadKeepsThePreviousController) {
    AnimationLibrary lib;
    ASSERT_EQ(lib.AddFromJson("a/door.json", R"({"states": [{"name": "Shut"}], "defaultState": "Shut"})"), "");
    // Fails because "Ajar" is not among its states. The name is already taken, so this shows that
    // the old entry is replaced only after the whole document has been accepted.
    EXPECT_NE(lib.AddFromJson("b/door.json", R"({"states": [{"name": "Open"}], "defaultState": "Ajar"})"), "");
    // Held across the successful load below, to compare the old controller with the new one.
    auto door = lib.FindController("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->states[0].name, "Shut");
    ASSERT_EQ(lib.AddFromJson("door.json", R"({"states": [{"name": "Open"}], "defaultState": "Open"})"), "");
    EXPECT_EQ(lib.FindController("door")->states[0].name, "Open");
    EXPECT_EQ(door->states[0].name, "Shut"); // a holder of the old one keeps it intact
    // Neither the failed load nor the replacement adds a second entry.
    EXPECT_EQ(lib.ControllerNames(), std::vector<std::string>{"door"});
}

} // namespace
} // namespace bakery
