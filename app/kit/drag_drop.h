// The drag-and-drop pattern of the levels: pick an object by its bounding box in a fixed order,
// let it follow the finger, drop it on a target, or send it back home on a miss.
//
//   // build step: the candidates in the order the level tests them
//   for (engine::Sprite* bowl : bowls) drag.add(bowl);
//   drag.setGuard([this](int i, engine::Node*) { return !placed[i]; });
//   // touches began (point in the scene layer's space)
//   if (drag.pick(point, {.hand = hand, .sound = "Lv11_tap button.mp3", .raiseZ = 100}) >= 0) ...
//   // touches moved
//   drag.follow(point, {0, -80});
//   if (drag.over(spot)) { ... snap, kit::stepFeedback(...), praise ...; drag.drop(); }
//   // touches ended
//   drag.sendHome(0.2f);   // 0: at once
//
// Points are in the space of the candidates' parent; offsets are design units.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace kit {

class DragDrop {
 public:
  // Whether the candidate may be picked now (not placed, not hidden, not busy: the level's rule).
  using Guard = std::function<bool(int index, engine::Node* object)>;

  // What a pick does besides taking the object up.
  struct Pickup {
    engine::Node* hand = nullptr;              // the hint hand: its actions stop and it is parked
    const char* sound = nullptr;               // the pick sound
    std::optional<int> raiseZ = std::nullopt;  // a new z-order for the object
    bool moveToPoint = true;                   // the object jumps to the touch point
    // The anchor the object hangs from while it is carried (levels 10 and 14: its bottom-right
    // corner); a miss gives it back the anchor it had.
    std::optional<engine::Vec2> holdAnchor = std::nullopt;
  };

  // Adds a candidate; its position now is its home. Returns its index.
  int add(engine::Node* object);
  void setGuard(Guard mayPick) { guard_ = std::move(mayPick); }
  // A guard for the common rule: visible and running no action.
  static bool isIdle(int index, engine::Node* object);

  size_t size() const { return items_.size(); }
  engine::Node* object(int index) const;
  engine::Vec2 home(int index) const;
  void setHome(int index, engine::Vec2 home);

  // The first candidate, in order, whose bounding box holds the point and that the guard lets
  // through; -1 for none.
  int hitTest(engine::Vec2 point) const;
  // A hit test that takes the object up: the hand is stopped and parked, the sound plays, the
  // object's actions stop, it may be raised, and it moves to the point. The index, or -1.
  int pick(engine::Vec2 point, const Pickup& how);

  bool dragging() const { return dragged_ >= 0; }
  int dragged() const { return dragged_; }
  engine::Node* draggedObject() const { return object(dragged_); }

  // The dragged object goes to the point plus the offset.
  void follow(engine::Vec2 point, engine::Vec2 offset = {}) const;
  // Whether the dragged object's box intersects the target's box.
  bool over(const engine::Node* target) const;
  // Whether the dragged object's box holds a point of its parent's space.
  bool covers(engine::Vec2 point) const;

  // A successful drop: the record is cleared (the level snaps and marks the object).
  void drop() { dragged_ = -1; }
  // A miss: the record is cleared and the object goes back home, by a move of `seconds` or at
  // once; its actions are stopped first, and a hold anchor gives way to the anchor it had.
  void sendHome(float seconds = 0);

 private:
  struct Item {
    engine::Node* object;
    engine::Vec2 home;
  };
  std::vector<Item> items_;
  Guard guard_;
  int dragged_ = -1;
  std::optional<engine::Vec2> anchorBeforeHold_;
};

}  // namespace kit
