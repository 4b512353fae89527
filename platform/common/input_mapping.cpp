/*
 * Turns mouse, key, finger and window changes into engine input events, appended to the caller's
 * list. Positions are first converted to drawable pixels and clamped, then kept in mouse_, mirror_
 * or fingers_ until the touch ends, so later events can be compared with them and can reuse their
 * id. The three share one id space, handed out by takeId(). The window flags feed inBackground(),
 * and a change of its result cancels the stored touches and then reports the new state.
 */
#include "platform/common/input_mapping.h"

#include <SDL_keycode.h>

#include <algorithm>

namespace platform {
namespace {

using engine::InputEvent;
using engine::TouchPhase;
using engine::Vec2;

// Gives each mirror key its own bit, so that letting go of one leaves the others held; 0 marks a
// key that does not mirror.
unsigned mirrorKeyBit(int32_t keycode) {
  switch (keycode) {
    case SDLK_LCTRL:
      return 1u;
    case SDLK_LSHIFT:
      return 2u;
    case SDLK_RSHIFT:
      return 4u;
    default:
      return 0u;
  }
}

float clampTo(float v, int limit) {
  return std::clamp(v, 0.0f, static_cast<float>(limit));
}

}  // namespace

KeyRole keyRole(int32_t keycode) {
  switch (keycode) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return KeyRole::Back;
    case SDLK_LCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return KeyRole::Mirror;
    case SDLK_F12:
      return KeyRole::Screenshot;
    case SDLK_F9:
      return KeyRole::LoseContext;
    default:
      return KeyRole::None;
  }
}

// --- geometry ---

Vec2 InputMapper::viewFromWindow(float x, float y) const {
  // A window size of 0 would divide by zero, so the scale falls back to 1. With a window 1024 wide
  // and a drawable 2048 wide, x = 100 becomes 200.
  float sx = surface_.windowWidth > 0 ? static_cast<float>(surface_.drawableWidth) /
                                            static_cast<float>(surface_.windowWidth)
                                      : 1.0f;
  float sy = surface_.windowHeight > 0 ? static_cast<float>(surface_.drawableHeight) /
                                             static_cast<float>(surface_.windowHeight)
                                       : 1.0f;
  return {clampTo(x * sx, surface_.drawableWidth), clampTo(y * sy, surface_.drawableHeight)};
}

Vec2 InputMapper::mirrored(Vec2 view) const {
  return {static_cast<float>(surface_.drawableWidth) - view.x,
          static_cast<float>(surface_.drawableHeight) - view.y};
}

// --- touch ids ---

int InputMapper::takeId() const {
  std::vector<int> used = activeTouchIds();
  int id = 1;
  // The ids are sorted, so the first place where the count and the list disagree is the lowest
  // gap: with 1 and 3 in use the loop stops at 3 and returns 2; with 1 and 2 it runs out and
  // returns 3.
  for (int u : used) {
    if (u != id) break;
    ++id;
  }
  return id;
}

std::vector<int> InputMapper::activeTouchIds() const {
  std::vector<int> ids;
  if (mouse_) ids.push_back(mouse_->id);
  if (mirror_) ids.push_back(mirror_->id);
  for (const Active& f : fingers_) ids.push_back(f.id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

InputEvent InputMapper::touchEvent(TouchPhase phase) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  return e;
}

InputMapper::Active* InputMapper::findFinger(int64_t finger) {
  for (Active& f : fingers_)
    if (f.finger == finger) return &f;
  return nullptr;
}

void InputMapper::removeId(int id) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [id](const Active& f) { return f.id == id; }),
                 fingers_.end());
}

// --- mouse ---

void InputMapper::mouseDown(float x, float y, Events& out) {
  if (mouse_) return;  // a second press without a release in between: the finger is already down
  Vec2 view = viewFromWindow(x, y);
  InputEvent e = touchEvent(TouchPhase::Began);
  // Stored before the mirror finger asks for its id, because takeId() only sees touches that are
  // already stored; otherwise both would get the same one.
  mouse_ = Active{takeId(), 0, view};
  e.points.push_back({mouse_->id, view});
  if (mirrorHeld()) {
    mirror_ = Active{takeId(), 0, mirrored(view)};
    e.points.push_back({mirror_->id, mirror_->view});
  }
  out.push_back(std::move(e));
}

void InputMapper::mouseMoved(float x, float y, Events& out) {
  if (!mouse_) return;
  Vec2 view = viewFromWindow(x, y);
  // Compared after clamping, so motion that stays beyond an edge of the surface sends nothing.
  if (view == mouse_->view) return;
  mouse_->view = view;
  InputEvent e = touchEvent(TouchPhase::Moved);
  e.points.push_back({mouse_->id, view});
  if (mirror_) {
    mirror_->view = mirrored(view);
    e.points.push_back({mirror_->id, mirror_->view});
  }
  out.push_back(std::move(e));
}

void InputMapper::mouseUp(float x, float y, Events& out) {
  if (!mouse_) return;
  Vec2 view = viewFromWindow(x, y);
  InputEvent e = touchEvent(TouchPhase::Ended);
  e.points.push_back({mouse_->id, view});
  // Mirrors the release point rather than the last stored one, so both fingers end symmetric even
  // when no motion came before the release.
  if (mirror_) e.points.push_back({mirror_->id, mirrored(view)});
  mouse_.reset();
  mirror_.reset();
  out.push_back(std::move(e));
}

// Acts only when the first mirror key goes down or the last one comes up. Pressing Left Shift
// while Left Ctrl is held takes the bits from 1 to 3, which is still held, so no event is sent.
// Without a button down only the bits change, and the next mouseDown() reads them.
void InputMapper::mirrorKey(int32_t keycode, bool down, Events& out) {
  unsigned bit = mirrorKeyBit(keycode);
  if (bit == 0) return;
  bool wasHeld = mirrorHeld();
  mirrorKeys_ = down ? (mirrorKeys_ | bit) : (mirrorKeys_ & ~bit);
  if (wasHeld == mirrorHeld() || !mouse_) return;
  if (mirrorHeld()) {
    mirror_ = Active{takeId(), 0, mirrored(mouse_->view)};
    InputEvent e = touchEvent(TouchPhase::Began);
    e.points.push_back({mirror_->id, mirror_->view});
    out.push_back(std::move(e));
  } else if (mirror_) {
    // The mirror lifts where it last was, while the mouse finger stays down and goes on alone.
    InputEvent e = touchEvent(TouchPhase::Ended);
    e.points.push_back({mirror_->id, mirror_->view});
    mirror_.reset();
    out.push_back(std::move(e));
  }
}

// --- touchscreen ---

void InputMapper::fingerDown(int64_t finger, float nx, float ny, Events& out) {
  // A finger already down keeps its id and position; a second entry would make later lookups by
  // finger id ambiguous.
  if (findFinger(finger)) return;
  // Normalised coordinates scale by the drawable alone, without the window size: 0.5 on a drawable
  // 2048 wide is 1024.
  Vec2 view{clampTo(nx * static_cast<float>(surface_.drawableWidth), surface_.drawableWidth),
            clampTo(ny * static_cast<float>(surface_.drawableHeight), surface_.drawableHeight)};
  fingers_.push_back({takeId(), finger, view});
  InputEvent e = touchEvent(TouchPhase::Began);
  e.points.push_back({fingers_.back().id, view});
  out.push_back(std::move(e));
}

void InputMapper::fingerMoved(int64_t finger, float nx, float ny, Events& out) {
  Active* f = findFinger(finger);
  if (!f) return;
  Vec2 view{clampTo(nx * static_cast<float>(surface_.drawableWidth), surface_.drawableWidth),
            clampTo(ny * static_cast<float>(surface_.drawableHeight), surface_.drawableHeight)};
  if (view == f->view) return;
  f->view = view;
  InputEvent e = touchEvent(TouchPhase::Moved);
  e.points.push_back({f->id, view});
  out.push_back(std::move(e));
}

void InputMapper::fingerUp(int64_t finger, float nx, float ny, Events& out) {
  Active* f = findFinger(finger);
  if (!f) return;
  Vec2 view{clampTo(nx * static_cast<float>(surface_.drawableWidth), surface_.drawableWidth),
            clampTo(ny * static_cast<float>(surface_.drawableHeight), surface_.drawableHeight)};
  InputEvent e = touchEvent(TouchPhase::Ended);
  // f points into fingers_, so its id has to be copied into the event before removeId() erases the
  // entry.
  e.points.push_back({f->id, view});
  removeId(f->id);
  out.push_back(std::move(e));
}

// --- keys, window ---

void InputMapper::backKey(Events& out) const {
  InputEvent e;
  e.kind = InputEvent::Kind::BackKey;
  out.push_back(std::move(e));
}

// Uses the last stored positions, as no new ones come with a cancel. The state is cleared even if
// the caller ignores the event, so a later release of one of these touches finds nothing and sends
// nothing.
void InputMapper::cancelAll(Events& out) {
  InputEvent e = touchEvent(TouchPhase::Cancelled);
  if (mouse_) e.points.push_back({mouse_->id, mouse_->view});
  if (mirror_) e.points.push_back({mirror_->id, mirror_->view});
  for (const Active& f : fingers_) e.points.push_back({f.id, f.view});
  mouse_.reset();
  mirror_.reset();
  fingers_.clear();
  if (!e.points.empty()) out.push_back(std::move(e));
}

void InputMapper::windowChanged(WindowChange change, Events& out) {
  // Taken before the flags change, so that the two states can be compared afterwards.
  bool was = inBackground();
  switch (change) {
    case WindowChange::Minimized:
      minimized_ = true;
      break;
    case WindowChange::Restored:
      minimized_ = false;
      break;
    case WindowChange::FocusLost:
      focused_ = false;
      // Key releases that happen elsewhere never reach us.
      mirrorKeys_ = 0;
      break;
    case WindowChange::FocusGained:
      focused_ = true;
      break;
  }
  reportBackgroundChange(was, out);
}

void InputMapper::reportBackgroundChange(bool was, Events& out) {
  bool now = inBackground();
  // Minimizing and then losing focus gives one EnterBackground, since the second change leaves the
  // state as it was. Coming back takes both Restored and FocusGained, and only the later of them
  // reports EnterForeground.
  if (was == now) return;
  if (now) cancelAll(out);
  InputEvent e;
  e.kind = now ? InputEvent::Kind::EnterBackground : InputEvent::Kind::EnterForeground;
  out.push_back(std::move(e));
}

}  // namespace platform
