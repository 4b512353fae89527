// XTLayer: a layer that relays the engine's multi-touch events to its subclass and recognises four
// gestures on the first touch of each set: tap, double tap, long tap and swipe.
//
// The layer is a standard (non-swallowing) multi-touch receiver; a subclass switches it on with
// setTouchEnabled(true) like any layer. For every event the first touch of the set is taken and its
// location turned into a UI point: design units with the origin at the top left and y growing
// downwards, then passed through the layer's node-space conversion. All gesture points are in that
// form, so a larger y is lower on the screen.
//
//   began:  moved flag cleared, start time and begin point kept, then xtTouchesBegan(point) and
//           xtTouchesBegan(touches, event).
//   moved:  moved flag set, moved point kept, then xtTouchesMoved(point), xtTouchesMoved(set).
//   ended:  a swipe when the stroke is longer than 30 % of the window along its dominant axis and
//           shorter than 500 ms (|dx| == |dy| is never a swipe); otherwise a long tap when the
//           touch lasted 2000 ms or more; otherwise a tap is counted and, on the first one, the
//           tap handler is scheduled 250 ms later: one tap gives xtTapGesture (unless the current
//           touch moved), two give xtDoubleTapGesture, more give nothing. Then
//           xtTouchesEnded(point) and xtTouchesEnded(set).
//   cancelled: no gesture is recognised; the ended relays are called with the cancelled touches,
//           so that a screen lets go of whatever the finger was holding.
//
// The clock is millisecondNow(): the director's total time in milliseconds, as a wrapping 32-bit
// value. On the desktop that is the real clock; headless runs step it by exactly 1/60 s a frame,
// so gestures come out the same on every run.
//
// A screen that takes its touches through the layer writes PM_XT_TOUCH_RELAYS() in its class and
// defines the three set relays; the gesture handlers keep the layer's empty bodies.
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/scene.h"
#include "engine/touch/touch.h"

// The way the finger travelled on the screen.
enum XTTouchDirection : int32_t {
  XTTouchDirectionRight = 0,
  XTTouchDirectionLeft = 1,
  XTTouchDirectionUp = 2,
  XTTouchDirectionDown = 3,
};

class XTLayer : public engine::Layer {
 public:
  static engine::Ptr<XTLayer> create();
  bool init() override;

  // --- relays and gestures (all do nothing here) ---
  virtual void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event) {}
  virtual void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event) {}
  virtual void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event) {}
  virtual void xtTouchesBegan(engine::Vec2 position) {}
  virtual void xtTouchesMoved(engine::Vec2 position) {}
  virtual void xtTouchesEnded(engine::Vec2 position) {}
  virtual void xtTapGesture(engine::Vec2 position) {}
  virtual void xtDoubleTapGesture(engine::Vec2 position) {}
  virtual void xtLongTapGesture(engine::Vec2 position) {}
  // distance: points along the dominant axis (positive); speed: points per millisecond.
  virtual void xtSwipeGesture(XTTouchDirection direction, float distance, float speed) {}

  // The double-tap timer: runs once, 250 ms after the first tap of a series ended.
  void tapHandler(float dt);
  // The touches of the set, in the set's order.
  engine::TouchSet xtAllTouchextromSet(const engine::TouchSet& touches) const;
  // Milliseconds of the engine's clock; wraps, only differences are meaningful.
  int32_t millisecondNow() const;

  // --- the engine's multi-touch events ---
  void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
  void touchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

  // Gesture state, readable by subclasses and tests.
  XTTouchDirection getDirection() const { return xtDirection; }
  int32_t getNumberOfTaps() const { return xtNumberOfTaps; }
  bool getTouchHasMoved() const { return xtTouchHasMoved; }

 protected:
  XTLayer() = default;

  // The first touch of the set as a UI point in node space (see the top of this file).
  engine::Vec2 xtPointOf(const engine::TouchSet& touches) const;

  XTTouchDirection xtDirection = XTTouchDirectionRight;
  float xtSwipeThreshold = 30.0f;  // percent of the window width (horizontal) or height (vertical)
  float xtSwipeTime = 500.0f;      // ms; a swipe ends in less than this
  float xtLongTapTime = 2000.0f;   // ms; held at least this long is a long tap
  float xtDoubleTapTime = 250.0f;  // ms; wait after a first tap for a second one
  engine::Vec2 xtTouchStart;       // where the current touch began
  engine::Vec2 xtPreviousPoint;    // last position reported while moving
  engine::Vec2 xtActualPoint;      // where the last touch ended
  bool xtTouchHasMoved = false;
  int32_t xtTouchStartTime = 0;
  int32_t xtNumberOfTaps = 0;
};

// The touch relays of a screen derived from XTLayer: the three set forms, which the screen
// defines, with the point forms kept in scope beside them (declaring one overload would otherwise
// hide the others from calls on the screen).
#define PM_XT_TOUCH_RELAYS()                                                           \
  void xtTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override; \
  void xtTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override; \
  void xtTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override; \
  using XTLayer::xtTouchesBegan;                                                       \
  using XTLayer::xtTouchesMoved;                                                       \
  using XTLayer::xtTouchesEnded
