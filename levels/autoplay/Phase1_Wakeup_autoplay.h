// The play-through of level 1 (Phase1_Wakeup): it wakes the farmer as a child would, tapping him
// again and again at an unhurried pace until he raises his hands, then waits for the level map.
// It finds the farmer, his raised hands and the trees by their images in the scene graph and reads
// only their world boxes and visibility; it taps a point of the farmer that no tree covers.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

// Seconds between the play-through's taps on the farmer: a little more than the 1.5 s in which the
// level ignores a second tap.
inline constexpr double kPhase1_WakeupTapPause = 1.7;

std::unique_ptr<engine::PlayThrough> makePhase1_WakeupPlayThrough();

}  // namespace autoplay
