/*
 * Swaps a tool's resting sprite for its moving one while a finger carries it. hitTest() finds an
 * index, pick() records it with the finger, follow() moves the sprite, and release() or retire()
 * ends the carry. Both endings clear held_ and finger_.
 */
#include "app/kit/swap_drag.h"

#include "engine/base/log.h"

namespace kit {

int SwapDrag::add(const Tool& tool) {
  // The shadow may be null; the other two are dereferenced later unchecked.
  if (!tool.resting || !tool.moving) {
    engine::log("swap drag: a tool without its resting or moving sprite is not added");
    return -1;
  }
  tools_.push_back(tool);
  return int(tools_.size()) - 1;
}

const SwapDrag::Tool* SwapDrag::tool(int index) const {
  // An index of -1, meaning nothing held, gives null, which makes follow() a no-op.
  return index >= 0 && size_t(index) < tools_.size() ? &tools_[size_t(index)] : nullptr;
}

int SwapDrag::hitTest(engine::Vec2 point) const {
  for (size_t i = 0; i < tools_.size(); ++i) {
    const engine::Node* r = tools_[i].resting;
    if (!r->isVisible() || !r->boundingBox().containsPoint(point)) continue;
    // A refused tool does not end the search: an overlapping later one can still match.
    if (guard_ && !guard_(int(i), r)) continue;
    return int(i);
  }
  return -1;
}

void SwapDrag::pick(int index, engine::Vec2 point, int finger) {
  const Tool* t = tool(index);
  if (!t) return;
  held_ = index;
  finger_.takeId(finger);
  t->moving->setPosition(point);
  t->resting->setVisible(false);
  if (t->shadow) t->shadow->setVisible(false);
}

const engine::Touch* SwapDrag::fingerIn(const engine::TouchSet& touches) const {
  return holding() ? finger_.in(touches) : nullptr;
}

void SwapDrag::follow(engine::Vec2 point) const {
  if (const Tool* t = tool(held_)) t->moving->setPosition(point);
}

int SwapDrag::release() {
  const int index = held_;
  const Tool* t = tool(index);
  held_ = -1;
  finger_.letGo();
  if (!t) return -1;
  t->moving->setPosition(parking_);
  t->resting->setVisible(true);
  if (t->shadow) t->shadow->setVisible(true);
  return index;
}

void SwapDrag::retire(engine::Vec2 away) {
  // The resting sprite stays invisible, so hitTest() skips this tool afterwards.
  if (const Tool* t = tool(held_)) t->moving->setPosition(away);
  held_ = -1;
  finger_.letGo();
}

}  // namespace kit
