#include "app/kit/drag_drop.h"

#include "app/kit/hint_hand.h"
#include "app/kit/voice.h"
#include "app/screen.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"

namespace kit {

int DragDrop::add(engine::Node* object) {
  if (!object) {
    engine::log("drag and drop: a missing object is not a candidate");
    return -1;
  }
  items_.push_back({object, object->getPosition()});
  return int(items_.size()) - 1;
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

int DragDrop::hitTest(engine::Vec2 point) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    engine::Node* o = items_[i].object;
    if (!o->boundingBox().containsPoint(point)) continue;
    if (guard_ && !guard_(int(i), o)) continue;
    return int(i);
  }
  return -1;
}

int DragDrop::pick(engine::Vec2 point, const Pickup& how) {
  const int hit = hitTest(point);
  if (hit < 0) return -1;
  dragged_ = hit;
  engine::Node* o = items_[size_t(hit)].object;
  if (how.hand) parkHand(how.hand);
  if (how.sound) playEffect(how.sound);
  o->stopAllActions();
  if (how.raiseZ && o->getParent()) o->getParent()->reorderChild(o, *how.raiseZ);
  anchorBeforeHold_.reset();
  if (how.holdAnchor) {
    anchorBeforeHold_ = o->getAnchorPoint();
    o->setAnchorPoint(*how.holdAnchor);
  }
  if (how.moveToPoint) o->setPosition(point);
  return hit;
}

void DragDrop::follow(engine::Vec2 point, engine::Vec2 offset) const {
  if (engine::Node* o = draggedObject())
    o->setPosition(point + scaffold::designPoint(offset.x, offset.y));
}

bool DragDrop::over(const engine::Node* target) const {
  const engine::Node* o = draggedObject();
  if (!o || !target) return false;
  if (o->getParent() == target->getParent())
    return o->boundingBox().intersectsRect(target->boundingBox());
  return o->worldBoundingBox().intersectsRect(target->worldBoundingBox());
}

bool DragDrop::covers(engine::Vec2 point) const {
  const engine::Node* o = draggedObject();
  return o && o->boundingBox().containsPoint(point);
}

void DragDrop::sendHome(float seconds) {
  engine::Node* o = draggedObject();
  const engine::Vec2 to = home(dragged_);
  dragged_ = -1;
  if (!o) return;
  o->stopAllActions();
  if (anchorBeforeHold_) o->setAnchorPoint(*anchorBeforeHold_);
  anchorBeforeHold_.reset();
  if (seconds > 0)
    o->runAction(engine::moveTo(seconds, to));
  else
    o->setPosition(to);
}

}  // namespace kit
