// The levels the level map opens: one screen class name per level, in level order (entry 0 is
// level 1). The scenes themselves are built through the engine's screen registry, which the
// game's installation fills; the map knows the levels only by name.
#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

constexpr int kLevelCount = 14;

extern const std::array<const char*, kLevelCount> kLevelClassNames;

// The screen class of level 1 to 14, or null outside that range.
const char* levelClassName(int level);

// A new scene of level 1 to 14 from the screen registry, or null for a level outside that range or
// one that is not registered.
engine::Ptr<engine::Scene> createLevelScene(int level);
