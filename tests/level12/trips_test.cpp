// The truck's trips: the kind and the count drawn for each, the drive in and the drive away with
// their engine sounds, touches off while the truck drives, the five kinds asked for once each, and
// the completion that follows the fifth departure.
#include <algorithm>
#include <set>

#include "truck_fixture.h"

namespace trucktest {
namespace {

using Kind = Phase12_Car::Kind;

// Of the five cargo sprites (and the backs of those that have one), only the wanted kind's show.
void expectOnlyCargoOf(const Phase12_Car* level, int kind) {
  for (int k = Phase12_Car::Wool; k <= Phase12_Car::Carrot; ++k) {
    EXPECT_EQ(level->cargoFront(k)->isVisible(), k == kind) << "cargo front of kind " << k;
    if (engine::Sprite* back = level->cargoBack(k)) {
      EXPECT_EQ(back->isVisible(), k == kind) << "cargo back of kind " << k;
    }
  }
}

TEST_F(TruckTest, EachTripDrawsAKindNotAskedBeforeAndACountThatFitsIt) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    startRunner(seed);
    Phase12_Car* level = open();
    std::set<int> asked;
    for (int trip = 0; trip < 5; ++trip) {
      SCOPED_TRACE(trip);
      const int kind = level->currentKind();
      ASSERT_GE(kind, Phase12_Car::Wool);
      ASSERT_LE(kind, Phase12_Car::Carrot);
      EXPECT_TRUE(asked.insert(kind).second) << "kind " << kind << " asked for twice";
      EXPECT_EQ(level->doneKinds()[size_t(trip)], kind);
      const int wanted = level->wantedCount();
      if (kind == Phase12_Car::Egg) {
        EXPECT_TRUE(wanted == 2 || wanted == 3) << wanted;
      } else {
        EXPECT_TRUE(wanted >= 3 && wanted <= 5) << wanted;
      }
      EXPECT_EQ(level->numberLabel()->getString(), std::to_string(wanted));
      expectOnlyCargoOf(level, kind);
      wait(kArrival);
      loadTripAndLeave();
      wait(7.2);
    }
    EXPECT_EQ(asked.size(), 5u);
  }
}

TEST_F(TruckTest, TheTruckDrivesInWithItsEngineAndTouchesWaitUntilItStands) {
  const size_t from = mark();
  Phase12_Car* level = open();
  EXPECT_EQ(level->truckPhase(), Phase12_Car::Arriving);
  EXPECT_FALSE(level->isTouchEnabled());
  const auto engine = session->playOf(kArrivalEngine, from);
  ASSERT_FALSE(engine.is_null());
  EXPECT_TRUE(engine.value("loop", false));
  EXPECT_EQ(level->truck()->getPositionX(), 1200.0f);

  // Half way in, the truck bumps along, its wheels turn and its exhaust smokes.
  wait(3.5);
  EXPECT_NEAR(level->truck()->getPositionX(), 600.0f, 10.0f);
  EXPECT_GT(level->truck()->getNumberOfRunningActions(), 0u);
  EXPECT_LT(level->wheels()[0]->getRotation(), -1000.0f);
  EXPECT_TRUE(level->smoke()->isActive());

  // A touch on a piece before the truck stands is not taken.
  const int kind = level->currentKind();
  const engine::Vec2 rest = home(kind, 0);
  down(centre(level->piece(kind, 0)));
  up(centre(level->piece(kind, 0)));
  EXPECT_EQ(countPlayed("Lv12_tap button.mp3", from), 0u);
  EXPECT_EQ(level->piece(kind, 0)->getPosition(), rest);

  wait(kArrival - 3.5);
  EXPECT_TRUE(level->isTouchEnabled());
  // It stops where it is when its 7 s are up: within a frame's way of the end of its drive.
  expectNear(level->truck()->getPosition(), {0, 0}, 4);
  EXPECT_EQ(level->truck()->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(level->wheels()[1]->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(level->smoke()->isActive());
  bool stopped = false;
  for (const auto& e : sounds(from))
    stopped =
        stopped || (e.value("op", "") == "stop" && e.value("id", 0u) == engine.value("id", 0u));
  EXPECT_TRUE(stopped) << "the engine stops when the truck stands";
}

TEST_F(TruckTest, AFullTruckDrivesAwayWithItsLoadAndComesBackEmptyForTheNextKind) {
  Phase12_Car* level = openAndArrive();
  const int first = level->currentKind();
  const int wanted = level->wantedCount();
  const size_t loading = mark();
  loadTrip();
  EXPECT_FALSE(level->isTouchEnabled()) << "touches go off with the last drop";
  EXPECT_EQ(level->wantedCount(), 0);
  std::vector<engine::Sprite*> loaded;
  for (int i = 0; i < level->pieceCount(first); ++i)
    if (level->isLoaded(first, i)) loaded.push_back(level->piece(first, i));
  ASSERT_EQ(loaded.size(), size_t(wanted));
  for (engine::Sprite* piece : loaded) EXPECT_EQ(piece->getParent(), level->truck());

  const size_t from = mark();
  double lastDrop = -1;  // the step feedback of the last drop
  for (const auto& e : sounds(loading))
    if (e.value("op", "") == "play" && e.value("file", "") == "particle_small.mp3")
      lastDrop = e.value("t", 0.0);
  const double departure = waitForSound(kDepartureEngine, from);
  EXPECT_NEAR(departure - lastDrop, 1.0, 1.5 / 60) << "Truck_Out 1 s after the last drop";
  EXPECT_EQ(level->truckPhase(), Phase12_Car::Leaving);
  const auto engine = session->playOf(kDepartureEngine, from);
  ASSERT_FALSE(engine.is_null());
  EXPECT_TRUE(engine.value("loop", false));

  // The load rides along, left off the screen.
  wait(3.5);
  EXPECT_NEAR(level->truck()->getPositionX(), -1000.0f, 12.0f);
  for (engine::Sprite* piece : loaded) EXPECT_LT(piece->worldBoundingBox().maxX(), 0.0f);
  wait(6.0 - 3.5);
  EXPECT_TRUE(level->isTouchEnabled());
  EXPECT_LT(level->truck()->getPositionX(), -1500.0f);

  // The next trip: a new kind, and what was delivered is gone for good.
  wait(7.2 - 6.0);
  EXPECT_EQ(level->truckPhase(), Phase12_Car::Arriving);
  EXPECT_NE(level->currentKind(), first);
  EXPECT_EQ(level->truck()->getPositionX(), 1200.0f);
  for (engine::Sprite* piece : loaded) EXPECT_GT(piece->getPositionX(), 50000.0f);
  EXPECT_EQ(countPlayed(kArrivalEngine, from), 1u);
}

TEST_F(TruckTest, TheFifthDepartureEndsTheLevelOnceWithTheCompletionBurst) {
  ASSERT_NE(openAndArrive(), nullptr);
  double lastDeparture = 0;
  for (int trip = 0; trip < 5; ++trip) {
    lastDeparture = loadTripAndLeave();
    if (trip + 1 < 5) wait(7.2 + kArrival - 1.0 / 60);
  }
  const size_t from = mark();
  const double completion = waitForSound("particle_Big1.mp3", from);
  EXPECT_NEAR(completion - lastDeparture, 1.0, 1.5 / 60);
  wait(0.05);
  EXPECT_EQ(countPlayed("particle_Big1.mp3", from), 1u);
  EXPECT_TRUE(completionBurst()->isActive());
  EXPECT_EQ(countPlayed(kArrivalEngine, from), 0u) << "no sixth trip";

  wait(2.1);
  const std::vector<std::string> scenes = session->scenes(from);
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0], "LevelScreen");
  const auto map = session->since(from, "scene")[0];
  EXPECT_NEAR(map.value("t", 0.0) - completion, 2.0, 1.5 / 60);
  // Every effect stops on the way out, before the map's own stop.
  size_t stopAlls = 0;
  for (const auto& e : sounds(from)) stopAlls += e.value("op", "") == "stopAll";
  EXPECT_GE(stopAlls, 2u);
}

}  // namespace
}  // namespace trucktest
