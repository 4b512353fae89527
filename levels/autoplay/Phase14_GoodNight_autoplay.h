// The play-through of level 14 (good night): plays the level to the end through touches alone,
// looking only at what is on the screen.
//
// Like a child, it takes the foods from the table one at a time and carries each to the farmer's
// mouth, holding it by its bottom-right corner as the game does, and waits while he eats. It
// remembers giving him the milk (the bottle tips at his mouth and comes back empty). Once all four
// are gone it waits until his eyes close and then taps him, and the night does the rest.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase14_GoodNightPlayThrough();

}  // namespace autoplay
