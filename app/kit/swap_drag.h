// Tools that rest in their places and are swapped, while carried, for a second sprite that follows
// the finger: the resting sprite and its shadow hide, the moving sprite comes to the touch point,
// and on release the moving sprite is parked and the resting one shows again. A tool that has done
// its job for good is retired instead: its moving sprite goes away and the resting one stays
// hidden.
//
// One finger carries one tool (the kit's Finger rule): the finger that picked the tool is
// remembered, and while it holds the tool the other fingers' touches are the level's to ignore
// (fingerIn() finds the holder; a cancelled touch of the holder lets go like a lift).
//
//   // build step: the tools in the order the level tests them
//   for (const auto& t : tools) swap.add({.resting = t.tool, .shadow = t.shadow, .moving =
//   t.move}); swap.setGuard([](int, const engine::Node* resting) { return resting->getOpacity() ==
//   255; }); swap.setParking(P(100000, 100000));
//   // touches began
//   if (swap.holding()) return;
//   if (int i = swap.hitTest(point); i >= 0) swap.pick(i, point, touches.front()->getID());
//   // touches moved / ended
//   if (const engine::Touch* finger = swap.fingerIn(touches)) { swap.follow(...); swap.release(); }
//
// Points are in the space of the tools' parent.
#pragma once

#include <functional>
#include <vector>

#include "app/kit/drag_drop.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/touch/touch.h"

namespace kit {

class SwapDrag {
 public:
  struct Tool {
    engine::Node* resting = nullptr;  // tested for the pick, hidden while carried
    engine::Node* shadow = nullptr;   // optional; hidden and shown with the resting sprite
    engine::Node* moving = nullptr;   // follows the finger
  };
  // Whether the tool may be picked now, beyond being visible (the level's rule).
  using Guard = std::function<bool(int index, const engine::Node* resting)>;

  // Adds a tool; its index, or -1 (with a log line) when a sprite is missing.
  int add(const Tool& tool);
  void setGuard(Guard mayPick) { guard_ = std::move(mayPick); }
  // Where a released moving sprite goes.
  void setParking(engine::Vec2 parked) { parking_ = parked; }

  size_t size() const { return tools_.size(); }

  // The first tool, in order, whose resting sprite's box holds the point, that is visible and that
  // the guard lets through; -1 for none.
  int hitTest(engine::Vec2 point) const;
  // Takes the tool up: its moving sprite to the point, the resting sprite and its shadow hidden.
  // `finger` is the id of the touch that holds it from now on.
  void pick(int index, engine::Vec2 point, int finger);

  bool holding() const { return held_ >= 0; }
  // The tool being carried, or -1.
  int held() const { return held_; }
  // The touch of the holding finger in the set; null when no tool is held or that finger is not
  // in the set.
  const engine::Touch* fingerIn(const engine::TouchSet& touches) const;

  // The carried moving sprite goes to the point.
  void follow(engine::Vec2 point) const;
  // Let go: the moving sprite is parked, the resting sprite and its shadow show again. The index of
  // the tool let go, or -1 when none was held.
  int release();
  // The carried tool is done for good: its moving sprite goes to `away`, the resting sprite and
  // its shadow stay hidden, and nothing is held any more.
  void retire(engine::Vec2 away);

 private:
  const Tool* tool(int index) const;

  std::vector<Tool> tools_;
  Guard guard_;
  engine::Vec2 parking_{100000, 100000};
  int held_ = -1;
  Finger finger_;
};

}  // namespace kit
