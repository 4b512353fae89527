// The play-through of level 9 (wood cutting): plays the level to the end through touches alone,
// looking only at the sprites on the screen.
//
// Like a child: whenever a piece of wood lies still on the ground, it carries the piece over the
// basket; otherwise it takes the saw and saws back and forth over the log until a new piece
// falls off. The piece that lies against the log is the log's own front piece, whatever has been
// cut or carried before it took over. It goes on until the level map comes, so it does not need to
// read the number on the basket and does not depend on the random seed.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase9_WoodPlayThrough();

}  // namespace autoplay
