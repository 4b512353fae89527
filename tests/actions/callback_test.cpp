/*
 * Checks that callback actions reach the function they were given: members of engine objects and
 * of plain objects, lambdas, and functions that also receive a stored value. A test puts a node
 * into the running scene, runs callbacks on it and steps frames, then looks at what a Screen, a
 * Counter or a local vector recorded. Other tests cover lifetimes, where the object behind a
 * callback is gone before its turn or is released by the callback itself.
 */
#include <string>
#include <vector>

#include "action_fixture.h"

using namespace engine;

namespace {

class CallbackTest : public actiontest::ActionTest {};

// A screen-like engine object with members of the three callback shapes.
class Screen : public Node {
 public:
  static Ptr<Screen> create() { return Ptr<Screen>(new Screen); }
  void Done() { calls.push_back("Done"); }
  void WithNode(Node* n) { calls.push_back("WithNode " + std::to_string(n->getTag())); }
  // Keeps the bare address, so a test can check which node was handed over without owning it.
  void WithSprite(Node* n) { nodes.push_back(n); }
  void WithInt(Node* n, int v) { calls.push_back("WithInt " + std::to_string(v)); }
  void WithText(Node*, std::string s) { calls.push_back("WithText " + s); }
  void WithPointer(Node*, void* p) { pointers.push_back(p); }
  std::vector<std::string> calls;
  std::vector<Node*> nodes;
  std::vector<void*> pointers;

 protected:
  // Protected rather than private because DerivedScreen's implicit constructor needs it; tests go
  // through create().
  Screen() = default;
};

// Makes the object's type differ from the class its member pointers name, so call() has to accept
// &Screen::Done together with a DerivedScreen pointer.
class DerivedScreen : public Screen {
 public:
  static Ptr<DerivedScreen> create() { return Ptr<DerivedScreen>(new DerivedScreen); }
};

// A plain object that is no engine object: held by a plain pointer.
struct Counter {
  void Bump() { ++count; }
  int count = 0;
};

TEST_F(CallbackTest, MemberCallbacksOfEveryShape) {
  Ptr<Screen> screen = Screen::create();
  Ptr<Node> n = node();
  n->setTag(42);
  int value = 0;
  n->runAction(seq(call(screen.get(), &Screen::Done), call(screen.get(), &Screen::WithNode),
                   call(screen.get(), &Screen::WithInt, 7),
                   call(screen.get(), &Screen::WithText, std::string("hay")),
                   call(screen.get(), &Screen::WithPointer, static_cast<void*>(&value))));
  // Callbacks take no time, so one frame runs all five in order.
  frames(1);
  EXPECT_EQ(screen->calls,
            (std::vector<std::string>{"Done", "WithNode 42", "WithInt 7", "WithText hay"}));
  EXPECT_EQ(screen->pointers, (std::vector<void*>{&value}));
}

TEST_F(CallbackTest, MembersOfABaseClassThroughADerivedObject) {
  Ptr<DerivedScreen> screen = DerivedScreen::create();
  Ptr<Node> n = node();
  n->runAction(seq(call(screen.get(), &Screen::Done), call(screen.get(), &Screen::WithSprite)));
  frames(1);
  EXPECT_EQ(screen->calls, (std::vector<std::string>{"Done"}));
  EXPECT_EQ(screen->nodes, (std::vector<Node*>{n.get()}));
}

TEST_F(CallbackTest, CallbackAfterItsObjectIsGoneDoesNothing) {
  Ptr<Screen> screen = Screen::create();
  WeakPtr<Screen> weak(screen.get());
  Ptr<Node> n = node();
  n->runAction(seq(delay(0.1f), call(screen.get(), &Screen::Done),
                   call(screen.get(), &Screen::WithNode), call(screen.get(), &Screen::WithInt, 1)));
  screen = nullptr;  // the callbacks do not keep it alive
  ASSERT_TRUE(weak.expired());
  // Ten frames reach 0.15 s, past the 0.1 s delay, so the callbacks do come due with their object
  // gone and the sequence must still finish.
  frames(10);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CallbackTest, PlainObjectsAndFunctions) {
  Counter counter;
  Ptr<Node> n = node();
  n->setTag(5);
  std::vector<int> seen;
  n->runAction(seq(call(&counter, &Counter::Bump), call(&counter, &Counter::Bump),
                   call([&seen] { seen.push_back(-1); }),
                   call([&seen](Node* target) { seen.push_back(target->getTag()); })));
  frames(2);
  EXPECT_EQ(counter.count, 2);
  EXPECT_EQ(seen, (std::vector<int>{-1, 5}));
}

TEST_F(CallbackTest, CallFuncNDHandsOverItsValue) {
  Ptr<Node> n = node();
  int target = 0;
  std::vector<std::pair<Node*, void*>> seen;
  n->runAction(CallFuncND::create(
      [&seen](Node* node, void* data) {
        seen.push_back({node, data});
      },
      &target));
  std::vector<std::string> texts;
  // This form gets the stored value as a std::any reference. The any_cast copies the string out,
  // so the second round of the repeat still finds "wool"; moving it out would break that round.
  Ptr<CallFuncND> typed = CallFuncND::create(
      [&texts](Node*, std::any& data) { texts.push_back(std::any_cast<std::string>(data)); },
      std::string("wool"));
  n->runAction(repeat(typed, 2));
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::pair<Node*, void*>>{{n.get(), &target}}));
  EXPECT_EQ(texts, (std::vector<std::string>{"wool", "wool"}));
}

// Invoking an empty std::function throws std::bad_function_call, so the actions have to skip the
// call and still count as done.
TEST_F(CallbackTest, EmptyFunctionsAreHarmless) {
  Ptr<Node> n = node();
  n->runAction(seq(call(std::function<void()>()), call(std::function<void(Node*)>()),
                   CallFuncND::create(std::function<void(Node*, void*)>(), nullptr)));
  frames(1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CallbackTest, CallbackThatDestroysTheObjectItBelongsTo) {
  // A screen whose callback drops the last reference to itself (the scene replacing it).
  Ptr<Screen> screen = Screen::create();
  WeakPtr<Screen> weak(screen.get());
  scene->addChild(screen);
  // The lambda holds a plain pointer, since a Ptr inside the node's own action would keep the node
  // alive. The scene owns the node until removeFromParent(), and the Done callback still follows
  // in the same sequence.
  Screen* raw = screen.get();
  screen = nullptr;
  raw->runAction(
      seq(delay(0.05f), call([raw] { raw->removeFromParent(); }), call(raw, &Screen::Done)));
  frames(10);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
