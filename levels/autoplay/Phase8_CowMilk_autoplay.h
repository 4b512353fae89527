// The play-through of level 8 (Phase8_CowMilk): it milks the cow as a child would. It taps the
// teat over a bottle that is not full yet, low where the teat hangs free of the udder, waits until
// the milk has risen in the bottle, and goes on until all four bottles are full; then it waits for
// the level map. It tells the bottles apart by where they stand under the teats and reads the milk
// level from the height of the milk showing in each bottle.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

std::unique_ptr<engine::PlayThrough> makePhase8_CowMilkPlayThrough();

}  // namespace autoplay
