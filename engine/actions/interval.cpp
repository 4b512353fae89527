// Interval actions: moves, jumps, curves, scale, rotation, opacity and colour.
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"

namespace engine {
namespace {

// Works in double so that falling values come out right: 255 to 0 at t = 0.5 is 127.5, stored as
// 127. From 0 to 255 at t = 1.1 the raw 280.5 becomes 255.
uint8_t lerpByte(uint8_t from, uint8_t to, double t) {
  double v = double(from) + (double(to) - double(from)) * t;
  // Truncated like the classic engines; eases may overshoot, so the value is clamped first.
  return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace

// --- moves ---

void StackedPosition::start(Node* target) {
  // Each start takes the node's present position as the new base, so a repeated relative move goes
  // on from where the last round ended.
  origin = last = target->getPosition();
  offsetX = offsetY = 0;
}

Ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
  return Ptr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  pos_.start(target);
}

void MoveBy::update(double t) {
  if (!target_) return;
  // Absorb comes before set, so that a change made to the position by others since the last update
  // is taken in and not overwritten. The offset is worked out afresh from t, so rounding does not
  // add up over the steps.
  pos_.absorb(target_);
  pos_.set(target_, pos_.at(delta_.x * t, delta_.y * t));
}

Ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return Ptr<MoveTo>(new MoveTo(duration, position));
}

// The base start must run first, because it sets the origin that the delta is measured from. From
// x = 30 to x = 100 the delta is 70; a second run that begins at the end point gets 0.
void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  if (!target) return;
  delta_ = end_ - pos_.origin;
}

void MoveTo::update(double t) {
  if (t == 1.0 && target_) {
    // Exactly the end point (plus what others moved meanwhile), whatever the rounding of the delta.
    pos_.absorb(target_);
    pos_.set(target_, pos_.at(double(end_.x) - pos_.origin.x, double(end_.y) - pos_.origin.y));
    return;
  }
  MoveBy::update(t);
}

Ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
  return Ptr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  pos_.start(target);
}

void JumpBy::update(double t) {
  if (!target_) return;
  // f: the fraction within the current jump (negative before the start, as an easing may ask).
  const double x = t * jumps_;
  // trunc, unlike floor, keeps the fraction negative for a negative t, so the arc dips smoothly
  // below the start instead of leaping to the end of a jump. With 2 jumps, t = -0.05 gives f =
  // -0.1.
  const double f = x - std::trunc(x);
  // The factor 4 makes the peak equal the height, as f · (1 - f) is at most 0.25 within a jump.
  // With 2 jumps of height 50, t = 0.25 gives f = 0.5 and an arc of 50, and t = 0.5 gives 0, a
  // landing.
  const double arc = 4.0 * height_ * f * (1.0 - f);
  pos_.absorb(target_);
  pos_.set(target_, pos_.at(delta_.x * t, delta_.y * t + arc));
}

Ptr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps) {
  return Ptr<JumpTo>(new JumpTo(duration, position, height, jumps));
}

// Turns the absolute end into a delta from the origin that the base start has just recorded, so it
// is computed anew for each run.
void JumpTo::startWithTarget(Node* target) {
  JumpBy::startWithTarget(target);
  if (!target) return;
  delta_ = end_ - pos_.origin;
}

void JumpTo::update(double t) {
  // Bypasses the arc and the rounded delta at the end; other values of t, overshoot included, go
  // through the base.
  if (t == 1.0 && target_) {
    pos_.absorb(target_);
    pos_.set(target_, pos_.at(double(end_.x) - pos_.origin.x, double(end_.y) - pos_.origin.y));
    return;
  }
  JumpBy::update(t);
}

Ptr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
  return Ptr<BezierBy>(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  pos_.start(target);
  // A working copy: BezierTo replaces it on every start, while config_ keeps the points as they
  // were given.
  relative_ = config_;
}

void BezierBy::update(double t) {
  if (!target_) return;
  // Cubic Bezier from (0, 0) through the two control points to the end point.
  const double u = 1.0 - t;
  // The weight of the start point, u cubed, is left out because that point is (0, 0). At t = 0.5
  // the weights are 0.375, 0.375 and 0.125; at t = 1 only b3 is left, as 1, which gives the end
  // point itself.
  const double b1 = 3.0 * t * u * u, b2 = 3.0 * t * t * u, b3 = t * t * t;
  const BezierConfig& c = relative_;
  const double x = b1 * c.controlPoint1.x + b2 * c.controlPoint2.x + b3 * c.endPosition.x;
  const double y = b1 * c.controlPoint1.y + b2 * c.controlPoint2.y + b3 * c.endPosition.y;
  pos_.absorb(target_);
  pos_.set(target_, pos_.at(x, y));
}

Ptr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
  return Ptr<BezierTo>(new BezierTo(duration, config));
}

// Rebases the absolute points on the node's position so that the inherited update can be used as
// it is. Reading config_ and not relative_ keeps a second start from subtracting an origin twice.
void BezierTo::startWithTarget(Node* target) {
  BezierBy::startWithTarget(target);
  if (!target) return;
  const Vec2 o = pos_.origin;
  relative_ = {config_.controlPoint1 - o, config_.controlPoint2 - o, config_.endPosition - o};
}

// --- scale and rotation ---

Ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return Ptr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
  deltaX_ = endX_ - startX_;
  deltaY_ = endY_ - startY_;
}

void ScaleTo::update(double t) {
  if (!target_) return;
  if (t == 1.0) {
    target_->setScale(endX_, endY_);  // exactly the end value
    return;
  }
  const float f = static_cast<float>(t);
  target_->setScale(startX_ + deltaX_ * f, startY_ + deltaY_ * f);
}

Ptr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
  return Ptr<ScaleBy>(new ScaleBy(duration, scaleX, scaleY));
}

// The end values must be set before the base start, which derives its deltas from them. A node at
// scale 2 with a factor of 1.5 gets the end 3 and the delta 1; run again from there, it ends at
// 4.5.
void ScaleBy::startWithTarget(Node* target) {
  if (!target) return ScaleTo::startWithTarget(target);
  endX_ = target->getScaleX() * byX_;
  endY_ = target->getScaleY() * byY_;
  ScaleTo::startWithTarget(target);
}

Ptr<RotateTo> RotateTo::create(float duration, float degrees) {
  return Ptr<RotateTo>(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  // Both angles reduced into (−360, 360) (fmod keeps the sign), the difference folded into
  // [−180, 180]: the turn takes the shorter way round.
  start_ = std::fmod(target->getRotation(), 360.0f);
  // From 350 to 10 the raw difference is -340, folded to 20, so the node finishes at 370, the same
  // direction as 10. From -350 to 350 it is 700, which needs both folds: 340, then -20.
  float diff = std::fmod(dst_, 360.0f) - start_;
  if (diff > 180.0f) diff -= 360.0f;
  if (diff < -180.0f) diff += 360.0f;
  if (diff > 180.0f) diff -= 360.0f;  // the two reductions together can be up to 720 apart
  if (diff < -180.0f) diff += 360.0f;
  diff_ = diff;
}

void RotateTo::update(double t) {
  if (!target_) return;
  target_->setRotation(start_ + diff_ * static_cast<float>(t));
}

Ptr<RotateBy> RotateBy::create(float duration, float degrees) {
  return Ptr<RotateBy>(new RotateBy(duration, degrees));
}

// The angle is neither reduced nor folded here, unlike in RotateTo, so 720 degrees makes two full
// turns.
void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  start_ = target->getRotation();
}

void RotateBy::update(double t) {
  if (!target_) return;
  target_->setRotation(start_ + angle_ * static_cast<float>(t));
}

// --- opacity and colour ---

Ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
  return Ptr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  from_ = target->getOpacity();
}

void FadeTo::update(double t) {
  if (!target_) return;
  target_->setOpacity(lerpByte(from_, to_, t));
}

Ptr<FadeIn> FadeIn::create(float duration) {
  return Ptr<FadeIn>(new FadeIn(duration));
}

// Zero is written after the base start, which would otherwise replace it with the node's current
// opacity. The fade thus begins at 0 whatever the node showed before.
void FadeIn::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  if (!target) return;
  from_ = 0;
}

Ptr<FadeOut> FadeOut::create(float duration) {
  return Ptr<FadeOut>(new FadeOut(duration));
}

// Begins at full opacity in the same way: a node at 100 jumps up to 255 with an update at t = 0,
// then fades.
void FadeOut::startWithTarget(Node* target) {
  FadeTo::startWithTarget(target);
  if (!target) return;
  from_ = 255;
}

Ptr<TintTo> TintTo::create(float duration, Color3B color) {
  return Ptr<TintTo>(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  from_ = target->getColor();
}

void TintTo::update(double t) {
  if (!target_) return;
  // Each channel is blended and clamped on its own: red from 200 to 100 is 175 at t = 0.25.
  target_->setColor(Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                            lerpByte(from_.b, to_.b, t)});
}

// Inside a sequence, this duration pushes back the start times of the children that follow.
Ptr<DelayTime> DelayTime::create(float duration) {
  return Ptr<DelayTime>(new DelayTime(duration));
}

}  // namespace engine
