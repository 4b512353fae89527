/*
 * Keeps one record of the current drag: the candidate's index, the finger that owns it and the
 * anchor it had before the hold. A pick runs the hit test over the candidates and fills the
 * record, follow() moves the object and its riders while the record stands, and sendHome() clears
 * it and puts them back. Follow and rider moves go through one placing step that applies the axis
 * setting. Touch points are used as given, while offsets are design units scaled at each use.
 */
#include "app/kit/drag_drop.h"

#include "app/kit/hint_hand.h"
#include "app/kit/voice.h"
#include "app/screen.h"
#include "engine/actions/actions.h"
#include "engine/base/assert.h"
#include "engine/base/log.h"

namespace kit {

// --- the carrying finger ---

void Finger::take(const engine::TouchSet& touches) {
  // An empty set, or one whose first touch is null, leaves the id as it was; it does not let go.
  if (!touches.empty() && touches.front()) id_ = touches.front()->getID();
}

const engine::Touch* Finger::in(const engine::TouchSet& touches) const {
  if (!carrying()) return nullptr;
  for (const engine::Touch* touch : touches)
    if (touch && touch->getID() == id_) return touch;
  return nullptr;
}

engine::Vec2 Finger::pointIn(const engine::Node* node, const engine::Touch* touch) {
  if (!touch) return {};
  const engine::Vec2 gl = touch->getLocation();
  return node ? node->convertToNodeSpace(gl) : gl;
}

// --- drag and drop ---

int DragDrop::add(engine::Node* object) {
  if (!object) {
    engine::log("drag and drop: a missing object is not a candidate");
    return -1;
  }
  // An index is given only to an object that is really added. If the second of three objects is
  // null, the third gets index 1, so callers should keep the returned index instead of counting
  // their own calls.
  items_.push_back({object, object->getPosition(), {}});
  return int(items_.size()) - 1;
}

void DragDrop::addRider(int index, engine::Node* rider, engine::Vec2 offset, bool picks) {
  // The range check also catches the -1 that add() returns for a missing object.
  if (!rider || index < 0 || size_t(index) >= items_.size()) {
    engine::log("drag and drop: a rider needs a node and a candidate");
    return;
  }
  items_[size_t(index)].riders.push_back({rider, offset, picks});
}

bool DragDrop::isIdle(int, engine::Node* object) {
  return object && object->isVisible() && object->getNumberOfRunningActions() == 0;
}

engine::Node* DragDrop::object(int index) const {
  return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].object : nullptr;
}

engine::Vec2 DragDrop::home(int index) const {
  return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].home : engine::Vec2{};
}

void DragDrop::setHome(int index, engine::Vec2 home) {
  if (index >= 0 && size_t(index) < items_.size()) items_[size_t(index)].home = home;
}

bool DragDrop::recordHolds() const {
  if (dragged_ < -1 || dragged_ >= int(items_.size())) return false;
  // An owner or a saved anchor without a dragged object breaks the record, so code that sets
  // dragged_ back to -1 must clear both as well.
  return dragging() || (!owner_.carrying() && !anchorBeforeHold_);
}

bool DragDrop::holds(const Item& item, engine::Vec2 point) const {
  if (item.object->boundingBox().containsPoint(point)) return true;
  for (const Rider& r : item.riders)
    if (r.picks && r.node->boundingBox().containsPoint(point)) return true;
  return false;
}

int DragDrop::hitTest(engine::Vec2 point) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    engine::Node* o = items_[i].object;
    if (!holds(items_[i], point)) continue;
    // The guard is asked only about candidates whose box holds the point. One that it refuses does
    // not block the search: a later candidate under the same point can still be picked.
    if (guard_ && !guard_(int(i), o)) continue;
    return int(i);
  }
  return -1;
}

void DragDrop::place(engine::Node* node, engine::Vec2 to, float seconds) const {
  const engine::Vec2 now = node->getPosition();
  // A held axis takes the node's own present coordinate. With Axis::X, a node at (300, 60) sent to
  // (310, 0) goes to (310, 60).
  if (axis_ == Axis::X) to.y = now.y;
  if (axis_ == Axis::Y) to.x = now.x;
  if (seconds > 0)
    node->runAction(engine::moveTo(seconds, to));
  else
    node->setPosition(to);
}

void DragDrop::placeRiders(const Item& item, engine::Vec2 at, float seconds) const {
  for (const Rider& r : item.riders) {
    // A timed move must not compete with an action already running on the rider. Placing at once,
    // as each follow step does, leaves the rider's actions running.
    if (seconds > 0) r.node->stopAllActions();
    place(r.node, at + scaffold::designPoint(r.offset.x, r.offset.y), seconds);
  }
}

int DragDrop::pick(engine::Vec2 point, const Pickup& how, const engine::TouchSet& touches) {
  if (dragging() || touches.empty()) return -1;
  const int hit = pick(point, how);
  // The owner is taken after the inner pick, because that pick lets go of any owner; the other
  // order would lose the finger.
  if (hit >= 0) owner_.take(touches);
  return hit;
}

const engine::Touch* DragDrop::fingerIn(const engine::TouchSet& touches) const {
  if (!dragging()) return nullptr;
  if (owner_.carrying()) return owner_.in(touches);
  return touches.empty() ? nullptr : touches.front();
}

int DragDrop::pick(engine::Vec2 point, const Pickup& how) {
  PM_ASSERT(recordHolds());
  const int hit = hitTest(point);
  if (hit < 0) return -1;
  dragged_ = hit;
  owner_.letGo();
  engine::Node* o = items_[size_t(hit)].object;
  if (how.hand) parkHand(how.hand);
  for (engine::Node* h : how.hands)
    if (h) parkHand(h);
  if (how.sound) playEffect(how.sound);
  if (how.stopActions) o->stopAllActions();
  if (how.raiseZ && o->getParent()) o->getParent()->reorderChild(o, *how.raiseZ);
  // Without a hold anchor in this pick the saved one must be empty, or sendHome() would give the
  // object an anchor from an earlier drag.
  anchorBeforeHold_.reset();
  if (how.holdAnchor) {
    anchorBeforeHold_ = o->getAnchorPoint();
    o->setAnchorPoint(*how.holdAnchor);
  }
  if (how.moveToPoint) {
    place(o, point);
    // The riders are placed from the position the object really got, which differs from the point
    // when an axis is held.
    placeRiders(items_[size_t(hit)], o->getPosition());
  }
  return hit;
}

void DragDrop::follow(engine::Vec2 point, engine::Vec2 offset) const {
  PM_ASSERT(recordHolds());
  engine::Node* o = draggedObject();
  if (!o) return;
  place(o, point + scaffold::designPoint(offset.x, offset.y));
  placeRiders(items_[size_t(dragged_)], o->getPosition());
}

bool DragDrop::over(const engine::Node* target) const {
  const engine::Node* o = draggedObject();
  if (!o || !target) return false;
  // Boxes of nodes under one parent share a space and compare directly; otherwise both are taken
  // to world space first.
  if (o->getParent() == target->getParent())
    return o->boundingBox().intersectsRect(target->boundingBox());
  return o->worldBoundingBox().intersectsRect(target->worldBoundingBox());
}

bool DragDrop::covers(engine::Vec2 point) const {
  const engine::Node* o = draggedObject();
  return o && o->boundingBox().containsPoint(point);
}

void DragDrop::sendHome(float seconds) {
  PM_ASSERT(recordHolds());
  engine::Node* o = draggedObject();
  // The index is kept in a local because the record is cleared before the item is looked up.
  const int index = dragged_;
  dragged_ = -1;
  owner_.letGo();
  if (!o) return;
  const Item& item = items_[size_t(index)];
  o->stopAllActions();
  if (anchorBeforeHold_) o->setAnchorPoint(*anchorBeforeHold_);
  anchorBeforeHold_.reset();
  // The home is where the object stood when it was added, whichever axes follow the finger.
  if (seconds > 0)
    o->runAction(engine::moveTo(seconds, item.home));
  else
    o->setPosition(item.home);
  // Riders still go through place(), so unlike the object they keep their coordinate along a held
  // axis.
  placeRiders(item, item.home, seconds);
}

}  // namespace kit
