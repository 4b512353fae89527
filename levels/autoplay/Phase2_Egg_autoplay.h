// The play-through of level 2 (Phase2_Egg): it plays the level by touch alone, as a child would,
// from what is on the screen: it puts a finger on the basket and keeps it there, and slides the
// basket under the egg that will land first; between eggs it waits under the hen nearest to the
// basket. It finds the basket, the eggs and the hens by their images in the scene graph and reads
// only their world boxes.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase2_EggPlayThrough();

}  // namespace autoplay
