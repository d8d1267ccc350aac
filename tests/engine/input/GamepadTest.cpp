/*
 * Feeds the static Input state from two sources and reads it back after world.Step(): an SDL
 * virtual joystick whose events the platform pumps, and keys injected with no device at all. A
 * press, release or tilt is handed over first and shows up in Input only once a frame has been
 * stepped. Both tests reset Input at start and end, because its state is shared by the whole
 * process and would carry over into other tests.
 */
#include "tests/support/TestWorld.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::Axis;
using engine::Input;
using engine::Key;

// No pad is attached on a build machine: SDL's virtual joystick stands in for one, plugged in and
// out while the platform pumps events as the game does.
TEST(Gamepad, VirtualPadIsFoundMapsItsButtonsAndStickAndCanBePulledOut) {
    engine::Platform& platform = engine::Platform::Instance();
    engine::WindowOptions window;
    window.nullDevice = true;
    ASSERT_TRUE(platform.Open(window));
    ASSERT_TRUE(platform.EnableGamepads());
    Input::Reset();
    testing_support::TestWorld world;
    // Ties the platform to this world's loop, so that world.Step() also pumps the pad's events.
    platform.Attach(world.loop);

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // Declared as a game controller with SDL's full set of axes and buttons, so the
    // SDL_CONTROLLER_* values can serve as the raw button and axis numbers below.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The calls that set virtual buttons and axes take an open joystick, not a device index, so
    // the test keeps a handle of its own.
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    world.Step();
    world.Step();
    EXPECT_TRUE(Input::gamepadConnected()) << "hot-plugged pad not opened";

    struct Case {
        int button;
        Key key;
        // Whether the press also counts as the back key; among these six buttons only B and Start
        // do.
        bool back;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::PadA, false},
        {SDL_CONTROLLER_BUTTON_B, Key::PadB, true},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::PadLeftShoulder, false},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::PadRightShoulder, false},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft, false},
        {SDL_CONTROLLER_BUTTON_START, Key::PadStart, true},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualButton(pad, c.button, 1);
        // A virtual button's new value takes effect only when SDL updates its joysticks, so the
        // update has to come before the step that reads it.
        SDL_JoystickUpdate();
        world.Step();
        EXPECT_TRUE(Input::keyDown(c.key)) << engine::KeyName(c.key);
        EXPECT_EQ(Input::backKeyPressed(), c.back) << engine::KeyName(c.key);
        world.Step();
        EXPECT_FALSE(Input::keyDown(c.key)) << "one press, one down: " << engine::KeyName(c.key);
        EXPECT_TRUE(Input::keyHeld(c.key));
        SDL_JoystickSetVirtualButton(pad, c.button, 0);
        SDL_JoystickUpdate();
        world.Step();
        EXPECT_TRUE(Input::keyUp(c.key));
        EXPECT_FALSE(Input::keyHeld(c.key));
    }

    // A small tilt is inside the dead zone; a full one reads 1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickUpdate();
    world.Step();
    EXPECT_EQ(Input::axis(Axis::LeftX), 0.0f);
    // 32767 is the top of SDL's 16-bit axis range; the 3000 above is only about 0.09 of it.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickUpdate();
    world.Step();
    EXPECT_FLOAT_EQ(Input::axis(Axis::LeftX), 1.0f);

    // Pulled out mid-tilt: no pad, and the stick stops aiming.
    SDL_JoystickClose(pad);
    // The stick was never set back, so the 0 read below can only come from the loss of the pad.
    SDL_JoystickDetachVirtual(index);
    world.Step();
    world.Step();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_EQ(Input::axis(Axis::LeftX), 0.0f);
    platform.Close();
    Input::Reset();
}

TEST(KeyInput, TapsHoldsConsumedPressesAndNames) {
    Input::Reset();
    testing_support::TestWorld world;
    Input::Attach(world.loop);
    // Down and up within one frame still counts as a press.
    Input::InjectKeyDown(Key::Space);
    Input::InjectKeyUp(Key::Space);
    world.Step();
    EXPECT_TRUE(Input::keyDown(Key::Space));
    EXPECT_FALSE(Input::keyHeld(Key::Space));

    Input::InjectKeyDown(Key::Left);
    world.Step();
    // Takes away the press but not the hold: keyDown turns false at once, without a step, while
    // keyHeld stays true.
    Input::ConsumeKey(Key::Left);
    EXPECT_FALSE(Input::keyDown(Key::Left)) << "taken by an earlier reader";
    EXPECT_TRUE(Input::keyHeld(Key::Left));
    for (int k = 0; k < 30; ++k) {
        world.Step();
    }
    // Thirty frames of about 1/60 s make some 0.5 s; the bound of 0.4 leaves room for rounding.
    EXPECT_GT(Input::keyHeldSeconds(Key::Left), 0.4f);

    for (Key k : {Key::Left, Key::Num1, Key::Question, Key::PadBack}) {
        // Starts at a value none of the tested keys has, so the comparison passes only if the
        // lookup really wrote the key.
        Key back = Key::Count;
        ASSERT_TRUE(engine::KeyFromName(engine::KeyName(k), back)) << engine::KeyName(k);
        EXPECT_EQ(back, k);
    }
    Key none;
    EXPECT_FALSE(engine::KeyFromName("Hyper", none));
    Input::Reset();
}

}  // namespace
