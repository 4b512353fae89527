// The drag-and-drop pattern of the levels: pick an object by its bounding box in a fixed order,
// let it follow the finger (freely or along one axis), drop it on a target, or send it back home
// on a miss. Riders go along with a dragged object: a second part of it whose box picks it too, or
// a companion that keeps its distance.
//
// One finger owns what it carries. The finger that picked the object holds it until that finger
// lifts or its touch is cancelled (a cancel is a lift); while something is carried other fingers
// take nothing, and their moves and lifts leave the object alone. `Finger` is that rule on its
// own, for the levels whose carried things are not candidates of a DragDrop.
//
//   // build step: the candidates in the order the level tests them
//   for (engine::Sprite* tool : tools) drag.add(tool);
//   drag.setGuard([this](int i, engine::Node*) { return !placed[i]; });
//   // touches began (point in the scene layer's space, from the set's first touch)
//   if (drag.pick(point, {.hand = hand, .sound = "P3_drag.mp3", .raiseZ = 100}, touches) >= 0) ...
//   // touches moved: only the carrying finger moves the object
//   if (const engine::Touch* finger = drag.fingerIn(touches)) {
//     drag.follow(kit::Finger::pointIn(layer, finger), {0, -80});
//     if (drag.over(spot)) { ... snap, kit::stepFeedback(...), praise ...; drag.drop(); }
//   }
//   // touches ended or cancelled: only the carrying finger lets go
//   if (drag.fingerIn(touches)) drag.sendHome(0.2f);   // 0: at once
//
//   // a basket in two parts that slides along the bottom, its catch area 10 to its right
//   const int basket = drag.add(back);
//   drag.addRider(basket, front, {}, /*picks=*/true);
//   drag.addRider(basket, catchArea, {10, 0});
//   drag.setFollowAxis(kit::DragDrop::Axis::X);
//
// Points are in the space of the candidates' parent; offsets are design units. A pick made without
// a touch set has no owner: whichever finger the next set brings first carries it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/touch/touch.h"

namespace kit {

// The finger that carries something: the one whose touch took it, until that touch ends or is
// cancelled. While it carries, touches of other fingers are not the carrier's.
class Finger {
 public:
  // The first touch of the set takes the thing; an empty set takes nothing.
  void take(const engine::TouchSet& touches);
  // The finger with this id takes the thing.
  void takeId(int id) { id_ = id; }
  void letGo() { id_ = kNone; }
  bool carrying() const { return id_ != kNone; }
  int id() const { return id_; }

  // The carrying finger's touch in the set; null when nothing is carried or that finger is not
  // in the set.
  const engine::Touch* in(const engine::TouchSet& touches) const;
  // Whether the set ends the carry: the carrying finger is in it. A level calls this from its
  // ended and its cancelled handler alike.
  bool liftedIn(const engine::TouchSet& touches) const { return in(touches) != nullptr; }

  // Where a touch is in the node's space (GL design points for a null node).
  static engine::Vec2 pointIn(const engine::Node* node, const engine::Touch* touch);

 private:
  static constexpr int kNone = -1000000;
  int id_ = kNone;
};

class DragDrop {
 public:
  // Whether the candidate may be picked now (not placed, not hidden, not busy: the level's rule).
  using Guard = std::function<bool(int index, engine::Node* object)>;

  // What a pick does besides taking the object up.
  struct Pickup {
    engine::Node* hand = nullptr;              // the hint hand: its actions stop and it is parked
    const char* sound = nullptr;               // the pick sound
    std::optional<int> raiseZ = std::nullopt;  // a new z-order for the object
    bool moveToPoint = true;             // the object (and its riders) jump to the touch point
    bool stopActions = true;             // the object's actions stop
    std::vector<engine::Node*> hands{};  // further hands or arrows, each stopped and parked
    // The anchor the object hangs from while it is carried (levels 10 and 14: its bottom-right
    // corner); a miss gives it back the anchor it had.
    std::optional<engine::Vec2> holdAnchor = std::nullopt;
  };

  // The axes along which a dragged object follows the finger. Along a held axis the object and
  // its riders keep their coordinate.
  enum class Axis { Both, X, Y };

  // Adds a candidate; its position now is its home. Returns its index.
  int add(engine::Node* object);
  void setGuard(Guard mayPick) { guard_ = std::move(mayPick); }
  // A guard for the common rule: visible and running no action.
  static bool isIdle(int index, engine::Node* object);

  size_t size() const { return items_.size(); }
  engine::Node* object(int index) const;
  engine::Vec2 home(int index) const;
  void setHome(int index, engine::Vec2 home);

  // A node that goes with candidate `index`: along the axes that follow the finger it stays
  // `offset` (design units) from the candidate whenever the candidate follows or is sent home;
  // along a held axis it keeps its coordinate. With `picks`, a point in the rider's box picks the
  // candidate as one in the candidate's own box does (tested after the candidate's box).
  void addRider(int index, engine::Node* rider, engine::Vec2 offset = {}, bool picks = false);
  void setFollowAxis(Axis axis) { axis_ = axis; }

  // The first candidate, in order, whose bounding box (or a picking rider's) holds the point and
  // that the guard lets through; -1 for none.
  int hitTest(engine::Vec2 point) const;
  // A hit test that takes the object up: the hands are stopped and parked, the sound plays, the
  // object's actions stop, it may be raised, and it moves to the point (each as `how` says). The
  // index, or -1.
  int pick(engine::Vec2 point, const Pickup& how);
  // The same pick by the first touch of the set, whose finger then owns the object. While an
  // object is carried nothing is picked (-1).
  int pick(engine::Vec2 point, const Pickup& how, const engine::TouchSet& touches);

  bool dragging() const { return dragged_ >= 0; }
  // The touch of the finger that carries the dragged object: the owner's touch in the set, or the
  // set's first touch for an object picked without an owner; null when nothing is carried or the
  // owner is not in the set.
  const engine::Touch* fingerIn(const engine::TouchSet& touches) const;
  int dragged() const { return dragged_; }
  engine::Node* draggedObject() const { return object(dragged_); }

  // The dragged object goes to the point plus the offset along the axes that follow the finger;
  // its riders go with it.
  void follow(engine::Vec2 point, engine::Vec2 offset = {}) const;
  // Whether the dragged object's box intersects the target's box.
  bool over(const engine::Node* target) const;
  // Whether the dragged object's box holds a point of its parent's space.
  bool covers(engine::Vec2 point) const;

  // A successful drop: the record is cleared (the level snaps and marks the object; a hold anchor
  // stays as it is).
  void drop() {
    dragged_ = -1;
    owner_.letGo();
    anchorBeforeHold_.reset();
  }
  // A miss: the record is cleared and the object goes back home, by a move of `seconds` or at
  // once, its riders with it; their actions are stopped first, and a hold anchor gives way to the
  // anchor it had.
  void sendHome(float seconds = 0);

 private:
  struct Rider {
    engine::Node* node;
    engine::Vec2 offset;  // design units
    bool picks;
  };
  struct Item {
    engine::Node* object;
    engine::Vec2 home;
    std::vector<Rider> riders;
  };
  bool holds(const Item& item, engine::Vec2 point) const;
  // The record's invariant: the dragged index is -1 or a candidate's, and a carrying finger or a
  // saved anchor exist only while something is dragged.
  bool recordHolds() const;
  // `node` to `to` along the axes that follow the finger, at once or by a move of `seconds`.
  void place(engine::Node* node, engine::Vec2 to, float seconds = 0) const;
  void placeRiders(const Item& item, engine::Vec2 at, float seconds = 0) const;

  std::vector<Item> items_;
  Guard guard_;
  Axis axis_ = Axis::Both;
  int dragged_ = -1;
  Finger owner_;  // carrying nothing while the object was picked without a touch set
  std::optional<engine::Vec2> anchorBeforeHold_;
};

}  // namespace kit
