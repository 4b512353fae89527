// Jelly-like wobbles and bounces for a touched sprite. Each runs its sequence as one action on the
// sprite and returns at once; actions already running on the sprite are left alone. Scales are
// relative to the window: sx = width / 1024, sy = height / 768, and (sx + sy) / 2 is the sprite's
// uniform rest size.
#pragma once

#include "engine/scene/sprite.h"

class MyEffect {
 public:
  // After `delay`: scale to (1.2 sx, 0.9 sy), to (0.85 sx, sy), each over t; a jump in place of
  // height 25 sy over 2t; scale to (sx, sy) over t. 5t after the delay.
  static void BouncingJelly(engine::Sprite* sprite, float t, float delay);
  // Scale to (sx, 0.4 sy) over t1, then to the uniform (sx + sy) / 2 over t2, eased back-out.
  static void SmartJelly(engine::Sprite* sprite, float t2, float t1);
  // Each over t: uniform 1.2 (sx + sy) / 2; (sx, 1.2 sy); (1.2 sx, sy); (sx, 1.2 sy); uniform
  // (sx + sy) / 2. The third argument is not used.
  static void ShakingJelly(engine::Sprite* sprite, float t, float ignored);
};
