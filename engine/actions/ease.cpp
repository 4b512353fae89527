// Easing curves (Penner's) and the easing wrapper.
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/base/fast_math.h"

namespace engine {
namespace easing {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBackOvershoot = 1.70158;
// Makes up for the halving in backInOut: each half dips about 0.2 below zero before it, so about
// 0.1 after it, as backIn does.
constexpr double kBackInOutOvershoot = 1.70158 * 1.525;

// 2^exponent · sin(2 pi · cycles), the damped wave of the elastic curves, in single precision
// (within 1e-6 of the exact curve, plenty for an animation) at a fraction of the double cost.
double wave(double exponent, double cycles) {
  return double(std::exp2f(float(exponent)) * sinOfTurns(float(cycles)));
}

}  // namespace

double in(double t, double rate) {
  return std::pow(t, rate);
}

// The inverse of in() for the same rate; rate 0 would divide by zero and gives the end value
// instead.
double out(double t, double rate) {
  return rate == 0 ? 1.0 : std::pow(t, 1.0 / rate);
}

// Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
double inOut(double t, double rate) {
  t *= 2;
  if (t < 1) return 0.5 * std::pow(t, rate);
  return 1.0 - 0.5 * std::pow(2.0 - t, rate);
}

double sineIn(double t) {
  // The ends are returned untouched because the cosine of a rounded pi / 2 is not quite 0, and the
  // interval actions compare t with exactly 1.0 to land on their end values.
  if (t == 0 || t == 1) return t;
  return 1.0 - std::cos(t * kPiD / 2);
}

double sineOut(double t) {
  if (t == 0 || t == 1) return t;
  return std::sin(t * kPiD / 2);
}

double sineInOut(double t) {
  if (t == 0 || t == 1) return t;
  return -0.5 * (std::cos(kPiD * t) - 1.0);
}

double backIn(double t) {
  if (t == 0 || t == 1) return t;
  const double s = kBackOvershoot;
  return t * t * ((s + 1) * t - s);
}

// Equals 1 - backIn(1 - t), so it overshoots to about 1.1 before it settles.
double backOut(double t) {
  if (t == 0 || t == 1) return t;
  const double s = kBackOvershoot;
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

double backInOut(double t) {
  if (t == 0 || t == 1) return t;
  const double s = kBackInOutOvershoot;
  t *= 2;
  if (t < 1) return t * t * ((s + 1) * t - s) / 2;
  t -= 2;
  return t * t * ((s + 1) * t + s) / 2 + 1;
}

double elasticIn(double t, double period) {
  if (t == 0 || t == 1 || period <= 0) return t;
  // A quarter period of phase puts the wave at -1 where the shifted t is 0, so the negated result
  // arrives at 1.
  const double s = period / 4;
  t -= 1;
  return -wave(10 * t, (t - s) / period);
}

double elasticOut(double t, double period) {
  if (t == 0 || t == 1 || period <= 0) return t;
  const double s = period / 4;
  return wave(-10 * t, (t - s) / period) + 1;
}

// Both halves give 0.5 in the middle, where the wave is -1; a period of 0 or less falls back to
// linear.
double elasticInOut(double t, double period) {
  if (t == 0 || t == 1 || period <= 0) return t;
  const double s = period / 4;
  t = t * 2 - 1;
  if (t < 0) return -0.5 * wave(10 * t, (t - s) / period);
  return wave(-10 * t, (t - s) / period) * 0.5 + 1;
}

double bounceOut(double t) {
  if (t == 0 || t == 1) return t;
  // Four parabolic arcs, each touching 1.
  constexpr double k = 7.5625;
  if (t < 1 / 2.75) return k * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return k * t * t + 0.984375;
}

double bounceIn(double t) {
  if (t == 0 || t == 1) return t;
  return 1.0 - bounceOut(1.0 - t);
}

double bounceInOut(double t) {
  if (t == 0 || t == 1) return t;
  if (t < 0.5) return (1.0 - bounceOut(1.0 - 2 * t)) * 0.5;
  return bounceOut(2 * t - 1) * 0.5 + 0.5;
}

}  // namespace easing

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

// The reverse order of the start: the inner action ends before the wrapper does.
void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

}  // namespace engine
