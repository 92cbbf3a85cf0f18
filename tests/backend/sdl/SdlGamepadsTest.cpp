/*
 * Plugs SDL virtual joysticks in and out and checks the input events SdlGamepads makes of them. A
 * test changes the virtual pad, Drain lets SDL notice and passes the queued events through
 * Translate, and Names shortens the result to strings such as "+a" and "-a" for comparison.
 * Changes stay invisible until the next Drain, and held buttons carry over from step to step. The
 * last test checks the tables that turn script names into key and button events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/sdl/SdlGamepads.h"
#include "backend/sdl/SdlKeys.h"
#include "platform/system/Log.h"

using namespace bakery;

namespace {

// A pad made by SDL itself, plugged in and out as a real one would be; SDL gives a
// virtual controller the standard layout, button i being the controller's button i.
struct VirtualPad {
    int index = -1;
    // Null when attaching or opening failed and after Unplug, which makes a second Unplug, such as
    // the one in the destructor, do nothing.
    SDL_Joystick* joystick = nullptr;

    explicit VirtualPad(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version does not match, so a zeroed one would not
        // attach.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(type);
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { Unplug(); }
    void Unplug() {
        if (!joystick) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        // Device indices shift as joysticks come and go, so the one from attaching may be stale.
        // The instance id, read before closing, finds the right device.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
};

std::vector<InputEvent> Drain(SdlGamepads& pads) {
    // Values set on a virtual joystick turn into SDL events only at an update.
    SDL_JoystickUpdate();
    std::vector<InputEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Translate(e, out);
    return out;
}

std::vector<std::string> Names(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back((e.type == InputEventType::ButtonDown ? "+" : "-") + e.text);
    return out;
}

} // namespace

TEST(SdlGamepads, APadPluggedInSendsItsButtonsAndTheStickAsTheDpadAndLetsGoWhenPulledOut) {
    SdlGamepads pads;
    EXPECT_EQ(pads.Count(), 0u);
    VirtualPad pad;
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    // Arrival gives the game no input event, but Translate has to see SDL's event for it before
    // the pad is counted.
    EXPECT_TRUE(Drain(pads).empty());
    ASSERT_EQ(pads.Count(), 1u) << "opened when it came";
    EXPECT_EQ(pads.Names(), std::vector<std::string>{"Test Pad"});

    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Names(Drain(pads)), std::vector<std::string>{"+a"});
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 0);
    // Stays down through the whole stick table, so that there is a button to release when the pad
    // is pulled out.
    SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    EXPECT_EQ(Names(Drain(pads)), (std::vector<std::string>{"-a", "+rightshoulder"}));

    // Past half way presses, back under the lower mark lets go; in between nothing changes.
    const struct {
        // SDL's y axis grows downwards, so -20000 is up. Each row starts from the state the
        // previous one left: 12000 keeps right held only because 20000 pressed it. A jump from one
        // end to the other releases the old side before pressing the new.
        Sint16 x, y;
        std::vector<std::string> events;
    } stick[] = {
        {20000, 0, {"+dpright"}},
        {12000, 0, {}},
        {9000, 0, {"-dpright"}},
        {-32768, 0, {"+dpleft"}},
        {32767, 0, {"-dpleft", "+dpright"}},
        {32767, -20000, {"+dpup"}},
        {0, 0, {"-dpright", "-dpup"}},
    };
    for (const auto& s : stick) {
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, s.x);
        SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, s.y);
        EXPECT_EQ(Names(Drain(pads)), s.events) << s.x << "," << s.y;
    }

    SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    // Takes the press of down out of the queue, so that what follows comes from unplugging.
    Drain(pads);
    pad.Unplug();
    const std::vector<std::string> gone = Names(Drain(pads));
    // Searched for instead of compared as a list, which leaves the order of the releases open.
    EXPECT_NE(std::find(gone.begin(), gone.end(), "-rightshoulder"), gone.end()) << "held while pulled out";
    EXPECT_NE(std::find(gone.begin(), gone.end(), "-dpdown"), gone.end());
    EXPECT_EQ(pads.Count(), 0u);
}

TEST(SdlGamepads, AJoystickWithoutAMappingIsNamedInTheLogAndNotTakenForAPad) {
    SdlGamepads pads;
    VirtualPad stick(SDL_JOYSTICK_TYPE_UNKNOWN);
    ASSERT_NE(stick.joystick, nullptr) << SDL_GetError();
    EXPECT_TRUE(Drain(pads).empty());
    EXPECT_EQ(pads.Count(), 0u);
    EXPECT_TRUE(Log::Contains("The joystick Test Pad has no game-controller mapping"));
}

TEST(SdlKeys, ScriptNamesBecomeTheEventsTheWindowSends) {
    // A lone "+" is a key, not a separator, and an unknown modifier fails the whole name instead
    // of being dropped.
    const struct {
        const char* name;
        bool ok;
        const char* key;
        bool shift, ctrl;
    } cases[] = {
        {"Return", true, "Enter", false, false},
        {"Escape", true, "Escape", false, false},
        {"Shift+Tab", true, "Tab", true, false},
        {"Ctrl+Q", true, "Q", false, true},
        {"PageDown", true, "PageDown", false, false},
        {"Up", true, "Up", false, false},
        {"+", true, "+", false, false},
        {"Hyper+Tab", false, "", false, false},
        {"NoSuchKey", false, "", false, false},
    };
    for (const auto& c : cases) {
        // New for each row, so shift or ctrl cannot linger from the row before.
        InputEvent e;
        ASSERT_EQ(KeyEventFor(c.name, true, e), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(e.type, InputEventType::KeyDown);
        EXPECT_EQ(e.text, c.key) << c.name;
        EXPECT_EQ(e.shift, c.shift) << c.name;
        EXPECT_EQ(e.ctrl, c.ctrl) << c.name;
    }
    InputEvent e;
    // The flag chooses between press and release; false gives ButtonUp.
    EXPECT_TRUE(ButtonEventFor("leftshoulder", false, e));
    EXPECT_EQ(e.type, InputEventType::ButtonUp);
    EXPECT_EQ(e.text, "leftshoulder");
    EXPECT_FALSE(ButtonEventFor("triangle", true, e));
}
