// The action library: interval and instant actions, containers, easings, and the short factory
// functions that level code is written with:
//
//   hand->runAction(forever(seq(delay(0.2f), moveTo(0.01f, S), scaleTo(0.1f, 0.6f * sx, 0.6f * sy),
//                               moveTo(1.0f, E), scaleTo(0.01f, 0.0f))));
//
// Every action is made by its class's create() (or the factory of the same name in lower case) and
// takes its starting values from the target when it starts, so one action object can be run again
// after it has finished. An action object runs on one target at a time.
//
// Containers drive their inner actions through update(t) with times computed from their own
// progress: an instant inside a sequence runs exactly once, when its start time is reached, even
// when a frame jumps past it; a repeat runs its inner action exactly n times, restarting it each
// round so that relative actions add up; repeat-forever carries the time past the end of a round
// into the next one, so a loop never drifts. Nothing is allocated while actions run.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/actions/action.h"
#include "engine/actions/animation.h"
#include "engine/actions/progress_action.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

using FiniteActionPtr = Ptr<FiniteTimeAction>;

// --- moves ---

// The moves, jumps and curves stack: each adds its own offset to the position, so a move and a jump
// in place run together (in a spawn, or as two actions) carry the node along the move while it
// hops. A change of position made from outside while one runs (by another action or a setter)
// shifts the rest of its path by the same amount.
struct StackedPosition {
  void start(Node* target);
  // Takes in what was changed from outside since this action last set the position.
  void absorb(const Node* target) {
    const Vec2 now = target->getPosition();
    offsetX += double(now.x) - double(last.x);
    offsetY += double(now.y) - double(last.y);
  }
  // The start position, plus the outside changes, plus (dx, dy).
  Vec2 at(double dx, double dy) const {
    return Vec2(static_cast<float>(origin.x + offsetX + dx),
                static_cast<float>(origin.y + offsetY + dy));
  }
  void set(Node* target, Vec2 p) {
    target->setPosition(p);
    last = p;
  }
  Vec2 origin;                      // the position at the start
  double offsetX = 0, offsetY = 0;  // outside changes so far, summed without rounding
  Vec2 last;                        // the position this action set last
};

class MoveBy : public ActionInterval {
 public:
  static Ptr<MoveBy> create(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  MoveBy(double duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
  StackedPosition pos_;
  Vec2 delta_;
};

class MoveTo : public MoveBy {
 public:
  static Ptr<MoveTo> create(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  MoveTo(double duration, Vec2 position) : MoveBy(duration, {}), end_(position) {}
  Vec2 end_;
};

// Jumps: `jumps` arcs of `height` on top of the straight move by `delta`; the arc adds
// 4 · height · f · (1 − f), f being the fraction within the current jump. A jump in place is a jump
// by (0, 0).
class JumpBy : public ActionInterval {
 public:
  static Ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  JumpBy(double duration, Vec2 delta, float height, int jumps)
      : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps < 0 ? 0 : jumps) {}
  StackedPosition pos_;
  Vec2 delta_;
  float height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  static Ptr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  JumpTo(double duration, Vec2 position, float height, int jumps)
      : JumpBy(duration, {}, height, jumps), end_(position) {}
  Vec2 end_;
};

// Cubic Bezier curve from the start position through two control points to the end point.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

// The points are relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static Ptr<BezierBy> create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  BezierBy(double duration, const BezierConfig& config)
      : ActionInterval(duration), config_(config) {}
  StackedPosition pos_;
  BezierConfig config_;
  BezierConfig relative_;  // the curve used while running, relative to the start
};

// The points are absolute positions in the target's parent.
class BezierTo : public BezierBy {
 public:
  static Ptr<BezierTo> create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;

 protected:
  BezierTo(double duration, const BezierConfig& config) : BezierBy(duration, config) {}
};

// --- scale and rotation ---

class ScaleTo : public ActionInterval {
 public:
  static Ptr<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
  static Ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  float startX_ = 1, startY_ = 1;
  float endX_, endY_;
  float deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale the target has when it starts.
class ScaleBy : public ScaleTo {
 public:
  static Ptr<ScaleBy> create(float duration, float scale) { return create(duration, scale, scale); }
  static Ptr<ScaleBy> create(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;

 protected:
  ScaleBy(double duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
  float byX_, byY_;
};

// Turns to an angle the shorter way round: both angles are reduced modulo 360 and the difference
// folded into [−180°, 180°] (from 0° to 300° it turns −60°).
class RotateTo : public ActionInterval {
 public:
  static Ptr<RotateTo> create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  RotateTo(double duration, float degrees) : ActionInterval(duration), dst_(degrees) {}
  float dst_;
  float start_ = 0;
  float diff_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  static Ptr<RotateBy> create(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  RotateBy(double duration, float degrees) : ActionInterval(duration), angle_(degrees) {}
  float angle_;
  float start_ = 0;
};

// --- opacity and colour ---

// From the target's opacity when it starts to `opacity`.
class FadeTo : public ActionInterval {
 public:
  static Ptr<FadeTo> create(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  FadeTo(double duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
  uint8_t from_ = 255;
  uint8_t to_;
};

// From fully transparent to opaque, whatever the opacity when it starts.
class FadeIn : public FadeTo {
 public:
  static Ptr<FadeIn> create(float duration);
  void startWithTarget(Node* target) override;

 protected:
  explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

// From opaque to fully transparent, whatever the opacity when it starts.
class FadeOut : public FadeTo {
 public:
  static Ptr<FadeOut> create(float duration);
  void startWithTarget(Node* target) override;

 protected:
  explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static Ptr<TintTo> create(float duration, Color3B color);
  static Ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B{r, g, b});
  }
  void startWithTarget(Node* target) override;
  void update(double t) override;

 protected:
  TintTo(double duration, Color3B color) : ActionInterval(duration), to_(color) {}
  Color3B from_;
  Color3B to_;
};

class DelayTime : public ActionInterval {
 public:
  static Ptr<DelayTime> create(float duration);
  void update(double) override {}

 protected:
  explicit DelayTime(double duration) : ActionInterval(duration) {}
};

// --- instant actions ---

class Show : public ActionInstant {
 public:
  static Ptr<Show> create();
  void update(double) override;

 protected:
  Show() = default;
};

class Hide : public ActionInstant {
 public:
  static Ptr<Hide> create();
  void update(double) override;

 protected:
  Hide() = default;
};

class ToggleVisibility : public ActionInstant {
 public:
  static Ptr<ToggleVisibility> create();
  void update(double) override;

 protected:
  ToggleVisibility() = default;
};

class Place : public ActionInstant {
 public:
  static Ptr<Place> create(Vec2 position);
  void update(double) override;

 protected:
  explicit Place(Vec2 position) : position_(position) {}
  Vec2 position_;
};

// Calls a function. The member-pointer factories below keep only a weak reference to an object
// that is an engine object, so a call after that object is gone does nothing.
class CallFunc : public ActionInstant {
 public:
  static Ptr<CallFunc> create(std::function<void()> fn);
  void update(double) override;

 protected:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
 public:
  static Ptr<CallFuncN> create(std::function<void(Node*)> fn);
  void update(double) override;

 protected:
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  std::function<void(Node*)> fn_;
};

// Calls a function with the target node and a value given when the action was made.
class CallFuncND : public ActionInstant {
 public:
  static Ptr<CallFuncND> create(std::function<void(Node*, std::any&)> fn, std::any data);
  // The classic untyped form: the pointer is handed over as it is.
  static Ptr<CallFuncND> create(std::function<void(Node*, void*)> fn, void* data);
  void update(double) override;
  const std::any& data() const { return data_; }

 protected:
  CallFuncND(std::function<void(Node*, std::any&)> fn, std::any data)
      : fn_(std::move(fn)), data_(std::move(data)) {}
  std::function<void(Node*, std::any&)> fn_;
  std::any data_;
};

// --- containers ---

// Runs its actions one after the other. The duration is the sum of theirs.
//
// Sequences and spawns keep their children in an array inside their own heap block (see
// ChildBlock), so stepping one reads a single block before it reaches the current child.
class Sequence final : public ActionInterval {
 public:
  // Null entries are left out (with a log line).
  static Ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
  ~Sequence() override;
  static void operator delete(void* p) { ::operator delete(p); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  size_t size() const { return count_ - 1; }

 private:
  friend class ActionManager;
  // One entry per child, then one for the end (no action, start = the duration): finding the
  // current child and its times reads this one array only.
  struct Entry {
    double start = 0;      // seconds into the sequence
    double invLength = 0;  // 1 / the child's duration, 0 for an instant child
    FiniteActionPtr action;
    bool fired = false;  // a zero-duration child already run in this run
  };
  Sequence(Entry* entries, uint32_t count, double duration);
  // Starts, finishes and stops child i in one go (it lies wholly in the time just passed).
  bool runThrough(size_t i, Node* target, uint32_t run);

  Entry* entries_;  // count_ entries right behind this object
  uint32_t count_;
  uint32_t run_ = 0;            // counts starts and stops (see containers.cpp)
  int active_ = -1;             // the child the last update reached
  bool activeStarted_ = false;  // whether that child has been started and not stopped
};

// Runs its actions together. The duration is the longest of theirs; the shorter ones finish (and
// stop) at their own end and are left there.
class Spawn final : public ActionInterval {
 public:
  // Null entries are left out (with a log line).
  static Ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
  ~Spawn() override;
  static void operator delete(void* p) { ::operator delete(p); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;

 private:
  friend class ActionManager;
  enum State : uint8_t { kIdle, kRunning, kFinished };
  struct Entry {
    FiniteActionPtr action;
    double invDuration = 0;  // 1 / the child's duration, 0 for an instant child
    State state = kIdle;
  };
  Spawn(Entry* entries, uint32_t count, double duration);

  Entry* entries_;  // count_ entries right behind this object
  uint32_t count_;
  uint32_t run_ = 0;
};

// Runs its action `times` times in a row; the duration is `times` times the action's.
class Repeat : public ActionInterval {
 public:
  static Ptr<Repeat> create(FiniteActionPtr action, unsigned times);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 protected:
  Repeat(FiniteActionPtr action, unsigned times);
  // Ends the current round and counts it.
  bool finishRound(Node* target, uint32_t run);

  FiniteActionPtr inner_;
  unsigned times_;
  uint32_t run_ = 0;
  unsigned round_ = 0;  // rounds finished in this run
  bool innerStarted_ = false;
};

// Runs its action again and again; never done. An action without duration runs once a frame.
class RepeatForever : public Action {
 public:
  static Ptr<RepeatForever> create(FiniteActionPtr action);
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  // Rounds finished since the action started.
  uint64_t rounds() const { return rounds_; }

 protected:
  friend class ActionManager;
  explicit RepeatForever(FiniteActionPtr action)
      : inner_(std::move(action)),
        invInner_(inner_->duration() > 0 ? 1.0 / inner_->duration() : 0.0) {
    shape_ = Shape::RepeatForever;
  }

  FiniteActionPtr inner_;
  double invInner_;  // 1 / the inner action's duration
  uint32_t run_ = 0;
  double elapsed_ = 0;  // seconds into the current round
  uint64_t rounds_ = 0;
  bool firstTick_ = true;
  bool innerStarted_ = false;
};

// --- easings ---

// The easing curves: each maps 0 to 0 and 1 to 1 exactly.
namespace easing {
double in(double t, double rate);
double out(double t, double rate);
double inOut(double t, double rate);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
}  // namespace easing

// Runs an action with its progress passed through an easing curve. The curve may leave [0, 1]
// (back, elastic), which the inner action then extrapolates.
class ActionEase : public ActionInterval {
 public:
  void startWithTarget(Node* target) override;
  void stop() override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }

 protected:
  friend class ActionManager;
  explicit ActionEase(FiniteActionPtr inner)
      : ActionInterval(inner ? inner->duration() : 0), inner_(std::move(inner)) {
    shape_ = Shape::Ease;
  }
  FiniteActionPtr inner_;
};

// An easing by a curve without parameter.
template <double (*Curve)(double)>
class EaseCurve final : public ActionEase {
 public:
  static Ptr<EaseCurve> create(FiniteActionPtr inner) {
    return inner ? Ptr<EaseCurve>(new EaseCurve(std::move(inner))) : nullptr;
  }
  void update(double t) override {
    if (target_) inner_->update(Curve(t));
  }

 protected:
  explicit EaseCurve(FiniteActionPtr inner) : ActionEase(std::move(inner)) {}
};

// An easing by a curve with one parameter: the rate of EaseIn/Out/InOut, the period of the
// elastic ones.
template <double (*Curve)(double, double)>
class EaseCurveWith final : public ActionEase {
 public:
  static Ptr<EaseCurveWith> create(FiniteActionPtr inner, float parameter) {
    return inner ? Ptr<EaseCurveWith>(new EaseCurveWith(std::move(inner), parameter)) : nullptr;
  }
  void update(double t) override {
    if (target_) inner_->update(Curve(t, parameter_));
  }
  double getParameter() const { return parameter_; }

 protected:
  EaseCurveWith(FiniteActionPtr inner, float parameter)
      : ActionEase(std::move(inner)), parameter_(parameter) {}
  double parameter_;
};

using EaseIn = EaseCurveWith<easing::in>;
using EaseOut = EaseCurveWith<easing::out>;
using EaseInOut = EaseCurveWith<easing::inOut>;
using EaseSineIn = EaseCurve<easing::sineIn>;
using EaseSineOut = EaseCurve<easing::sineOut>;
using EaseSineInOut = EaseCurve<easing::sineInOut>;
using EaseBackIn = EaseCurve<easing::backIn>;
using EaseBackOut = EaseCurve<easing::backOut>;
using EaseBackInOut = EaseCurve<easing::backInOut>;
using EaseElasticIn = EaseCurveWith<easing::elasticIn>;
using EaseElasticOut = EaseCurveWith<easing::elasticOut>;
using EaseElasticInOut = EaseCurveWith<easing::elasticInOut>;
using EaseBounceIn = EaseCurve<easing::bounceIn>;
using EaseBounceOut = EaseCurve<easing::bounceOut>;
using EaseBounceInOut = EaseCurve<easing::bounceInOut>;

constexpr float kDefaultElasticPeriod = 0.3f;

// --- factories ---

inline Ptr<MoveTo> moveTo(float duration, Vec2 position) {
  return MoveTo::create(duration, position);
}
inline Ptr<MoveBy> moveBy(float duration, Vec2 delta) {
  return MoveBy::create(duration, delta);
}
inline Ptr<JumpTo> jumpTo(float duration, Vec2 position, float height, int jumps) {
  return JumpTo::create(duration, position, height, jumps);
}
inline Ptr<JumpBy> jumpBy(float duration, Vec2 delta, float height, int jumps) {
  return JumpBy::create(duration, delta, height, jumps);
}
inline Ptr<BezierTo> bezierTo(float duration, const BezierConfig& config) {
  return BezierTo::create(duration, config);
}
inline Ptr<BezierBy> bezierBy(float duration, const BezierConfig& config) {
  return BezierBy::create(duration, config);
}
inline Ptr<ScaleTo> scaleTo(float duration, float scale) {
  return ScaleTo::create(duration, scale);
}
inline Ptr<ScaleTo> scaleTo(float duration, float sx, float sy) {
  return ScaleTo::create(duration, sx, sy);
}
inline Ptr<ScaleBy> scaleBy(float duration, float scale) {
  return ScaleBy::create(duration, scale);
}
inline Ptr<ScaleBy> scaleBy(float duration, float sx, float sy) {
  return ScaleBy::create(duration, sx, sy);
}
inline Ptr<RotateTo> rotateTo(float duration, float degrees) {
  return RotateTo::create(duration, degrees);
}
inline Ptr<RotateBy> rotateBy(float duration, float degrees) {
  return RotateBy::create(duration, degrees);
}
inline Ptr<FadeIn> fadeIn(float duration) {
  return FadeIn::create(duration);
}
inline Ptr<FadeOut> fadeOut(float duration) {
  return FadeOut::create(duration);
}
inline Ptr<FadeTo> fadeTo(float duration, uint8_t opacity) {
  return FadeTo::create(duration, opacity);
}
inline Ptr<TintTo> tintTo(float duration, Color3B color) {
  return TintTo::create(duration, color);
}
inline Ptr<TintTo> tintTo(float duration, uint8_t r, uint8_t g, uint8_t b) {
  return TintTo::create(duration, r, g, b);
}
inline Ptr<DelayTime> delay(float duration) {
  return DelayTime::create(duration);
}
inline Ptr<Show> show() {
  return Show::create();
}
inline Ptr<Hide> hide() {
  return Hide::create();
}
inline Ptr<ToggleVisibility> toggleVisibility() {
  return ToggleVisibility::create();
}
inline Ptr<Place> place(Vec2 position) {
  return Place::create(position);
}

// call(fn): a plain function or lambda, with no arguments or with the target node.
inline Ptr<CallFunc> call(std::function<void()> fn) {
  return CallFunc::create(std::move(fn));
}
inline Ptr<CallFuncN> call(std::function<void(Node*)> fn) {
  return CallFuncN::create(std::move(fn));
}

namespace detail {
// How a callback holds the object it calls: weakly for engine objects, plainly otherwise.
template <class T, bool IsRef = std::is_base_of_v<Ref, T>>
struct CallbackHolder {
  explicit CallbackHolder(T* object) : weak(object) {}
  T* get() const { return weak.get(); }
  WeakPtr<T> weak;
};
template <class T>
struct CallbackHolder<T, false> {
  explicit CallbackHolder(T* object) : plain(object) {}
  T* get() const { return plain; }
  T* plain;
};
}  // namespace detail

// call(this, &Class::Member): a member without arguments.
template <class T, class C>
requires std::is_base_of_v<C, T> Ptr<CallFunc> call(T* object, void (C::*member)()) {
  detail::CallbackHolder<T> holder(object);
  return CallFunc::create([holder, member] {
    if (T* o = holder.get()) (o->*member)();
  });
}

// call(this, &Class::Member): a member taking the target node.
template <class T, class C, class N>
requires std::is_base_of_v<C, T> && std::is_base_of_v<Node, N> Ptr<CallFuncN> call(
    T* object, void (C::*member)(N*)) {
  detail::CallbackHolder<T> holder(object);
  return CallFuncN::create([holder, member](Node* node) {
    if (T* o = holder.get()) (o->*member)(static_cast<N*>(node));
  });
}

// call(this, &Class::Member, value): a member taking the target node and a value, which is kept
// in the action (a copy of it) and passed on each call.
template <class T, class C, class N, class V, class Arg>
requires std::is_base_of_v<C, T> && std::is_base_of_v<Node, N> &&
    std::is_constructible_v<std::decay_t<V>, Arg &&>
        Ptr<CallFuncND> call(T* object, void (C::*member)(N*, V), Arg&& value) {
  using Stored = std::decay_t<V>;
  detail::CallbackHolder<T> holder(object);
  return CallFuncND::create(
      std::function<void(Node*, std::any&)>([holder, member](Node* node, std::any& data) {
        T* o = holder.get();
        if (!o) return;
        if (Stored* v = std::any_cast<Stored>(&data)) (o->*member)(static_cast<N*>(node), *v);
      }),
      std::any(Stored(std::forward<Arg>(value))));
}

// seq(a, b, ...) and spawn(a, b, ...) take any mix of actions with a duration.
template <class... A>
Ptr<Sequence> seq(A&&... actions) {
  return Sequence::create(
      std::vector<FiniteActionPtr>{FiniteActionPtr(std::forward<A>(actions))...});
}
template <class... A>
Ptr<Spawn> spawn(A&&... actions) {
  return Spawn::create(std::vector<FiniteActionPtr>{FiniteActionPtr(std::forward<A>(actions))...});
}
inline Ptr<Repeat> repeat(FiniteActionPtr action, unsigned times) {
  return Repeat::create(std::move(action), times);
}
inline Ptr<RepeatForever> forever(FiniteActionPtr action) {
  return RepeatForever::create(std::move(action));
}

inline Ptr<EaseIn> easeIn(FiniteActionPtr a, float rate) {
  return EaseIn::create(std::move(a), rate);
}
inline Ptr<EaseOut> easeOut(FiniteActionPtr a, float rate) {
  return EaseOut::create(std::move(a), rate);
}
inline Ptr<EaseInOut> easeInOut(FiniteActionPtr a, float rate) {
  return EaseInOut::create(std::move(a), rate);
}
inline Ptr<EaseSineIn> sineIn(FiniteActionPtr a) {
  return EaseSineIn::create(std::move(a));
}
inline Ptr<EaseSineOut> sineOut(FiniteActionPtr a) {
  return EaseSineOut::create(std::move(a));
}
inline Ptr<EaseSineInOut> sineInOut(FiniteActionPtr a) {
  return EaseSineInOut::create(std::move(a));
}
inline Ptr<EaseBackIn> backIn(FiniteActionPtr a) {
  return EaseBackIn::create(std::move(a));
}
inline Ptr<EaseBackOut> backOut(FiniteActionPtr a) {
  return EaseBackOut::create(std::move(a));
}
inline Ptr<EaseBackInOut> backInOut(FiniteActionPtr a) {
  return EaseBackInOut::create(std::move(a));
}
inline Ptr<EaseElasticIn> elasticIn(FiniteActionPtr a, float period = kDefaultElasticPeriod) {
  return EaseElasticIn::create(std::move(a), period);
}
inline Ptr<EaseElasticOut> elasticOut(FiniteActionPtr a, float period = kDefaultElasticPeriod) {
  return EaseElasticOut::create(std::move(a), period);
}
inline Ptr<EaseElasticInOut> elasticInOut(FiniteActionPtr a, float period = kDefaultElasticPeriod) {
  return EaseElasticInOut::create(std::move(a), period);
}
inline Ptr<EaseBounceIn> bounceIn(FiniteActionPtr a) {
  return EaseBounceIn::create(std::move(a));
}
inline Ptr<EaseBounceOut> bounceOut(FiniteActionPtr a) {
  return EaseBounceOut::create(std::move(a));
}
inline Ptr<EaseBounceInOut> bounceInOut(FiniteActionPtr a) {
  return EaseBounceInOut::create(std::move(a));
}

}  // namespace engine
