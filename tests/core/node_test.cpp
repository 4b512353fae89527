/*
 * Checks how nodes turn position, anchor, scale and rotation into boxes and points, how a parent
 * orders and frees its children, and what entering, leaving and drawing do. The geometry and
 * child-list tests work on loose nodes without stepping a frame. The last two use the EngineTest
 * fixture, because enter, exit and drawing need a running scene. Raw Node pointers taken from a
 * parent are borrowed and last only while something still owns the node.
 */
#include <gtest/gtest.h>

#include "engine/render/quad_sink.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.origin.x, x, 1e-3);
  EXPECT_NEAR(r.origin.y, y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}

// One row holds a node's setup and the box it should yield, as bottom-left corner and then size.
// Rotation is in degrees.
struct BoxCase {
  const char* name;
  Size size;
  Vec2 anchor;
  Vec2 position;
  float scaleX, scaleY, rotation;
  Rect expected;
};

// Unrotated and with positive scale, the box starts at position minus anchor times scaled size. In
// the "scaled about anchor" row 100 by 50 becomes 200 by 25, so the left edge is 200 - 0.5 * 200 =
// 100. With scale -1 the node runs from x = 200 back to 100, yet the box keeps a positive width.
TEST(NodeGeometry, BoundingBoxInParentSpace) {
  const BoxCase cases[] = {
      {"centred", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
      {"bottom-left anchor", {100, 50}, {0, 0}, {200, 300}, 1, 1, 0, {200, 300, 100, 50}},
      {"scaled about anchor", {100, 50}, {0.5f, 0}, {200, 300}, 2, 0.5f, 0, {100, 300, 200, 25}},
      {"negative scale mirrors", {100, 50}, {0, 0}, {200, 300}, -1, 1, 0, {100, 300, 100, 50}},
      // 90 degrees clockwise about the centre: the box turns on its side.
      {"rotated 90", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, 90, {-25, -50, 50, 100}},
      // Clockwise: the anchor corner stays, the far corner swings below.
      {"rotated 90 about corner", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
      {"rotated 45",
       {100, 100},
       {0.5f, 0.5f},
       {0, 0},
       1,
       1,
       45,
       {-70.7107f, -70.7107f, 141.4214f, 141.4214f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    expectRect(n->boundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
  }
}

// The y axis points up, so a clockwise quarter turn takes (10, 0) to (0, -10).
TEST(NodeGeometry, ClockwiseRotationMovesRightToDown) {
  Ptr<Node> n = Node::create();
  n->setRotation(90);
  Vec2 p = n->convertToWorldSpace({10, 0});
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, -10, 1e-4);
}

// A layer's position places its bottom-left corner whatever the anchor, unlike a plain node's. At
// scale 2 the left edge moves to 204.8 - 2 * 204.8 = -204.8.
TEST(NodeGeometry, LayerPositionIsBottomLeftAndAnchorIsPivot) {
  // A full-window layer at (0, 0) with anchor (0.2, 0.2) scales about (204.8, 153.6).
  Ptr<Layer> layer = Layer::create();
  layer->setAnchorPoint({0.2f, 0.2f});
  layer->setPosition(0, 0);
  expectRect(layer->boundingBox(), 0, 0, 1024, 768);
  layer->setScale(2);
  Vec2 pivot = layer->convertToWorldSpace({204.8f, 153.6f});
  EXPECT_NEAR(pivot.x, 204.8f, 1e-3);
  EXPECT_NEAR(pivot.y, 153.6f, 1e-3);
  expectRect(layer->boundingBox(), -204.8f, -153.6f, 2048, 1536);
}

TEST(NodeGeometry, WorldAndNodeSpaceRoundTrip) {
  Ptr<Node> parent = Node::create();
  parent->setPosition(100, 50);
  // Unequal scales above a rotated child shear its axes, so the round trip fails if the inverse
  // handles only rotation and uniform scale.
  parent->setScale(2, 3);
  parent->setRotation(30);
  Ptr<Node> child = Node::create();
  child->setContentSize({40, 20});
  child->setAnchorPoint({0.25f, 0.75f});
  child->setPosition(10, -5);
  child->setRotation(-75);
  parent->addChild(child);
  for (Vec2 p : {Vec2(0, 0), Vec2(13, 7), Vec2(-100, 250)}) {
    Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // The child's anchor point sits at its position in the parent's space.
  Vec2 anchorWorld = child->convertToWorldSpace(child->getAnchorPointInPoints());
  Vec2 expected = parent->convertToWorldSpace({10, -5});
  EXPECT_NEAR(anchorWorld.x, expected.x, 1e-3);
  EXPECT_NEAR(anchorWorld.y, expected.y, 1e-3);
}

TEST(NodeChildren, ZOrderIsStableAmongEqualZ) {
  Ptr<Node> parent = Node::create();
  // Each child's tag is its insertion index, so the tag order read back shows both the sort by z
  // and that equal z keeps insertion order.
  const int zs[] = {5, 0, 5, -1, 0, 5};
  for (int i = 0; i < 6; ++i) {
    Ptr<Node> c = Node::create();
    parent->addChild(c, zs[i], i);
  }
  std::vector<int> order;
  for (auto& c : parent->getChildren()) order.push_back(c->getTag());
  EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2, 5}));
  // Reordering to an equal z puts the child after the others of that z.
  parent->reorderChild(parent->getChildByTag(0), 5);
  order.clear();
  for (auto& c : parent->getChildren()) order.push_back(c->getTag());
  EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 2, 5, 0}));
}

TEST(NodeChildren, TagLookupAndRemoval) {
  Ptr<Node> parent = Node::create();
  // The parent holds the new node, and the pointer kept here must not be followed once tag 7 is
  // removed.
  Node* a = parent->addChild(Node::create(), 0, 7);
  parent->addChild(Node::create(), 0, 8);
  EXPECT_EQ(parent->getChildByTag(7), a);
  EXPECT_EQ(parent->getChildByTag(kInvalidTag), nullptr);
  parent->removeChildByTag(7);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  // A node that already has a parent is not added twice.
  Ptr<Node> other = Node::create();
  Node* b = parent->getChildByTag(8);
  other->addChild(Ptr<Node>(b));
  EXPECT_EQ(b->getParent(), parent.get());
}

TEST(NodeChildren, RemovedChildIsFreedAndLiveCountReturns) {
  // Other objects may already be alive, so counts are taken relative to this one: ten children and
  // the parent make 11.
  long before = Ref::liveObjects();
  {
    Ptr<Node> parent = Node::create();
    for (int i = 0; i < 10; ++i) parent->addChild(Node::create());
    EXPECT_EQ(Ref::liveObjects(), before + 11);
    parent->removeAllChildren();
    EXPECT_EQ(Ref::liveObjects(), before + 1);
  }
  EXPECT_EQ(Ref::liveObjects(), before);
}

class LifecycleNode : public Node {
 public:
  static Ptr<LifecycleNode> create() { return Ptr<LifecycleNode>(new LifecycleNode); }
  void onEnter() override {
    Node::onEnter();
    ++entered;
  }
  void onExit() override {
    Node::onExit();
    ++exited;
  }
  void cleanup() override {
    Node::cleanup();
    ++cleaned;
  }
  int entered = 0, exited = 0, cleaned = 0;
};

// The scene is already running, so addChild enters the node at once. Leaving always runs onExit,
// but cleanup runs only when removeChild is passed true. The test's own Ptr keeps the node alive
// between the two rounds.
TEST_F(EngineTest, AddAndRemoveRunEnterExitAndCleanup) {
  Ptr<LifecycleNode> n = LifecycleNode::create();
  scene->addChild(n);
  EXPECT_EQ(n->entered, 1);
  EXPECT_TRUE(n->isRunning());
  scene->removeChild(n, false);
  EXPECT_EQ(n->exited, 1);
  EXPECT_EQ(n->cleaned, 0);
  scene->addChild(n);
  scene->removeChild(n, true);
  EXPECT_EQ(n->exited, 2);
  EXPECT_EQ(n->cleaned, 1);
}

// Each colour layer draws one quad. Hiding the parent removes both, although the child's own
// visible flag is never touched, while the parent's opacity of 128 leaves the child at 255.
TEST_F(EngineTest, VisibilityHidesSubtreeButOpacityDoesNotPass) {
  struct CountingSink : QuadSink {
    int quads = 0;
    void addQuad(Texture*, BlendFunc, const Quad&) override { ++quads; }
  } sink;
  Ptr<LayerColor> parent = LayerColor::create({255, 0, 0, 128}, 10, 10);
  Ptr<LayerColor> child = LayerColor::create({0, 255, 0, 255}, 10, 10);
  parent->addChild(child);
  scene->addChild(parent);
  Director::instance().visitScene(sink);
  EXPECT_EQ(sink.quads, 2);
  EXPECT_EQ(child->getOpacity(), 255);
  parent->setVisible(false);
  sink.quads = 0;
  Director::instance().visitScene(sink);
  EXPECT_EQ(sink.quads, 0);
}

}  // namespace
