// The play-through of level 11 (cats): plays the level to the end through touches alone, looking
// only at what is on the screen.
//
// Like a child, it takes a bowl from the shelf and brings it down before a hungry cat: under the
// cat's face, on the cat's shadow on the floor. A cat with a bowl before it has been fed (or is
// drinking), and a cat that has hopped away is no longer there; when every cat it can see has its
// bowl, it waits for the level to end.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase11_CatPlayThrough();

}  // namespace autoplay
