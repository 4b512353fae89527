/*
 * Turns a level number into a screen class name and that name into a new scene, giving null at
 * whichever step finds nothing.
 */
#include "menus/level_table.h"

#include "engine/core/registry.h"

const std::array<const char*, kLevelCount> kLevelClassNames = {
    "Phase1_Wakeup",  "Phase2_Egg",
    "Phase3_Farming", "Phase4_SheepHairCut",
    "Phase5",         "Phase6_fruitCollection",
    "Phase7_Mango",   "Phase8_CowMilk",
    "Phase9_Wood",    "Phase10_HourseFeed",
    "Phase11_Cat",    "Phase12_Car",
    "Phase13_Wash",   "Phase14_GoodNight",
};

const char* levelClassName(int level) {
  if (level < 1 || level > kLevelCount) return nullptr;
  // Levels count from 1 and entries from 0, so level 14 reads entry 13.
  return kLevelClassNames[static_cast<size_t>(level - 1)];
}

engine::Ptr<engine::Scene> createLevelScene(int level) {
  const char* name = levelClassName(level);
  if (!name) return nullptr;
  const engine::ScreenRegistry::Factory* factory = engine::ScreenRegistry::find(name);
  return factory ? (*factory)() : nullptr;
}
