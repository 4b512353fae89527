/*
 * Turns the time points passed to start and nextStep into frame steps, with a stored fixed step
 * taking the place of the measured one.
 */
#include "platform/android/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace android_platform {

void FrameClock::setFixedStep(float seconds) {
  fixedStep_.store(std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f);
}

void FrameClock::start(Clock::time_point now) {
  last_ = now;
}

float FrameClock::nextStep(Clock::time_point now) {
  const float fixed = fixedStep_.load();
  const std::optional<Clock::time_point> last = last_;
  // Moves on under a fixed step too, so going back to real time measures one frame.
  last_ = now;
  if (fixed > 0) return fixed;
  if (!last) return 0.0f;
  const double seconds = std::chrono::duration<double>(now - *last).count();
  return static_cast<float>(std::clamp(seconds, 0.0, kMaxStep));
}

}  // namespace android_platform
