// The farm in front of the farmer's house, shared by the first level (the night, waking him) and
// the last (the day, putting him to bed): skies, landscape, trees, house, sun and moon, the sky's
// particles, the two hens and the farmer lying at his door.
//
// A level builds the farm once through a FarmScene and says how its farm differs with a FarmLook
// row: which sky shows, where the sun and moon stand, whether the snoring runs and whether the
// hens' eyes are open. What the level then does with the farm (waking, feeding, nightfall) is its
// own.
//
//   farm_.build(this, farm::kNightFarm);   // the objects, in table order, then the look's changes
//   farm_.createHen(this, farm::kNightFarm);
//   farm_.createcharacter(this);
//   if (farm_.wobbleTreeAt(point)) return;  // a tree took the touch
//
// Positions are design units placed at (x · sx, y · sy); every sprite and particle system is
// scaled by (sx, sy).
#pragma once

#include <array>
#include <cstdint>

#include "engine/actions/actions.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace farm {

// The objects the farm makes from its scene table, in table order.
enum class Obj : uint8_t {
  NightSky,
  Landscape,
  DaySky,
  Tree3,
  Tree1,
  Tree2,
  HouseFront,
  HouseBack,
  Ground,
  ShineA,
  ShineB,
  Moon,
  SunRays,
  Sun,
  Clouds,
  Snore1,
  Snore2,
  Snore3,
  Stars,
  Count,
};

// How a level's farm differs from the night of the wake-up.
struct FarmLook {
  bool daytime;        // the day sky shows; the night sky waits invisible and faded out
  engine::Vec2 sunAt;  // the sun and its rays
  engine::Vec2 moonAt;
  int moonZ;
  bool snoring;  // false: the three snore systems stop at once
  std::array<const char*, 2> henEyes;
};

inline constexpr FarmLook kNightFarm{
    .daytime = false,
    .sunAt = {-204, 366},
    .moonAt = {233, 622},
    .moonZ = 0,
    .snoring = true,
    .henEyes = {"Phase1_eye_close.png", "phase1_hen2_close.png"},
};

inline constexpr FarmLook kDayFarm{
    .daytime = true,
    .sunAt = {233, 622},
    .moonAt = {-233, 366},
    .moonZ = 1,
    .snoring = false,
    .henEyes = {"Phase1_eye_open.png", "phase1_hen2_open.png"},
};

inline constexpr std::array<const char*, 2> kHenEyesOpen = kDayFarm.henEyes;
inline constexpr std::array<const char*, 2> kHenEyesClosed = kNightFarm.henEyes;

// The farmer's eyes, left and right.
inline constexpr std::array<const char*, 2> kFarmerEyesOpen = {"phase1_char1_eyeop_L.png",
                                                               "phase1_char1_eyeop_R.png"};
inline constexpr std::array<const char*, 2> kFarmerEyesClosed = {"phase1_char1_eyecl_L.png",
                                                                 "phase1_char1_eyecl_R.png"};

// Seconds between two twinkles of the shines.
inline constexpr float kShineEvery = 3.0f;

class FarmScene {
 public:
  // The scene objects on the level layer, in table order, then the look's differences: the skies,
  // the sun and moon (the moon pulsing and drifting), the shines placed at random in the sky and
  // stopped, the hens' snoring made small, the snoring stopped in daytime.
  void build(engine::Layer* level, const FarmLook& look);
  // The two hens, each a breathing layer of parts at z-order 3, their eyes as the look has them.
  void createHen(engine::Layer* level, const FarmLook& look);
  // The farmer lying at his door: the body group (body, hanging and raised hands) and the
  // breathing head group, both plain layers at z-order 3, eyes closed.
  void createcharacter(engine::Layer* level);

  // Both shines move to a new random place in the sky and restart.
  void shineParticle();
  // The first tree, in the order tree 1, 2, 3, whose box holds the point and that is not wobbling
  // already wobbles; false when no tree took the touch.
  bool wobbleTreeAt(engine::Vec2 point);
  // The moon's endless pulse and drift.
  void startMoonLoops();
  // The moon's actions stop, it moves to the point over 1.0 s and its pulse and drift start again.
  void moveMoon(engine::Vec2 to);
  void setHenEyes(const std::array<const char*, 2>& images);

  engine::Node* object(Obj which) const { return objects_[static_cast<size_t>(which)]; }
  engine::Sprite* sprite(Obj which) const;
  engine::ParticleSystem* particles(Obj which) const;
  engine::Layer* hen(int index) const { return hens_[static_cast<size_t>(index)]; }
  engine::Sprite* henEye(int index) const { return henEyes_[static_cast<size_t>(index)]; }
  engine::Layer* bodyGroup() const { return bodyGroup_; }
  engine::Layer* headGroup() const { return headGroup_; }
  engine::Sprite* farmerBody() const { return farmerBody_; }
  engine::Sprite* leftHand() const { return leftHand_; }
  engine::Sprite* rightHand() const { return rightHand_; }
  engine::Sprite* leftRaisedHand() const { return leftRaisedHand_; }
  engine::Sprite* rightRaisedHand() const { return rightRaisedHand_; }
  engine::Sprite* leftEye() const { return leftEye_; }
  engine::Sprite* rightEye() const { return rightEye_; }

 private:
  std::array<engine::Node*, static_cast<size_t>(Obj::Count)> objects_{};
  std::array<engine::Layer*, 2> hens_{};
  std::array<engine::Sprite*, 2> henEyes_{};
  engine::Layer* bodyGroup_ = nullptr;
  engine::Layer* headGroup_ = nullptr;
  engine::Sprite* farmerBody_ = nullptr;
  engine::Sprite* leftHand_ = nullptr;
  engine::Sprite* rightHand_ = nullptr;
  engine::Sprite* leftRaisedHand_ = nullptr;
  engine::Sprite* rightRaisedHand_ = nullptr;
  engine::Sprite* leftEye_ = nullptr;
  engine::Sprite* rightEye_ = nullptr;
};

// --- shared by the levels on the farm ---

// For ever: to `angle` in 1.0 s and back to 0° in 1.0 s.
engine::Ptr<engine::RepeatForever> swingForever(float angle);
// For ever: the y scale to `top` in 1.0 s and back to 1 in 1.0 s.
engine::Ptr<engine::RepeatForever> breatheForever(float top);

}  // namespace farm
