// The play-through of level 3 (carrot farming): plays the level to the end through touches alone,
// looking only at what is on the screen — the sprites by image, where they are, how big they are
// and whether they are shown.
//
// Like a child, it waits until a tool has come to rest, then drags it: the shovel until every
// hole marker is gone, the seed bag until every hole shows seeds, the shovel again until every
// soil heap is gone, the can until every carrot stands grown over its mound (a sprout shows only
// its top), and finally each carrot over the basket's mouth until it drops in. Each choice comes
// from what the screen shows then, so it can take over a field that a child has half done. Whatever
// does not work is simply tried again once the tool is still again, so the play-through does not
// depend on the random seed.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase3_FarmingPlayThrough();

}  // namespace autoplay
