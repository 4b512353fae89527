// The play-through of level 4 (Phase4_SheepHairCut): it shears the sheep as a child would. It puts
// a finger on the trimmer on its stand, keeps it down and slides the trimmer's head from one tuft
// of wool to the nearest one still on the sheep until the sheep is bare, then lifts the finger and
// waits for the level map. A tuft is still on the sheep while it stands still over the sheep's
// body; a shorn tuft flies off and lies on the grass, so the play-through can take over a sheep
// that a child has half shorn. It reads only images, world boxes and visibility.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase4_SheepHairCutPlayThrough();

}  // namespace autoplay
