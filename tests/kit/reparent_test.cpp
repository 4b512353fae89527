#include "app/kit/reparent.h"

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "kit_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace {

using Reparent = kittest::KitTest;

// A node moved between two running containers survives the move with its actions and children,
// and lands in the new one at the z-order asked for.
TEST_F(Reparent, TheNodeMovesAliveWithItsActionsAndChildren) {
  kittest::KitLevel* level = runLevel([](kittest::KitLevel&) {});
  engine::Node* tree = level->addChild(engine::Node::create(), 1);
  engine::Node* node = tree->addChild(engine::Node::create(), 10);
  node->addChild(engine::Node::create(), 0);
  node->runAction(engine::forever(engine::rotateBy(1.0f, 90)));
  const engine::Ptr<engine::Node> watch(node);

  EXPECT_EQ(kit::moveToParent(node, level, 22), node);
  EXPECT_EQ(node->getParent(), level);
  EXPECT_EQ(node->getZOrder(), 22);
  EXPECT_EQ(tree->getChildrenCount(), 0u);
  EXPECT_EQ(node->getChildrenCount(), 1u);
  EXPECT_TRUE(node->isRunning());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

  // Back again, and a move into the parent it already has only reorders it.
  kit::moveToParent(node, tree, 10);
  EXPECT_EQ(node->getParent(), tree);
  kit::moveToParent(node, tree, 3);
  EXPECT_EQ(node->getZOrder(), 3);
  EXPECT_EQ(tree->getChildrenCount(), 1u);
  EXPECT_EQ(watch->referenceCount(), 2) << "held by the tree and the test only";
}

TEST_F(Reparent, AMissingNodeOrContainerIsLoggedAndChangesNothing) {
  kittest::KitLevel* level = runLevel([](kittest::KitLevel&) {});
  engine::Node* node = level->addChild(engine::Node::create(), 4);
  pmtest::LogCapture log;
  EXPECT_EQ(kit::moveToParent(node, nullptr, 1), nullptr);
  EXPECT_EQ(kit::moveToParent(nullptr, level, 1), nullptr);
  EXPECT_EQ(node->getParent(), level);
  EXPECT_EQ(node->getZOrder(), 4);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
