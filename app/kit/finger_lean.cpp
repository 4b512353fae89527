/*
 * Every lean is computed from the rest position stored when the part was added, not from where the
 * part stands, so repeated moves never add up and a return needs no undoing.
 */
#include "app/kit/finger_lean.h"

#include "engine/base/log.h"

namespace kit {

void FingerLean::add(engine::Node* part, const FingerLeanRow& row) {
  if (!part) {
    engine::log("finger lean: level %d has no %s to lean", row.level, row.part);
    return;
  }
  parts_.push_back({part, part->getPosition(), row.factor, row.stopsOnReturn});
}

void FingerLean::towards(engine::Vec2 point) const {
  for (const Leaning& p : parts_) p.node->setPosition(p.rest + (point - p.rest) * p.factor);
}

void FingerLean::backToRest() const {
  for (const Leaning& p : parts_) {
    // Stopped before the reset, because a move still running would carry the part off its rest
    // again.
    if (p.stopsOnReturn) p.node->stopAllActions();
    p.node->setPosition(p.rest);
  }
}

}  // namespace kit
