/*
 * Turns a test's calls into input events and pushes them to the input sink at once, keeping no
 * state in between. Larger gestures are made of smaller ones, so Click, DoubleClick and PressKey
 * send just what the single calls would.
 */
#include "platform/testing/InputInjector.h"

#include "platform/backend/InputSink.h"

namespace platform::test {

namespace {

using Kind = InputEvent::Kind;

} // namespace

void InputInjector::MoveMouse(POINT screen) {
    PushMouse(Kind::MouseMove, screen);
}

void InputInjector::PressButton(POINT screen, MouseButton button) {
    PushMouse(Kind::ButtonDown, screen, button);
}

void InputInjector::ReleaseButton(POINT screen, MouseButton button) {
    PushMouse(Kind::ButtonUp, screen, button);
}

void InputInjector::Click(POINT screen, MouseButton button) {
    PressButton(screen, button);
    ReleaseButton(screen, button);
}

void InputInjector::DoubleClick(POINT screen, MouseButton button) {
    // The receiver gets down, up, down, up at one point; nothing here marks the second press as a
    // double one or moves a clock between the clicks.
    Click(screen, button);
    Click(screen, button);
}

void InputInjector::TurnWheel(POINT screen, int notches) {
    // Left only fills the button parameter that stands before the distance.
    PushMouse(Kind::Wheel, screen, MouseButton::Left, notches * kWheelNotch);
}

void InputInjector::KeyDown(UINT virtualKey, char character) {
    PushKey(Kind::KeyDown, virtualKey, character);
}

void InputInjector::KeyUp(UINT virtualKey) {
    PushKey(Kind::KeyUp, virtualKey, 0);
}

void InputInjector::PressKey(UINT virtualKey, char character) {
    KeyDown(virtualKey, character);
    KeyUp(virtualKey);
}

void InputInjector::TypeText(std::string_view text) {
    PushText(text);
}

void InputInjector::SetApplicationActive(bool active) {
    InputEvent event;
    event.kind = active ? Kind::Activated : Kind::Deactivated;
    PushInput(event);
}

void InputInjector::RequestClose() {
    InputEvent event;
    event.kind = Kind::CloseRequested;
    PushInput(event);
}

} // namespace platform::test
