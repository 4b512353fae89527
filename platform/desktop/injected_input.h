// Input for the desktop player from a file (--inject FILE): SDL events pushed into SDL's own
// queue at given frames, so that a test or a measurement drives the real player, event loop and
// input mapping included, without a person at the keyboard.
//
// One event per line, "FRAME EVENT ARGS"; the event reaches the game in fixed frame FRAME (1 is
// the first frame). Frames do not go down from line to line.
//   mouse-down X Y | mouse-move X Y | mouse-up X Y     the left button; window coordinates
//   finger-down F X Y | finger-move F X Y | finger-up F X Y
//                                                      touchscreen finger F (a whole number);
//                                                      X, Y normalised to 0..1
//   key-down NAME | key-up NAME                        an SDL key name, the rest of the line
//                                                      ("Escape", "Left Shift", "F9")
//   window minimized | restored | focus-lost | focus-gained
//   quit                                               the window is closed
// Blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct InjectedEvent {
  enum class Kind {
    MouseDown,
    MouseMove,
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    KeyDown,
    KeyUp,
    Window,
    Quit
  };
  enum class WindowChange { Minimized, Restored, FocusLost, FocusGained };

  int64_t frame = 1;
  Kind kind = Kind::Quit;
  float x = 0, y = 0;
  int64_t finger = 0;
  int32_t key = 0;  // SDL_Keycode
  WindowChange window = WindowChange::Restored;
  int line = 0;
};

struct InjectedInput {
  std::vector<InjectedEvent> events;  // in frame order
  std::string error;                  // "line 3: key-down: no key named 'Foo'"; empty when fine
};

InjectedInput parseInjectedInput(std::string_view text);

}  // namespace desktop
