#include "engine/actions/action.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/base/assert.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
  done_ = false;
}

void ActionInterval::step(float dt) {
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
  if (t >= 1.0 - 1e-9) {
    t = 1.0;
    done_ = true;
  }
  update(t);
}

// --- ActionManager ---

namespace {

// Asks the caches for an action object: its first two lines, which hold the state a step reads.
inline void prefetchAction(const void* action) {
  __builtin_prefetch(action);
  __builtin_prefetch(static_cast<const char*>(action) + 64);
}

}  // namespace

void ActionManager::prefetchInner(const Action* action, int depth) {
  auto through = [depth](const Action* inner) {
    if (!inner) return;
    if (depth == 0)
      prefetchAction(inner);
    else
      prefetchInner(inner, depth - 1);
  };
  switch (action->shape_) {
    case Action::Shape::Leaf:
      return;
    case Action::Shape::Sequence: {
      const auto* s = static_cast<const Sequence*>(action);
      through(s->entries_[s->active_ > 0 ? s->active_ : 0].action.get());
      return;
    }
    case Action::Shape::Spawn: {
      const auto* s = static_cast<const Spawn*>(action);
      for (uint32_t i = 0; i < s->count_; ++i) through(s->entries_[i].action.get());
      return;
    }
    case Action::Shape::RepeatForever:
      through(static_cast<const RepeatForever*>(action)->inner_.get());
      return;
    case Action::Shape::Ease:
      through(static_cast<const ActionEase*>(action)->inner_.get());
      return;
  }
}

void ActionManager::addAction(Node* target, Ptr<Action> action) {
  if (!target || !action) return;
  if (target->actionSlot_ < 0) {
    target->actionSlot_ = static_cast<int>(targets_.size());
    targets_.push_back(target);
  }
  PM_ASSERT(size_t(target->actionSlot_) < targets_.size() &&
            targets_[size_t(target->actionSlot_)] == target);
  target->actions_.push_back(action);
  action->startWithTarget(target);
}

void ActionManager::retire(Node* target, Ptr<Action>& slot) {
  Ptr<Action> action = std::move(slot);  // nulls the slot
  target->actionsNulled_ = true;
  action->stop();
  // While the target's actions are being stepped, one of them may be the caller: keep it alive
  // until the loop is done with the target.
  if (target->actionsBusy_ > 0) graveyard_.push_back(std::move(action));
}

void ActionManager::removeAction(Node* target, Action* action) {
  if (!target || !action) return;
  for (auto& slot : target->actions_) {
    if (slot.get() == action) {
      retire(target, slot);
      break;
    }
  }
  sweep(target);
}

void ActionManager::removeAllActions(Node* target) {
  if (!target) return;
  for (auto& slot : target->actions_)
    if (slot) retire(target, slot);
  sweep(target);
}

void ActionManager::removeActionByTag(Node* target, int tag) {
  if (!target || tag == kInvalidTag) return;
  for (auto& slot : target->actions_) {
    if (slot && slot->getTag() == tag) {
      retire(target, slot);
      break;
    }
  }
  sweep(target);
}

void ActionManager::sweep(Node* target) {
  // While stepping, the loop sweeps when it is done with the target.
  if (target->actionsBusy_ > 0 || !target->actionsNulled_) return;
  target->actionsNulled_ = false;
  auto& list = target->actions_;
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  if (list.empty()) forgetTarget(target);
}

void ActionManager::forgetTarget(Node* target) {
  if (target->actionSlot_ < 0) return;
  const size_t slot = static_cast<size_t>(target->actionSlot_);
  PM_ASSERT(slot < targets_.size() && targets_[slot] == target);
  PM_ASSERT(target->actionsBusy_ == 0 || stepping_ == target);
  targets_[slot] = nullptr;
  target->actionSlot_ = -1;
  target->actionsNulled_ = false;
  ++nulls_;
  // Called for a node being destroyed or whose list has just emptied: the actions left go without
  // their stop(), which could touch a half-destroyed node.
  for (auto& a : target->actions_)
    if (a) a->target_ = nullptr;
  target->actions_.clear();
}

size_t ActionManager::targetCount() const {
  return targets_.size() - nulls_;
}

void ActionManager::update(float dt) {
  // Targets added while stepping are stepped from the next frame on: they start counting time
  // then, like actions started during the frame.
  const size_t count = targets_.size();
  for (size_t i = 0; i < count; ++i) {
    // Stepping is mostly waiting for memory: ask for it a few targets ahead, one level deeper
    // the nearer the target is (the node, its list of actions, the actions, what they run).
    auto ahead = [&](size_t k) { return i + k < count ? targets_[i + k] : nullptr; };
    if (Node* n = ahead(8)) __builtin_prefetch(n);
    if (Node* n = ahead(6)) __builtin_prefetch(n->actions_.data());
    if (Node* n = ahead(4))
      for (const Ptr<Action>& a : n->actions_) prefetchAction(a.get());
    for (size_t depth = 0; depth < 2; ++depth)
      if (Node* n = ahead(2 - depth))
        for (const Ptr<Action>& a : n->actions_)
          if (a) prefetchInner(a.get(), int(depth));
    Node* target = targets_[i];
    if (!target || target->paused_) continue;
    PM_ASSERT(target->actionSlot_ == static_cast<int>(i) && target->actionsBusy_ == 0);
    stepping_ = target;
    ++target->actionsBusy_;
    for (size_t j = 0; j < target->actions_.size(); ++j) {
      Action* action = target->actions_[j].get();
      if (!action) continue;
      action->step(dt);
      // The action may have been stopped (slot nulled) or the whole list cleared meanwhile.
      if (j < target->actions_.size() && target->actions_[j].get() == action && action->isDone()) {
        Ptr<Action> finished = std::move(target->actions_[j]);
        target->actionsNulled_ = true;
        finished->stop();
      }
    }
    --target->actionsBusy_;
    stepping_ = nullptr;
    if (target->actionSlot_ >= 0 && target->actionsNulled_) sweep(target);
    if (!graveyard_.empty()) graveyard_.clear();
    if (held_) held_ = nullptr;  // may destroy the target: the last thing done with it
  }
  if (nulls_ > 0 && nulls_ * 4 >= targets_.size()) {
    size_t w = 0;
    for (size_t r = 0; r < targets_.size(); ++r) {
      if (Node* n = targets_[r]) {
        n->actionSlot_ = static_cast<int>(w);
        targets_[w++] = n;
      }
    }
    PM_ASSERT(targets_.size() - w == nulls_);
    targets_.resize(w);
    nulls_ = 0;
  }
}

}  // namespace engine
