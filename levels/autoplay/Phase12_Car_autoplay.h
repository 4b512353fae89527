// The play-through of level 12 (loading the truck): plays the level to the end through touches
// alone, looking only at what is on the screen.
//
// Like a child, it waits until the truck stands still on the screen, looks at the sack on its
// cargo bed to see which kind it wants, and carries pieces of that kind from the ground sack into
// the truck, one after the other, until the truck drives off. Eggs go to a free place on the egg
// tray, away from the eggs already lying there. A piece that does not drop comes home by itself
// and is simply carried again.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase12_CarPlayThrough();

}  // namespace autoplay
