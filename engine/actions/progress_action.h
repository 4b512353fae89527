// Progress-bar actions: drive a ProgressTimer's percentage.
#pragma once

#include "engine/actions/action.h"

namespace engine {

class ProgressTimer;

// From one percentage to another (0 to 100). On a target that is not a progress timer it does
// nothing but take its time.
class ProgressFromTo : public ActionInterval {
 public:
  static Ptr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;

 protected:
  ProgressFromTo(double duration, float from, float to)
      : ActionInterval(duration), from_(from), to_(to) {}
  float from_, to_;
  ProgressTimer* timer_ = nullptr;
};

inline Ptr<ProgressFromTo> progressFromTo(float duration, float fromPercentage,
                                          float toPercentage) {
  return ProgressFromTo::create(duration, fromPercentage, toPercentage);
}

}  // namespace engine
