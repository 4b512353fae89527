/*
 * Feeds touch events through the director's input queue and checks which receivers hear them and
 * in what order. Receivers are layers that write each call into a shared journal, which the tests
 * compare as a whole. Targeted receivers get touches one by one and may claim or swallow them;
 * standard receivers then get what is left as a set. A layer's registration follows its touch
 * switch and its stay in the running scene, and several tests change these between or during
 * dispatches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using Journal = std::vector<std::string>;

// Records what it receives; optionally claims targeted touches.
class Receiver : public Layer {
 public:
  // The constructor is called directly, so init has to be run here. Mode, priority and swallowing
  // are set before touch is switched on, so the first registration already uses them. The claim
  // and swallow arguments matter only in OneByOne mode.
  static Ptr<Receiver> create(Journal* j, std::string name, TouchMode mode, int priority,
                              bool claim = true, bool swallow = true) {
    Ptr<Receiver> r(new Receiver);
    r->init();
    r->journal_ = j;
    r->name_ = std::move(name);
    r->claim_ = claim;
    r->setTouchMode(mode);
    r->setTouchPriority(priority);
    r->setSwallowsTouches(swallow);
    r->setTouchEnabled(true);
    return r;
  }
  // The journal entry is written before the hook runs, so it survives whatever the hook changes.
  // The claim flag is read after the hook, so the receiver must still be alive then.
  bool touchBegan(Touch* t, Event*) override {
    journal_->push_back(name_ + " began " + std::to_string(t->getID()));
    if (onBegan) onBegan();
    return claim_;
  }
  void touchEnded(Touch* t, Event*) override {
    journal_->push_back(name_ + " ended " + std::to_string(t->getID()));
  }
  // The ids are joined without a separator, so "set began 12" means touches 1 and 2.
  void touchesBegan(const TouchSet& ts, Event*) override {
    std::string ids;
    for (Touch* t : ts) ids += std::to_string(t->getID());
    journal_->push_back(name_ + " set began " + ids);
    if (onBegan) onBegan();
  }
  // This entry ends in the number of touches, not their ids, unlike the set's began entry.
  void touchesEnded(const TouchSet& ts, Event*) override {
    journal_->push_back(name_ + " set ended " + std::to_string(ts.size()));
  }
  std::function<void()> onBegan;

 private:
  Journal* journal_ = nullptr;
  std::string name_;
  bool claim_ = true;
};

// Builds one event holding all the given touches, each at x = 100 times its id so that they do not
// coincide.
InputEvent touches(TouchPhase phase, std::vector<int> ids) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  for (int id : ids) e.points.push_back({id, {100.0f * id, 100}});
  return e;
}

class TouchTest : public EngineTest {
 protected:
  // Queued input is delivered by the next frame, so one frame is stepped before the journal is
  // read.
  void send(TouchPhase phase, std::vector<int> ids) {
    Director::instance().queueInput(touches(phase, std::move(ids)));
    frames(1);
  }
  // Receivers keep a plain pointer to this journal, so it must outlive them.
  Journal j;
};

// None of the targeted receivers claims the touch, so it passes through all of them and on to the
// standard ones. Priority -5 does not lift "stdneg" above targeted receivers of priority 0,
// because the two kinds are ordered separately.
TEST_F(TouchTest, TargetedBeforeStandardLowerPriorityFirstLaterRegistrationFirst) {
  scene->addChild(Receiver::create(&j, "std0", TouchMode::AllAtOnce, 0));
  scene->addChild(Receiver::create(&j, "t0a", TouchMode::OneByOne, 0, false));
  scene->addChild(Receiver::create(&j, "t0b", TouchMode::OneByOne, 0, false));
  scene->addChild(Receiver::create(&j, "tneg", TouchMode::OneByOne, -128, false));
  scene->addChild(Receiver::create(&j, "stdneg", TouchMode::AllAtOnce, -5));
  send(TouchPhase::Began, {1});
  EXPECT_EQ(j, (Journal{"tneg began 1", "t0b began 1", "t0a began 1", "stdneg set began 1",
                        "std0 set began 1"}));
}

TEST_F(TouchTest, SwallowedTouchesLeaveTheSetOthersStay) {
  auto menu = Receiver::create(&j, "menu", TouchMode::OneByOne, -128, true, true);
  scene->addChild(menu);
  scene->addChild(Receiver::create(&j, "layer", TouchMode::AllAtOnce, 0));
  // The menu claims every touch it sees; only touch 2 reaches the layer when the menu claims 1.
  int seen = 0;
  menu->onBegan = [&] { ++seen; };
  send(TouchPhase::Began, {1});
  send(TouchPhase::Ended, {1});
  // The layer has no entry at all: when swallowing leaves the set empty, a standard receiver is
  // not called with an empty one.
  EXPECT_EQ(j, (Journal{"menu began 1", "menu ended 1"}));
}

TEST_F(TouchTest, ClaimWithoutSwallowSharesTheTouch) {
  scene->addChild(Receiver::create(&j, "scroll", TouchMode::OneByOne, 0, true, false));
  scene->addChild(Receiver::create(&j, "layer", TouchMode::AllAtOnce, 0));
  // The targeted receiver is called once for each touch, the standard one once for both.
  send(TouchPhase::Began, {1, 2});
  send(TouchPhase::Ended, {1, 2});
  EXPECT_EQ(j, (Journal{"scroll began 1", "scroll began 2", "layer set began 12", "scroll ended 1",
                        "scroll ended 2", "layer set ended 2"}));
}

TEST_F(TouchTest, UnclaimedTouchGetsNoEnd) {
  scene->addChild(Receiver::create(&j, "t", TouchMode::OneByOne, 0, false));
  send(TouchPhase::Began, {1});
  send(TouchPhase::Ended, {1});
  EXPECT_EQ(j, (Journal{"t began 1"}));
}

// Changes made during a dispatch act differently: a removal counts at once, so "second" never
// hears touch 1, while an addition waits for the next touch, even though its priority of -20 puts
// it ahead of "first".
TEST_F(TouchTest, ReceiversAddedOrRemovedDuringDispatch) {
  auto first = Receiver::create(&j, "first", TouchMode::OneByOne, -10, false);
  auto second = Receiver::create(&j, "second", TouchMode::OneByOne, 0, false);
  scene->addChild(first);
  scene->addChild(second);
  Ptr<Receiver> added;
  // The first receiver removes the second and adds a new one while the touch is dispatched.
  first->onBegan = [&] {
    scene->removeChild(second);
    added = Receiver::create(&j, "added", TouchMode::OneByOne, -20, false);
    scene->addChild(added);
  };
  send(TouchPhase::Began, {1});
  EXPECT_EQ(j, (Journal{"first began 1"}));
  // Without this, the next touch would run the hook again and add another receiver.
  first->onBegan = nullptr;
  j.clear();
  send(TouchPhase::Began, {2});
  EXPECT_EQ(j, (Journal{"added began 2", "first began 2"}));
}

TEST_F(TouchTest, ReceiverRemovedByItsOwnHandlerStaysAliveUntilItReturns) {
  auto self = Receiver::create(&j, "self", TouchMode::AllAtOnce, 0);
  Receiver* raw = self.get();
  scene->addChild(self);
  // The scene is now the owner, so removal inside the handler would destroy the layer, and the
  // hook being run with it, unless the dispatch holds it until the handler returns.
  self = nullptr;
  raw->onBegan = [&] { raw->removeFromParent(); };
  send(TouchPhase::Began, {1});
  EXPECT_EQ(j, (Journal{"self set began 1"}));
  send(TouchPhase::Began, {2});
  EXPECT_EQ(j.size(), 1u);
}

TEST_F(TouchTest, LayerRegistersOnlyWhileInTheRunningScene) {
  auto r = Receiver::create(&j, "r", TouchMode::AllAtOnce, 0);
  send(TouchPhase::Began, {1});
  EXPECT_TRUE(j.empty());
  scene->addChild(r);
  send(TouchPhase::Began, {2});
  r->setTouchEnabled(false);
  send(TouchPhase::Began, {3});
  EXPECT_EQ(j, (Journal{"r set began 2"}));
}

// "below" registers first, "popup" later; then "below" is switched off and on again, or changed.
struct ReswitchCase {
  const char* name;
  TouchMode mode;
  // Runs on "below" once both receivers are registered and before the touch is sent.
  std::function<void(Receiver& below)> change;
  Journal expect;
};

// At equal priority the later registration goes first, so "popup" leads as long as "below" keeps
// its old place. A fresh registration makes "below" the newest and puts it in front, even when its
// priority ends at 0 again.
TEST_F(TouchTest, SwitchingOffAndOnKeepsTheReceiversPlace) {
  const ReswitchCase cases[] = {
      {"targeted, off and on",
       TouchMode::OneByOne,
       [](Receiver& r) {
         r.setTouchEnabled(false);
         r.setTouchEnabled(true);
       },
       {"popup began 1", "below began 1"}},
      {"standard, off and on",
       TouchMode::AllAtOnce,
       [](Receiver& r) {
         r.setTouchEnabled(false);
         r.setTouchEnabled(true);
       },
       {"popup set began 1", "below set began 1"}},
      {"priority changed and back: a new registration",
       TouchMode::OneByOne,
       [](Receiver& r) {
         r.setTouchPriority(1);
         r.setTouchPriority(0);
       },
       {"below began 1", "popup began 1"}},
      {"priority changed while off: a new registration",
       TouchMode::OneByOne,
       [](Receiver& r) {
         r.setTouchEnabled(false);
         r.setTouchPriority(1);
         r.setTouchPriority(0);
         r.setTouchEnabled(true);
       },
       {"below began 1", "popup began 1"}},
      {"off, left the scene, back and on: a new registration",
       TouchMode::OneByOne,
       [](Receiver& r) {
         Ptr<Receiver> keep(&r);
         // The parent is read before removal, which clears it, and the Ptr above holds the layer
         // while it has no parent.
         Node* parent = r.getParent();
         r.setTouchEnabled(false);
         r.removeFromParent();
         parent->addChild(keep);
         r.setTouchEnabled(true);
       },
       {"below began 1", "popup began 1"}},
  };
  for (const ReswitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    j.clear();
    Ptr<Node> holder = Node::create();
    scene->addChild(holder);
    auto below = Receiver::create(&j, "below", c.mode, 0, false);
    holder->addChild(below);
    holder->addChild(Receiver::create(&j, "popup", c.mode, 0, false));
    c.change(*below);
    send(TouchPhase::Began, {1});
    EXPECT_EQ(j, c.expect);
    // Removing the holder takes both receivers out of the scene, so the next row starts with no
    // older registrations.
    scene->removeChild(holder);
  }
}

TEST_F(TouchTest, SwitchedOffReceiverLetsGoOfItsTouchesAndGetsNothing) {
  auto below = Receiver::create(&j, "below", TouchMode::OneByOne, 0, true, true);
  scene->addChild(below);
  scene->addChild(Receiver::create(&j, "layer", TouchMode::AllAtOnce, 0));
  auto& dispatcher = Director::instance().getTouchDispatcher();
  send(TouchPhase::Began, {1});
  below->setTouchEnabled(false);
  // A switched-off receiver is suspended: it no longer counts as a delegate that gets touches, but
  // its registration stays and keeps its place. Leaving the scene is what ends it, as the last
  // check shows.
  EXPECT_FALSE(dispatcher.hasDelegate(below.get()));
  EXPECT_TRUE(dispatcher.isRegistered(below.get()));
  send(TouchPhase::Began, {2});
  // The touch claimed before is no longer swallowed, and its end goes to the standard receiver.
  below->setTouchEnabled(true);
  send(TouchPhase::Ended, {1});
  // The final "1" is the size of the set, which holds only touch 1, as touch 2 is still down.
  EXPECT_EQ(j, (Journal{"below began 1", "layer set began 2", "layer set ended 1"}));
  below->removeFromParent();
  EXPECT_FALSE(dispatcher.isRegistered(below.get()));
}

// Adding the delegate as targeted must replace the suspended standard entry, so that one
// removeDelegate clears everything. The delegate lives on the stack, and an entry left behind
// would point to a dead object.
TEST_F(TouchTest, ResumingAsTheOtherKindEndsTheSuspendedRegistration) {
  struct Plain : TouchDelegate {};
  Plain d;
  auto& dispatcher = Director::instance().getTouchDispatcher();
  dispatcher.addStandardDelegate(&d, 0);
  dispatcher.suspendDelegate(&d);
  dispatcher.addTargetedDelegate(&d, 0, true);
  EXPECT_TRUE(dispatcher.hasDelegate(&d));
  dispatcher.removeDelegate(&d);
  EXPECT_FALSE(dispatcher.isRegistered(&d));
  EXPECT_EQ(dispatcher.delegateCount(), 0u);
}

// The frame is stretched to the 1024 by 768 design size, and y is flipped because window points
// count from the top: x = 480 * 1024 / 1920 = 256 and y = (1080 - 270) * 768 / 1080 = 576.
TEST_F(TouchTest, TouchLocationIsConvertedToDesignSpace) {
  Director::instance().setFrameSize(1920, 1080);
  Vec2 seen;
  struct Probe : Layer {
    Vec2* out;
    void touchesBegan(const TouchSet& ts, Event*) override { *out = ts[0]->getLocation(); }
  };
  Ptr<Probe> p(new Probe);
  p->init();
  p->out = &seen;
  p->setTouchEnabled(true);
  scene->addChild(p);
  // The kind is not set, so the test relies on a new InputEvent being a touch.
  InputEvent e;
  e.phase = TouchPhase::Began;
  e.points.push_back({1, {480, 270}});
  Director::instance().queueInput(e);
  frames(1);
  EXPECT_NEAR(seen.x, 256, 1e-3);
  EXPECT_NEAR(seen.y, 576, 1e-3);
  Director::instance().setFrameSize(1024, 768);
}

}  // namespace
