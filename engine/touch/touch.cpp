/*
 * Routes touches to registered receivers and keeps them in two sorted lists. dispatch takes a
 * snapshot of registration orders, serves targeted receivers touch by touch, then hands the
 * unswallowed rest to the standard ones. Handlers may add, suspend or remove receivers meanwhile,
 * so removal during a dispatch only marks an entry, and purge erases the marked ones once the
 * outermost dispatch ends.
 */
#include "engine/touch/touch.h"

#include <algorithm>

#include "engine/base/assert.h"
#include "engine/core/director.h"

namespace engine {

Vec2 Touch::getLocation() const {
  return Director::instance().convertToGL(location_);
}
Vec2 Touch::getPreviousLocation() const {
  return Director::instance().convertToGL(previous_);
}
Vec2 Touch::getStartLocation() const {
  return Director::instance().convertToGL(start_);
}

void TouchDispatcher::insert(std::vector<Handler>& list, Handler h) {
  // Sorted by priority; a later registration goes before earlier ones of the same priority.
  auto pos = std::lower_bound(list.begin(), list.end(), h.priority,
                              [](const Handler& e, int p) { return e.priority < p; });
  // With priorities 0, 0, 5 in the list, a new 0 lands at index 0 and a new 5 at index 2, ahead of
  // its equals.
  list.insert(pos, std::move(h));
}

bool TouchDispatcher::listsAreSound() const {
  for (const auto* list : {&targeted_, &standard_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      const Handler& h = (*list)[i];
      // Entries marked as removed must fit the order too, as insert searches across them.
      if (i > 0 && (*list)[i - 1].priority > h.priority) return false;
      if (h.suspended && !h.claimed.empty()) return false;
      if (h.removed) continue;
      for (const auto* other : {&targeted_, &standard_})
        for (const Handler& o : *other)
          if (&o != &h && !o.removed && o.delegate == h.delegate) return false;
    }
  }
  return true;
}

TouchDispatcher::Handler* TouchDispatcher::registration(std::vector<Handler>& list,
                                                        const TouchDelegate* d) {
  for (auto& h : list)
    if (h.delegate == d && !h.removed) return &h;
  return nullptr;
}

void TouchDispatcher::add(std::vector<Handler>& list, TouchDelegate* d, int priority,
                          bool swallows) {
  // A receiver already being served is left as it is, even when the priority, kind or swallowing
  // asked for differs.
  if (!d || hasDelegate(d)) return;
  // A suspended registration of the other kind ends; the new kind starts a new one.
  std::vector<Handler>& other = &list == &targeted_ ? standard_ : targeted_;
  if (Handler* h = registration(other, d)) {
    h->removed = true;
    if (dispatching_ == 0)
      purge();
    else
      needsPurge_ = true;
  }
  if (Handler* h = registration(list, d)) {
    h->suspended = false;
    h->swallows = swallows;
    // swallows is set first because setPriority copies the handler; h may dangle afterwards and is
    // not used again.
    if (h->priority != priority) setPriority(d, priority);
    return;
  }
  insert(list, {d, priority, nextOrder_++, swallows, false, false, {}});
  PM_ASSERT(listsAreSound());
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* d, int priority) {
  add(standard_, d, priority, false);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* d, int priority, bool swallowsTouches) {
  add(targeted_, d, priority, swallowsTouches);
}

// The claims go without a touchCancelled call, and resuming does not bring them back.
void TouchDispatcher::suspendDelegate(TouchDelegate* d) {
  for (auto* list : {&targeted_, &standard_}) {
    if (Handler* h = registration(*list, d)) {
      h->suspended = true;
      h->claimed.clear();
    }
  }
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* d) const {
  for (auto* list : {&targeted_, &standard_})
    for (const auto& h : *list)
      if (h.delegate == d && !h.removed && !h.suspended) return true;
  return false;
}

bool TouchDispatcher::isRegistered(const TouchDelegate* d) const {
  for (auto* list : {&targeted_, &standard_})
    for (const auto& h : *list)
      if (h.delegate == d && !h.removed) return true;
  return false;
}

// While a dispatch runs the entries are only marked, and delegateCount includes them until the
// purge.
void TouchDispatcher::removeDelegate(TouchDelegate* d) {
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list)
      if (h.delegate == d) h.removed = true;
  if (dispatching_ == 0)
    purge();
  else
    needsPurge_ = true;
}

void TouchDispatcher::removeAllDelegates() {
  for (auto* list : {&targeted_, &standard_})
    for (auto& h : *list) h.removed = true;
  if (dispatching_ == 0)
    purge();
  else
    needsPurge_ = true;
}

void TouchDispatcher::setPriority(TouchDelegate* d, int priority) {
  for (auto* list : {&targeted_, &standard_}) {
    for (size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i].delegate == d && !(*list)[i].removed) {
        // Copied before the mark, so it goes back in as live, with its claims, swallowing and
        // suspension. Changing the priority in place would break the sort.
        Handler h = (*list)[i];
        (*list)[i].removed = true;
        h.priority = priority;
        // The new number is not in a running dispatch's snapshot, so a receiver moved by a handler
        // gets nothing more from that dispatch.
        h.order = nextOrder_++;
        if (dispatching_ == 0)
          purge();
        else
          needsPurge_ = true;
        insert(*list, std::move(h));
        return;
      }
    }
  }
}

void TouchDispatcher::purge() {
  PM_ASSERT(dispatching_ == 0);
  for (auto* list : {&targeted_, &standard_})
    list->erase(
        std::remove_if(list->begin(), list->end(), [](const Handler& h) { return h.removed; }),
        list->end());
  needsPurge_ = false;
  PM_ASSERT(listsAreSound());
}

void TouchDispatcher::dispatch(TouchPhase phase, const TouchSet& touches) {
  if (!enabled_ || touches.empty()) return;
  ++dispatching_;
  // The receivers served are those registered when the dispatch starts; identified by their
  // registration order so that insertions during the dispatch cannot shift them.
  std::vector<Touch*> remaining;
  // The scratch buffers are swapped out rather than used in place: a handler that calls dispatch
  // again cannot overwrite the lists of the outer call.
  remaining.swap(remaining_);
  remaining.assign(touches.begin(), touches.end());

  auto findHandler = [](std::vector<Handler>& list, uint64_t order) -> Handler* {
    for (auto& h : list)
      if (h.order == order) return h.removed || h.suspended ? nullptr : &h;
    return nullptr;
  };

  std::vector<size_t> orders;
  orders.swap(snapshot_);
  orders.clear();
  for (const auto& h : targeted_)
    if (!h.removed && !h.suspended) orders.push_back(h.order);
  // Splits orders in two: targeted 5, 3 and standard 4 give 5, 3, 4 with targetedCount 2.
  const size_t targetedCount = orders.size();
  for (const auto& h : standard_)
    if (!h.removed && !h.suspended) orders.push_back(h.order);

  // Targeted receivers, touch by touch.
  for (size_t k = 0; k < targetedCount && !remaining.empty(); ++k) {
    for (size_t ti = 0; ti < remaining.size();) {
      // Looked up afresh for each touch, since the previous handler call may have removed or
      // suspended the receiver or moved the list's storage.
      Handler* h = findHandler(targeted_, orders[k]);
      if (!h) break;
      Touch* touch = remaining[ti];
      // Holds the owner through the call, so a handler that drops the last other reference does
      // not destroy the object it runs in.
      Ptr<Ref> owner(h->delegate->touchDelegateOwner());
      TouchDelegate* d = h->delegate;
      // Read before the call: a receiver that unregisters in its handler still swallows the
      // touch it claimed.
      const bool swallows = h->swallows;
      bool claimed = false;
      if (phase == TouchPhase::Began) {
        if (d->touchBegan(touch, nullptr)) {
          claimed = true;
          // Found again because touchBegan may have changed the list and left h dangling.
          if ((h = findHandler(targeted_, orders[k]))) h->claimed.push_back(touch);
        }
      } else {
        auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
        if (it != h->claimed.end()) {
          claimed = true;
          // Erased before the call, while the iterator is still valid; if the handler calls
          // setPriority, the copied claims no longer hold the finished touch.
          if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) h->claimed.erase(it);
          if (phase == TouchPhase::Moved)
            d->touchMoved(touch, nullptr);
          else if (phase == TouchPhase::Ended)
            d->touchEnded(touch, nullptr);
          else
            d->touchCancelled(touch, nullptr);
        }
      }
      // After an erase the next touch slides into ti, so only the other branch advances: from A,
      // B, C with A swallowed, ti stays 0 and now means B.
      if (claimed && swallows) {
        remaining.erase(remaining.begin() + static_cast<long>(ti));
      } else {
        ++ti;
      }
    }
  }

  // Standard receivers get what is left, as one set.
  if (!remaining.empty()) {
    for (size_t k = targetedCount; k < orders.size(); ++k) {
      Handler* h = findHandler(standard_, orders[k]);
      if (!h) continue;
      Ptr<Ref> owner(h->delegate->touchDelegateOwner());
      TouchDelegate* d = h->delegate;
      switch (phase) {
        case TouchPhase::Began:
          d->touchesBegan(remaining, nullptr);
          break;
        case TouchPhase::Moved:
          d->touchesMoved(remaining, nullptr);
          break;
        case TouchPhase::Ended:
          d->touchesEnded(remaining, nullptr);
          break;
        case TouchPhase::Cancelled:
          d->touchesCancelled(remaining, nullptr);
          break;
      }
    }
  }

  remaining_.swap(remaining);
  snapshot_.swap(orders);
  // The count covers nested dispatches: an inner one takes it from 2 to 1 and leaves the purge to
  // the outer.
  if (--dispatching_ == 0 && needsPurge_) purge();
}

}  // namespace engine
