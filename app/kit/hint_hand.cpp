/*
 * Builds the looping animations of the hint hands that show the player a gesture. Each run
 * function turns design positions into screen positions, sets the hand's starting state and gives
 * it one endless action, which goes on until the hand's actions are stopped, as parkHand() and
 * dismissHand() do. The window scale is read when an action is built, so a running loop keeps the
 * scale it started with.
 */
#include "app/kit/hint_hand.h"

#include <vector>

#include "app/screen.h"
#include "engine/actions/actions.h"
#include "engine/base/assert.h"
#include "engine/base/log.h"

namespace kit {
namespace {

using engine::FiniteActionPtr;

constexpr float kSquashHold = 0.3f;
constexpr float kPressSeconds = 0.2f;
constexpr float kGestureRest = 2.0f;

engine::Vec2 onScreen(engine::Vec2 design) {
  return scaffold::designPoint(design.x, design.y);
}

// The path of one stroke: its moves one after the other, each turning to the end angle as it goes.
FiniteActionPtr strokeOf(const GestureHint& row) {
  std::vector<FiniteActionPtr> moves;
  for (const PathMove& m : row.path) {
    // Entries without a duration are skipped, so a row may leave the rest of its path unused.
    if (m.seconds <= 0) continue;
    FiniteActionPtr move = engine::moveTo(m.seconds, onScreen(m.to));
    // Every move turns to the same end angle, so the turn is complete after the first move and the
    // later ones hold it.
    if (row.endAngle) move = engine::spawn(move, engine::rotateTo(m.seconds, *row.endAngle));
    moves.push_back(move);
  }
  return engine::Sequence::create(std::move(moves));
}

}  // namespace

// The last step ends on exactly (sx, sy), so the hand is at its normal size whatever scale it had
// before.
engine::FiniteActionPtr squash() {
  const auto [sx, sy, b] = scaffold::screenScale();
  return engine::seq(engine::scaleTo(kSquashStep, 0.95f * sx, 1.05f * sy),
                     engine::scaleTo(kSquashStep, 1.05f * sx, 0.95f * sy),
                     engine::scaleTo(kSquashStep, sx, sy));
}

void park(engine::Node* node, engine::Vec2 at) {
  if (node) node->setPosition(onScreen(at));
}

void parkHand(engine::Node* hand) {
  if (!hand) return;
  // The actions stop first; a loop still running would carry the hand away from its parking place.
  hand->stopAllActions();
  park(hand);
}

engine::Sprite* addLittleKidsHand(engine::Node* parent, int z) {
  if (!parent) return nullptr;
  engine::Ptr<engine::Sprite> hand = engine::Sprite::create(kLittleKidsHandImage);
  const auto [sx, sy, b] = scaffold::screenScale();
  hand->setScale(sx, sy);
  park(hand.get());
  return parent->addChild(hand, z);
}

float gestureRoundSeconds(const GestureHint& row) {
  float stroke = 0;
  // This sum mirrors the sequence built in runGestureHint(), so a change to either needs the same
  // change in the other. For two strokes of 1 second with a press before each, it is 0.3 + 0.4 + 2
  // + 2 = 4.7 seconds plus the vanish time and three squash steps.
  for (const PathMove& m : row.path) stroke += m.seconds > 0 ? m.seconds : 0;
  const int strokes = row.strokes > 0 ? row.strokes : 1;
  const int presses = row.pressEachStroke ? strokes : 1;
  return 3 * kSquashStep + kSquashHold + float(presses) * kPressSeconds + float(strokes) * stroke +
         row.vanish + kGestureRest;
}

void runGestureHint(engine::Node* hand, const GestureHint& row) {
  if (!hand) {
    engine::log("gesture hint %s: no hand", row.member);
    return;
  }
  // A gesture shows a path: a row without its first move (or with a negative vanish time) is a
  // broken table, which would only show as a hand pressing in place.
  PM_ASSERT(row.path[0].seconds > 0 && row.vanish >= 0);
  hand->stopAllActions();
  hand->setPosition(onScreen(row.place.value_or(row.start)));
  // Flattened to no height, the hand is unseen until the squash scales it up. The jump from its
  // place to the start therefore does not show.
  hand->setScaleY(0);

  std::vector<FiniteActionPtr> round;
  round.push_back(engine::moveTo(0, onScreen(row.start)));
  if (row.startAngle) round.push_back(engine::rotateTo(0, *row.startAngle));
  round.push_back(squash());
  round.push_back(engine::delay(kSquashHold));
  const unsigned strokes = unsigned(row.strokes > 0 ? row.strokes : 1);
  if (row.pressEachStroke) {
    // Here each stroke begins with a move to the press point. In the other branch the press
    // happens once, and a repeated stroke sets out from where the last one ended.
    round.push_back(engine::repeat(
        engine::seq(engine::moveTo(kPressSeconds, onScreen(row.press)), strokeOf(row)), strokes));
  } else {
    round.push_back(engine::moveTo(kPressSeconds, onScreen(row.press)));
    round.push_back(engine::repeat(strokeOf(row), strokes));
  }
  // Scaling to 0 hides the hand through the rest and the jump back to the start; the squash of the
  // next round brings it back.
  round.push_back(engine::scaleTo(row.vanish, 0));
  round.push_back(engine::delay(kGestureRest));
  hand->runAction(engine::forever(engine::Sequence::create(std::move(round))));
}

void indicationMove(engine::Node* hand, engine::Vec2 from, engine::Vec2 to) {
  if (!hand) return;
  // The opacity goes to 0 before the hand is made visible, so the first round fades in like the
  // later ones. One round takes 0.5 + 1 + 0.5 = 2 seconds, and the jump back falls after the
  // fade-out.
  hand->setOpacity(0);
  hand->setVisible(true);
  hand->setPosition(onScreen(from));
  hand->runAction(
      engine::forever(engine::seq(engine::fadeIn(0.5f), engine::moveTo(1.0f, onScreen(to)),
                                  engine::fadeOut(0.5f), engine::moveTo(0, onScreen(from)))));
}

const FadeSlide* fadeSlideOf(int level, int stage) {
  for (const FadeSlide& row : kFadeSlides)
    if (row.level == level && row.stage == stage) return &row;
  // No row for the level and stage gives null, which callers must check before runFadeSlide(), as
  // that takes a reference.
  return nullptr;
}

void runFadeSlide(engine::Node* hand, const FadeSlide& slide) {
  if (!hand) {
    engine::log("fade slide of level %d, stage %d: no hand", slide.level, slide.stage);
    return;
  }
  const engine::Vec2 start = onScreen(slide.start);
  hand->stopAllActions();
  hand->setPosition(start);
  if (slide.startAngle) hand->setRotation(*slide.startAngle);

  FiniteActionPtr move = engine::moveTo(1.0f, onScreen(slide.end));
  FiniteActionPtr back = engine::moveTo(0, start);
  if (slide.endAngle) move = engine::spawn(move, engine::rotateTo(1.0f, *slide.endAngle));
  // The angle is reset together with the jump back, while the hand is faded out. A row with an end
  // angle needs a start angle too, or the turn shows only in the first round.
  if (slide.startAngle) back = engine::spawn(back, engine::rotateTo(0, *slide.startAngle));
  hand->runAction(
      engine::forever(engine::seq(move, engine::fadeOut(0.1f), back, engine::fadeIn(0.1f))));
}

void dismissHand(engine::Node* hand, engine::Vec2 at) {
  if (!hand) return;
  hand->stopAllActions();
  // Stopping a loop can leave the hand partly faded, so visibility and full opacity are restored
  // here.
  hand->setVisible(true);
  hand->setOpacity(255);
  // This position is used as it is, without the design-to-screen conversion that the other
  // functions apply.
  hand->setPosition(at);
}

void runSlideLoop(engine::Node* hand, engine::Vec2 start, engine::Vec2 end, bool scaleFirst) {
  if (!hand) return;
  const auto [sx, sy, b] = scaffold::screenScale();
  FiniteActionPtr grow = engine::scaleTo(0.1f, kGeneralHandScale * sx, kGeneralHandScale * sy);
  FiniteActionPtr toStart = engine::moveTo(0.01f, onScreen(start));
  // After the first round the hand is at scale 0 during the delay. With scaleFirst it grows at the
  // end of the old slide and then jumps to the start; otherwise it jumps unseen and grows there. A
  // round takes 0.2 + 0.1 + 0.01 + 1 + 0.01 = 1.32 seconds.
  hand->runAction(engine::forever(
      engine::seq(engine::delay(0.2f), scaleFirst ? grow : toStart, scaleFirst ? toStart : grow,
                  engine::moveTo(1.0f, onScreen(end)), engine::scaleTo(0.01f, 0))));
}

void runBobLoop(engine::Node* hand) {
  if (!hand) return;
  const auto [sx, sy, b] = scaffold::screenScale();
  // The jump has no displacement, so each round ends where it began and the hand does not drift.
  hand->runAction(engine::forever(engine::backInOut(engine::jumpBy(1.0f, {0, 0}, 10 * sy, 1))));
}

engine::Sprite* addGeneralHint(engine::Node* parent, const GeneralHint& row) {
  if (!parent) return nullptr;
  engine::Ptr<engine::Sprite> hand = engine::Sprite::create(kGeneralHandImage);
  const auto [sx, sy, b] = scaffold::screenScale();
  hand->setAnchorPoint(row.anchor);
  hand->setScale(kGeneralHandScale * sx, kGeneralHandScale * sy);
  hand->setPosition(onScreen(row.made));
  hand->setVisible(row.shown);
  // The returned pointer does not own the hand; the parent keeps it once it is added.
  engine::Sprite* added = parent->addChild(hand, kGeneralHandZ);
  if (row.loop == HintLoop::Slide)
    runSlideLoop(added, row.start, row.end, row.scaleBeforeMove);
  else
    runBobLoop(added);
  return added;
}

}  // namespace kit
