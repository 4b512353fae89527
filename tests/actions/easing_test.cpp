/*
 * Checks the easing curves as plain functions of progress, then the actions that apply them to a
 * node. The curve tests compare sampled values with a table and check that in and out forms mirror
 * each other. The frame test wraps a move in an easing, steps it frame by frame and holds the
 * node's position against the curve's value for the same time. The last tests cover the factories:
 * a null inner action, and the duration and period passed on.
 */
#include <cmath>
#include <functional>

#include "action_fixture.h"

using namespace engine;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class EaseActionTest : public actiontest::ActionTest {};

struct CurveCase {
  const char* name;
  // A std::function, so that curves of one argument and lambdas that fix a period or rate fit in
  // the same table.
  std::function<double(double)> curve;
  // Expected values at t = 0, 0.1, 0.25, 0.5, 0.75, 0.9, 1 (Penner's curves: back overshoot
  // 1.70158, in-out 1.70158 · 1.525; elastic with s = period / 4; bounce on the 7.5625 arcs).
  double expected[7];
};

// Column i of every expected row belongs to entry i here, so the two must change together.
const double kSampleTimes[7] = {0, 0.1, 0.25, 0.5, 0.75, 0.9, 1};

TEST(EasingCurves, MatchReferenceValues) {
  // The rate is an exponent: "in rate 2" is t squared (0.1 gives 0.01), while "out rate 2" takes
  // the power 1/2 (0.1 gives 0.316228). "inOut rate 3" squeezes the curve into each half: at 0.1
  // it is 0.5 * 0.2^3 = 0.004.
  const CurveCase cases[] = {
      {"backIn", easing::backIn, {0, -0.014314, -0.064137, -0.087698, 0.182590, 0.591172, 1}},
      {"backOut", easing::backOut, {0, 0.408828, 0.817410, 1.087697, 1.064137, 1.014314, 1}},
      {"backInOut", easing::backInOut, {0, -0.037519, -0.099682, 0.5, 1.099682, 1.037519, 1}},
      {"elasticIn 0.3",
       [](double t) { return easing::elasticIn(t, 0.3); },
       {0, 0.001953, -0.005524, -0.015625, 0.088388, -0.25, 1}},
      {"elasticOut 0.3",
       [](double t) { return easing::elasticOut(t, 0.3); },
       {0, 1.25, 0.911612, 1.015625, 1.005524, 0.998047, 1}},
      {"elasticOut 1.0",
       [](double t) { return easing::elasticOut(t, 1.0); },
       {0, 0.595492, 1.0, 1.03125, 1.0, 0.998420, 1}},
      {"elasticInOut 0.3",
       [](double t) { return easing::elasticInOut(t, 0.3); },
       {0, -0.000977, -0.007813, 0.5, 1.007812, 1.000977, 1}},
      {"elasticInOut 0.5",
       [](double t) { return easing::elasticInOut(t, 0.5); },
       {0, -0.001580, 0.015625, 0.5, 0.984375, 1.001580, 1}},
      {"bounceIn", easing::bounceIn, {0, 0.011875, 0.027344, 0.234375, 0.527344, 0.924375, 1}},
      {"bounceOut", easing::bounceOut, {0, 0.075625, 0.472656, 0.765625, 0.972656, 0.988125, 1}},
      {"bounceInOut", easing::bounceInOut, {0, 0.03, 0.117188, 0.5, 0.882812, 0.97, 1}},
      {"in rate 2",
       [](double t) { return easing::in(t, 2); },
       {0, 0.01, 0.0625, 0.25, 0.5625, 0.81, 1}},
      {"out rate 2",
       [](double t) { return easing::out(t, 2); },
       {0, 0.316228, 0.5, 0.707107, 0.866025, 0.948683, 1}},
      {"inOut rate 3",
       [](double t) { return easing::inOut(t, 3); },
       {0, 0.004, 0.0625, 0.5, 0.9375, 0.996, 1}},
      {"sineIn", easing::sineIn, {0, 0.012312, 0.076120, 0.292893, 0.617317, 0.843566, 1}},
      {"sineOut", easing::sineOut, {0, 0.156434, 0.382683, 0.707107, 0.923880, 0.987688, 1}},
      {"sineInOut", easing::sineInOut, {0, 0.024472, 0.146447, 0.5, 0.853553, 0.975528, 1}},
  };
  for (const auto& c : cases) {
    // The trace names the row, and the inner one the sample time, because every row fails on the
    // same source line.
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 7; ++i) {
      SCOPED_TRACE(kSampleTimes[i]);
      EXPECT_NEAR(c.curve(kSampleTimes[i]), c.expected[i], 1e-4);
    }
    // The ends are exact, so an eased action lands exactly on its end value.
    EXPECT_EQ(c.curve(0.0), 0.0);
    // Compared without a tolerance, unlike the samples above, where 1e-4 leaves room for table
    // values rounded to six decimals.
    EXPECT_EQ(c.curve(1.0), 1.0);
  }
}

TEST(EasingCurves, InAndOutFormsMirrorEachOther) {
  // Starts at 0.05 because the ends are pinned by the test above.
  for (double t = 0.05; t < 1; t += 0.05) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(easing::bounceIn(t), 1 - easing::bounceOut(1 - t), 1e-12);
    EXPECT_NEAR(easing::backOut(t), 1 - easing::backIn(1 - t), 1e-12);
    // The elastic wave is computed in single precision.
    EXPECT_NEAR(easing::elasticOut(t, 0.4), 1 - easing::elasticIn(1 - t, 0.4), 1e-5);
    EXPECT_NEAR(easing::sineOut(t), 1 - easing::sineIn(1 - t), 1e-12);
    // In-out forms are point-symmetric about (0.5, 0.5).
    EXPECT_NEAR(easing::backInOut(t), 1 - easing::backInOut(1 - t), 1e-12);
    EXPECT_NEAR(easing::bounceInOut(t), 1 - easing::bounceInOut(1 - t), 1e-12);
    EXPECT_NEAR(easing::inOut(t, 2.5), 1 - easing::inOut(1 - t, 2.5), 1e-12);
  }
}

// An eased action hands the curve's value to the action it wraps, overshoot included.
struct EasedMoveCase {
  const char* name;
  // Takes the plain move and returns it wrapped in the easing under test; curve is what that
  // easing should compute.
  std::function<FiniteActionPtr(FiniteActionPtr)> wrap;
  std::function<double(double)> curve;
};

TEST_F(EaseActionTest, EasedMoveFollowsTheCurveFrameByFrame) {
  // The last two rows use closed forms instead of the easing functions: rate 2 out is the square
  // root, rate 3 in is the cube.
  const EasedMoveCase cases[] = {
      {"backOut", [](FiniteActionPtr a) { return backOut(a); }, easing::backOut},
      {"backInOut", [](FiniteActionPtr a) { return backInOut(a); }, easing::backInOut},
      {"elasticOut default period", [](FiniteActionPtr a) { return elasticOut(a); },
       [](double t) { return easing::elasticOut(t, 0.3); }},
      {"elasticInOut 0.5", [](FiniteActionPtr a) { return elasticInOut(a, 0.5f); },
       [](double t) { return easing::elasticInOut(t, 0.5); }},
      {"bounceOut", [](FiniteActionPtr a) { return bounceOut(a); }, easing::bounceOut},
      {"easeOut rate 2", [](FiniteActionPtr a) { return easeOut(a, 2.0f); },
       [](double t) { return std::sqrt(t); }},
      {"easeIn rate 3", [](FiniteActionPtr a) { return easeIn(a, 3.0f); },
       [](double t) { return t * t * t; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = node({100, 50});
    const float duration = 0.5f;
    n->runAction(c.wrap(moveBy(duration, {200, -40})));
    // The first frame runs at time zero, so half a second at 60 frames per second takes 30 steps
    // plus one.
    for (int f = 1; f <= 31; ++f) {
      frames(1);
      // The clamp keeps rounding on the last frame from asking the curve for a progress above 1.
      double t = std::min(1.0, timeAfter(f) / double(duration));
      // Overshoot has to reach the node: backOut is about 1.0877 at t = 0.5, which puts x near
      // 317.5, beyond the end at 300.
      EXPECT_NEAR(n->getPositionX(), 100 + 200 * c.curve(t), 1e-3) << "frame " << f;
      EXPECT_NEAR(n->getPositionY(), 50 - 40 * c.curve(t), 1e-3) << "frame " << f;
    }
    // The frames are compared with a tolerance, the resting point exactly.
    EXPECT_EQ(n->getPosition(), Vec2(300, 10));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST(EasingFactories, NullInnerGivesNull) {
  EXPECT_FALSE(backIn(nullptr));
  EXPECT_FALSE(elasticOut(nullptr, 1.0f));
  EXPECT_FALSE(easeInOut(nullptr, 2.0f));
}

TEST(EasingFactories, DurationIsTheInnerActions) {
  EXPECT_FLOAT_EQ(bounceInOut(moveTo(1.25f, {}))->getDuration(), 1.25f);
  // The wrapper reports the length of the whole sequence, 0.5 + 0.25 = 0.75.
  EXPECT_FLOAT_EQ(elasticIn(seq(delay(0.5f), delay(0.25f)))->getDuration(), 0.75f);
  // The expected value is widened from float as well. The double 0.45 differs from 0.45f by about
  // 1e-8, far more than this comparison allows.
  EXPECT_DOUBLE_EQ(elasticIn(moveTo(1, {}), 0.45f)->getParameter(), double(0.45f));
}

}  // namespace
