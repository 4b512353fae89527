// Level 1 scenarios: the night scene as built, the four taps that wake the farmer (at least 1.5 s
// apart), the trees that wobble, the morning, the completion that runs once and the 2.0 s from the
// completion to the level map.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/actions/actions.h"
#include "engine/particles/particle_system.h"
#include "menus/SettingPanal.h"
#include "platform/common/scene_dump.h"
#include "wakeup_fixture.h"

namespace wakeuptest {
namespace {

using engine::Vec2;

constexpr float kNear = 6;  // design units a drifting or bobbing node may be off its spot

// --- the night ---

TEST_F(WakeupTest, TheNightStartsWithSnoringAndTheSleepyLine) {
  EXPECT_EQ(played(), (std::vector<std::string>{kSnoring, kSleepy}));
  const nlohmann::json snoring = session->playOf(kSnoring);
  EXPECT_TRUE(snoring["loop"].get<bool>());
  EXPECT_FALSE(session->playOf(kSleepy)["loop"].get<bool>());
}

TEST_F(WakeupTest, TheSceneIsBuiltInLayers) {
  struct Row {
    const char* file;  // a picture, or a particle description
    int z;
  };
  const Row rows[] = {
      {"phase1_ipad_bg-01.png", 0},  {"phase1_ipad_bg-02.png", 2}, {"phase1_day_bg03.png", 0},
      {"Phase1_tree_obj-01.png", 2}, {"phase1_moon.png", 0},       {"phase1_sun.png", 0},
      {"snooz1.plist", 10},          {"acfuelOverload.plist", 10}, {"phase1_ground_obj-03.png", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    const bool particles = std::string_view(row.file).ends_with(".plist");
    engine::Node* node = nullptr;
    if (particles) {
      const auto all = particlesOf(row.file);
      ASSERT_FALSE(all.empty());
      node = all.front();
    } else {
      node = shown(row.file);
    }
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParent(), level);
    EXPECT_EQ(node->getZOrder(), row.z);
  }
  // The night sky stays behind the day sky, which waits invisible and faded out (0.01 s fade).
  frames(2);
  EXPECT_LT(shown("phase1_ipad_bg-01.png")->orderOfArrival(),
            shown("phase1_day_bg03.png")->orderOfArrival());
  EXPECT_FALSE(shown("phase1_day_bg03.png")->isVisible());
  EXPECT_EQ(shown("phase1_day_bg03.png")->getOpacity(), 0);
  EXPECT_EQ(shown("phase1_ipad_bg-01.png")->getOpacity(), 255);
  // The sun waits off the screen; the moon pulses and drifts over the farm.
  expectNear(shown("phase1_sun.png")->getPosition(), {-204, 366}, 0);
  expectNear(shown("phase1_sun-ray.png")->getPosition(), {-204, 366}, 0);
  expectNear(shown("phase1_moon.png")->getPosition(), {233, 622}, kNear);
  EXPECT_EQ(shown("phase1_moon.png")->getNumberOfRunningActions(), 2u);
  // The hint hand bobs over the farmer from the start.
  engine::Sprite* hand = hintHand();
  ASSERT_NE(hand, nullptr);
  EXPECT_TRUE(hand->isVisible());
  EXPECT_EQ(hand->getImageName(), "General_Indication Hand.png");
  EXPECT_EQ(hand->getZOrder(), 20);
  EXPECT_FLOAT_EQ(hand->getPositionX(), 547);
  EXPECT_GE(hand->getPositionY(), 287 - 4);  // the bob's easing dips a little below its spot
  EXPECT_LE(hand->getPositionY(), 287 + 14);
  EXPECT_TRUE(hand->boundingBox().intersectsRect(farmerBody()->boundingBox()));
  // Hands hang and eyes are shut.
  EXPECT_TRUE(leftHand()->isVisible());
  EXPECT_FALSE(leftRaisedHand()->isVisible());
  EXPECT_FALSE(rightRaisedHand()->isVisible());
  EXPECT_EQ(level->leftEye()->getImageName(), "phase1_char1_eyecl_L.png");
  EXPECT_EQ(level->henEye(0)->getImageName(), "Phase1_eye_close.png");
  EXPECT_EQ(level->henEye(1)->getImageName(), "phase1_hen2_close.png");
  // The farmer snores big, the hens small; the stars twinkle; the shines wait for their timer.
  EXPECT_NE(snores()[0]->getStartSize(), 3);
  EXPECT_EQ(snores()[1]->getStartSize(), 3);
  EXPECT_EQ(snores()[2]->getEndSize(), 3);
  EXPECT_TRUE(stars()->isActive());
  EXPECT_EQ(stars()->getPositionType(), engine::PositionType::Grouped);
  EXPECT_FALSE(shines()[0]->isActive());
  EXPECT_FALSE(shines()[1]->isActive());
}

TEST_F(WakeupTest, ShinesTwinkleAtRandomPlacesInTheSkyEveryThreeSeconds) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    open(seed);
    std::vector<Vec2> before;
    for (engine::ParticleSystem* shine : shines()) {
      const Vec2 at = shine->getPosition();
      EXPECT_GE(at.x, 0);
      EXPECT_LT(at.x, 1000);
      EXPECT_GE(at.y, 500);
      EXPECT_LT(at.y, 700);
      before.push_back(at);
    }
    EXPECT_NE(before[0], before[1]);
    for (int round = 0; round < 2; ++round) {
      wait(3.0);
      for (size_t i = 0; i < 2; ++i) {
        engine::ParticleSystem* shine = shines()[i];
        EXPECT_TRUE(shine->isActive());
        const Vec2 at = shine->getPosition();
        EXPECT_GE(at.y, 550);
        EXPECT_LT(at.y, 700);
        EXPECT_LT(at.x, 1000);
        EXPECT_NE(at, before[i]);
        before[i] = at;
      }
    }
  }
}

// --- waking up ---

TEST_F(WakeupTest, FourTapsAtLeastOneAndAHalfSecondsApartWakeTheFarmer) {
  struct Stage {
    std::vector<std::string> lines;
    Vec2 moon;
  };
  const Stage stages[] = {
      {{kLazy, kEmotion1}, {323, 671}},
      {{kEmotion2}, {455, 709}},
      {{kEmotion3, kComeOn}, {605, 716}},
      {{kVeryGood, kRooster}, {1200, 518}},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("tap " + std::to_string(i + 1));
    const size_t from = mark();
    tap(farmer());
    EXPECT_EQ(level->stage(), i + 1);
    EXPECT_TRUE(level->isBusy());
    wait(1.1);
    std::vector<std::string> heard = played(from);
    if (i == 3) heard.resize(2);  // the completion follows the morning
    EXPECT_EQ(heard, stages[i].lines);
    // The moon has arrived and goes on pulsing and drifting.
    expectNear(shown("phase1_moon.png")->getPosition(), stages[i].moon, kNear);
    EXPECT_EQ(shown("phase1_moon.png")->getNumberOfRunningActions(), 2u);
    wait(0.5);
    EXPECT_FALSE(level->isBusy());
  }
  EXPECT_EQ(level->stage(), 4) << "four accepted taps";
}

TEST_F(WakeupTest, QuickTapsWithinTheBusyTimeCountAsOne) {
  const size_t from = mark();
  for (int i = 0; i < 4; ++i) {
    tap(farmer());
    wait(0.3);
  }
  // Taps at 0, 0.33, 0.67 and 1.0 s: only the first counts.
  EXPECT_EQ(level->stage(), 1);
  EXPECT_EQ(played(from), (std::vector<std::string>{kLazy, kEmotion1}));
  wait(0.2);  // 1.53 s after the first: still busy for a frame or so
  wait(0.1);
  const size_t later = mark();
  tap(farmer());
  EXPECT_EQ(level->stage(), 2);
  EXPECT_EQ(played(later), (std::vector<std::string>{kEmotion2}));
}

TEST_F(WakeupTest, EachTapShakesTheHeadAndSometimesTheHands) {
  struct Shake {
    float headAt02, headAt04;  // head angle 0.2 s and 0.4 s after the tap
    bool hands;
  };
  const Shake shakes[] = {{2, 0, true}, {2, -2, false}, {2, -2, true}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("tap " + std::to_string(i + 1));
    tap(farmer());  // the tap's second frame has run
    // 0.2 s after the touch began.
    frames(11);
    EXPECT_NEAR(headGroup()->getRotation(), shakes[i].headAt02, 0.3);
    if (shakes[i].hands) {
      EXPECT_LT(leftHand()->getRotation(), -13);
      EXPECT_GT(rightHand()->getRotation(), 13);
    } else {
      EXPECT_GE(leftHand()->getRotation(), -2.01f);
      EXPECT_LE(rightHand()->getRotation(), 2.01f);
    }
    frames(12);
    EXPECT_NEAR(headGroup()->getRotation(), shakes[i].headAt04, 0.3);
    // The head's breathing was stopped with the first shake.
    wait(1.2);
    EXPECT_EQ(headGroup()->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(headGroup()->getRotation(), 0, 0.01);
  }
}

TEST_F(WakeupTest, TheHintHidesOnATapAndReturnsFourSecondsAfterTheLastOne) {
  engine::Sprite* hand = hintHand();
  tap(farmer());
  EXPECT_FALSE(hand->isVisible());
  wait(2.0);
  tap(farmer());  // the pending hint starts over
  wait(3.0);      // 5 s after the first tap, 3 s after the second
  EXPECT_FALSE(hand->isVisible());
  wait(1.1);
  EXPECT_TRUE(hand->isVisible());

  // After the fourth tap it does not come back.
  wakeOnce();
  tap(farmer());
  EXPECT_EQ(level->stage(), 4);
  EXPECT_FALSE(hand->isVisible());
  EXPECT_FALSE(level->isScheduled(&Phase1_Wakeup::ShowHint));
}

TEST_F(WakeupTest, TouchEndLogsThePoint) {
  const size_t from = mark();
  tap({300, 150});
  EXPECT_TRUE(session->logged("POSX*300,POSY*150", from));
}

// --- trees ---

TEST_F(WakeupTest, TreesWobbleWhenTapped) {
  for (const char* image :
       {"Phase1_tree_obj-01.png", "Phase1_tree_obj-02.png", "Phase1_tree_obj-03.png"}) {
    engine::Sprite* tree = shown(image);
    SCOPED_TRACE(tree->getImageName());
    const engine::Rect box = tree->boundingBox();
    const size_t from = mark();
    tap({box.midX(), box.minY() + box.size.height * 0.3f});
    EXPECT_EQ(tree->getNumberOfRunningActions(), 1u);
    frames(6);  // 0.1 s: on its way to the uniform 1.06
    EXPECT_GT(tree->getScaleX(), 1.03f);
    EXPECT_GT(tree->getScaleY(), 1.03f);
    wait(0.5);
    EXPECT_EQ(tree->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(tree->getScaleX(), 1);
    EXPECT_FLOAT_EQ(tree->getScaleY(), 1);
    EXPECT_TRUE(played(from).empty());
    EXPECT_EQ(level->stage(), 0);
  }
}

TEST_F(WakeupTest, ATreeOverTheFarmerTakesTheTapUntilItIsWobbling) {
  engine::Sprite* tree = shown("Phase1_tree_obj-03.png");
  const Vec2 spot = farmer();
  tree->setPosition(spot.x, spot.y - 20);  // anchored at its foot: it now covers the farmer
  ASSERT_TRUE(tree->boundingBox().containsPoint(spot));

  const size_t from = mark();
  tap(spot);
  EXPECT_EQ(tree->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(level->stage(), 0);
  EXPECT_TRUE(played(from).empty());

  // Still wobbling: the tree is passed over and the farmer gets the tap.
  tap(spot);
  EXPECT_EQ(level->stage(), 1);
  EXPECT_EQ(played(from), (std::vector<std::string>{kLazy, kEmotion1}));
}

// --- the morning ---

TEST_F(WakeupTest, TheFourthTapBringsTheMorning) {
  for (int i = 0; i < 3; ++i) wakeOnce();
  EXPECT_TRUE(level->isScheduled(&Phase1_Wakeup::shineParticle));
  const size_t from = mark();
  tap(farmer());

  // At once: eyes open, hands up, snoring particles off, blinking on, the shines' timer gone.
  EXPECT_EQ(level->henEye(0)->getImageName(), "Phase1_eye_open.png");
  EXPECT_EQ(level->henEye(1)->getImageName(), "phase1_hen2_open.png");
  EXPECT_TRUE(leftRaisedHand()->isVisible());
  EXPECT_TRUE(rightRaisedHand()->isVisible());
  EXPECT_FALSE(leftHand()->isVisible());
  EXPECT_FALSE(rightHand()->isVisible());
  ASSERT_EQ(snores().size(), 3u);
  for (engine::ParticleSystem* snore : snores()) EXPECT_FALSE(snore->isActive());
  EXPECT_FALSE(level->isScheduled(&Phase1_Wakeup::shineParticle));
  EXPECT_TRUE(level->isScheduled(&Phase1_Wakeup::EyeBlinking));
  EXPECT_TRUE(shown("phase1_day_bg03.png")->isVisible());

  // The snoring loop was stopped by its id.
  const nlohmann::json snoring = session->playOf(kSnoring);
  ASSERT_TRUE(snoring.is_object());
  bool snoringStopped = false;
  for (const auto& e : session->since(from, "sound"))
    snoringStopped = snoringStopped || (e["op"] == "stop" && e["id"] == snoring["id"]);
  EXPECT_TRUE(snoringStopped);

  // A second later the sun is up and the day has replaced the night; the double blink is over.
  wait(1.1);
  expectNear(shown("phase1_sun.png")->getPosition(), {233, 622}, 0.01f);
  expectNear(shown("phase1_sun-ray.png")->getPosition(), {233, 622}, 0.01f);
  EXPECT_EQ(shown("phase1_day_bg03.png")->getOpacity(), 255);
  EXPECT_EQ(shown("phase1_ipad_bg-01.png")->getOpacity(), 0);
  EXPECT_EQ(level->leftEye()->getImageName(), "phase1_char1_eyeop_L.png");
  EXPECT_EQ(level->rightEye()->getImageName(), "phase1_char1_eyeop_R.png");
}

TEST_F(WakeupTest, AfterTheMorningTheFarmerIsSilentButTreesStillWobble) {
  for (int i = 0; i < 4; ++i) wakeOnce();  // 1.6 s after the morning
  const size_t from = mark();
  tap(farmer());
  EXPECT_TRUE(played(from).empty());
  EXPECT_EQ(level->stage(), 4);

  engine::Sprite* tree = shown("Phase1_tree_obj-02.png");
  tap(middleOf(tree));
  EXPECT_EQ(tree->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(played(from).empty());
}

// --- the completion ---

int completionBursts(const engine::Node* level) {
  int n = 0;
  for (const auto& child : level->getChildren()) {
    if (const auto* p = dynamic_cast<const engine::ParticleSystem*>(child.get())) {
      nlohmann::json fields = nlohmann::json::object();
      fields = platform::ownFields(*p);
      if (fields.value("image", "") == "View_Done_Particle.plist") ++n;
    }
  }
  return n;
}

TEST_F(WakeupTest, TheCompletionRunsOnceAndTheMapFollowsTwoSecondsLater) {
  for (int i = 0; i < 3; ++i) wakeOnce();
  const size_t from = mark();
  tap(farmer());
  wait(0.6);
  const nlohmann::json sparkle = session->playOf(kSparkle, from);
  ASSERT_TRUE(sparkle.is_object());
  EXPECT_NEAR(sparkle["t"].get<double>() - session->playOf(kRooster, from)["t"].get<double>(), 0.5,
              0.02);
  EXPECT_EQ(completionBursts(level), 1);
  EXPECT_EQ(played(from),
            (std::vector<std::string>{kVeryGood, kRooster, kSparkle}));  // no "weldone.mp3"

  // A second call changes nothing: no sound, no burst, no earlier or second way out.
  level->ViewDone();
  EXPECT_EQ(completionBursts(level), 1);
  EXPECT_EQ(played(from).size(), 3u);

  const double done = sparkle["t"].get<double>();
  run("at " + std::to_string(done + 1.95));
  EXPECT_EQ(session->screen<Phase1_Wakeup>(), level);
  EXPECT_TRUE(session->scenes(from).empty());
  run("at " + std::to_string(done + 2.05));
  const auto scenes = session->since(from, "scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0]["name"], "LevelScreen");
  EXPECT_NEAR(scenes[0]["t"].get<double>() - done, 2.0, 0.02);
  wait(3.0);
  EXPECT_EQ(session->scenes(from).size(), 1u);
}

TEST_F(WakeupTest, LeavingThroughTheSettingsPanelStopsNothingByItself) {
  SettingPanal* panel = nullptr;
  for (const auto& child : level->getChildren())
    if (auto* p = dynamic_cast<SettingPanal*>(child.get())) panel = p;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getZOrder(), 10000);
  const size_t from = mark();
  panel->Menu();
  frames(2);
  EXPECT_EQ(session->scenes(from), std::vector<std::string>{"LevelScreen"});
  std::vector<std::string> ops;
  for (const auto& e : session->since(from, "sound")) ops.push_back(e.value("op", ""));
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front(), "stopAll");  // the level map's, not a stop of the snoring by the level
}

// The level map's first button opens the level.
TEST_F(WakeupTest, TheFirstLevelButtonOfTheMapOpensTheLevel) {
  startRunner(1);
  Current_Level = 1;    // the map opens on the page of the level played last
  First_Scroll = true;  // without its first-visit scroll
  run("goto LevelScreen\nwait 1.5");
  std::optional<engine::Rect> button;
  std::function<void(const engine::Node*)> find = [&](const engine::Node* node) {
    nlohmann::json fields = nlohmann::json::object();
    fields = platform::ownFields(*node);
    if (fields.value("image", "") == "Lv_Level_1.png") button = node->worldBoundingBox();
    for (const auto& child : node->getChildren()) find(child.get());
  };
  find(engine::Director::instance().getRunningScene());
  ASSERT_TRUE(button.has_value());
  const size_t from = mark();
  tap({button->midX(), button->midY()});
  wait(0.6);
  EXPECT_EQ(session->scenes(from), std::vector<std::string>{"Phase1_Wakeup"});
  EXPECT_NE(session->screen<Phase1_Wakeup>(), nullptr);
}

}  // namespace
}  // namespace wakeuptest
