/*
 * Turns one- and two-finger touches into bounded scale and y changes of a node held by weak
 * reference. touchesBegan() fills the touch map, then beginDrag() or beginPinch() stores the start
 * values that touchesMoved() measures against. Both modes share firstTouch_, so a switch between
 * one finger and more has to run the matching begin method again. A drag also fills the record
 * ring, which fling() reads after endDrag(true). Positions set by touch pass through boundPos(),
 * which depends on the node's current scale, so a new scale must be set before the position.
 */
#include "widgets/EXZoomController1.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/core/director.h"

using engine::Director;
using engine::Node;
using engine::Ptr;
using engine::Rect;
using engine::Touch;
using engine::TouchSet;
using engine::Vec2;

namespace {

// A dictionary key: the touch id written with "%d".
std::string keyOf(const Touch* touch) {
  return std::to_string(touch->getID());
}

// A zero-length vector gives the zero vector instead of a division by zero. In fling() a segment
// without movement then differs from a real direction by length 1, which is over kFlingMaxTurn.
Vec2 unit(Vec2 v) {
  const float len = v.length();
  return len > 0 ? v * (1.0f / len) : Vec2();
}

// The longest pause between two records of one stroke, and between the last record and the release.
constexpr float kFlingMaxGap = 0.25f;
// How far (as unit vectors) an older segment may turn from the newest one and still count.
constexpr float kFlingMaxTurn = 0.2f;
// A glide of this squared length or less is not worth moving for.
constexpr float kFlingMinSquared = 25.0f;
// Four records make three segments. A plain tap leaves only the record written by beginDrag() and
// so does not glide.
constexpr int kFlingMinRecords = 4;
// From this record on (0 = newest) the direction of each segment is checked.
constexpr int kFlingTurnCheckFrom = 4;

}  // namespace

// --- EXZoomController1 ---

Ptr<EXZoomController1> EXZoomController1::controllerWithNode(Node* node) {
  Ptr<EXZoomController1> controller(new EXZoomController1);
  return controller->initWithNode(node) ? controller : nullptr;
}

// Writes the settings back to their defaults, so an owner must change them after this call.
// Without a node it returns false before anything is set up.
bool EXZoomController1::initWithNode(Node* node) {
  if (!engine::Layer::init()) return false;
  if (!node) {
    engine::log("zoomcontroler: no node to control");
    return false;
  }
  centerOnPinch = true;
  zoomRate = 0.002f;
  zoomInLimit = 1.0f;
  zoomOutLimit = 0.5f;
  swipeVelocityMultiplier = 400;
  scrollDamping = 0.4f;
  pinchDamping = 0.9f;
  pinchDistanceThreshold = 3;
  doubleTapZoomDuration = 0.2f;

  node_ = node;
  const engine::Size content = node->getContentSize();
  // Both rectangles are taken once, here. If the content or window size changes later,
  // setBoundingRect() or setWindowRect() has to be called again.
  bl_ = Vec2(0, 0);
  tr_ = Vec2(content.width, content.height);
  const engine::Size win = Director::instance().getWinSize();
  winTr_ = Vec2(win.width, win.height);
  winBl_ = Vec2(0, 0);
  setTouchEnabled(true);
  return true;
}

// Only stores the corners; the node stays where it is until the next bounded move.
void EXZoomController1::setBoundingRect(Rect rect) {
  bl_ = rect.origin;
  tr_ = rect.origin + Vec2(rect.size.width, rect.size.height);
}

Rect EXZoomController1::getBoundingRect() const {
  return Rect(bl_, engine::Size(tr_.x - bl_.x, tr_.y - bl_.y));
}

void EXZoomController1::setWindowRect(Rect rect) {
  winBl_ = rect.origin;
  winTr_ = rect.origin + Vec2(rect.size.width, rect.size.height);
}

Rect EXZoomController1::getWindowRect() const {
  return Rect(winBl_, engine::Size(winTr_.x - winBl_.x, winTr_.y - winBl_.y));
}

// The larger ratio is needed to cover both axes: content 2048 × 1024 in a window of 1024 × 768
// gives 0.5 and 0.75, so 0.75. An empty side counts as 1 to avoid dividing by zero. The result is
// not applied to zoomOutLimit; the caller has to do that.
float EXZoomController1::getOptimalZoomOutLimit() const {
  const float w = tr_.x - bl_.x;
  const float h = tr_.y - bl_.y;
  const float fx = w == 0 ? 1.0f : (winTr_.x - winBl_.x) / w;
  const float fy = h == 0 ? 1.0f : (winTr_.y - winBl_.y) / h;
  return std::max(fx, fy);
}

void EXZoomController1::enableWithTouchPriority(int, bool) {
  setTouchEnabled(true);
}

// Drops the fingers and ends a drag without a glide. A glide already running on the node is not
// stopped here.
void EXZoomController1::disable() {
  setTouchEnabled(false);
  touches_.clear();
  endDrag(false);
}

// Example with anchor (0, 0), both rectangles starting at (0, 0), content 2048 wide, window 1024
// wide: at scale 1, x may run from -1024 to 0; at scale 0.5 both bounds are 0 and x is fixed.
// Below 0.5 the bounds cross, so zoomOutLimit should not lie under getOptimalZoomOutLimit() for
// such content.
Vec2 EXZoomController1::boundPos(Vec2 p) const {
  Node* node = node_.get();
  if (!node) return p;
  const float s = node->getScale();
  const engine::Size content = node->getContentSize();
  const Vec2 anchor = node->getAnchorPoint();
  // Shift caused by scaling about the anchor; it vanishes at scale 1 or with anchor (0, 0).
  const Vec2 a = Vec2(content.width * anchor.x, content.height * anchor.y) * (1 - s);
  const Vec2 high = bl_ * s + winBl_ - a;
  const Vec2 low = -(tr_ * s - winTr_ + a);
  // The upper bound is tested first, so it wins when the bounds cross.
  if (p.x > high.x)
    p.x = high.x;
  else if (p.x < low.x)
    p.x = low.x;
  if (p.y > high.y)
    p.y = high.y;
  else if (p.y < low.y)
    p.y = low.y;
  return p;
}

void EXZoomController1::updatePosition(Vec2 p) {
  Node* node = node_.get();
  if (!node) return;
  node->setPositionY(boundPos(p).y);
}

void EXZoomController1::centerOnPoint(Vec2 point) {
  centerOnPoint(point, 1.0f);
}

// A factor of 1 applies the whole difference between the window centre and the point, 0.4 only 40
// % of it, so repeated calls approach step by step. The x part is lost in updatePosition().
void EXZoomController1::centerOnPoint(Vec2 point, float factor) {
  Node* node = node_.get();
  if (!node) return;
  const Vec2 mid = node->convertToNodeSpace((winTr_ + winBl_) * 0.5f);
  const Vec2 diff = (mid - point) * factor;
  const Vec2 pos = node->getPosition();
  engine::log("_winTr %f,%f", winTr_.x, winTr_.y);
  engine::log("_winBl %f,%f", winBl_.x, winBl_.y);
  engine::log("mid %f,%f", mid.x, mid.y);
  engine::log("diff %f,%f", diff.x, diff.y);
  engine::log("_node->getPosition() %f,%f", pos.x, pos.y);
  updatePosition(pos + diff);
}

// The target is worked out once, from the scale at the time of the call. The move carries no tag,
// so a finger put down does not stop it as it stops a glide.
void EXZoomController1::centerOnPoint(Vec2 point, float duration, float rate) {
  Node* node = node_.get();
  if (!node) return;
  const Vec2 mid = node->convertToNodeSpace((winTr_ + winBl_) * 0.5f);
  const Vec2 target = boundPos(node->getPosition() + (mid - point));
  node->runAction(engine::easeOut(engine::moveTo(duration, target), rate));
}

// The scale is passed on as given; the zoom limits are not applied here.
void EXZoomController1::zoomOnPoint(Vec2 point, float duration, float scale) {
  Node* node = node_.get();
  if (!node) return;
  node->runAction(EXZoomControllerScale1::actionWithDuration(duration, scale, this, point));
}

void EXZoomController1::zoomInOnPoint(Vec2 point, float duration) {
  zoomOnPoint(point, duration, zoomInLimit);
}

void EXZoomController1::zoomOutOnPoint(Vec2 point, float duration) {
  zoomOnPoint(point, duration, zoomOutLimit);
}

// The switch point is the middle of the limits: with 0.5 and 1.0 a node at 0.6 zooms in, and one
// at 0.75 or more zooms out.
void EXZoomController1::handleDoubleTapAt(Vec2 point) {
  Node* node = node_.get();
  if (!node) return;
  if (node->getScale() < (zoomInLimit + zoomOutLimit) / 2)
    zoomInOnPoint(point, doubleTapZoomDuration);
  else
    zoomOutOnPoint(point, doubleTapZoomDuration);
}

// --- touches ---

Vec2 EXZoomController1::nodeSpaceOf(Touch* touch) const {
  Node* node = node_.get();
  return node ? node->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
}

Vec2 EXZoomController1::uiPointOf(Touch* touch) {
  // The view point in design units: origin at the top left, y down.
  const Vec2 gl = touch->getLocation();
  return Vec2(gl.x, Director::instance().getWinSize().height - gl.y);
}

// Starts a fresh stroke: the clock and the ring are reset before the first record, so positions
// from an earlier drag or from before a pinch cannot count towards the fling.
void EXZoomController1::beginDrag(Touch* touch) {
  firstTouch_ = nodeSpaceOf(touch);
  dragging_ = true;
  flingClock_ = 0;
  flingCount_ = 0;
  flingNext_ = 0;
  recordFling(touch);
  scheduleUpdate();
}

// Does nothing unless a drag is on, so callers need not check. The clock stops but keeps its
// value, which fling() still compares with the newest record.
void EXZoomController1::endDrag(bool withFling) {
  if (!dragging_) return;
  dragging_ = false;
  unscheduleUpdate();
  if (withFling) fling();
}

// With more than two fingers the first two in key order are used. Keys are strings, so "10" comes
// before "2".
void EXZoomController1::beginPinch() {
  Node* node = node_.get();
  if (!node || touches_.size() < 2) return;
  auto it = touches_.begin();
  const Vec2 p1 = uiPointOf(it->second.get());
  const Vec2 p2 = uiPointOf(std::next(it)->second.get());
  pinchStartDistance_ = p1.distance(p2);
  pinchStartScale_ = node->getScale();
  // The midpoint is a view point; it goes into node space as if it were a window point.
  firstTouch_ = node->convertToNodeSpace((p1 + p2) * 0.5f);
}

void EXZoomController1::touchesBegan(const TouchSet& touches, engine::Event*) {
  if (touches.empty()) return;
  engine::log("zoomcontroler tuch began");
  // Must come before beginDrag(), which converts the touch with the node's position at that
  // moment. Only the tagged glide is stopped; other actions go on.
  if (Node* node = node_.get()) node->stopActionByTag(kFlingActionTag);  // a finger stops a glide
  for (Touch* touch : touches) {
    const std::string key = keyOf(touch);
    touches_[key] = Ptr<Touch>(touch);
    engine::log("touc id %s,", key.c_str());
  }
  if (touches_.size() == 1) {
    beginDrag(touches_.begin()->second.get());
  } else {
    endDrag(false);
    beginPinch();
  }
}

void EXZoomController1::touchesMoved(const TouchSet& touches, engine::Event*) {
  Node* node = node_.get();
  if (touches_.empty() || !node) return;
  const bool known = std::any_of(touches.begin(), touches.end(),
                                 [this](const Touch* t) { return touches_.count(keyOf(t)) > 0; });
  if (!known) return;
  engine::log("zoomcontroler tuch move");
  if (touches_.size() == 1) {
    Touch* touch = touches_.begin()->second.get();
    const Vec2 p = nodeSpaceOf(touch);
    // The scale turns node units back into the units of the position. At scale 0.5 a finger 100
    // points off is 200 node units away, and 200 × 0.4 × 0.5 moves the node 40 points. firstTouch_
    // stays fixed, so the next move works on the distance left.
    const Vec2 offset = (p - firstTouch_) * scrollDamping * node->getScale();
    updatePosition(node->getPosition() + offset);
    recordFling(touch);
    return;
  }
  auto it = touches_.begin();
  const float distance =
      uiPointOf(it->second.get()).distance(uiPointOf(std::next(it)->second.get()));
  // Measured from the start of the pinch, not from the last move, so small steps add up past the
  // threshold and rounding does not build up. From 200 to 300 points, starting at scale 0.6: 100 ×
  // 0.002 × 0.9 + 0.6 = 0.78.
  const float d = distance - pinchStartDistance_;
  if (std::fabs(d) < pinchDistanceThreshold) return;
  float scale = d * zoomRate * pinchDamping + pinchStartScale_;
  if (scale > zoomInLimit)
    scale = zoomInLimit;
  else if (scale < zoomOutLimit)
    scale = zoomOutLimit;
  // The scale goes first, because both branches below convert and bound with it.
  node->setScale(scale);
  if (centerOnPinch)
    centerOnPoint(firstTouch_, scrollDamping);
  else
    updatePosition(node->getPosition());
}

void EXZoomController1::releaseTouches(const TouchSet& touches) {
  if (touches_.empty()) return;
  const bool known = std::any_of(touches.begin(), touches.end(),
                                 [this](const Touch* t) { return touches_.count(keyOf(t)) > 0; });
  if (!known) return;
  engine::log("zoomcontroler tuch end");
  // Has to be read before the erase, which changes the count. When all fingers of a pinch lift
  // together, neither branch at the end runs and there is no glide.
  const bool wasPinching = touches_.size() >= 2;
  for (Touch* touch : touches) touches_.erase(keyOf(touch));
  if (!wasPinching) {
    endDrag(true);
    return;
  }
  // The pinch ends. The fingers that stay carry on: one drags from where it now is, two or more
  // start a new pinch from their present distance and the present scale.
  if (touches_.size() == 1)
    beginDrag(touches_.begin()->second.get());
  else if (touches_.size() >= 2)
    beginPinch();
}

void EXZoomController1::touchesEnded(const TouchSet& touches, engine::Event*) {
  releaseTouches(touches);
}

void EXZoomController1::touchesCancelled(const TouchSet& touches, engine::Event*) {
  releaseTouches(touches);
}

// --- fling ---

void EXZoomController1::update(float dt) {
  flingClock_ += dt;
}

void EXZoomController1::onExit() {
  endDrag(false);
  touches_.clear();
  engine::Layer::onExit();
}

// Stores the touch location rather than a node-space point, since the node itself moves during the
// drag and would distort the speed.
void EXZoomController1::recordFling(Touch* touch) {
  flingRing_[flingNext_] = {touch->getLocation(), flingClock_};
  flingNext_ = (flingNext_ + 1) % kFlingRecordCount;
  flingCount_ = std::min(flingCount_ + 1, kFlingRecordCount);
}

void EXZoomController1::fling() {
  Node* node = node_.get();
  if (!node || flingCount_ < kFlingMinRecords) return;
  // Record k back from the newest (k = 0).
  auto record = [this](int k) -> const FlingRecord& {
    // flingNext_ is one past the newest slot, and the added multiple of the ring size keeps the
    // dividend from going negative. With flingNext_ = 3, record(0) is slot 2 and record(3) is slot
    // 11.
    return flingRing_[(flingNext_ - 1 - k + 2 * kFlingRecordCount) % kFlingRecordCount];
  };
  if (flingClock_ - record(0).time > kFlingMaxGap) return;  // the finger rested before lifting

  const Vec2 newestDirection = unit(record(0).position - record(1).position);
  Vec2 travelled;
  float seconds = 0;
  for (int k = 0; k + 1 < flingCount_; ++k) {
    const FlingRecord& newer = record(k);
    const FlingRecord& older = record(k + 1);
    const float gap = newer.time - older.time;
    if (gap > kFlingMaxGap) break;
    const Vec2 segment = newer.position - older.position;
    // The three newest segments count whatever their direction. A difference of 0.2 between unit
    // vectors is a turn of about 11.5 degrees.
    if (k + 1 >= kFlingTurnCheckFrom && (unit(segment) - newestDirection).length() > kFlingMaxTurn)
      break;
    travelled += segment;
    seconds += gap;
  }
  // Zero when the pairs used all fall in one frame, or when the first gap already ended the walk;
  // dividing would then fail.
  if (seconds <= 0) return;

  // Points per millisecond, times the fling rate and the scale: the length of the glide.
  const Vec2 glide =
      travelled * (1.0f / (seconds * 1000.0f)) * (swipeVelocityMultiplier * node->getScale());
  // Example: 120 points in 0.1 s is 1.2 points per millisecond; times 400 at scale 0.5 that is a
  // glide of 240 points. The x part counts in this test although only y is moved.
  if (glide.x * glide.x + glide.y * glide.y <= kFlingMinSquared) return;
  const Vec2 from = node->getPosition();
  const Vec2 target(from.x, boundPos(from + glide).y);
  // True when the node already stands at the bound it was flicked towards, or when the glide has
  // no y part.
  if (target == from) return;
  Ptr<engine::Action> move =
      engine::easeOut(engine::moveTo(kFlingDuration, target), kFlingEaseRate);
  // touchesBegan() finds the glide by this tag.
  move->setTag(kFlingActionTag);
  node->runAction(move);
}

// --- EXZoomControllerScale1 ---

Ptr<EXZoomControllerScale1> EXZoomControllerScale1::actionWithDuration(
    float duration, float scale, EXZoomController1* controller, Vec2 point) {
  Ptr<EXZoomControllerScale1> action(new EXZoomControllerScale1);
  return action->initWithDuration(duration, scale, controller, point) ? action : nullptr;
}

bool EXZoomControllerScale1::initWithDuration(float duration, float scale,
                                              EXZoomController1* controller, Vec2 point) {
  // A negative duration becomes 0. The end scales set next replace the placeholders given to the
  // base constructor.
  duration_ = duration < 0 ? 0 : duration;
  endX_ = endY_ = scale;
  // Held by Ptr, so the controller stays alive while the action does, whereas its node is only
  // weakly held.
  controller_ = controller;
  point_ = point;
  return true;
}

// The base class sets the new scale first, and the centring then works with it. Steps before the
// end apply only the scrollDamping share of the difference; the last one applies all of it.
void EXZoomControllerScale1::update(double t) {
  engine::ScaleTo::update(t);
  if (!controller_) return;
  if (t < 1)
    controller_->centerOnPoint(point_, controller_->scrollDamping);
  else
    controller_->centerOnPoint(point_);
}
