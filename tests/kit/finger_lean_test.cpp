// Parts leaning towards the finger: each by its own fraction of the way from its rest, and back
// to rest with its actions stopped only where its row says so.
#include "app/kit/finger_lean.h"

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "kit_fixture.h"

namespace {

using engine::Vec2;
using FingerLeanTest = kittest::KitTest;

// Pairs a node with the spot it was put at, so that expected positions are worked out from the
// rest and not from wherever the last lean left the node.
struct Placed {
  engine::Node* node;
  Vec2 rest;
};

TEST_F(FingerLeanTest, EachPartLeansItsOwnFractionOfTheWayFromItsRest) {
  kittest::KitLevel* level = runLevel();
  const Placed pupil{level->addChild(engine::Node::create()),
                     {330 * kittest::kSx, 431 * kittest::kSy}};
  const Placed face{level->addChild(engine::Node::create()),
                    {185 * kittest::kSx, 318 * kittest::kSy}};
  // The nodes stand at their rests before they are added, because the lean is measured from there.
  pupil.node->setPosition(pupil.rest);
  face.node->setPosition(face.rest);

  kit::FingerLean lean;
  lean.add(pupil.node, kit::fingerLeanOf(10, "pupil"));
  lean.add(face.node, kit::fingerLeanOf(14, "face"));
  ASSERT_EQ(lean.size(), 2u);

  struct Case {
    Vec2 finger;
  };
  // The finger jumps between cases with no return to rest, so a lean that built on the previous
  // one would show. For the pupil, resting at x = 495, a finger at 900 gives 495 + 405 * 0.008 =
  // 498.24, and then a finger at 0 gives 491.04. In the last case the pupil stays at its rest
  // while the face still leans.
  for (const Case c : {Case{{900, 700}}, Case{{0, 0}}, Case{pupil.rest}}) {
    lean.towards(c.finger);
    const Vec2 p = pupil.node->getPosition(), f = face.node->getPosition();
    EXPECT_NEAR(p.x, pupil.rest.x + (c.finger.x - pupil.rest.x) * 0.008f, 1e-3f);
    EXPECT_NEAR(p.y, pupil.rest.y + (c.finger.y - pupil.rest.y) * 0.008f, 1e-3f);
    EXPECT_NEAR(f.x, face.rest.x + (c.finger.x - face.rest.x) * 0.0015f, 1e-3f);
    EXPECT_NEAR(f.y, face.rest.y + (c.finger.y - face.rest.y) * 0.0015f, 1e-3f);
  }
}

TEST_F(FingerLeanTest, BackToRestStopsTheActionsOnlyOfThePartsWhoseRowSaysSo) {
  kittest::KitLevel* level = runLevel();
  engine::Node* eye = level->addChild(engine::Node::create());
  engine::Node* face = level->addChild(engine::Node::create());
  eye->setPosition(202, 366);
  face->setPosition(185, 318);
  kit::FingerLean lean;
  lean.add(eye, kit::fingerLeanOf(14, "right eye"));
  lean.add(face, kit::fingerLeanOf(14, "face"));
  for (engine::Node* n : {eye, face}) n->runAction(engine::forever(engine::rotateBy(1.0f, 90)));

  lean.towards({900, 40});
  // Proves that the eye had left its rest; otherwise the equality after backToRest() would hold
  // even if that call did nothing.
  EXPECT_NE(eye->getPosition(), Vec2(202, 366));
  lean.backToRest();
  EXPECT_EQ(eye->getPosition(), Vec2(202, 366));
  EXPECT_EQ(face->getPosition(), Vec2(185, 318));
  EXPECT_EQ(eye->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(face->getNumberOfRunningActions(), 1u);
}

TEST_F(FingerLeanTest, AMissingPartIsLoggedAndLeftOut) {
  runLevel();
  kit::FingerLean lean;
  lean.add(nullptr, kit::fingerLeanOf(10, "ear"));
  EXPECT_EQ(lean.size(), 0u);
  EXPECT_EQ(logs.lines().size(), 1u);
  // With no parts held, both calls must still run through without harm.
  lean.towards({10, 10});
  lean.backToRest();
}

}  // namespace
