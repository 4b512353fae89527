/*
 * Runs the interval actions (moves, jumps, curves, turns, scales, fades, tints, delays and
 * progress) on nodes and reads the node back at chosen frames. Most tests share one clock: the
 * first frame applies the action at time zero, so at 60 frames per second a one-second action is
 * half done after 31 frames and finished after 61. Tables hold a factory for the action and the
 * values expected at those points. Separate tests cover actions that run together, exact end
 * points and values that would leave their range.
 */
#include <cmath>
#include <functional>

#include "action_fixture.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

class IntervalActionTest : public actiontest::ActionTest {};

// Runs the action on a node and compares its position frame by frame against `expected(t)`,
// t being the action's progress.
struct PathCase {
  const char* name;
  Vec2 start;
  // A factory instead of a ready action, so that each case builds its action in the loop just
  // before running it.
  std::function<FiniteActionPtr()> make;
  std::function<Vec2(double)> expected;
  Vec2 end;
};

// Gives the progress within the current hop: with two hops, t = 0.75 gives frac(1.5) = 0.5, the
// top of the second. At t = 1 it returns 0, so the arc's height is zero on landing.
double frac(double x) {
  return x - std::floor(x);
}

// The weights add up to 1 for any t, so the curve starts on p0 and ends on p3. At t = 0.5 they are
// 1/8, 3/8, 3/8 and 1/8.
Vec2 cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {float(a * p0.x + b * p1.x + c * p2.x + d * p3.x),
          float(a * p0.y + b * p1.y + c * p2.y + d * p3.y)};
}

TEST_F(IntervalActionTest, PathsAtEveryFrame) {
  const PathCase cases[] = {
      {"moveTo",
       {10, 20},
       [] {
         return moveTo(0.5f, {110, -80});
       },
       [](double t) { return Vec2(float(10 + 100 * t), float(20 - 100 * t)); },
       {110, -80}},
      {"moveBy",
       {10, 20},
       [] {
         return moveBy(0.25f, {-30, 60});
       },
       [](double t) { return Vec2(float(10 - 30 * t), float(20 + 60 * t)); },
       {-20, 80}},
      // Two arcs of 30 on top of a straight move by (100, 20).
      {"jumpBy",
       {0, 100},
       [] {
         return jumpBy(1.0f, {100, 20}, 30, 2);
       },
       [](double t) {
         // 4 * f * (1 - f) peaks at 1 when f is 0.5, so each hop rises by 30. At t = 0.25 the
         // height is 100 + 5 + 30 = 135.
         double f = frac(2 * t);
         return Vec2(float(100 * t), float(100 + 20 * t + 4 * 30 * f * (1 - f)));
       },
       {100, 120}},
      {"jump in place",
       {50, 50},
       [] {
         return jumpBy(0.5f, {0, 0}, 10, 1);
       },
       [](double t) { return Vec2(50, float(50 + 40 * t * (1 - t))); },
       {50, 50}},
      {"jumpTo",
       {0, 0},
       [] {
         return jumpTo(0.5f, {-60, 30}, 25, 3);
       },
       [](double t) {
         // The node starts at the origin, so the absolute target doubles as the distance covered.
         // The factor 100 is 4 times the jump height of 25.
         double f = frac(3 * t);
         return Vec2(float(-60 * t), float(30 * t + 100 * f * (1 - f)));
       },
       {-60, 30}},
      {"bezierBy",
       {100, 100},
       [] {
         // The two control points and the end point are offsets from the node's start, so the
         // expected curve is built from the origin and moved by (100, 100).
         return bezierBy(0.5f, {{0, 200}, {300, 200}, {300, 0}});
       },
       [](double t) {
         Vec2 p = cubic({0, 0}, {0, 200}, {300, 200}, {300, 0}, t);
         return Vec2(100 + p.x, 100 + p.y);
       },
       {400, 100}},
      {"bezierTo",
       {100, 100},
       [] {
         // The same shape as the case above with absolute points: the start has been added to all
         // three.
         return bezierTo(0.5f, {{100, 300}, {400, 300}, {400, 100}});
       },
       [](double t) {
         return cubic({100, 100}, {100, 300}, {400, 300}, {400, 100}, t);
       },
       {400, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = node(c.start);
    Ptr<FiniteTimeAction> action = c.make();
    n->runAction(action);
    // The extra frame is the one at time zero: 0.25 s needs 15 steps and so 16 frames. If rounding
    // pushes the ceiling up by one, the clamp on t below covers the additional frame.
    const int total = int(std::ceil(action->duration() / actiontest::kDt)) + 1;
    for (int f = 1; f <= total; ++f) {
      frames(1);
      double t = std::min(1.0, timeAfter(f) / action->duration());
      Vec2 e = c.expected(t);
      // An assertion, not an expectation: once the path is off, the later frames would only repeat
      // the failure. It also ends the test, so the remaining cases do not run.
      ASSERT_NEAR(n->getPositionX(), e.x, 2e-3) << "frame " << f;
      ASSERT_NEAR(n->getPositionY(), e.y, 2e-3) << "frame " << f;
    }
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-4);
    EXPECT_NEAR(n->getPositionY(), c.end.y, 1e-4);
  }
}

// With these coordinates, start plus distance can miss the target by a rounding error in float,
// which is why the end is compared for equality.
TEST_F(IntervalActionTest, AbsoluteMovesLandExactlyOnTheirPoint) {
  Ptr<Node> n = node({0.1f, 0.3f});
  n->runAction(moveTo(0.1f, {1000.7f, -333.3f}));
  // 0.1 s is over after 7 frames; the other three show that the node stays where it landed.
  frames(10);
  EXPECT_EQ(n->getPosition(), Vec2(1000.7f, -333.3f));
  n->runAction(jumpTo(0.1f, {7.7f, 3.3f}, 40, 1));
  frames(10);
  EXPECT_EQ(n->getPosition(), Vec2(7.7f, 3.3f));
}

TEST_F(IntervalActionTest, MovesAndJumpsStack) {
  // Two moves at once add up; a move with a jump in place carries the node along while it hops.
  Ptr<Node> n = node({0, 0});
  n->runAction(moveBy(1.0f, {100, 0}));
  n->runAction(moveBy(1.0f, {0, 50}));
  n->runAction(jumpBy(1.0f, {0, 0}, 20, 2));
  frames(16);  // t = 0.25: top of the first hop
  EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
  // A quarter of the 50 upward is 12.5, and the first of the two hops adds its full 20.
  EXPECT_NEAR(n->getPositionY(), 12.5f + 20, 1e-3);
  frames(45);
  EXPECT_NEAR(n->getPositionX(), 100, 1e-4);
  EXPECT_NEAR(n->getPositionY(), 50, 1e-4);

  // A position set from outside shifts the rest of a running move.
  Ptr<Node> m = node({0, 0});
  m->runAction(moveTo(1.0f, {100, 0}));
  frames(31);
  // The move's target has y = 0, yet the node is expected to finish at y = 10: the running move
  // must add its steps to the current position instead of writing an absolute one.
  m->setPosition(m->getPosition() + Vec2(0, 10));
  frames(30);
  EXPECT_NEAR(m->getPositionX(), 100, 1e-4);
  EXPECT_NEAR(m->getPositionY(), 10, 1e-4);
}

struct RotateCase {
  float from, to;
  float turn;  // the signed amount the node turns
};

TEST_F(IntervalActionTest, RotateToTakesTheShorterWay) {
  // Both angles count modulo 360: 750 stands for 30, so going to 0 turns by -30, and -400 to 400
  // is -40 to 40, a turn of 80. A half turn has no shorter way and keeps the sign of the request,
  // hence 180 and -180 in the last two rows.
  const RotateCase cases[] = {
      {0, 300, -60},   {0, 90, 90},   {350, 10, 20},    {10, 350, -20}, {-110, -220, -110},
      {750, 0, -30},   {0, -90, -90}, {-170, 170, -20}, {100, -260, 0}, {0, 720 + 45, 45},
      {-400, 400, 80}, {0, 180, 180}, {0, -180, -180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    Ptr<Node> n = node();
    n->setRotation(c.from);
    n->runAction(rotateTo(1.0f, c.to));
    frames(1);  // time zero: the angle reduced modulo 360, where the turn starts
    // Read from the node, because the reduced angle may differ from c.from by whole turns; the
    // later checks count from here.
    const float start = n->getRotation();
    EXPECT_NEAR(std::fmod(start - c.from, 360.0f), 0, 1e-3);
    frames(30);  // half way
    EXPECT_NEAR(n->getRotation(), start + c.turn / 2, 1e-2);
    frames(30);
    EXPECT_NEAR(n->getRotation(), start + c.turn, 1e-3);
    // It ends at the angle asked for, up to whole turns.
    float rest = std::fmod(n->getRotation() - c.to, 360.0f);
    // A tiny error can leave the remainder just short of a whole turn: for 0 to 300 an end at
    // -59.9999 gives -359.9999, which is only 0.0001 away.
    EXPECT_NEAR(std::min(std::fabs(rest), 360 - std::fabs(rest)), 0, 1e-3);
  }
}

// A relative turn is not reduced. Half way through, the node looks as it did at the start, so the
// test compares the raw angle, -330.
TEST_F(IntervalActionTest, RotateByTurnsTheWholeAmount) {
  Ptr<Node> n = node();
  n->setRotation(30);
  n->runAction(rotateBy(1.0f, -720));
  frames(31);
  EXPECT_NEAR(n->getRotation(), 30 - 360, 1e-2);
  frames(30);
  EXPECT_NEAR(n->getRotation(), 30 - 720, 1e-3);
}

TEST_F(IntervalActionTest, ScaleToAndScaleBy) {
  struct Case {
    const char* name;
    float sx0, sy0;
    std::function<FiniteActionPtr()> make;
    // The middle is halfway between the start and end scale. For scaleBy the end is the start
    // times the factor: 2 by 2 goes to 4 with 3 in the middle, and 1 by -1 goes to -1 through 0.
    float midX, midY, endX, endY;
  };
  const Case cases[] = {
      {"uniform to", 1, 1, [] { return scaleTo(1.0f, 3.0f); }, 2, 2, 3, 3},
      {"x/y to", 0.5f, 2, [] { return scaleTo(1.0f, 1.5f, 0.0f); }, 1, 1, 1.5f, 0},
      {"uniform by", 2, 4, [] { return scaleBy(1.0f, 0.5f); }, 1.5f, 3, 1, 2},
      {"x/y by", 2, 1, [] { return scaleBy(1.0f, 2.0f, -1.0f); }, 3, 0, 4, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = node();
    n->setScale(c.sx0, c.sy0);
    n->runAction(c.make());
    frames(31);
    EXPECT_NEAR(n->getScaleX(), c.midX, 1e-4);
    EXPECT_NEAR(n->getScaleY(), c.midY, 1e-4);
    frames(30);
    EXPECT_EQ(n->getScaleX(), c.endX);
    EXPECT_EQ(n->getScaleY(), c.endY);
  }
}

TEST_F(IntervalActionTest, ScaleChangesTheBoundingBoxAtOnce) {
  Ptr<Node> n = node({100, 100});
  n->setContentSize({40, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  n->runAction(scaleTo(0.5f, 2.0f));
  frames(31);
  // Taken right after the last frame with no other call between, so a box cached at the old scale
  // would show. The size is 40 * 2 = 80, and the centred anchor at 100 puts the left edge at 60.
  Rect box = n->boundingBox();
  EXPECT_NEAR(box.size.width, 80, 1e-3);
  EXPECT_NEAR(box.origin.x, 60, 1e-3);
}

TEST_F(IntervalActionTest, FadesAndTint) {
  struct Case {
    const char* name;
    uint8_t opacity0;
    std::function<FiniteActionPtr()> make;
    // Opacity after the frame at time zero, after half the time and at the end.
    uint8_t first, mid, end;
  };
  const Case cases[] = {
      // Fade in and out start from their own end, whatever the node's opacity.
      {"fadeIn", 100, [] { return fadeIn(1.0f); }, 0, 127, 255},
      {"fadeOut", 100, [] { return fadeOut(1.0f); }, 255, 127, 0},
      {"fadeTo down", 200, [] { return fadeTo(1.0f, 50); }, 200, 125, 50},
      {"fadeTo up", 0, [] { return fadeTo(1.0f, 255); }, 0, 127, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = node();
    n->setOpacity(c.opacity0);
    n->runAction(c.make());
    frames(1);
    EXPECT_EQ(n->getOpacity(), c.first);
    frames(30);
    // The exact middle can be a half, such as 127.5, so one step either way passes.
    EXPECT_NEAR(n->getOpacity(), c.mid, 1);
    frames(30);
    EXPECT_EQ(n->getOpacity(), c.end);
  }

  Ptr<Node> n = node();
  n->setColor({255, 255, 255});
  n->runAction(tintTo(1.0f, 255, 0, 100));
  frames(31);
  Color3B mid = n->getColor();
  // Red starts and ends at 255, so it must not move. Green is halfway to 0 and blue halfway from
  // 255 to 100, at 177.5.
  EXPECT_EQ(mid.r, 255);
  EXPECT_NEAR(mid.g, 127, 1);
  EXPECT_NEAR(mid.b, 177, 1);
  frames(30);
  EXPECT_EQ(n->getColor(), (Color3B{255, 0, 100}));
}

TEST_F(IntervalActionTest, EasedFadeOvershootStaysInRange) {
  Ptr<Node> n = node();
  n->setOpacity(0);
  n->runAction(elasticOut(fadeTo(1.0f, 250)));
  // At t = 0.1 the curve is at 1.25: the opacity is held at 255 instead of wrapping around.
  frames(7);
  // 250 * 1.25 is 312.5, which would wrap to 56 in eight bits.
  EXPECT_EQ(n->getOpacity(), 255);
  frames(54);
  // The limit applies only to the value written: once the curve settles at 1, the true target is
  // reached.
  EXPECT_EQ(n->getOpacity(), 250);
}

TEST_F(IntervalActionTest, DelayTakesItsTimeAndTouchesNothing) {
  Ptr<Node> n = node({5, 5});
  n->runAction(delay(0.5f));
  // After 30 frames only 29/60 s have passed, just short of the delay; the next frame completes
  // it.
  frames(30);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  frames(1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(n->getPosition(), Vec2(5, 5));
}

TEST_F(IntervalActionTest, ProgressFromToDrivesTheBar) {
  Ptr<ProgressTimer> bar = ProgressTimer::create("progress_bar.png");
  ASSERT_TRUE(bar);
  scene->addChild(bar);
  bar->runAction(progressFromTo(1.0f, 20, 80));
  frames(1);
  // The action writes its own start value in the first frame, as the fades do.
  EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
  frames(30);
  EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
  frames(30);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 80);

  // On a node that is no progress bar it only takes its time.
  Ptr<Node> n = node();
  // The target here is a plain node, so the action has no percentage to set, but it must still
  // finish after the 7 frames that 0.1 s takes.
  n->runAction(progressFromTo(0.1f, 0, 100));
  frames(7);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace
