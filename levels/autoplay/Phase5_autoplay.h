// The play-through of level 5 (pig bath): plays the level to the end through touches alone,
// looking only at the sprites on the screen.
//
// Like a child it waits until things stand still, then: drags the next dirty pig from the row up
// into the tub; takes whichever tool is bright (the one to use now) and rubs it back and forth
// over the whole pig in the tub, row by row, until the tool goes back to its place by itself;
// and waits for the clean pig to jump away. The same sweep works for the soap, the shower and the
// towel, so the play-through does not depend on the random seed.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase5PlayThrough();

}  // namespace autoplay
