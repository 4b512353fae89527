// The play-through of level 14 (good night): plays the level to the end through touches alone,
// looking only at what is on the screen.
//
// Like a child, it takes the foods from the table one at a time and carries each to the farmer's
// mouth, holding it by its bottom-right corner as the game does, and waits while he eats. The
// bottle is carried only while milk shows in it: one that comes back empty has been drunk, whoever
// gave it. Once the foods are gone and the bottle is empty it waits until his eyes close and then
// taps him, and the night does the rest.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase14_GoodNightPlayThrough();

}  // namespace autoplay
