// The play-through of level 10 (horse feeding): it plays the level by touch alone, from what is on
// the screen. While the little board shows a number above 0 it drags a bundle of grass from the
// heap to the horse's lips, trying the next bundle and a slightly different hold when a bundle
// comes back uneaten (the horse is still chewing); once the board shows 0 it taps the horse, first
// to send it to the trough and then, standing there, to let it drink.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase10_HourseFeedPlayThrough();

}  // namespace autoplay
