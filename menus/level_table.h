// The scenes the level map opens: one entry per level, in level order (entry 0 is level 1).
//
// A level that has no scene yet has a null factory; the map then leaves itself unchanged when that
// level is chosen. Each level fills in its own entry in level_table.cpp.
#pragma once

#include <array>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

using LevelSceneFactory = engine::Ptr<engine::Scene> (*)();

struct LevelSceneEntry {
  const char* className;      // the level's screen class, as the scene events name it
  LevelSceneFactory factory;  // its scene(), or null while the level does not exist
};

constexpr int kLevelCount = 14;

extern const std::array<LevelSceneEntry, kLevelCount> kLevelScenes;

// A new scene of level 1 to 14, or null for a level outside that range or without a scene.
engine::Ptr<engine::Scene> createLevelScene(int level);
