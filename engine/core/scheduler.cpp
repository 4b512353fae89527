#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/base/assert.h"

#include "engine/scene/node.h"

namespace engine {
namespace {
// Virtual time advances in steps of 1/60 s; sums of such steps miss exact boundaries by a few ulps.
constexpr double kEpsilon = 1e-7;
}  // namespace

Scheduler::Timer* Scheduler::find(const Node* target, TimerKey key) {
  for (auto& t : timers_)
    if (!t.dead && t.target == target && t.key == key) return &t;
  for (auto& t : addedDuringUpdate_)
    if (!t.dead && t.target == target && t.key == key) return &t;
  return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, TimerKey key) const {
  return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::schedule(Node* target, TimerKey key, std::function<void(float)> fn, float interval,
                         unsigned repeat, float delay) {
  if (!target || !fn) return;
  if (interval < 0) interval = 0;
  if (Timer* existing = find(target, key)) {
    existing->interval = interval;
    return;
  }
  Timer t;
  t.target = target;
  t.key = key;
  t.fn = std::move(fn);
  t.interval = interval;
  t.untilNext = delay > 0 ? delay : interval;
  t.remaining = repeat;
  // Born during a frame: that frame's time went by before the timer existed.
  t.bornFrame = inFrame_ ? frame_ : 0;
  (inTimers_ ? addedDuringUpdate_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, TimerKey key) {
  if (Timer* t = find(target, key)) {
    PM_ASSERT(!t->dead);
    t->dead = true;
    ++deadTimers_;
  }
}

bool Scheduler::isScheduled(const Node* target, TimerKey key) const {
  return find(target, key) != nullptr;
}

void Scheduler::unscheduleAll(Node* target) {
  for (auto* list : {&timers_, &addedDuringUpdate_})
    for (auto& t : *list)
      if (!t.dead && t.target == target) {
        t.dead = true;
        ++deadTimers_;
      }
  unscheduleUpdate(target);
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
  if (!target || target->updateScheduled_) return;
  target->updateScheduled_ = true;
  // Lower priority values first; among equals, the order of scheduling.
  auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                              [](int p, const UpdateEntry& e) { return p < e.priority; });
  if (inUpdates_) {
    // Inserting would disturb the running loop; append and re-sort after it.
    updates_.push_back({target, priority, false});
  } else {
    updates_.insert(pos, {target, priority, false});
  }
}

void Scheduler::unscheduleUpdate(Node* target) {
  if (!target || !target->updateScheduled_) return;
  target->updateScheduled_ = false;
  for (auto& e : updates_)
    if (e.target == target && !e.dead) e.dead = true;
  if (!inUpdates_)
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const UpdateEntry& e) { return e.dead; }),
                   updates_.end());
}

void Scheduler::silence(const Node* root) {
  if (root && !isSilenced(root)) silenced_.push_back(root);
}

void Scheduler::unsilence(const Node* root) {
  silenced_.erase(std::remove(silenced_.begin(), silenced_.end(), root), silenced_.end());
}

bool Scheduler::isSilenced(const Node* node) const {
  if (silenced_.empty() || !node) return false;
  while (const Node* parent = node->getParent()) node = parent;
  return std::find(silenced_.begin(), silenced_.end(), node) != silenced_.end();
}

size_t Scheduler::timerCount() const {
  return timers_.size() + addedDuringUpdate_.size() - deadTimers_;
}

void Scheduler::compactTimers() {
  PM_ASSERT(!inTimers_);
  if (deadTimers_ == 0) return;
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
      timers_.end());
  addedDuringUpdate_.erase(std::remove_if(addedDuringUpdate_.begin(), addedDuringUpdate_.end(),
                                          [](const Timer& t) { return t.dead; }),
                           addedDuringUpdate_.end());
  // Every dead timer was counted once, when it died.
  PM_ASSERT(std::none_of(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }));
  deadTimers_ = 0;
}

void Scheduler::update(float dt) {
  const bool ownFrame = !inFrame_;
  if (ownFrame) beginFrame();

  // 1. Actions.
  actions_.update(dt);

  // 2. Per-frame updates.
  inUpdates_ = true;
  const size_t updateCount = updates_.size();
  for (size_t i = 0; i < updateCount; ++i) {
    UpdateEntry e = updates_[i];
    PM_ASSERT(e.dead || e.target->updateScheduled_);
    if (!e.dead && !e.target->paused_ && !isSilenced(e.target)) e.target->update(dt);
  }
  inUpdates_ = false;
  bool appended = updates_.size() != updateCount;
  updates_.erase(
      std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
      updates_.end());
  if (appended)
    std::stable_sort(
        updates_.begin(), updates_.end(),
        [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });

  // 3. Timers. Callbacks may schedule (kept aside until the loop ends) or unschedule (marked dead).
  inTimers_ = true;
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].dead || timers_[i].target->paused_ || timers_[i].bornFrame == frame_ ||
        isSilenced(timers_[i].target))
      continue;
    timers_[i].untilNext -= dt;
    timers_[i].sinceLast += dt;
    // Repeating timers whose interval is shorter than the frame catch up, a bounded number of
    // times.
    for (int round = 0; round < 64; ++round) {
      Timer& t = timers_[i];
      if (t.dead || t.target->paused_ || t.untilNext > kEpsilon || isSilenced(t.target)) break;
      float since = static_cast<float>(t.sinceLast);
      t.sinceLast = 0;
      bool last = t.remaining == 0;
      if (last) {
        t.dead = true;
        ++deadTimers_;
      } else {
        if (t.remaining != kRepeatForever) --t.remaining;
        t.untilNext += t.interval;
        if (t.interval <= 0) t.untilNext = 0;
      }
      // Call through a copy of the target: the callback may unschedule itself or others, but
      // timers_ does not reallocate while inTimers_ is set.
      t.fn(since);
      if (last || timers_[i].interval <= 0) break;
    }
  }
  inTimers_ = false;
  for (auto& t : addedDuringUpdate_) timers_.push_back(std::move(t));
  addedDuringUpdate_.clear();
  PM_ASSERT(deadTimers_ <= timers_.size());
  compactTimers();
  if (ownFrame) endFrame();
}

}  // namespace engine
