#ifndef MOX_GUI_INPUTEVENTS_H
#define MOX_GUI_INPUTEVENTS_H

#include <cstddef>
#include <string_view>

namespace mox::GUI {

// A pointer event at X, Y, in the coordinates of the objects' rectangles
// (the host converts window pixels; an object hears it in those of its own
// rectangle, moved by its ancestors' content offsets), with the button that
// changed: one of
// PointerButtons, ignored for moves. Modifiers (GLFW's bits, as for keys)
// are those held at a press, so that Shift+click can extend a selection;
// 0 for other events.
struct PointerEvent {
    float X;
    float Y;
    unsigned Button;
    unsigned Modifiers = 0;
};

// A key event: key codes and modifier bits are GLFW's. Repeat is true for
// the presses that a key held down repeats (GLFW_REPEAT), false for the
// first press and for every release.
struct KeyEvent {
    int Key;
    unsigned Modifiers;
    bool Repeat;
};

// An input method's composition: the text being composed, in UTF-8, and the
// caret as a byte offset in it. An empty Preedit ends the composition.
struct CompositionEvent {
    std::string_view Preedit;
    std::size_t Caret;
};

// A turn of the scroll wheel or a swipe of a touchpad, in steps of one wheel
// notch as GLFW gives them: DeltaY > 0 scrolls up (the wheel turned away from
// the user), DeltaX > 0 scrolls left.
struct ScrollEvent {
    float DeltaX;
    float DeltaY;
};

namespace PointerButtons {
constexpr unsigned Left = 0;
constexpr unsigned Right = 1;
constexpr unsigned Middle = 2;
}  // namespace PointerButtons

// The keys that the toolkit and its widgets act on, with GLFW's codes.
namespace Keys {
constexpr int Space = 32;
constexpr int A = 65;
constexpr int C = 67;
constexpr int V = 86;
constexpr int X = 88;
constexpr int Y = 89;
constexpr int Z = 90;
constexpr int Escape = 256;
constexpr int Enter = 257;
constexpr int Tab = 258;
constexpr int Backspace = 259;
constexpr int Insert = 260;
constexpr int Delete = 261;
constexpr int Right = 262;
constexpr int Left = 263;
constexpr int Down = 264;
constexpr int Up = 265;
constexpr int PageUp = 266;
constexpr int PageDown = 267;
constexpr int Home = 268;
constexpr int End = 269;
// F2 to F25 follow F1.
constexpr int F1 = 290;
constexpr int F4 = 293;
constexpr int F10 = 299;
constexpr int KeypadEnter = 335;
constexpr int LeftAlt = 342;
constexpr int RightAlt = 346;
}  // namespace Keys

namespace Modifiers {
constexpr unsigned Shift = 1;
constexpr unsigned Control = 2;
constexpr unsigned Alt = 4;
constexpr unsigned Super = 8;
}  // namespace Modifiers

}  // namespace mox::GUI

#endif
