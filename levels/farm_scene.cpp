/*
 * Builds the farm that levels play on: sky, landscape, trees, moon and sun, the two hens and the
 * farmer, each from constant tables in design coordinates, and starts their idle loops. build()
 * makes the scenery and fills objects_, through which sprite() and particles() find things again;
 * shineParticle(), wobbleTreeAt() and moveMoon() use those results unchecked, so build() must run
 * first. createHen() and createcharacter() do not need build() and add their own layers to the
 * level. The FarmLook passed in decides day or night, where sun and moon stand, the hens' eyes and
 * whether there is snoring.
 */
#include "levels/farm_scene.h"

#include <iterator>

#include "app/screen.h"
#include "engine/base/random.h"

using namespace engine;

namespace farm {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// --- the scene ---

enum class Make : uint8_t { Sprite, Particles, GroupedParticles };

struct SceneObject {
  Obj obj;
  Make make;
  scaffold::SpriteRow row;  // a particle system's row names its description file
};

// Every object of the farm, in the order it is made. The sky, moon and sun sit at z-order 0 behind
// the landscape and the trees; the snoring and the stars float above all.
constexpr SceneObject kScene[] = {
    {Obj::NightSky, Make::Sprite, {"phase1_ipad_bg-01.png", {512, 384}, kCentre, 0}},
    {Obj::Landscape, Make::Sprite, {"phase1_ipad_bg-02.png", {512, 384}, kCentre, 2}},
    {Obj::DaySky, Make::Sprite, {"phase1_day_bg03.png", {512, 384}, kCentre, 0}},
    {Obj::Tree3, Make::Sprite, {"Phase1_tree_obj-03.png", {792, 391}, kBottom, 2}},
    {Obj::Tree1, Make::Sprite, {"Phase1_tree_obj-01.png", {936, 383}, kBottom, 2}},
    {Obj::Tree2, Make::Sprite, {"Phase1_tree_obj-02.png", {108, 398}, kBottom, 2}},
    {Obj::HouseFront, Make::Sprite, {"Phase1_home_house-front.png", {547, 359}, kCentre, 2}},
    {Obj::HouseBack, Make::Sprite, {"Phase1_home_house-back.png", {132, 429}, kCentre, 2}},
    {Obj::Ground, Make::Sprite, {"phase1_ground_obj-03.png", {512, 384}, kCentre, 2}},
    {Obj::ShineA, Make::GroupedParticles, {"avilableLevelShines.plist", {}, kCentre, 0}},
    {Obj::ShineB, Make::GroupedParticles, {"avilableLevelShines.plist", {}, kCentre, 0}},
    {Obj::Moon, Make::Sprite, {"phase1_moon.png", {233, 622}, kCentre, 0}},
    {Obj::SunRays, Make::Sprite, {"phase1_sun-ray.png", {-204, 366}, kCentre, 0}},
    {Obj::Sun, Make::Sprite, {"phase1_sun.png", {-204, 366}, kCentre, 0}},
    {Obj::Clouds, Make::GroupedParticles, {"Cloud_Particle.plist", {1300, 650}, kCentre, 0}},
    {Obj::Snore1, Make::Particles, {"snooz1.plist", {539, 415}, kCentre, 10}},
    {Obj::Snore2, Make::Particles, {"snooz1.plist", {870, 329}, kCentre, 10}},
    {Obj::Snore3, Make::Particles, {"snooz1.plist", {949, 266}, kCentre, 10}},
    {Obj::Stars, Make::GroupedParticles, {"acfuelOverload.plist", {658, 710}, kCentre, 10}},
};
// Catches an object added to Obj without a row here. It cannot catch a repeated one, which would
// overwrite its own slot and leave another object's slot unfilled.
static_assert(std::size(kScene) == static_cast<size_t>(Obj::Count));

// The hens' snoring is smaller than the farmer's.
constexpr float kHenSnoreSize = 3;
// The sky that waits for its turn fades out at once.
constexpr float kSkyWaitFade = 0.01f;

// Shines twinkle at random places in the sky: x in [0, 1000), y from kShineLow (when the farm is
// built) or kShineLowLater (at each twinkle) up to 700.
constexpr uint32_t kShineWidth = 1000;
constexpr uint32_t kShineLow = 500;
constexpr uint32_t kShineLowLater = 550;
constexpr uint32_t kShineTop = 700;

// low must stay below kShineTop, or the remainder is taken by zero or by a wrapped number. From
// kShineLow the height is 500 + (0 to 199), so 500 to 699; from kShineLowLater it is 550 to 699.
Vec2 randomShinePlace(uint32_t low) {
  const uint32_t x = randomU32() % kShineWidth;
  const uint32_t y = low + randomU32() % (kShineTop - low);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// Seconds that moveMoon takes to bring the moon to its new place.
constexpr float kMoonMove = 1.0f;
constexpr float kMoonPulse = 1.03f;
// An offset, not a place: the moon drifts this far, 5 design units in all, and back again.
constexpr Vec2 kMoonDrift{-3, 4};

// Seconds for each of the five steps of a tree's wobble, half a second in all.
constexpr float kWobbleStep = 0.1f;
constexpr float kWobble = 1.06f;

// --- the hens ---

constexpr int kHenZ = 3;

struct HenPart {
  scaffold::SpriteRow row;  // no image: the hen's eye, as the look has it
  float swing = 0;          // turns to this angle and back, 1.0 s each, for ever (0: still)
};

struct HenRow {
  Vec2 pivot;    // the layer's anchor point, as a fraction of the window
  float breath;  // y scale at the top of a breath
  std::array<HenPart, 6> parts;
};

// Each hen needs exactly one part without an image: that part becomes the eye that setHenEyes
// changes later. The rows are matched by index with the look's henEyes.
constexpr HenRow kHens[] = {
    {{0.8f, 0.3f},
     1.03f,
     {{{{"Phase1_obj-04.png", {859, 263}}},
       {{"Phase1_obj-05.png", {839, 280}, {1.0f, 0.5f}}, -10},
       {{"Phase1_obj-03.png", {857, 283}}},
       {{"Phase1_obj-02.png", {856, 315}}},
       {{nullptr, {857, 325}, kCentre}, 0},
       {{"Phase1_obj-06.png", {869, 285}, {0.0f, 0.5f}}, 10}}}},
    {{0.85f, 0.2f},
     1.02f,
     {{{{"phase1_hen2_obj-05.png", {941, 179}}},
       {{"phase1_hen2_obj-04.png", {951, 220}}},
       {{"phase1_hen2_obj-01.png", {931, 253}}},
       {{"phase1_hen2_obj-02.png", {946, 206}, {0.0f, 0.5f}}, 7},
       {{"phase1_hen2_obj-03.png", {979, 233}, {0.0f, 0.5f}}},
       {{nullptr, {933, 261}, {0.0f, 0.5f}}, 0}}}},
};

// --- the farmer ---

constexpr int kFarmerZ = 3;
constexpr Vec2 kHeadPivot{0.5f, 0.4f};
constexpr float kHeadBreath = 1.03f;
constexpr float kIdleHandSwing = 2;  // degrees, left hand negative

constexpr scaffold::SpriteRow kBody{"phase1_char1_obj-01.png", {501, 330}, kCentre};
constexpr scaffold::SpriteRow kHead{"phase1_char1_obj-02.png", {503, 345}, {0.5f, 0.0f}};
constexpr scaffold::SpriteRow kLeftHand{"phase1_char1_hand_L.png", {480, 341}, {1.0f, 1.0f}};
constexpr scaffold::SpriteRow kRightHand{"phase1_char1_hand_R.png", {523, 342}, {0.0f, 1.0f}};
constexpr scaffold::SpriteRow kLeftRaised{"phase1_char1_handup_L.png", {492, 335}, {1.0f, 0.0f}};
constexpr scaffold::SpriteRow kRightRaised{"phase1_char1_handup_R.png", {510, 331}, {0.0f, 0.0f}};
constexpr scaffold::SpriteRow kLeftEye{"phase1_char1_eyecl_L.png", {497, 383}, {1.0f, 1.0f}};
constexpr scaffold::SpriteRow kRightEye{"phase1_char1_eyecl_R.png", {517, 383}, {1.0f, 1.0f}};

}  // namespace

// Both turns go to absolute angles, so the swing cannot creep however long it runs. It comes back
// to 0, so it suits only nodes that rest unturned. One round takes 2 seconds.
Ptr<RepeatForever> swingForever(float angle) {
  return forever(seq(rotateTo(1.0f, angle), rotateTo(1.0f, 0)));
}

// Sets the x scale to 1 and brings y back to 1, so it suits only nodes whose resting scale is 1,
// such as the layers of the hens and the head. A sprite with a scale of its own would lose it,
// which is why the moon has its own loop built on the screen scale.
Ptr<RepeatForever> breatheForever(float top) {
  return forever(seq(scaleTo(1.0f, 1.0f, top), scaleTo(1.0f, 1.0f, 1.0f)));
}

// Null when the object is of the other kind, a particle system here or a sprite in particles(), so
// ask by the kind given in kScene.
Sprite* FarmScene::sprite(Obj which) const {
  return dynamic_cast<Sprite*>(object(which));
}

ParticleSystem* FarmScene::particles(Obj which) const {
  return dynamic_cast<ParticleSystem*>(object(which));
}

void FarmScene::build(Layer* level, const FarmLook& look) {
  for (const SceneObject& object : kScene) {
    // A copy, since the table is constant and the look may change the place.
    scaffold::SpriteRow row = object.row;
    // The sun and its rays take the same place and so stay together; the table's places for them
    // and for the moon are not used.
    if (object.obj == Obj::Sun || object.obj == Obj::SunRays) row.at = look.sunAt;
    if (object.obj == Obj::Moon) row.at = look.moonAt, row.z = look.moonZ;
    Node* node = nullptr;
    if (object.make == Make::Sprite) {
      node = scaffold::addRow(level, row);
    } else {
      ParticleSystem* system = level->addChild(ParticleSystem::create(row.image), row.z);
      if (object.make == Make::GroupedParticles) system->setPositionType(PositionType::Grouped);
      scaffold::scaleToFit(system, row.fit);
      system->setPosition(scaffold::designPoint(row.at));
      node = system;
    }
    // Stored by its Obj value, not by its row, so the order of the table can change without
    // breaking the lookups.
    objects_[static_cast<size_t>(object.obj)] = node;
  }

  // The other sky waits, invisible and faded out.
  Sprite* waiting = sprite(look.daytime ? Obj::NightSky : Obj::DaySky);
  // Visibility and opacity are separate: hidden now, and already faded out once it is made
  // visible, so that it can fade in rather than appear at full strength.
  waiting->setVisible(false);
  waiting->runAction(fadeOut(kSkyWaitFade));
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) {
    particles(shine)->setPosition(scaffold::designPoint(randomShinePlace(kShineLow)));
    // The shines are placed but kept quiet until shineParticle restarts them.
    particles(shine)->stopSystem();
  }
  // Snore1 is the farmer's and keeps the size from its description file. Giving the start and the
  // end the same size keeps the hens' from growing or shrinking in flight.
  for (Obj snore : {Obj::Snore2, Obj::Snore3}) {
    particles(snore)->setStartSize(kHenSnoreSize);
    particles(snore)->setEndSize(kHenSnoreSize);
  }
  if (!look.snoring)
    for (Obj snore : {Obj::Snore1, Obj::Snore2, Obj::Snore3}) particles(snore)->stopSystem();
  // Must come after the loop above, since it looks the moon up in objects_.
  startMoonLoops();
}

void FarmScene::shineParticle() {
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) {
    // Moved before the restart, so that the new twinkle begins at the new place.
    particles(shine)->setPosition(scaffold::designPoint(randomShinePlace(kShineLowLater)));
    particles(shine)->resetSystem();
  }
}

// Makes both hens, each on a layer of its own. The breath runs on the layer, so all six parts
// stretch together about the hen's pivot, while the swinging parts turn on their own within it.
void FarmScene::createHen(Layer* level, const FarmLook& look) {
  for (size_t i = 0; i < std::size(kHens); ++i) {
    const HenRow& row = kHens[i];
    Layer* hen = level->addChild(Layer::create(), kHenZ);
    hen->setAnchorPoint(row.pivot);
    hens_[i] = hen;
    for (const HenPart& part : row.parts) {
      const bool eye = part.row.image == nullptr;
      scaffold::SpriteRow shown = part.row;
      // The table has no image for the eye; it must be filled in from the look before the sprite
      // is made.
      if (eye) shown.image = look.henEyes[i];
      Sprite* sprite = scaffold::addRow(hen, shown);
      if (part.swing != 0) sprite->runAction(swingForever(part.swing));
      if (eye) henEyes_[i] = sprite;
    }
    hen->runAction(breatheForever(row.breath));
  }
}

// Changes the picture on the existing eye sprites, which keep their place and go on breathing with
// the hen. An eye that has not been made is skipped.
void FarmScene::setHenEyes(const std::array<const char*, 2>& images) {
  for (size_t i = 0; i < henEyes_.size(); ++i)
    if (henEyes_[i]) henEyes_[i]->setTexture(images[i]);
}

// Splits the farmer over two layers so that the breath stretches only the head and the eyes, while
// body and hands keep their size. Both pairs of hands are made at once, the raised ones hidden, so
// a change of pose only needs to switch visibility.
void FarmScene::createcharacter(Layer* level) {
  bodyGroup_ = level->addChild(Layer::create(), kFarmerZ);
  headGroup_ = level->addChild(Layer::create(), kFarmerZ);
  headGroup_->setAnchorPoint(kHeadPivot);
  headGroup_->runAction(breatheForever(kHeadBreath));

  farmerBody_ = scaffold::addRow(bodyGroup_, kBody);
  scaffold::addRow(headGroup_, kHead);
  leftHand_ = scaffold::addRow(bodyGroup_, kLeftHand);
  // Opposite signs make the two hands swing as mirror images, in step because both loops start
  // together.
  leftHand_->runAction(swingForever(-kIdleHandSwing));
  rightHand_ = scaffold::addRow(bodyGroup_, kRightHand);
  rightHand_->runAction(swingForever(kIdleHandSwing));
  leftRaisedHand_ = scaffold::addRow(bodyGroup_, kLeftRaised);
  leftRaisedHand_->setVisible(false);
  rightRaisedHand_ = scaffold::addRow(bodyGroup_, kRightRaised);
  rightRaisedHand_->setVisible(false);
  leftEye_ = scaffold::addRow(headGroup_, kLeftEye);
  rightEye_ = scaffold::addRow(headGroup_, kRightEye);
}

// Starts at most one tree and returns whether it did. The point is compared with each tree's
// bounding box, so it must be in the coordinates of the trees' parent. Where boxes overlap, Tree1
// is tried before Tree2 and Tree3.
bool FarmScene::wobbleTreeAt(Vec2 point) {
  const auto [sx, sy, b] = scaffold::screenScale();
  for (Obj which : {Obj::Tree1, Obj::Tree2, Obj::Tree3}) {
    Sprite* tree = sprite(which);
    // A tree still moving is passed over, so two wobbles never pull at one scale; a further tree
    // under the same point may then take the touch.
    if (!tree->boundingBox().containsPoint(point) || tree->getNumberOfRunningActions() > 0)
      continue;
    // At a screen scale of 1 the (x, y) scale runs (1.06, 1.06), (1, 1.06), (1.06, 1), (1, 1.06)
    // and ends at (1, 1). The last step must restore sx and sy, or the tree would stay stretched.
    tree->runAction(seq(scaleTo(kWobbleStep, kWobble * b), scaleTo(kWobbleStep, sx, kWobble * sy),
                        scaleTo(kWobbleStep, kWobble * sx, sy),
                        scaleTo(kWobbleStep, sx, kWobble * sy), scaleTo(kWobbleStep, sx, sy)));
    return true;
  }
  return false;
}

void FarmScene::startMoonLoops() {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* moon = sprite(Obj::Moon);
  // Two separate loops, since one changes the scale and the other the place: the pulse takes 2
  // seconds a round, the drift 4.
  moon->runAction(forever(seq(scaleTo(1.0f, sx, kMoonPulse * sy), scaleTo(1.0f, sx, sy))));
  const Vec2 drift = scaffold::designPoint(kMoonDrift);
  // Moves by an offset and its opposite, so the drift works around wherever the moon stands.
  moon->runAction(forever(seq(moveBy(2.0f, drift), moveBy(2.0f, Vec2(-drift.x, -drift.y)))));
}

void FarmScene::moveMoon(Vec2 to) {
  Sprite* moon = sprite(Obj::Moon);
  // Without this each call would add another pulse and another drift on top of the running ones. A
  // pulse cut short does no harm, because the new loop scales to absolute values.
  moon->stopAllActions();
  moon->runAction(moveTo(kMoonMove, scaffold::designPoint(to)));
  startMoonLoops();
}

}  // namespace farm
