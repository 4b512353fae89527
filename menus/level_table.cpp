#include "menus/level_table.h"

#include "levels/Phase1_Wakeup.h"
#include "levels/Phase2_Egg.h"
#include "levels/Phase3_Farming.h"

// Fill in a level's factory with its class's scene(), e.g. `&Phase4_SheepHairCut::scene`, and
// include its header above.
const std::array<LevelSceneEntry, kLevelCount> kLevelScenes = {{
    {"Phase1_Wakeup", &Phase1_Wakeup::scene},
    {"Phase2_Egg", &Phase2_Egg::scene},
    {"Phase3_Farming", &Phase3_Farming::scene},
    {"Phase4_SheepHairCut", nullptr},
    {"Phase5", nullptr},
    {"Phase6_fruitCollection", nullptr},
    {"Phase7_Mango", nullptr},
    {"Phase8_CowMilk", nullptr},
    {"Phase9_Wood", nullptr},
    {"Phase10_HourseFeed", nullptr},
    {"Phase11_Cat", nullptr},
    {"Phase12_Car", nullptr},
    {"Phase13_Wash", nullptr},
    {"Phase14_GoodNight", nullptr},
}};

engine::Ptr<engine::Scene> createLevelScene(int level) {
  if (level < 1 || level > kLevelCount) return nullptr;
  LevelSceneFactory factory = kLevelScenes[static_cast<size_t>(level - 1)].factory;
  return factory ? factory() : nullptr;
}
