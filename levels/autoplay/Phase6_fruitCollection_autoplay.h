// The play-through of level 6 (fruit collection): it plays the level by touch alone, from what is
// on the screen. Like a child it taps the sky to drive the tractor on; whenever a fruit hangs in a
// tree on the screen and its box stands there too, it drags the fruit into the box (while the
// tractor is still driving that touch only drives one more step, so it simply tries again); once a
// box holds all its fruit it drags the box onto the trailer. A box that does not stay on the
// trailer, or a fruit that flies back to its tree, is tried again once it has come to rest.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase6_fruitCollectionPlayThrough();

}  // namespace autoplay
