// Action base classes and the manager that steps them.
//
// A finite action maps normalized progress t in [0, 1] to its effect on the target (update(t)).
// Containers (sequence, spawn, repeat, eases) drive their inner actions through update() with
// times computed from their own absolute progress, so rounds of a repeat and the children of a
// sequence neither drift nor lose instant actions at their boundaries.
#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace engine {

class Action : public Ref {
 public:
  // Binds the action to its target and takes the starting values (a move-by reads the position).
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Called once when the action is removed from its target, finished or not.
  virtual void stop() { target_ = nullptr; }
  // Advances by dt seconds; called by the ActionManager once per frame.
  virtual void step(float dt) = 0;
  // Whether the last step reached the end (never, for endless actions).
  bool isDone() const { return done_; }

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  friend class ActionManager;
  // How the action holds the actions its step reaches, for the manager's prefetching: the
  // containers of actions.h set it; every other action is a leaf.
  enum class Shape : uint8_t { Leaf, Sequence, Spawn, RepeatForever, Ease };
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
  bool done_ = false;
  Shape shape_ = Shape::Leaf;
};

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return static_cast<float>(duration_); }
  double duration() const { return duration_; }
  // t: normalized progress, 0 at the start, 1 at the end (eases may pass values outside).
  virtual void update(double t) = 0;

 protected:
  explicit FiniteTimeAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
  double duration_;
};

// An action with a duration, stepped by elapsed time. The first step after start counts as time
// zero, so an action started in a frame reaches its end `duration` after that frame.
class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  double getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(double duration) : FiniteTimeAction(duration) {}

 private:
  double elapsed_ = 0;
  bool firstTick_ = true;
};

// An action without duration: does its work in update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
  }
  void step(float) override {
    done_ = true;
    update(1);
  }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
};

// Whether an action may call outside code or start a sound on this target: false once the target's
// scene has started its way out (engine/core/director.h). The call and sound actions check it and
// then do nothing; every other action goes on moving its target.
bool callbacksAllowed(const Node* target);

// Steps the actions of every node that has some; nodes keep their own action lists.
class ActionManager {
 public:
  void addAction(Node* target, Ptr<Action> action);
  void removeAction(Node* target, Action* action);
  void removeAllActions(Node* target);
  void removeActionByTag(Node* target, int tag);
  // Called from ~Node.
  void forgetTarget(Node* target);

  void update(float dt);
  size_t targetCount() const;

  // For actions that run outside code (callbacks), before they run it: keeps the node whose
  // actions are being stepped alive until its step is over, should the code drop the last
  // reference to it (remove it from its parent, say). Does nothing outside a step.
  void holdSteppedTarget() {
    if (stepping_ && !held_) held_ = stepping_;
  }

 private:
  // Asks the caches for what the next step of `action` reaches: depth 0 its inner actions, depth
  // 1 theirs. Stepping is mostly waiting for memory, so the manager asks this for the targets
  // just ahead of the one it steps.
  static void prefetchInner(const Action* action, int depth);
  void sweep(Node* target);
  void retire(Node* target, Ptr<Action>& slot);
  std::vector<Node*> targets_;
  std::vector<Ptr<Action>> graveyard_;  // actions stopped while their target was being stepped
  Node* stepping_ = nullptr;            // the target being stepped
  Ptr<Node> held_;                      // see holdSteppedTarget()
  size_t nulls_ = 0;
};

}  // namespace engine
