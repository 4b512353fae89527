// Running actions allocate nothing: counted through the global allocation functions, which this
// test program replaces.
#include "action_fixture.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "shared/allocation_counter.h"

using namespace engine;

namespace {

class AllocationTest : public actiontest::ActionTest {};

TEST_F(AllocationTest, SteppingActionsAllocatesNothing) {
  LogSink previous = setLogSink([](std::string_view) {});
  int calls = 0;
  Ptr<Node> holder = Node::create();  // keeps the member-callback object alive
  std::vector<Ptr<Node>> nodes;
  for (int i = 0; i < 20; ++i) {
    Ptr<Sprite> s = Sprite::create("a.png");
    scene->addChild(s);
    nodes.push_back(s);
  }
  nodes[0]->runAction(forever(seq(delay(0.2f), moveTo(0.01f, {10, 10}), scaleTo(0.1f, 0.6f),
                                  moveTo(1.0f, {300, 200}), scaleTo(0.01f, 0.0f))));
  nodes[1]->runAction(forever(spawn(jumpBy(0.5f, {0, 0}, 20, 5), rotateBy(0.3f, 45))));
  nodes[2]->runAction(
      forever(seq(backInOut(jumpBy(1.0f, {0, 0}, 10, 1)), elasticOut(moveBy(0.5f, {5, 0}), 1.0f),
                  bounceOut(fadeTo(0.2f, 9)), easeInOut(tintTo(0.3f, 1, 2, 3), 2.0f))));
  nodes[3]->runAction(forever(repeat(seq(moveBy(0.05f, {1, 0}), call([&calls] { ++calls; })), 4)));
  nodes[4]->runAction(forever(seq(hide(), delay(0.1f), show(), place({3, 3}), toggleVisibility(),
                                  call(holder.get(), &Node::cleanup))));
  nodes[5]->runAction(forever(bezierBy(0.4f, {{0, 50}, {50, 50}, {50, 0}})));
  nodes[6]->runAction(forever(rotateTo(0.25f, 300)));
  // Image names short enough for the string's inline storage: the sprite copies the name it is
  // given, which this test does not count against the actions.
  nodes[7]->runAction(
      forever(seq(delay(0.05f), animate({"b.png", "c.png", "d.png"}, 0.05f, true))));
  nodes[8]->runAction(forever(call([&calls] { ++calls; })));
  frames(5);

  const long before = pmtest::allocationCount.load();
  frames(600);
  const long during = pmtest::allocationCount.load() - before;
  setLogSink(previous);
  EXPECT_EQ(during, 0);
  EXPECT_GT(calls, 600);

  // The counter does see allocations.
  std::vector<int> probe(16);
  EXPECT_GT(pmtest::allocationCount.load() - before, during);
}

}  // namespace
