// The clock of the JNI platform: the time a frame advances the game.
//
// On a phone the host draws when its GL surface asks for a frame, so the step is the real time
// since the previous frame, cut at kMaxStep (after a stall, say the app coming back from the
// background, the game goes on where it was instead of jumping ahead). The first frame after the
// start advances by the time since start(). A fixed step replaces the real clock for runs that must
// repeat exactly (the JNI host test); zero goes back to the real clock.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>

namespace android_platform {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kMaxStep = 0.1;

  // Any thread. Negative and non-finite steps are taken as zero.
  void setFixedStep(float seconds);
  float fixedStep() const { return fixedStep_.load(); }

  // The engine thread: the reference point of the first frame.
  void start(Clock::time_point now);
  // The engine thread: the step of the frame that begins at `now`.
  float nextStep(Clock::time_point now);

 private:
  std::atomic<float> fixedStep_{0.0f};
  std::optional<Clock::time_point> last_;
};

}  // namespace android_platform
