/*
 * Checks the actions that contain other actions: sequences, spawns, repeats and endless loops,
 * stepped in frames of 1/60 s. What happened is read from three sources: marks that note the frame
 * an instant ran in, Probe logs of starts and stops, and the node's own position, rotation, scale
 * or visibility. Expected times become frame numbers through frameReaching(), and stepping by its
 * result minus the current frame moves to an absolute time, which holds only for actions run
 * before frame 1. The last groups let callbacks stop, restart or remove what is being stepped.
 */
#include <cmath>
#include <string>
#include <vector>

#include "action_fixture.h"

using namespace engine;

namespace {

// An interval action that writes down when it is started, updated and stopped.
class Probe : public ActionInterval {
 public:
  // The log is not owned and is written on each start and stop, so it must outlive the probe's
  // last stop. The tests declare it before the node for that reason.
  static Ptr<Probe> create(float duration, std::vector<std::string>* log, std::string name) {
    return Ptr<Probe>(new Probe(duration, log, std::move(name)));
  }
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    log_->push_back(name_ + " start");
  }
  void stop() override {
    log_->push_back(name_ + " stop");
    ActionInterval::stop();
  }
  void update(double t) override { last = t; }
  double last = -1;

 private:
  Probe(float duration, std::vector<std::string>* log, std::string name)
      : ActionInterval(duration), log_(log), name_(std::move(name)) {}
  std::vector<std::string>* log_;
  std::string name_;
};

// The members are public because the case tables call mark() through a ContainerTest pointer, and
// a test class derived from this one could not reach protected members that way.
class ContainerTest : public actiontest::ActionTest {
 public:
  // An instant that records the frame it runs in.
  Ptr<CallFunc> mark(const char* name) {
    // The frame is read when the instant runs, not when it is made. frames() raises the counter
    // before it steps, so an instant run by the first step records 1. Only the name's pointer is
    // captured, so the text must still exist then; the tests pass literals.
    return call([this, name] { marks.push_back({name, frame}); });
  }
  // The first frame at which an action run before frame 1 has reached `seconds`.
  static int frameReaching(double seconds) {
    // Frame 1 is time zero, so 0.2 s takes twelve more steps and gives 13. A time between two
    // frames gives the later one: 0.305 s is 18.3 steps, hence frame 20. The 1e-7 keeps float
    // rounding in kDt or a duration from pushing the answer one frame on.
    int f = 1;
    while (timeAfter(f) < seconds - 1e-7) ++f;
    return f;
  }
  struct Mark {
    std::string name;
    int frame;
    bool operator==(const Mark&) const = default;
  };
  std::vector<Mark> marks;
};

// --- Sequence ---

TEST_F(ContainerTest, SequenceRunsInstantsExactlyOnceWhenTheirTimeComes) {
  Ptr<Node> n = node();
  // Instants at the start, between moves, at the end, and several inside one frame.
  n->runAction(seq(mark("start"), delay(0.2f), mark("after delay"), moveBy(0.1f, {10, 0}),
                   mark("after move"), delay(0.005f), mark("tiny 1"), delay(0.005f), mark("tiny 2"),
                   delay(0.1f), mark("end")));
  frames(60);
  // In numbers these are frames 1, 13, 19, 20, 20 and 26.
  const std::vector<Mark> expected = {
      {"start", 1},
      {"after delay", frameReaching(0.2)},
      {"after move", frameReaching(0.3)},
      {"tiny 1", frameReaching(0.305)},
      {"tiny 2", frameReaching(0.31)},
      {"end", frameReaching(0.41)},
  };
  EXPECT_EQ(marks, expected);
  // Both tiny delays end inside the same frame: neither instant is lost.
  EXPECT_EQ(expected[3].frame, expected[4].frame);
  EXPECT_EQ(n->getPositionX(), 10);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ContainerTest, SequenceMovesOnAtChildBoundaries) {
  Ptr<Node> n = node({0, 0});
  n->runAction(seq(moveTo(0.5f, {100, 0}), moveTo(0.5f, {100, 100})));
  frames(16);  // t = 0.25
  EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
  EXPECT_EQ(n->getPositionY(), 0);
  frames(30);  // t = 0.75: the second move is half way and the first has landed exactly
  EXPECT_EQ(n->getPositionX(), 100);
  EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
  // This makes 61 frames, which is 1.0 s, because the first frame adds no time.
  frames(15);
  EXPECT_EQ(n->getPosition(), Vec2(100, 100));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ContainerTest, ChildrenShorterThanAFrameStillRunToTheirEnd) {
  // The hint-hand loop: a jump to S in 0.01 s and a scale in 0.01 s both fit into one frame.
  Ptr<Node> n = node({500, 500});
  n->runAction(seq(delay(0.2f), moveTo(0.01f, {10, 20}), scaleTo(0.1f, 0.6f),
                   moveTo(1.0f, {300, 20}), scaleTo(0.01f, 0.0f)));
  // Frame 14 is about 0.217 s: the delay ended in frame 13, and the 0.01 s move has begun and
  // ended since, with the scale already running. The exact comparison needs the move's final
  // update to have happened.
  frames(frameReaching(0.21));
  EXPECT_EQ(n->getPosition(), Vec2(10, 20));
  // The five durations add up to 1.32 s, reached at frame 81.
  frames(frameReaching(1.32) - frame);
  EXPECT_EQ(n->getPosition(), Vec2(300, 20));
  EXPECT_EQ(n->getScale(), 0);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ContainerTest, ZeroDurationSequencesCompleteOnTheirFirstStep) {
  struct Case {
    const char* name;
    // Receives the running test so that a lambda without captures can still create marks.
    std::function<Ptr<Sequence>(ContainerTest*)> make;
    size_t marks;
  };
  const Case cases[] = {
      {"instants",
       [](ContainerTest* t) {
         return seq(t->mark("a"), place({5, 5}), t->mark("b"));
       },
       2},
      {"zero-length moves",
       [](ContainerTest* t) {
         return seq(moveTo(0, {5, 5}), t->mark("a"));
       },
       1},
      {"nested", [](ContainerTest* t) { return seq(seq(), seq(t->mark("a"), seq(t->mark("b")))); },
       2},
      {"empty", [](ContainerTest*) { return seq(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The marks belong to the fixture and would otherwise add up over the cases.
    marks.clear();
    Ptr<Node> n = node();
    Ptr<Sequence> s = c.make(this);
    EXPECT_EQ(s->getDuration(), 0);
    n->runAction(s);
    frames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(marks.size(), c.marks);
    frames(2);
    EXPECT_EQ(marks.size(), c.marks);  // never twice
  }
}

TEST_F(ContainerTest, SequenceStopsEachChildWhenItMovesOn) {
  std::vector<std::string> log;
  Ptr<Node> n = node();
  n->runAction(seq(Probe::create(0.1f, &log, "a"), Probe::create(0.1f, &log, "b")));
  frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
  // Frame 7 is 0.1 s. A single step has to stop "a" before it starts "b", and the order in the log
  // proves it.
  frames(frameReaching(0.1) - frame);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a stop", "b start"}));
  frames(frameReaching(0.2) - frame);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a stop", "b start", "b stop"}));
}

TEST_F(ContainerTest, NullChildrenAreLeftOut) {
  Ptr<Node> n = node();
  // The null has a concrete action type, so it passes through the same call as real children. The
  // mark after it shows that the sequence goes on past the gap.
  Ptr<Sequence> s = seq(moveBy(0.1f, {1, 0}), Ptr<MoveBy>(), mark("x"));
  EXPECT_EQ(s->size(), 2u);
  n->runAction(s);
  frames(10);
  EXPECT_EQ(marks.size(), 1u);
}

// --- Spawn ---

TEST_F(ContainerTest, SpawnLastsAsLongAsItsLongestChild) {
  std::vector<std::string> log;
  Ptr<Node> n = node({0, 0});
  Ptr<Spawn> s = spawn(moveTo(1.0f, {100, 0}), Probe::create(0.25f, &log, "short"),
                       rotateTo(0.5f, 90), mark("instant"));
  EXPECT_FLOAT_EQ(s->getDuration(), 1.0f);
  n->runAction(s);
  frames(1);
  ASSERT_EQ(marks.size(), 1u);  // the instant runs at time zero
  EXPECT_EQ(marks[0].frame, 1);
  frames(frameReaching(0.25) - frame);
  // The shorter child ends at its own end, with its last update at 1, and is stopped there.
  EXPECT_EQ(log, (std::vector<std::string>{"short start", "short stop"}));
  // Frame 46 is 0.75 s. The rotation ended at 0.5 s and must hold its 90 degrees while the move
  // goes on, now at 75 of 100.
  frames(frameReaching(0.75) - frame);
  EXPECT_EQ(n->getRotation(), 90);
  EXPECT_NEAR(n->getPositionX(), 75, 0.5);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  frames(frameReaching(1.0) - frame);
  EXPECT_EQ(n->getPositionX(), 100);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(marks.size(), 1u);
}

TEST_F(ContainerTest, SpawnOfJumpAndMoveLikeTheSheep) {
  // Together: move to A over 0.5 s and 5 jumps of 20 in place over 0.5 s.
  Ptr<Node> n = node({0, 0});
  // Each of the five jumps lasts 0.1 s. Frame 4 is at 0.05 s, so the first jump is at its top of
  // 20 while the move has covered a tenth of its way, 10.
  n->runAction(spawn(moveTo(0.5f, {100, 0}), jumpBy(0.5f, {0, 0}, 20, 5)));
  frames(4);  // t = 0.1: the top of the first jump
  EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
  frames(frameReaching(0.5) - frame);
  EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

// --- Repeat ---

TEST_F(ContainerTest, RepeatRunsExactlyNTimes) {
  struct Case {
    const char* name;
    float roundSeconds;
    unsigned times;
  };
  const Case cases[] = {
      {"rounds of whole frames", 0.1f, 5},
      {"rounds off the frame grid", 0.07f, 7},
      {"rounds shorter than a frame", 0.004f, 10},
      {"rounds without duration", 0.0f, 4},
      {"one round", 0.3f, 1},
      {"no round", 0.3f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int count = 0;
    Ptr<Node> n = node({0, 0});
    Ptr<Repeat> r =
        repeat(seq(moveBy(c.roundSeconds, {1, 0}), call([&count] { ++count; })), c.times);
    EXPECT_NEAR(r->getDuration(), c.roundSeconds * c.times, 1e-6);
    n->runAction(r);
    // The number of frames this repeat needs, counted from its own start, so it works although
    // earlier cases have already moved the fixture's counter. Ten rounds of 0.004 s end at 0.04 s,
    // which is frame 4; after three frames only eight rounds are complete.
    const int last = frameReaching(r->duration());
    frames(last - 1);
    // With no rounds the count of 0 can't be below 0, and without duration `last` is 1, so nothing
    // has been stepped yet.
    if (c.times > 0 && c.roundSeconds > 0) {
      EXPECT_LT(count, int(c.times));
      EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    }
    frames(1);
    EXPECT_EQ(count, int(c.times));
    EXPECT_EQ(n->getPositionX(), float(c.times));  // each MoveBy starts where the last one ended
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    frames(5);
    EXPECT_EQ(count, int(c.times));
  }
}

TEST_F(ContainerTest, RepeatRestartsItsActionEachRound) {
  std::vector<std::string> log;
  Ptr<Node> n = node();
  // One Probe object serves all three rounds, so each round must stop it before it is started
  // again.
  n->runAction(repeat(Probe::create(0.1f, &log, "p"), 3));
  frames(frameReaching(0.3));
  EXPECT_EQ(log, (std::vector<std::string>{"p start", "p stop", "p start", "p stop", "p start",
                                           "p stop"}));
}

// --- RepeatForever ---

TEST_F(ContainerTest, ForeverDoesNotDrift) {
  struct Case {
    float roundSeconds;
    int rounds;
  };
  // Rounds on the frame grid (a lost or doubled frame per round would show), and off it (the time
  // past the end of each round must be carried into the next).
  const Case cases[] = {{0.3f, 10000}, {0.31f, 3000}, {0.07f, 3000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.roundSeconds);
    // Taken from the float the actions get, not from the decimal number: 0.3f is slightly more
    // than 0.3, and over 10000 rounds this shifts the end by about 0.00012 s, far beyond the 1e-7
    // allowed below.
    const double d = double(c.roundSeconds);
    Ptr<Node> n = node({0, 0});
    int calls = 0;
    Ptr<RepeatForever> loop =
        forever(seq(moveBy(c.roundSeconds, {3, -2}), call([&calls] { ++calls; })));
    n->runAction(loop);
    // One extra frame because the first is time zero. A round of 0.31 s is 18.6 frames; a loop
    // that began each round on a fresh frame would need 19, and 3000 rounds would lose 1200
    // frames, or 20 s.
    const int total = int(std::ceil(c.rounds * d / actiontest::kDt)) + 1;
    double worstX = 0, worstY = 0;
    int worstCalls = 0;
    for (int f = 1; f <= total; ++f) {
      frames(1);
      // A MoveBy loop moves at a steady pace: the analytic position is linear in time.
      const double t = timeAfter(f);
      const double rounds = t / d;
      worstX = std::max(worstX, std::fabs(n->getPositionX() - 3 * rounds));
      worstY = std::max(worstY, std::fabs(n->getPositionY() + 2 * rounds));
      // The slack counts a round that ends right on a frame as complete. No deviation is accepted,
      // so each callback must come in exactly the frame its round ends.
      worstCalls = std::max(worstCalls, std::abs(calls - int(std::floor((t + 1e-7) / d))));
    }
    EXPECT_GE(loop->rounds(), uint64_t(c.rounds));
    EXPECT_EQ(loop->rounds(), uint64_t(calls));
    // Float positions near 30000 are good to about 0.002.
    EXPECT_LT(worstX, 0.01);
    EXPECT_LT(worstY, 0.01);
    EXPECT_EQ(worstCalls, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // The loop does not end by itself and its callback refers to this iteration's `calls`, so it
    // must be gone before the next case begins.
    n->removeFromParent();
  }
}

TEST_F(ContainerTest, ForeverOfAnInstantRunsOnceAFrame) {
  int count = 0;
  Ptr<Node> n = node();
  // A round without duration uses up no time, so the loop has to stop after one round per step or
  // it would never return.
  n->runAction(forever(call([&count] { ++count; })));
  frames(5);
  EXPECT_EQ(count, 5);
}

TEST_F(ContainerTest, ForeverCarriesRoundsThroughALongFrame) {
  int count = 0;
  Ptr<Node> n = node({0, 0});
  n->runAction(forever(seq(moveBy(0.1f, {1, 0}), call([&count] { ++count; }))));
  // Spends the time-zero frame first, so that the long step below counts in full.
  frames(1);
  // Steps the scheduler directly, which leaves the fixture's frame counter behind. Of the 0.55 s,
  // five rounds use 0.5 s and the remaining 0.05 s brings the sixth move half way, to 5.5.
  Director::instance().getScheduler().update(0.55f);  // five and a half rounds in one frame
  EXPECT_EQ(count, 5);
  EXPECT_NEAR(n->getPositionX(), 5.5f, 1e-4);
}

// --- running count and stopping ---

TEST_F(ContainerTest, RunningCountDropsToZeroWhenASequenceEnds) {
  Ptr<Node> n = node();
  Action* a = n->runAction(seq(moveBy(0.1f, {1, 1}), fadeOut(0.1f)));
  a->setTag(7);
  n->runAction(delay(0.05f));
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  frames(frameReaching(0.05));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(n->getActionByTag(7), a);
  // At 0.2 s the sequence is over. From here the test asks by tag and no longer uses the pointer
  // that runAction() returned.
  frames(frameReaching(0.2) - frame);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(n->getActionByTag(7), nullptr);
  EXPECT_EQ(Director::instance().getActionManager().targetCount(), 0u);
}

TEST_F(ContainerTest, StoppingMidWayLeavesTheNodeWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(Node*, Action*)> stop;
  };
  const Case cases[] = {
      {"stopAction", [](Node* n, Action* a) { n->stopAction(a); }},
      {"stopActionByTag", [](Node* n, Action*) { n->stopActionByTag(3); }},
      {"stopAllActions", [](Node* n, Action*) { n->stopAllActions(); }},
      {"removeFromParent", [](Node* n, Action*) { n->removeFromParent(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    // This reference keeps the node readable after the removeFromParent case has taken it out of
    // the scene.
    Ptr<Node> n = node({0, 0});
    Action* a =
        n->runAction(forever(seq(moveBy(1.0f, {100, 0}), Probe::create(1.0f, &log, "probe"))));
    a->setTag(3);
    frames(91);  // 1.5 s: half way through the probe
    EXPECT_EQ(n->getPositionX(), 100);
    c.stop(n.get(), a);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // The running child was stopped with its container.
    EXPECT_EQ(log, (std::vector<std::string>{"probe start", "probe stop"}));
    // A loop still running would be at 2.5 s by now, half way through its second move, with x at
    // 150.
    frames(60);
    EXPECT_EQ(n->getPositionX(), 100);
  }
}

// --- callbacks that end their own action ---

TEST_F(ContainerTest, CallbackThatStopsItsTargetsActions) {
  struct Case {
    const char* name;
    std::function<FiniteActionPtr(FiniteActionPtr stopper)> wrap;
  };
  const Case cases[] = {
      {"in a sequence",
       [](FiniteActionPtr s) {
         return seq(moveBy(0.1f, {1, 0}), s, moveBy(0.1f, {1, 0}));
       }},
      {"in a spawn",
       [](FiniteActionPtr s) {
         return spawn(moveBy(0.1f, {1, 0}), seq(delay(0.1f), s));
       }},
      {"in a repeat",
       [](FiniteActionPtr s) {
         return repeat(seq(moveBy(0.1f, {1, 0}), s), 3);
       }},
      {"in an ease",
       [](FiniteActionPtr s) {
         return backOut(seq(moveBy(0.1f, {1, 0}), s, delay(1)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Node> n = node({0, 0});
    Node* raw = n.get();
    int calls = 0;
    n->runAction(c.wrap(call([raw, &calls] {
      ++calls;
      raw->stopAllActions();
    })));
    // A second action on the same node, due in the same frame as most of the stoppers. The first
    // callback to run empties the node's actions in the middle of a step, and neither action may
    // go on or fire again after that.
    n->runAction(forever(seq(delay(0.1f), call([raw] { raw->stopAllActions(); }))));
    frames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ContainerTest, EveryStartedChildIsStoppedWhenACallbackStopsTheWhole) {
  // The callback ends the whole action while a probe beside it, at some depth, has been started.
  struct Case {
    const char* name;
    std::function<FiniteActionPtr(FiniteActionPtr stopper, FiniteActionPtr probe)> make;
  };
  // In the last case the delays add up to 0.002 s, so the probe is started and the stopper fires
  // within one frame. The log must show one start and one stop: a missing stop means a child was
  // forgotten, a second one that it was stopped twice.
  const Case cases[] = {
      {"spawn ending inside a sequence",
       [](FiniteActionPtr s, FiniteActionPtr p) {
         return seq(spawn(seq(delay(0.1f), s), p), delay(1));
       }},
      {"round ending inside a repeat",
       [](FiniteActionPtr s, FiniteActionPtr p) {
         return repeat(spawn(seq(delay(0.1f), s), p), 3);
       }},
      {"round ending inside forever",
       [](FiniteActionPtr s, FiniteActionPtr p) { return seq(spawn(seq(delay(0.1f), s), p)); }},
      {"child run through in one frame",
       [](FiniteActionPtr s, FiniteActionPtr p) {
         return seq(delay(0.001f), spawn(p, seq(delay(0.001f), s)), delay(1));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    Ptr<Node> n = node();
    Node* raw = n.get();
    FiniteActionPtr action =
        c.make(call([raw] { raw->stopAllActions(); }), Probe::create(0.1f, &log, "p"));
    // For this case make() returns only the round, and the loop is added here. The case is picked
    // by its name, so renaming it in the table alone would quietly drop the loop.
    if (std::string(c.name) == "round ending inside forever")
      n->runAction(forever(action));
    else
      n->runAction(action);
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"p start", "p stop"}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ContainerTest, CallbackThatRestartsTheLoopOnItsNode) {
  // A common level pattern: a loop's callback stops the node and starts a new loop on it.
  Ptr<Node> n = node({0, 0});
  Node* raw = n.get();
  int restarts = 0;
  // Declared before it is assigned because the lambda refers to itself to start the next loop. The
  // captured references require it and `restarts` to outlive the loops.
  std::function<void()> restart;
  restart = [raw, &restarts, &restart] {
    ++restarts;
    raw->stopAllActions();
    raw->setPosition(0, 0);
    // The first two calls start a new loop and the third does not, so three restarts leave the
    // node without actions.
    if (restarts < 3) raw->runAction(forever(seq(moveBy(0.1f, {10, 0}), call(restart))));
  };
  n->runAction(forever(seq(moveBy(0.1f, {10, 0}), call(restart))));
  frames(100);
  EXPECT_EQ(restarts, 3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ContainerTest, CallbackThatRunsTheSameActionAgain) {
  Ptr<Node> n = node({0, 0});
  Node* raw = n.get();
  int calls = 0;
  // Captured by reference, since the sequence does not exist yet when its callback is built. A
  // captured Ptr copy would still be null.
  Ptr<Sequence> s;
  s = seq(moveBy(0.05f, {1, 0}), call([raw, &calls, &s] {
            if (++calls < 3) {
              // The same action object is about to run again, so its current run has to end first.
              // The third call skips this and lets the sequence go on to its last move.
              raw->stopAllActions();
              raw->runAction(s);
            }
          }),
          moveBy(0.05f, {1, 0}));
  n->runAction(s);
  frames(30);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  s = nullptr;
}

TEST_F(ContainerTest, CallbackThatRemovesItsNodeFromTheParent) {
  WeakPtr<Node> weak;
  {
    Ptr<Node> n = node({0, 0});
    weak = n.get();
    Node* raw = n.get();
    n->runAction(
        seq(moveBy(0.1f, {1, 0}), call([raw] { raw->removeFromParent(); }), moveBy(0.1f, {1, 0})));
    // A second action on the node, so the removal has to end more than the sequence that caused
    // it.
    n->runAction(forever(rotateBy(0.1f, 10)));
  }
  // Only the scene holds the node; it goes away during the frame of the callback, after the step.
  frames(frameReaching(0.1) - 1);
  ASSERT_FALSE(weak.expired());
  frames(1);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  // Further steps would show if any action of the destroyed node were still being run.
  frames(10);
}

TEST_F(ContainerTest, VisibilityAndPlacementInASequence) {
  Ptr<Node> n = node({0, 0});
  n->runAction(seq(hide(), delay(0.1f), show(), place({7, 8}), delay(0.1f), toggleVisibility()));
  frames(1);
  EXPECT_FALSE(n->isVisible());
  // The end of the delay, show, place and the start of the next delay all fall into frame 7.
  frames(frameReaching(0.1) - frame);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->getPosition(), Vec2(7, 8));
  frames(frameReaching(0.2) - frame);
  EXPECT_FALSE(n->isVisible());
}

TEST_F(ContainerTest, BlinkLoopShowsForOneTenthOfASecond) {
  // [wait 5 s; show; wait 0.1 s; hide; show; wait 0.1 s; hide], forever.
  Ptr<Node> eye = node();
  // The first show comes only after 5 s; a node left visible would add those 300 frames to the
  // count.
  eye->setVisible(false);
  eye->runAction(
      forever(seq(delay(5.0f), show(), delay(0.1f), hide(), show(), delay(0.1f), hide())));
  int shownFrames = 0;
  for (int f = 0; f < 60 * 16; ++f) {
    frames(1);
    if (eye->isVisible()) ++shownFrames;
  }
  // Three blinks in 16 s, each 0.2 s (12 frames) long.
  EXPECT_EQ(shownFrames, 3 * 12);
}

}  // namespace
