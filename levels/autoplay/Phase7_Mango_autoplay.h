// The play-through of level 7 (mango picking): plays the level to the end through touches alone,
// looking only at what is on the screen.
//
// Like a child, it waits while the tree slides down, then takes the ripe mangoes it can reach one
// by one and drags each into the farmer's bag; when no mango is left in reach it carries the puppy
// to the bag. Its finger goes on a part of the mango that nothing else covers (the settings gear
// hides part of one mango near the top right corner), as near the mango's middle as it can.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase7_MangoPlayThrough();

}  // namespace autoplay
