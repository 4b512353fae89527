// The desktop player's input, turned into the engine's input events.
//
// The mouse is one finger: the left button going down begins a touch, motion with the button held
// moves it, the button going up ends it. Holding a mirror key (Left Ctrl or either Shift) while the
// button is down adds a second finger at the point mirrored about the surface centre, so that
// dragging away from the centre or towards it pinches. Real touchscreen fingers arrive with SDL's
// 64-bit finger ids and normalised coordinates; they get small touch ids of their own. Every touch
// id is the lowest one not in use, so the mouse is touch 1 and its mirror touch 2 when nothing
// else is down.
//
// Window state becomes the app's lifecycle: minimised or unfocused is the background, and only
// the changes between background and foreground are reported. Touches still down when the app
// leaves the foreground are cancelled first.
//
// InputMapper knows nothing of SDL's event structures and needs no display, so it can be tested
// on its own; the player feeds it from its event loop.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/core/director.h"

namespace platform {

// What a key does in the player. Keys are SDL key codes (SDL_Keycode).
enum class KeyRole {
  None,
  Back,         // Escape, Backspace (and the Android back key, SDLK_AC_BACK)
  Mirror,       // Left Ctrl, Left Shift, Right Shift: the mirrored second finger
  Screenshot,   // F12
  LoseContext,  // F9: the GL context is dropped and made again, like a phone losing its surface
};
KeyRole keyRole(int32_t sdlKeycode);

// The window in SDL's window coordinates (where mouse positions are given) and its drawable in
// pixels (the engine's frame size, where view points live). They differ on high-density screens.
struct SurfaceMetrics {
  int windowWidth = 1024, windowHeight = 768;
  int drawableWidth = 1024, drawableHeight = 768;
};

class InputMapper {
 public:
  using Events = std::vector<engine::InputEvent>;

  enum class WindowChange { Minimized, Restored, FocusLost, FocusGained };

  void setSurface(SurfaceMetrics metrics) { surface_ = metrics; }
  const SurfaceMetrics& surface() const { return surface_; }

  // --- mouse, in window coordinates; only the left button is a finger ---
  void mouseDown(float x, float y, Events& out);
  void mouseMoved(float x, float y, Events& out);
  void mouseUp(float x, float y, Events& out);
  // A mirror key went down or up (`key` is its SDL key code). Several mirror keys may be held;
  // the mirror finger lives while at least one is.
  void mirrorKey(int32_t sdlKeycode, bool down, Events& out);
  bool mirrorHeld() const { return mirrorKeys_ != 0; }

  // --- touchscreen: SDL finger ids, coordinates normalised to [0, 1] ---
  void fingerDown(int64_t finger, float nx, float ny, Events& out);
  void fingerMoved(int64_t finger, float nx, float ny, Events& out);
  void fingerUp(int64_t finger, float nx, float ny, Events& out);

  // --- keys and window ---
  void backKey(Events& out) const;
  void windowChanged(WindowChange change, Events& out);
  bool inBackground() const { return minimized_ || !focused_; }

  // Cancels every touch that is down (one Cancelled event carrying all of them).
  void cancelAll(Events& out);

  // Touch ids in use, ascending.
  std::vector<int> activeTouchIds() const;

  // The view point of a mouse position: window coordinates scaled to the drawable and clamped
  // to it.
  engine::Vec2 viewFromWindow(float x, float y) const;
  // The view point mirrored about the centre of the drawable.
  engine::Vec2 mirrored(engine::Vec2 view) const;

 private:
  struct Active {
    int id;
    int64_t finger;  // SDL finger id; unused for the mouse's touches
    engine::Vec2 view;
  };

  int takeId() const;
  static engine::InputEvent touchEvent(engine::TouchPhase phase);
  Active* findFinger(int64_t finger);
  void removeId(int id);
  void reportBackgroundChange(bool wasInBackground, Events& out);

  SurfaceMetrics surface_;
  std::optional<Active> mouse_;
  std::optional<Active> mirror_;
  std::vector<Active> fingers_;
  unsigned mirrorKeys_ = 0;  // one bit per mirror key held
  bool minimized_ = false;
  bool focused_ = true;
};

}  // namespace platform
