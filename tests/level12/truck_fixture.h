// Level 12 on the headless runtime: the runner's recording services, the generated asset pack and
// the game's screens and play-throughs. Tests open Phase12_Car with `goto`, drag pieces with script
// lines computed from the sprites on the screen, then read the events and the level's state.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/sprite.h"
#include "levels/Phase12_Car.h"
#include "tests/fixtures/level_test.h"

namespace trucktest {

using engine::Rect;
using engine::Vec2;

// Seconds from Truck_Call until the truck stands and touches are on, with a frame to spare.
inline constexpr double kArrival = 7.0 + 0.05;
inline constexpr const char* kArrivalEngine = "Lv12_car start.ogg";
inline constexpr const char* kDepartureEngine = "Lv12_car start.mp3";

// The home of every piece on the ground, by kind (wool, milk, mango, egg, carrot) and index.
inline const std::vector<Vec2> kHomes[5] = {
    {{158, 173}, {124, 171}, {98, 167}, {68, 167}, {52, 173}, {88, 154}, {131, 178}},
    {{233, 160},
     {262, 171},
     {270, 149},
     {296, 159},
     {325, 173},
     {358, 170},
     {342, 159},
     {310, 167}},
    {{454, 120},
     {483, 122},
     {504, 118},
     {527, 130},
     {558, 124},
     {580, 171},
     {555, 173},
     {536, 171},
     {518, 169},
     {505, 167},
     {484, 170},
     {441, 174},
     {464, 170},
     {468, 121},
     {566, 179}},
    {{669, 155}, {710, 154}, {755, 154}},
    {{844, 170},
     {857, 158},
     {872, 185},
     {893, 184},
     {911, 187},
     {931, 187},
     {952, 174},
     {932, 162},
     {906, 159},
     {880, 160}},
};
inline Vec2 home(int kind, int index) {
  return kHomes[size_t(kind - 1)].at(size_t(index));
}

class TruckTest : public pmtest::LevelTest {
 public:
  // Runs frame by frame until the sound has played since `from` (at most `limit` seconds); the
  // time it played, or -1.
  double waitForSound(std::string_view file, size_t from, double limit = 20) {
    for (int frame = 0; frame < int(limit * 60); ++frame) {
      const auto played = session->playOf(std::string(file), from);
      if (!played.is_null()) return played.value("t", 0.0);
      session->frames(1);
    }
    ADD_FAILURE() << file << " did not play within " << limit << " s";
    return -1;
  }

  // --- the level ---

  Phase12_Car* open() {
    run("goto Phase12_Car");
    Phase12_Car* level = car();
    EXPECT_NE(level, nullptr);
    return level;
  }
  // Opens the level and waits until the truck stands, ready for loading.
  Phase12_Car* openAndArrive() {
    Phase12_Car* level = open();
    wait(kArrival);
    return level;
  }
  Phase12_Car* car() const { return session->screen<Phase12_Car>(); }
  engine::ParticleSystem* smallBurst() const {
    return theParticles(car(), "Particle_Task_Complete.plist");
  }
  engine::ParticleSystem* completionBurst() const {
    return theParticles(car(), "View_Done_Particle.plist");
  }
  std::string runningScreen() const { return session->runningScreen(); }

  static void expectNear(Vec2 actual, Vec2 expected, float within = 0.5f) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
  }
  static float liftOf(int kind) { return kind == Phase12_Car::Carrot ? 70.0f : 50.0f; }

  // Where the finger ends so that a piece of the kind riding above it covers the point.
  static Vec2 fingerFor(int kind, Vec2 target) { return target - Vec2(0, liftOf(kind)); }

  // The first piece of the kind still on the ground.
  int groundPiece(int kind) const {
    for (int i = 0; i < car()->pieceCount(kind); ++i)
      if (!car()->isLoaded(kind, i)) return i;
    return -1;
  }
  // Drags the piece from its middle until it rides over the point.
  void carry(int kind, int index, Vec2 target) {
    drag(centre(car()->piece(kind, index)), fingerFor(kind, target));
  }
  // Carries one piece of the wanted kind into the truck (eggs into their free slots, in order).
  void loadOne() {
    const int kind = car()->currentKind();
    Vec2 target = centre(car()->cargoFront(kind));
    if (kind == Phase12_Car::Egg)
      for (int slot = 0; slot < 3; ++slot)
        if (!car()->eggSlotFilled(slot)) {
          target = centre(car()->eggSlot(slot));
          break;
        }
    carry(kind, groundPiece(kind), target);
  }
  // Loads the whole trip; the truck then leaves 1 s after the last drop.
  void loadTrip() {
    for (int n = car()->wantedCount(); n > 0; --n) loadOne();
  }
  // Loads the whole trip and waits until the truck sets off: the time it did.
  double loadTripAndLeave() {
    const size_t from = mark();
    loadTrip();
    return waitForSound(kDepartureEngine, from);
  }

  // A seed whose first trip asks for the kind (the draw is a pure function of the seed).
  uint64_t seedAskingFirstFor(int kind) {
    for (uint64_t seed = 1; seed < 200; ++seed) {
      startRunner(seed);
      open();
      if (car()->currentKind() == kind) return seed;
    }
    ADD_FAILURE() << "no seed below 200 asks first for kind " << kind;
    return 1;
  }

  // --- events ---

  std::vector<nlohmann::json> sounds(size_t from = 0) const {
    return session->since(from, "sound");
  }
};

}  // namespace trucktest
