#include "app/kit/hint_hand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "kit_fixture.h"

namespace {

using kittest::kSx;
using kittest::kSy;

class HintHandTest : public kittest::KitTest {
 protected:
  // Steps frames until the hand's actions have run `until` seconds, calling `probe` with the
  // action time after each frame (the first frame of an action counts as time 0).
  void runUntil(double until, const std::function<void(double)>& probe) {
    // Frame k is at action time (k - 1) / 60, so an `until` of 0.3 steps 19 frames, the last at 18
    // / 60. The 1e-9 keeps that last frame from being lost to rounding. The times hold only if the
    // action was started just before the call, with no frame stepped in between.
    for (int k = 1; (k - 1) / 60.0 <= until + 1e-9; ++k) {
      frames(1);
      probe((k - 1) / 60.0);
    }
  }
  // The axes scale separately: the design point {330, 120} becomes {495, 150} in the window.
  static engine::Vec2 screen(engine::Vec2 design) { return {design.x * kSx, design.y * kSy}; }
};

void expectAt(const engine::Node* n, engine::Vec2 p) {
  EXPECT_NEAR(n->getPositionX(), p.x, 0.01f);
  EXPECT_NEAR(n->getPositionY(), p.y, 0.01f);
}

const engine::Vec2 kParkedAt{100000, 100000};

// The rows of three levels: start S, start angle A, the point where the path ends E, its angle B,
// the vanish time V, and the seconds from the start of a round to the vanish step.
struct GestureCase {
  kit::GestureHint row;
  engine::Vec2 start;
  std::optional<float> startAngle;
  engine::Vec2 end;
  std::optional<float> endAngle;
  double vanish;
  double stroked;
};

TEST_F(HintHandTest, GestureLoopRunsItsRowAndIsInvisibleFromTheVanishToTheNextSquash) {
  const GestureCase cases[] = {
      // squash and hold 0.6 s, three pulls of 0.2 s down and 1.0 s back
      {kit::gestureHintOf(8, "Indication_Milk"), {818, 455}, 100, {818, 455}, 100, 0.1, 4.2},
      // squash and hold 0.6 s, 0.2 s to the press point, two strokes of 0.5 s + 0.5 s
      {kit::gestureHintOf(9, "First_Indication"), {613, 193}, {}, {700, 220}, {}, 0.1, 2.8},
      // squash and hold 0.6 s, 0.2 s to the press point, one slide of 1.0 s
      {kit::gestureHintOf(12, "Indication_Carrot"), {893, 298}, -110, {490, 379}, -220, 0.3, 1.8},
  };
  for (const GestureCase& c : cases) {
    const kit::GestureHint& row = c.row;
    SCOPED_TRACE(row.member);
    engine::Sprite* hand = kit::addLittleKidsHand(scene.get());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getZOrder(), 100);
    expectAt(hand, screen(kParkedAt));
    hand->runAction(engine::moveBy(10.0f, {5, 5}));

    kit::runGestureHint(hand, row);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1u) << "what ran before is stopped";
    expectAt(hand, screen(c.start));
    EXPECT_EQ(hand->getScaleY(), 0.0f) << "invisible until the first squash";

    const double stroked = c.stroked;
    const double round = c.stroked + c.vanish + 2.0;
    EXPECT_NEAR(kit::gestureRoundSeconds(row), round, 1e-5);
    const engine::Vec2 end = c.end;
    const double margin = 2.5 / 60.0;

    int invisibleFrames = 0;
    runUntil(2 * round, [&](double t) {
      const double r = t < round ? t : t - round;
      if (r > 0.3 + margin && r < 0.6 - margin) {  // the hold after the squash
        expectAt(hand, screen(c.start));
        EXPECT_FLOAT_EQ(hand->getScaleX(), kSx);
        EXPECT_FLOAT_EQ(hand->getScaleY(), kSy);
        if (c.startAngle) {
          EXPECT_FLOAT_EQ(hand->getRotation(), *c.startAngle);
        }
      }
      if (r > stroked + 1e-6 && r < stroked + c.vanish - margin) {  // vanishing at the end
        expectAt(hand, screen(end));
        if (c.endAngle) {
          EXPECT_NEAR(hand->getRotation(), *c.endAngle, 1e-3);
        }
      }
      if (r > stroked + c.vanish + margin && r < round - margin) {
        EXPECT_EQ(hand->getScaleX(), 0.0f) << t;
        EXPECT_EQ(hand->getScaleY(), 0.0f) << t;
        ++invisibleFrames;
      }
      if (t > round + margin && t < round + 0.1) {  // squashing in again, back at the start
        EXPECT_GT(hand->getScaleY(), 0.0f);
        expectAt(hand, screen(c.start));
      }
    });
    EXPECT_GT(invisibleFrames, 2 * 110) << "about 2 s invisible in each of two rounds";

    kit::parkHand(hand);
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
    expectAt(hand, screen(kParkedAt));
    hand->removeFromParent();
  }
}

TEST_F(HintHandTest, LevelEightsHandPullsThreeTimesARound) {
  const kit::GestureHint& row = kit::gestureHintOf(8, "Indication_Milk");
  engine::Sprite* hand = kit::addLittleKidsHand(scene.get());
  kit::runGestureHint(hand, row);
  const engine::Vec2 press = screen({848, 475}), end = screen({818, 455});
  auto near = [&](engine::Vec2 p) {
    return std::hypot(hand->getPositionX() - p.x, hand->getPositionY() - p.y) < 0.5f;
  };
  // The points the hand reaches in one round, in order, each counted once per visit.
  std::vector<std::string> visits;
  std::vector<double> pressedAt;
  runUntil(kit::gestureRoundSeconds(row) - 1e-3, [&](double t) {
    const char* at = near(press) ? "P" : (near(end) ? "E" : nullptr);
    if (at && (visits.empty() || visits.back() != at)) {
      visits.push_back(at);
      if (*at == 'P') pressedAt.push_back(t);
    }
  });
  EXPECT_EQ(visits, (std::vector<std::string>{"E", "P", "E", "P", "E", "P", "E"}));
  // Each pull: 0.2 s down to P, 1.0 s back up.
  ASSERT_EQ(pressedAt.size(), 3u);
  EXPECT_NEAR(pressedAt[0], 0.8, 2.0 / 60);
  EXPECT_NEAR(pressedAt[1] - pressedAt[0], 1.2, 2.0 / 60);
  EXPECT_NEAR(pressedAt[2] - pressedAt[1], 1.2, 2.0 / 60);
  EXPECT_NEAR(kit::gestureRoundSeconds(row), 0.6 + 3 * (0.2 + 1.0) + 0.1 + 2.0, 1e-5);
}

TEST_F(HintHandTest, TheSquashStretchesTallThenWideAndSettlesAtTheWindowScale) {
  // A sprite at the uniform scale b, as level 7's mangoes are made, squashed in place.
  engine::Sprite* mango = kit::addLittleKidsHand(scene.get());
  mango->setPosition(200, 300);
  // Starts from 1.375 on both axes, so the test shows that the squash ends at the window's own
  // scales and not at the one it found.
  mango->setScale(kittest::kB);
  mango->runAction(kit::squash());
  struct Step {
    double t;
    float x, y;  // of the window scale
  };
  // Each step takes 0.1 s, and the factors apply to kSx and kSy: at 0.1 s the scale is 0.95 * 1.5
  // = 1.425 across and 1.05 * 1.25 = 1.3125 up.
  const Step steps[] = {{0.1, 0.95f, 1.05f}, {0.2, 1.05f, 0.95f}, {0.3, 1.0f, 1.0f}};
  int checked = 0;
  runUntil(0.3, [&](double t) {
    for (const Step& s : steps) {
      if (std::abs(t - s.t) > 1e-6) continue;
      SCOPED_TRACE(s.t);
      EXPECT_NEAR(mango->getScaleX(), s.x * kSx, 1e-4f);
      EXPECT_NEAR(mango->getScaleY(), s.y * kSy, 1e-4f);
      ++checked;
    }
  });
  // Without this count the test would pass even if no frame had landed on a step's time.
  EXPECT_EQ(checked, 3);
  EXPECT_EQ(mango->getNumberOfRunningActions(), 0u) << "0.3 s in all";
  expectAt(mango, {200, 300});
}

TEST_F(HintHandTest, AGivenPlaceIsWhereTheHandWaitsBeforeItsFirstRound) {
  engine::Sprite* hand = kit::addLittleKidsHand(scene.get());
  // A row built by hand whose place differs from its start, so that the two can be told apart.
  kit::GestureHint basket{.level = 9,
                          .member = "basket",
                          .start = {330, 120},
                          .press = {330, 140},
                          .path = {{{209, 420}, 0.5f}},
                          .place = engine::Vec2{300, 140}};
  kit::runGestureHint(hand, basket);
  expectAt(hand, screen({300, 140}));
  // The waiting place holds only until the round begins; two frames are enough for the hand to
  // stand at the row's start.
  frames(2);
  expectAt(hand, screen({330, 120}));
}

TEST_F(HintHandTest, LevelSixHandFadesInMovesFadesOutAndJumpsBack) {
  engine::Sprite* hand = kit::addLittleKidsHand(scene.get());
  hand->setVisible(false);
  // Unlike runGestureHint(), indicationMove() must leave running actions alone, so this loop has
  // to be counted beside the new one. The hand is hidden first to show that the call makes it
  // visible.
  hand->runAction(engine::forever(engine::rotateBy(1.0f, 10)));
  const engine::Vec2 from{658, 417}, to{895, 145};
  kit::indicationMove(hand, from, to);
  EXPECT_TRUE(hand->isVisible());
  EXPECT_EQ(hand->getOpacity(), 0);
  expectAt(hand, screen(from));
  EXPECT_EQ(hand->getNumberOfRunningActions(), 2u) << "the loop already running is kept";
  // Fade in until 0.5 s, move until 1.5 s, fade out until 2.0 s, then jump back. Two more frames
  // are stepped so that the jump can be seen.
  runUntil(2.0 + 2 / 60.0, [&](double t) {
    if (std::abs(t - 0.5) < 1e-6) {
      EXPECT_EQ(hand->getOpacity(), 255);
    }
    if (std::abs(t - 1.5) < 1e-6) expectAt(hand, screen(to));
    if (t > 2.0 + 1e-6) expectAt(hand, screen(from));
  });
}

TEST_F(HintHandTest, GeneralHandsAreMadeAsTheirRowsSay) {
  const engine::Vec2 centre{0.5f, 0.5f}, topLeft{0, 1};
  // Level 10's slide ends at its mouth point (354, 384) plus 40 · sx.
  const struct {
    int level, hand;
    bool slide;
    engine::Vec2 anchor, made, start, end;
    bool shown, scaleBeforeMove;
  } cases[] = {
      {1, 0, false, centre, {547, 287}, {}, {}, true, false},
      {4, 0, true, centre, {110, 90}, {150, 90}, {692, 302}, true, false},
      {10, 0, true, topLeft, {547, 287}, {470, 287}, {394, 384}, true, true},
      {10, 1, false, centre, {232, 276}, {}, {}, false, false},
      {14, 0, false, centre, {239, 254}, {}, {}, false, false},
      {14, 1, true, topLeft, {201, 161}, {201, 161}, {185, 317}, true, false},
  };
  EXPECT_EQ(std::size(kit::kGeneralHints), std::size(cases)) << "a hand too many or few";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " hand " + std::to_string(c.hand));
    const kit::GeneralHint* row = kittest::findRow(
        kit::kGeneralHints, [&](const auto& r) { return r.level == c.level && r.hand == c.hand; });
    ASSERT_NE(row, nullptr);
    engine::Sprite* hand = kit::addGeneralHint(scene.get(), *row);
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getImageName(), "General_Indication Hand.png");
    EXPECT_EQ(hand->getZOrder(), 20);
    EXPECT_EQ(hand->getAnchorPoint(), c.anchor);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 0.6f * kSx);
    EXPECT_FLOAT_EQ(hand->getScaleY(), 0.6f * kSy);
    EXPECT_EQ(hand->isVisible(), c.shown);
    expectAt(hand, screen(c.made));

    runUntil(1.6, [&](double t) {
      if (c.slide) {
        // Level 10 grows before it moves to the start; the others move first.
        if (std::abs(t - 0.25) < 1e-6) expectAt(hand, screen(c.scaleBeforeMove ? c.made : c.start));
        if (std::abs(t - 1.31) < 0.5 / 60) expectAt(hand, screen(c.end));
        if (t > 1.33 && t < 1.5) {
          EXPECT_EQ(hand->getScaleX(), 0.0f) << t;
        }
      } else {
        if (std::abs(t - 0.5) < 1e-6) expectAt(hand, screen(c.made) + engine::Vec2{0, 10 * kSy});
        if (std::abs(t - 1.0) < 1e-6) expectAt(hand, screen(c.made));
      }
    });
    hand->removeFromParent();
  }
}

#if PM_ASSERTS

class HintHandDeathTest : public HintHandTest {};

// A gesture row without a path would only show as a hand pressing in place; debug and sanitizer
// runs stop at the row instead.
TEST_F(HintHandDeathTest, AGestureWithoutAPathStopsTheRun) {
  engine::Sprite* hand = kit::addLittleKidsHand(scene.get());
  kit::GestureHint noPath{
      .level = 9, .member = "no path", .start = {330, 120}, .press = {330, 140}, .path = {}};
  EXPECT_DEATH(kit::runGestureHint(hand, noPath), "assertion failed: row.path\\[0\\].seconds > 0");
}

#endif

}  // namespace
