// Touches and their dispatch.
//
// Standard receivers get every touch set (multi-touch). Targeted receivers get single touches:
// they claim a touch when it begins, then get its moves and its end; a swallowing receiver takes
// the touches it claimed out of the set that later receivers and the standard receivers see.
// Targeted receivers are served before standard ones; within each kind, lower priority values
// first, and among equal priorities the one registered last first.
//
// A receiver can be suspended: it keeps its place but is served nothing, and the touches it had
// claimed are let go. Adding a suspended receiver again resumes it at that place, so a receiver
// switched off and on beneath a pop-up that was registered in between stays beneath it. Only
// removal ends a registration.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Touch : public Ref {
 public:
  static Ptr<Touch> create(int id) { return Ptr<Touch>(new Touch(id)); }
  int getID() const { return id_; }
  // View coordinates: surface pixels, origin top-left, y down.
  Vec2 getLocationInView() const { return location_; }
  Vec2 getPreviousLocationInView() const { return previous_; }
  Vec2 getStartLocationInView() const { return start_; }
  // Design (GL) coordinates, origin bottom-left.
  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;

  void setTouchInfo(Vec2 viewPoint) {
    previous_ = location_;
    location_ = viewPoint;
  }
  void setStart(Vec2 viewPoint) { start_ = previous_ = location_ = viewPoint; }

 private:
  explicit Touch(int id) : id_(id) {}
  int id_;
  Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;
class Event;  // reserved; handlers receive null

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;
  // Standard (multi-touch) handlers.
  virtual void touchesBegan(const TouchSet& touches, Event* event) {}
  virtual void touchesMoved(const TouchSet& touches, Event* event) {}
  virtual void touchesEnded(const TouchSet& touches, Event* event) {}
  virtual void touchesCancelled(const TouchSet& touches, Event* event) {}
  // Targeted (single-touch) handlers; touchBegan returns true to claim the touch.
  virtual bool touchBegan(Touch* touch, Event* event) { return false; }
  virtual void touchMoved(Touch* touch, Event* event) {}
  virtual void touchEnded(Touch* touch, Event* event) {}
  virtual void touchCancelled(Touch* touch, Event* event) {}
  // The object to keep alive while the delegate is being served (usually the node itself).
  virtual Ref* touchDelegateOwner() { return nullptr; }
};

class TouchDispatcher {
 public:
  // Registers d, or resumes it at its place when it is registered and suspended (with the
  // given priority: a changed priority moves it like setPriority).
  void addStandardDelegate(TouchDelegate* d, int priority);
  void addTargetedDelegate(TouchDelegate* d, int priority, bool swallowsTouches);
  // Stops serving d until it is added again; its place is kept.
  void suspendDelegate(TouchDelegate* d);
  void removeDelegate(TouchDelegate* d);
  void removeAllDelegates();
  // Whether d is registered and not suspended: whether it is served.
  bool hasDelegate(const TouchDelegate* d) const;
  // Whether d is registered, served or suspended.
  bool isRegistered(const TouchDelegate* d) const;
  void setPriority(TouchDelegate* d, int priority);

  // Off during scene transitions.
  void setDispatchEvents(bool on) { enabled_ = on; }
  bool isDispatchEvents() const { return enabled_; }

  void dispatch(TouchPhase phase, const TouchSet& touches);
  size_t delegateCount() const { return targeted_.size() + standard_.size(); }

 private:
  struct Handler {
    TouchDelegate* delegate;
    int priority;
    uint64_t order;  // registration order; later first among equal priorities
    bool swallows;
    bool removed;
    bool suspended;
    std::vector<Touch*> claimed;
  };
  static void insert(std::vector<Handler>& list, Handler h);
  // The registered (possibly suspended) handler of d in the list, or null.
  static Handler* registration(std::vector<Handler>& list, const TouchDelegate* d);
  // Adds d to the list, or resumes its suspended registration there.
  void add(std::vector<Handler>& list, TouchDelegate* d, int priority, bool swallows);
  void purge();
  // The bookkeeping that must always hold: each list sorted by priority, at most one live
  // registration per delegate over both lists, no claimed touches on a suspended handler.
  bool listsAreSound() const;

  std::vector<Handler> targeted_;
  std::vector<Handler> standard_;
  uint64_t nextOrder_ = 0;
  int dispatching_ = 0;
  bool needsPurge_ = false;
  bool enabled_ = true;
  // Reused per dispatch, so a steady stream of touches allocates nothing.
  std::vector<Touch*> remaining_;
  std::vector<size_t> snapshot_;
  std::vector<Ptr<Ref>> keepAlive_;
};

}  // namespace engine
