/*
 * Turns raw touch events into gestures by measuring the stroke between the begin and the end of a
 * touch. Begin stores the point and time that end compares against, and swipes and long taps are
 * reported at once when the finger lifts. Taps are only counted there; the scheduled tapHandler
 * later reads the count and the moved flag, then resets the count.
 */
#include "widgets/XTLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/director.h"

using engine::Director;
using engine::TouchSet;
using engine::Vec2;

engine::Ptr<XTLayer> XTLayer::create() {
  engine::Ptr<XTLayer> layer(new XTLayer);
  return layer->init() ? layer : nullptr;
}

bool XTLayer::init() {
  return engine::Layer::init();
}

TouchSet XTLayer::xtAllTouchextromSet(const TouchSet& touches) const {
  return touches;
}

int32_t XTLayer::millisecondNow() const {
  // Seconds · 1000 + microseconds / 1000, as the time-of-day clock would give it.
  const double t = Director::instance().getTotalTime();
  const auto micros = static_cast<int64_t>(t * 1e6);
  // At t = 12.3456789 s micros is 12345678, giving 12 * 1000 + 345 = 12345 ms.
  const int64_t millis = (micros / 1000000) * 1000 + (micros % 1000000) / 1000;
  return static_cast<int32_t>(static_cast<uint32_t>(millis));
}

Vec2 XTLayer::xtPointOf(const TouchSet& touches) const {
  const TouchSet all = xtAllTouchextromSet(touches);
  if (all.empty()) return {};
  // The GL point flipped back to a top-left origin, in design units.
  const Vec2 gl = all[0]->getLocation();
  const Vec2 ui(gl.x, Director::instance().getWinSize().height - gl.y);
  return convertToNodeSpace(ui);
}

void XTLayer::touchesBegan(const TouchSet& touches, engine::Event* event) {
  if (touches.empty()) return;
  const Vec2 point = xtPointOf(touches);
  xtTouchHasMoved = false;
  xtTouchStartTime = millisecondNow();
  xtTouchStart = point;
  // The state is stored before the relays run, so a subclass handler already sees this touch's
  // values.
  xtTouchesBegan(point);
  xtTouchesBegan(touches, event);
}

void XTLayer::touchesMoved(const TouchSet& touches, engine::Event* event) {
  if (touches.empty()) return;
  const Vec2 point = xtPointOf(touches);
  xtTouchHasMoved = true;
  xtPreviousPoint = point;
  xtTouchesMoved(point);
  xtTouchesMoved(touches, event);
}

void XTLayer::touchesEnded(const TouchSet& touches, engine::Event* event) {
  if (touches.empty()) return;
  const Vec2 point = xtPointOf(touches);
  // Difference of two wrapping clock values, taken without overflow.
  const auto duration = static_cast<int32_t>(static_cast<uint32_t>(millisecondNow()) -
                                             static_cast<uint32_t>(xtTouchStartTime));
  xtActualPoint = point;
  const float dx = xtTouchStart.x - xtActualPoint.x;
  const float dy = xtTouchStart.y - xtActualPoint.y;
  const float adx = std::fabs(dx);
  const float ady = std::fabs(dy);
  const engine::Size win = Director::instance().getWinSize();

  // With a window 960 wide, a level move from x = 100 to 400 in 200 ms gives dx = -300 and 31.25
  // %, a swipe to the right at 1.5 points per ms.
  if (adx > ady && adx / win.width * 100 > xtSwipeThreshold && duration < xtSwipeTime) {
    xtDirection = dx < 0 ? XTTouchDirectionRight : XTTouchDirectionLeft;
    xtSwipeGesture(xtDirection, adx, static_cast<float>(double(adx) / double(duration)));
  } else if (adx < ady && ady / win.height * 100 > xtSwipeThreshold && duration < xtSwipeTime) {
    xtDirection = dy < 0 ? XTTouchDirectionDown : XTTouchDirectionUp;
    xtSwipeGesture(xtDirection, ady, static_cast<float>(double(ady) / double(duration)));
  } else if (duration >= xtLongTapTime) {
    xtLongTapGesture(xtActualPoint);
  } else {
    // Only the first tap starts the timer, which takes seconds (250 / 1000 = 0.25); a second tap
    // raises the count without extending the wait.
    if (xtNumberOfTaps == 0) {
      xtTouchStartTime = millisecondNow();
      scheduleOnce(&XTLayer::tapHandler, xtDoubleTapTime / 1000);
    }
    ++xtNumberOfTaps;
  }

  xtTouchesEnded(xtActualPoint);
  xtTouchesEnded(touches, event);
}

// A tap count and timer already pending stay untouched, so an earlier tap still reaches
// tapHandler.
void XTLayer::touchesCancelled(const TouchSet& touches, engine::Event* event) {
  if (touches.empty()) return;
  // No gesture from an interrupted touch; the screen still hears that the finger is gone.
  xtActualPoint = xtPointOf(touches);
  xtTouchesEnded(xtActualPoint);
  xtTouchesEnded(touches, event);
}

void XTLayer::tapHandler(float) {
  unschedule(&XTLayer::tapHandler);
  if (xtNumberOfTaps == 1) {
    xtNumberOfTaps = 0;
    // The flag belongs to the latest touch, since touchesBegan clears it; the count is already
    // zero here, so the next tap can schedule the timer again.
    if (xtTouchHasMoved) return;
    xtTapGesture(xtActualPoint);
  } else if (xtNumberOfTaps == 2) {
    xtNumberOfTaps = 0;
    xtDoubleTapGesture(xtActualPoint);
  } else {
    xtNumberOfTaps = 0;
  }
}
