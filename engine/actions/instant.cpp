// Instant actions: visibility, placement and callbacks.
#include "engine/actions/actions.h"
#include "engine/core/director.h"

namespace engine {

Ptr<Show> Show::create() {
  return Ptr<Show>(new Show);
}
void Show::update(double) {
  if (target_) target_->setVisible(true);
}

Ptr<Hide> Hide::create() {
  return Ptr<Hide>(new Hide);
}
void Hide::update(double) {
  if (target_) target_->setVisible(false);
}

Ptr<ToggleVisibility> ToggleVisibility::create() {
  return Ptr<ToggleVisibility>(new ToggleVisibility);
}
void ToggleVisibility::update(double) {
  if (target_) target_->setVisible(!target_->isVisible());
}

Ptr<Place> Place::create(Vec2 position) {
  return Ptr<Place>(new Place(position));
}
void Place::update(double) {
  if (target_) target_->setPosition(position_);
}

bool callbacksAllowed(const Node* target) {
  return !Director::instance().isLeaving(target);
}

// The callbacks may stop the target's actions (this one included) or remove the target from its
// parent; the action manager keeps both alive until the step is over (the action in its
// graveyard, the target once asked to), and nothing here touches the action after the call.
namespace {
void holdTarget() {
  Director::instance().getActionManager().holdSteppedTarget();
}
}  // namespace

Ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return Ptr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::update(double) {
  if (!fn_ || !callbacksAllowed(target_)) return;
  holdTarget();
  fn_();
}

Ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
  return Ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}
void CallFuncN::update(double) {
  if (!fn_ || !target_ || !callbacksAllowed(target_)) return;
  holdTarget();
  fn_(target_);
}

Ptr<CallFuncND> CallFuncND::create(std::function<void(Node*, std::any&)> fn, std::any data) {
  return Ptr<CallFuncND>(new CallFuncND(std::move(fn), std::move(data)));
}
Ptr<CallFuncND> CallFuncND::create(std::function<void(Node*, void*)> fn, void* data) {
  if (!fn) return create(std::function<void(Node*, std::any&)>(), std::any(data));
  return create(
      [fn = std::move(fn)](Node* node, std::any& value) { fn(node, std::any_cast<void*>(value)); },
      std::any(data));
}
void CallFuncND::update(double) {
  if (!fn_ || !target_ || !callbacksAllowed(target_)) return;
  holdTarget();
  fn_(target_, data_);
}

}  // namespace engine
