/*
 * Builds each wobble as one sequence of timed scale steps relative to the window scale and hands
 * it to the sprite. The sequences end in a resting scale: in a 2048 × 768 window sx is 2 and sy is
 * 1, so BouncingJelly() ends at (2, 1), the other two at a uniform 1.5.
 */
#include "widgets/MyEffect.h"

#include "app/screen.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"

using engine::scaleTo;

namespace {

// Logs the effect's name for a null sprite; the callers then return before touching it.
bool present(engine::Sprite* sprite, const char* effect) {
  if (!sprite) engine::log("MyEffect::%s: no sprite", effect);
  return sprite != nullptr;
}

}  // namespace

void MyEffect::BouncingJelly(engine::Sprite* sprite, float t, float delay) {
  if (!present(sprite, "BouncingJelly")) return;
  const auto [sx, sy, b] = scaffold::screenScale();
  sprite->runAction(engine::seq(engine::delay(delay), scaleTo(t, 1.2f * sx, 0.9f * sy),
                                scaleTo(t, 0.85f * sx, sy),
                                engine::jumpBy(2 * t, {0, 0}, 25 * sy, 1), scaleTo(t, sx, sy)));
}

void MyEffect::SmartJelly(engine::Sprite* sprite, float t2, float t1) {
  if (!present(sprite, "SmartJelly")) return;
  const auto [sx, sy, b] = scaffold::screenScale();
  sprite->runAction(engine::seq(scaleTo(t1, sx, 0.4f * sy), engine::backOut(scaleTo(t2, b))));
}

void MyEffect::ShakingJelly(engine::Sprite* sprite, float t, float) {
  if (!present(sprite, "ShakingJelly")) return;
  const auto [sx, sy, b] = scaffold::screenScale();
  sprite->runAction(engine::seq(scaleTo(t, 1.2f * b), scaleTo(t, sx, 1.2f * sy),
                                scaleTo(t, 1.2f * sx, sy), scaleTo(t, sx, 1.2f * sy),
                                scaleTo(t, b)));
}
