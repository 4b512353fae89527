// The play-through of the level map (LevelScreen): the day of a child who plays the levels in
// their order. On the map it opens the level after the one it opened last (level 1 first, and
// level 1 again after level 14): it waits until the map stands still, pages with the Next or
// Previous button until that level's button is on the screen, and taps it. What it remembers
// between visits is only the number of the level it opened last, as a child would.
#pragma once

#include <memory>

#include "engine/core/registry.h"

namespace autoplay {

// The child's memory across visits of the map; one per day being played.
struct DayMemory {
  int lastOpened = 0;  // 0: none yet
};

std::unique_ptr<engine::PlayThrough> makeLevelScreenPlayThrough(std::shared_ptr<DayMemory> memory);

}  // namespace autoplay
