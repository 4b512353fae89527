/*
 * Drives a progress timer's percentage linearly over an interval; the timer is looked up when the
 * action starts and forgotten when it stops.
 */
#include "engine/actions/progress_action.h"

#include "engine/scene/progress_timer.h"

namespace engine {

Ptr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage,
                                           float toPercentage) {
  return Ptr<ProgressFromTo>(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  timer_ = dynamic_cast<ProgressTimer*>(target);
}

void ProgressFromTo::stop() {
  timer_ = nullptr;
  ActionInterval::stop();
}

void ProgressFromTo::update(double t) {
  // From 20 to 80, t = 0.25 sets 20 + 60 * 0.25 = 35.
  if (timer_ && target_) timer_->setPercentage(static_cast<float>(from_ + (to_ - from_) * t));
}

}  // namespace engine
