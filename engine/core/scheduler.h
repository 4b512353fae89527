// The scheduler: per frame, first the actions, then the per-frame updates, then the timers.
//
// A timer fires on the first frame at which its time has come; time counts only while its target
// is not paused, and a timer scheduled during a frame starts counting with the next frame (so a
// one-shot of 0 s fires on the next frame). A repeating timer first fires one interval after it is
// scheduled, or after its delay when it has one.
//
// A silenced scene (one whose way out has started, see director.h) runs no timer and no per-frame
// update: its callbacks are skipped, not counted down, until the scene is cleaned up.
#pragma once

#include <functional>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/timer_key.h"

namespace engine {

class Node;

class Scheduler {
 public:
  void schedule(Node* target, TimerKey key, std::function<void(float)> fn, float interval,
                unsigned repeat, float delay);
  void unschedule(Node* target, TimerKey key);
  bool isScheduled(const Node* target, TimerKey key) const;
  void unscheduleAll(Node* target);

  void scheduleUpdate(Node* target, int priority);
  void unscheduleUpdate(Node* target);

  // The director brackets each frame (input dispatch included) with these, so that a timer made
  // during a frame does not count that frame's time. update() alone makes a frame of its own.
  void beginFrame() {
    ++frame_;
    inFrame_ = true;
  }
  void endFrame() { inFrame_ = false; }
  // One frame of dt seconds.
  void update(float dt);

  // --- silenced scenes ---
  void silence(const Node* root);
  void unsilence(const Node* root);
  void unsilenceAll() { silenced_.clear(); }
  // Whether the node is in the tree of a silenced root.
  bool isSilenced(const Node* node) const;

  ActionManager& actionManager() { return actions_; }
  size_t timerCount() const;
  uint64_t frame() const { return frame_; }

 private:
  struct Timer {
    Node* target = nullptr;
    TimerKey key;
    std::function<void(float)> fn;
    double interval = 0;
    double untilNext = 0;    // seconds until the next call
    double sinceLast = 0;    // seconds since the last call (the dt handed to the callback)
    unsigned remaining = 0;  // calls left after the next one, or kRepeatForever
    uint64_t bornFrame = 0;
    bool dead = false;
  };
  struct UpdateEntry {
    Node* target;
    int priority;
    bool dead;
  };

  Timer* find(const Node* target, TimerKey key);
  const Timer* find(const Node* target, TimerKey key) const;
  void compactTimers();

  ActionManager actions_;
  std::vector<Timer> timers_;
  std::vector<Timer> addedDuringUpdate_;
  std::vector<UpdateEntry> updates_;
  std::vector<const Node*> silenced_;  // at most the two scenes of a fade
  bool inTimers_ = false;
  bool inUpdates_ = false;
  bool inFrame_ = false;
  size_t deadTimers_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace engine
