/*
 * Fills the engine's registries with factories for the game's screens and builds the application
 * object. Each screen is stored under its class name as a lambda around its scene(), and a level
 * also puts a play-through factory in the autoplay registry under that same name. The map screen
 * is registered by hand because its play-through needs memory that outlives a single run. The
 * settings panel goes to the scaffold as a factory too, so levels can add it without including its
 * class.
 */
#include "game/game_install.h"

#include "app/host_callbacks.h"
#include "app/screen.h"
#include "engine/core/registry.h"
#include "game/GameApp.h"
#include "levels/Phase10_HourseFeed.h"
#include "levels/Phase11_Cat.h"
#include "levels/Phase12_Car.h"
#include "levels/Phase13_Wash.h"
#include "levels/Phase14_GoodNight.h"
#include "levels/Phase1_Wakeup.h"
#include "levels/Phase2_Egg.h"
#include "levels/Phase3_Farming.h"
#include "levels/Phase4_SheepHairCut.h"
#include "levels/Phase5.h"
#include "levels/Phase6_fruitCollection.h"
#include "levels/Phase7_Mango.h"
#include "levels/Phase8_CowMilk.h"
#include "levels/Phase9_Wood.h"
#include "levels/autoplay/LevelScreen_autoplay.h"
#include "levels/autoplay/Phase10_HourseFeed_autoplay.h"
#include "levels/autoplay/Phase11_Cat_autoplay.h"
#include "levels/autoplay/Phase12_Car_autoplay.h"
#include "levels/autoplay/Phase13_Wash_autoplay.h"
#include "levels/autoplay/Phase14_GoodNight_autoplay.h"
#include "levels/autoplay/Phase1_Wakeup_autoplay.h"
#include "levels/autoplay/Phase2_Egg_autoplay.h"
#include "levels/autoplay/Phase3_Farming_autoplay.h"
#include "levels/autoplay/Phase4_SheepHairCut_autoplay.h"
#include "levels/autoplay/Phase5_autoplay.h"
#include "levels/autoplay/Phase6_fruitCollection_autoplay.h"
#include "levels/autoplay/Phase7_Mango_autoplay.h"
#include "levels/autoplay/Phase8_CowMilk_autoplay.h"
#include "levels/autoplay/Phase9_Wood_autoplay.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"
#include "menus/SplashScreen.h"
#include "menus/StartScreen.h"

namespace {

using PlayThroughFactory = std::unique_ptr<engine::PlayThrough> (*)();

// The template turns a class into a factory: the lambda captures nothing and calls Screen::scene()
// when it is run, so registering a screen builds no scene here.
template <class Screen>
void registerScreen(const char* name) {
  engine::ScreenRegistry::add(name, [] { return Screen::scene(); });
}

// A level is a screen with a play-through under the same class name.
template <class Level>
void registerLevel(const char* name, PlayThroughFactory playThrough) {
  // Both registries get the same name, and that shared string is what ties a level to its
  // play-through. A new level needs one registerLevel call below with its class, its name and its
  // factory.
  registerScreen<Level>(name);
  engine::AutoplayRegistry::add(name, playThrough);
}

}  // namespace

// The one place that knows every screen: the others reach each other by class name.
void installGame() {
  // The first three are plain screens; of these, LevelScreen alone gets a play-through, in a
  // separate call.
  registerScreen<SplashScreen>("SplashScreen");
  registerScreen<StartScreen>("StartScreen");
  registerScreen<LevelScreen>("LevelScreen");
  // On the map, the play-through opens the levels one after the other, all day long.
  engine::AutoplayRegistry::add("LevelScreen", [day = std::make_shared<autoplay::DayMemory>()] {
    // The DayMemory is created once, when the lambda is made, and shared by pointer. Play-throughs
    // made later by this lambda therefore see what earlier ones recorded, instead of starting the
    // day afresh.
    return autoplay::makeLevelScreenPlayThrough(day);
  });
  // The settings panel that every level adds.
  scaffold::setLevelPanel([] { return engine::Ptr<engine::Node>(SettingPanal::create()); });

  registerLevel<Phase1_Wakeup>("Phase1_Wakeup", autoplay::makePhase1_WakeupPlayThrough);
  registerLevel<Phase2_Egg>("Phase2_Egg", autoplay::makePhase2_EggPlayThrough);
  registerLevel<Phase3_Farming>("Phase3_Farming", autoplay::makePhase3_FarmingPlayThrough);
  registerLevel<Phase4_SheepHairCut>("Phase4_SheepHairCut",
                                     autoplay::makePhase4_SheepHairCutPlayThrough);
  registerLevel<Phase5>("Phase5", autoplay::makePhase5PlayThrough);
  registerLevel<Phase6_fruitCollection>("Phase6_fruitCollection",
                                        autoplay::makePhase6_fruitCollectionPlayThrough);
  registerLevel<Phase7_Mango>("Phase7_Mango", autoplay::makePhase7_MangoPlayThrough);
  registerLevel<Phase8_CowMilk>("Phase8_CowMilk", autoplay::makePhase8_CowMilkPlayThrough);
  registerLevel<Phase9_Wood>("Phase9_Wood", autoplay::makePhase9_WoodPlayThrough);
  registerLevel<Phase10_HourseFeed>("Phase10_HourseFeed",
                                    autoplay::makePhase10_HourseFeedPlayThrough);
  registerLevel<Phase11_Cat>("Phase11_Cat", autoplay::makePhase11_CatPlayThrough);
  registerLevel<Phase12_Car>("Phase12_Car", autoplay::makePhase12_CarPlayThrough);
  registerLevel<Phase13_Wash>("Phase13_Wash", autoplay::makePhase13_WashPlayThrough);
  registerLevel<Phase14_GoodNight>("Phase14_GoodNight", autoplay::makePhase14_GoodNightPlayThrough);

  // GameApp installs the callbacks again at launch; doing it here puts the handler in place before
  // the application starts.
  installHostCallbacks();
}

// The options are moved through to GameApp, which keeps them until applicationDidFinishLaunching
// applies them.
std::unique_ptr<engine::Application> createGameApp(LaunchOptions options) {
  return std::make_unique<GameApp>(std::move(options));
}
