#include "app/game_install.h"

#include "app/GameApp.h"
#include "app/host_callbacks.h"
#include "engine/core/registry.h"
#include "engine/scene/scene.h"

// Screens join the registry as their headers appear in the tree.
#if __has_include("menus/SplashScreen.h")
#include "menus/SplashScreen.h"
#define PM_REGISTER_SplashScreen 1
#endif
#if __has_include("menus/StartScreen.h")
#include "menus/StartScreen.h"
#define PM_REGISTER_StartScreen 1
#endif
#if __has_include("menus/LevelScreen.h")
#include "menus/LevelScreen.h"
#define PM_REGISTER_LevelScreen 1
#endif
#if __has_include("levels/Phase1_Wakeup.h")
#include "levels/Phase1_Wakeup.h"
#define PM_REGISTER_Phase1_Wakeup 1
#endif
#if __has_include("levels/Phase2_Egg.h")
#include "levels/Phase2_Egg.h"
#define PM_REGISTER_Phase2_Egg 1
#endif
#if __has_include("levels/Phase3_Farming.h")
#include "levels/Phase3_Farming.h"
#define PM_REGISTER_Phase3_Farming 1
#endif
#if __has_include("levels/Phase4_SheepHairCut.h")
#include "levels/Phase4_SheepHairCut.h"
#define PM_REGISTER_Phase4_SheepHairCut 1
#endif
#if __has_include("levels/Phase5.h")
#include "levels/Phase5.h"
#define PM_REGISTER_Phase5 1
#endif
#if __has_include("levels/Phase6_fruitCollection.h")
#include "levels/Phase6_fruitCollection.h"
#define PM_REGISTER_Phase6_fruitCollection 1
#endif
#if __has_include("levels/Phase7_Mango.h")
#include "levels/Phase7_Mango.h"
#define PM_REGISTER_Phase7_Mango 1
#endif
#if __has_include("levels/Phase8_CowMilk.h")
#include "levels/Phase8_CowMilk.h"
#define PM_REGISTER_Phase8_CowMilk 1
#endif
#if __has_include("levels/Phase9_Wood.h")
#include "levels/Phase9_Wood.h"
#define PM_REGISTER_Phase9_Wood 1
#endif
#if __has_include("levels/Phase10_HourseFeed.h")
#include "levels/Phase10_HourseFeed.h"
#define PM_REGISTER_Phase10_HourseFeed 1
#endif
#if __has_include("levels/Phase11_Cat.h")
#include "levels/Phase11_Cat.h"
#define PM_REGISTER_Phase11_Cat 1
#endif
#if __has_include("levels/Phase12_Car.h")
#include "levels/Phase12_Car.h"
#define PM_REGISTER_Phase12_Car 1
#endif
#if __has_include("levels/Phase13_Wash.h")
#include "levels/Phase13_Wash.h"
#define PM_REGISTER_Phase13_Wash 1
#endif
#if __has_include("levels/Phase14_GoodNight.h")
#include "levels/Phase14_GoodNight.h"
#define PM_REGISTER_Phase14_GoodNight 1
#endif

namespace {

template <class Screen>
void registerScreen(const char* name) {
  engine::ScreenRegistry::add(name, [] { return Screen::scene(); });
}

}  // namespace

void installGame() {
#define PM_REGISTER(Class) registerScreen<Class>(#Class)
#ifdef PM_REGISTER_SplashScreen
  PM_REGISTER(SplashScreen);
#endif
#ifdef PM_REGISTER_StartScreen
  PM_REGISTER(StartScreen);
#endif
#ifdef PM_REGISTER_LevelScreen
  PM_REGISTER(LevelScreen);
#endif
#ifdef PM_REGISTER_Phase1_Wakeup
  PM_REGISTER(Phase1_Wakeup);
#endif
#ifdef PM_REGISTER_Phase2_Egg
  PM_REGISTER(Phase2_Egg);
#endif
#ifdef PM_REGISTER_Phase3_Farming
  PM_REGISTER(Phase3_Farming);
#endif
#ifdef PM_REGISTER_Phase4_SheepHairCut
  PM_REGISTER(Phase4_SheepHairCut);
#endif
#ifdef PM_REGISTER_Phase5
  PM_REGISTER(Phase5);
#endif
#ifdef PM_REGISTER_Phase6_fruitCollection
  PM_REGISTER(Phase6_fruitCollection);
#endif
#ifdef PM_REGISTER_Phase7_Mango
  PM_REGISTER(Phase7_Mango);
#endif
#ifdef PM_REGISTER_Phase8_CowMilk
  PM_REGISTER(Phase8_CowMilk);
#endif
#ifdef PM_REGISTER_Phase9_Wood
  PM_REGISTER(Phase9_Wood);
#endif
#ifdef PM_REGISTER_Phase10_HourseFeed
  PM_REGISTER(Phase10_HourseFeed);
#endif
#ifdef PM_REGISTER_Phase11_Cat
  PM_REGISTER(Phase11_Cat);
#endif
#ifdef PM_REGISTER_Phase12_Car
  PM_REGISTER(Phase12_Car);
#endif
#ifdef PM_REGISTER_Phase13_Wash
  PM_REGISTER(Phase13_Wash);
#endif
#ifdef PM_REGISTER_Phase14_GoodNight
  PM_REGISTER(Phase14_GoodNight);
#endif
#undef PM_REGISTER
  installHostCallbacks();
}

std::unique_ptr<engine::Application> createGameApp() {
  return std::make_unique<GameApp>();
}
