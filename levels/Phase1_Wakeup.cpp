#include "levels/Phase1_Wakeup.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// --- the scene ---

enum class Make : uint8_t { Sprite, Particles, GroupedParticles };

struct SceneObject {
  Phase1_Wakeup::Obj obj;
  Make make;
  const char* file;
  Vec2 at;  // design units
  Vec2 anchor;
  int z;
};

using Obj = Phase1_Wakeup::Obj;

// Every object of the night scene, in the order the build step makes them. The sky, moon and sun
// sit at z-order 0 behind the landscape and the trees; the snoring and the stars float above all.
constexpr SceneObject kScene[] = {
    {Obj::NightSky, Make::Sprite, "phase1_ipad_bg-01.png", {512, 384}, kCentre, 0},
    {Obj::Landscape, Make::Sprite, "phase1_ipad_bg-02.png", {512, 384}, kCentre, 2},
    {Obj::DaySky, Make::Sprite, "phase1_day_bg03.png", {512, 384}, kCentre, 0},
    {Obj::Tree3, Make::Sprite, "Phase1_tree_obj-03.png", {792, 391}, kBottom, 2},
    {Obj::Tree1, Make::Sprite, "Phase1_tree_obj-01.png", {936, 383}, kBottom, 2},
    {Obj::Tree2, Make::Sprite, "Phase1_tree_obj-02.png", {108, 398}, kBottom, 2},
    {Obj::HouseFront, Make::Sprite, "Phase1_home_house-front.png", {547, 359}, kCentre, 2},
    {Obj::HouseBack, Make::Sprite, "Phase1_home_house-back.png", {132, 429}, kCentre, 2},
    {Obj::Ground, Make::Sprite, "phase1_ground_obj-03.png", {512, 384}, kCentre, 2},
    {Obj::ShineA, Make::GroupedParticles, "avilableLevelShines.plist", {}, kCentre, 0},
    {Obj::ShineB, Make::GroupedParticles, "avilableLevelShines.plist", {}, kCentre, 0},
    {Obj::Moon, Make::Sprite, "phase1_moon.png", {233, 622}, kCentre, 0},
    {Obj::SunRays, Make::Sprite, "phase1_sun-ray.png", {-204, 366}, kCentre, 0},
    {Obj::Sun, Make::Sprite, "phase1_sun.png", {-204, 366}, kCentre, 0},
    {Obj::Clouds, Make::GroupedParticles, "Cloud_Particle.plist", {1300, 650}, kCentre, 0},
    {Obj::Snore1, Make::Particles, "snooz1.plist", {539, 415}, kCentre, 10},
    {Obj::Snore2, Make::Particles, "snooz1.plist", {870, 329}, kCentre, 10},
    {Obj::Snore3, Make::Particles, "snooz1.plist", {949, 266}, kCentre, 10},
    {Obj::Stars, Make::GroupedParticles, "acfuelOverload.plist", {658, 710}, kCentre, 10},
};
static_assert(std::size(kScene) == static_cast<size_t>(Obj::Count));

// The hens' snoring is smaller than the farmer's.
constexpr float kHenSnoreSize = 3;

// Shines twinkle at random places in the sky: x in [0, 1000), y from kShineLow (at the start) or
// kShineLowLater (every 3.0 s) up to 700.
constexpr float kShineEvery = 3.0f;
constexpr uint32_t kShineWidth = 1000;
constexpr uint32_t kShineLow = 500;
constexpr uint32_t kShineLowLater = 550;
constexpr uint32_t kShineTop = 700;

Vec2 randomShinePlace(uint32_t low) {
  const uint32_t x = randomU32() % kShineWidth;
  const uint32_t y = low + randomU32() % (kShineTop - low);
  return {static_cast<float>(x), static_cast<float>(y)};
}

// --- the hens ---

constexpr int kHenZ = 3;

struct HenPart {
  const char* image;
  Vec2 at;
  Vec2 anchor = kCentre;
  float swing = 0;  // turns to this angle and back, 1.0 s each, for ever (0: still)
  bool eye = false;
};

struct HenRow {
  Vec2 pivot;    // the layer's anchor point, as a fraction of the window
  float breath;  // y scale at the top of a breath
  std::array<HenPart, 6> parts;
};

constexpr HenRow kHens[] = {
    {{0.8f, 0.3f},
     1.03f,
     {{{"Phase1_obj-04.png", {859, 263}},
       {"Phase1_obj-05.png", {839, 280}, {1.0f, 0.5f}, -10},
       {"Phase1_obj-03.png", {857, 283}},
       {"Phase1_obj-02.png", {856, 315}},
       {"Phase1_eye_close.png", {857, 325}, kCentre, 0, true},
       {"Phase1_obj-06.png", {869, 285}, {0.0f, 0.5f}, 10}}}},
    {{0.85f, 0.2f},
     1.02f,
     {{{"phase1_hen2_obj-05.png", {941, 179}},
       {"phase1_hen2_obj-04.png", {951, 220}},
       {"phase1_hen2_obj-01.png", {931, 253}},
       {"phase1_hen2_obj-02.png", {946, 206}, {0.0f, 0.5f}, 7},
       {"phase1_hen2_obj-03.png", {979, 233}, {0.0f, 0.5f}},
       {"phase1_hen2_close.png", {933, 261}, {0.0f, 0.5f}, 0, true}}}},
};

constexpr const char* kHenEyeOpen[] = {"Phase1_eye_open.png", "phase1_hen2_open.png"};

// --- the farmer ---

constexpr int kFarmerZ = 3;
constexpr Vec2 kHeadPivot{0.5f, 0.4f};
constexpr float kHeadBreath = 1.03f;
constexpr float kIdleHandSwing = 2;  // degrees, left hand negative

struct FarmerPart {
  const char* image;
  Vec2 at;
  Vec2 anchor;
};

constexpr FarmerPart kBody{"phase1_char1_obj-01.png", {501, 330}, kCentre};
constexpr FarmerPart kHead{"phase1_char1_obj-02.png", {503, 345}, {0.5f, 0.0f}};
constexpr FarmerPart kLeftHand{"phase1_char1_hand_L.png", {480, 341}, {1.0f, 1.0f}};
constexpr FarmerPart kRightHand{"phase1_char1_hand_R.png", {523, 342}, {0.0f, 1.0f}};
constexpr FarmerPart kLeftRaised{"phase1_char1_handup_L.png", {492, 335}, {1.0f, 0.0f}};
constexpr FarmerPart kRightRaised{"phase1_char1_handup_R.png", {510, 331}, {0.0f, 0.0f}};
constexpr FarmerPart kLeftEye{"phase1_char1_eyecl_L.png", {497, 383}, {1.0f, 1.0f}};
constexpr FarmerPart kRightEye{"phase1_char1_eyecl_R.png", {517, 383}, {1.0f, 1.0f}};
constexpr const char* kLeftEyeOpen = "phase1_char1_eyeop_L.png";
constexpr const char* kRightEyeOpen = "phase1_char1_eyeop_R.png";

// --- waking up ---

constexpr const char* kSnoring = "snoring.mp3";
constexpr const char* kSleepy = "he is sleepy.mp3";
constexpr const char* kRooster = "rooster.mp3";

// How the head moves when the farmer is woken: a nod to 2° and back, or a shake 2°, −2°, 0°.
enum class Head : uint8_t { Still, Nod, Shake };

struct WakeStage {
  std::array<const char*, 2> lines;  // played in this order; unused entries null
  Vec2 moonTo;
  Head head;
  bool hands;  // the hanging hands fling out (left −15°, right 15°) and back
};

// What each accepted tap on the farmer does, by the stage it finds. The fourth brings the morning
// (Bring_Morning); after it taps on the farmer do nothing.
constexpr WakeStage kWakeStages[] = {
    {{"aww too lazy to get up.mp3", "man sleeping emotion 1.mp3"}, {323, 671}, Head::Nod, true},
    {{"man sleeping emotion 2.mp3"}, {455, 709}, Head::Shake, false},
    {{"man sleeping emotion 3.mp3", "come on it's morning wake up.mp3"},
     {605, 716},
     Head::Shake,
     true},
    {{"very good get to work now.mp3"}, {1200, 518}, Head::Still, false},
};
static_assert(std::size(kWakeStages) == Phase1_Wakeup::kLastStage);

constexpr float kShakeStep = 0.2f;  // seconds per head or hand turn
constexpr float kShakeAngle = 2;
constexpr float kFlingAngle = 15;

constexpr float kMoonMove = 1.0f;
constexpr float kMoonPulse = 1.03f;
constexpr Vec2 kMoonDrift{-3, 4};

constexpr Vec2 kSunRisesTo{233, 622};
constexpr float kSunrise = 1.0f;

constexpr float kWobbleStep = 0.1f;
constexpr float kWobble = 1.06f;

// For ever: to `angle` in 1.0 s and back to 0° in 1.0 s.
Ptr<RepeatForever> swingForever(float angle) {
  return forever(seq(rotateTo(1.0f, angle), rotateTo(1.0f, 0)));
}

// For ever: the y scale to `top` in 1.0 s and back to 1 in 1.0 s.
Ptr<RepeatForever> breatheForever(float top) {
  return forever(seq(scaleTo(1.0f, 1.0f, top), scaleTo(1.0f, 1.0f, 1.0f)));
}

Sprite* addPart(Node* parent, const char* image, Vec2 at, Vec2 anchor) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* part = parent->addChild(Sprite::create(image));
  part->setAnchorPoint(anchor);
  part->setPosition(at.x * sx, at.y * sy);
  part->setScale(sx, sy);
  return part;
}

Sprite* addPart(Node* parent, const FarmerPart& part) {
  return addPart(parent, part.image, part.at, part.anchor);
}

// A plain full-window layer holding the parts of a figure; it turns and breathes about its anchor
// point.
Layer* addGroup(Node* parent, int z) {
  return parent->addChild(Layer::create(), z);
}

}  // namespace

Sprite* Phase1_Wakeup::sprite(Obj which) const {
  return dynamic_cast<Sprite*>(object(which));
}

ParticleSystem* Phase1_Wakeup::particles(Obj which) const {
  return dynamic_cast<ParticleSystem*>(object(which));
}

bool Phase1_Wakeup::init() {
  if (!XTLayer::init()) return false;
  scaffold::openLevel(this, "Phase1_Wakeup");
  setTouchEnabled(true);
  const auto [sx, sy, b] = scaffold::screenScale();

  for (const SceneObject& row : kScene) {
    Node* node = nullptr;
    if (row.make == Make::Sprite) {
      Sprite* image = addChild(Sprite::create(row.file), row.z);
      image->setAnchorPoint(row.anchor);
      node = image;
    } else {
      ParticleSystem* system = addChild(ParticleSystem::create(row.file), row.z);
      if (row.make == Make::GroupedParticles) system->setPositionType(PositionType::Grouped);
      node = system;
    }
    node->setScale(sx, sy);
    node->setPosition(row.at.x * sx, row.at.y * sy);
    objects_[static_cast<size_t>(row.obj)] = node;
  }

  // The day waits, invisible and faded out, behind the night.
  sprite(Obj::DaySky)->setVisible(false);
  sprite(Obj::DaySky)->runAction(fadeOut(0.01f));
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) {
    const Vec2 at = randomShinePlace(kShineLow);
    particles(shine)->setPosition(at.x * sx, at.y * sy);
    particles(shine)->stopSystem();
  }
  for (Obj snore : {Obj::Snore2, Obj::Snore3}) {
    particles(snore)->setStartSize(kHenSnoreSize);
    particles(snore)->setEndSize(kHenSnoreSize);
  }
  Start_Moon_Loops();

  schedule(&Phase1_Wakeup::shineParticle, kShineEvery);
  createHen();
  createcharacter();
  setHint();
  snoringId_ = kit::playEffect(kSnoring, true);
  kit::playEffect(kSleepy);
  return true;
}

// --- the night ---

void Phase1_Wakeup::shineParticle() {
  const auto [sx, sy, b] = scaffold::screenScale();
  for (Obj shine : {Obj::ShineA, Obj::ShineB}) {
    const Vec2 at = randomShinePlace(kShineLowLater);
    particles(shine)->setPosition(at.x * sx, at.y * sy);
    particles(shine)->resetSystem();
  }
}

void Phase1_Wakeup::createHen() {
  for (size_t i = 0; i < std::size(kHens); ++i) {
    const HenRow& row = kHens[i];
    Layer* hen = addGroup(this, kHenZ);
    hen->setAnchorPoint(row.pivot);
    hens_[i] = hen;
    for (const HenPart& part : row.parts) {
      Sprite* sprite = addPart(hen, part.image, part.at, part.anchor);
      if (part.swing != 0) sprite->runAction(swingForever(part.swing));
      if (part.eye) henEyes_[i] = sprite;
    }
    hen->runAction(breatheForever(row.breath));
  }
}

void Phase1_Wakeup::createcharacter() {
  bodyGroup_ = addGroup(this, kFarmerZ);
  headGroup_ = addGroup(this, kFarmerZ);
  headGroup_->setAnchorPoint(kHeadPivot);
  headGroup_->runAction(breatheForever(kHeadBreath));

  farmerBody_ = addPart(bodyGroup_, kBody);
  addPart(headGroup_, kHead);
  leftHand_ = addPart(bodyGroup_, kLeftHand);
  leftHand_->runAction(swingForever(-kIdleHandSwing));
  rightHand_ = addPart(bodyGroup_, kRightHand);
  rightHand_->runAction(swingForever(kIdleHandSwing));
  leftRaisedHand_ = addPart(bodyGroup_, kLeftRaised);
  leftRaisedHand_->setVisible(false);
  rightRaisedHand_ = addPart(bodyGroup_, kRightRaised);
  rightRaisedHand_->setVisible(false);
  leftEye_ = addPart(headGroup_, kLeftEye);
  rightEye_ = addPart(headGroup_, kRightEye);
}

void Phase1_Wakeup::setHint() {
  hintHand_ = kit::addGeneralHint(this, kit::generalHintOf(1));
}

void Phase1_Wakeup::ShowHint() {
  if (hintHand_) hintHand_->setVisible(true);
}

void Phase1_Wakeup::setMove() {
  busy_ = 0;
}

void Phase1_Wakeup::Start_Moon_Loops() {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* moon = sprite(Obj::Moon);
  moon->runAction(forever(seq(scaleTo(1.0f, sx, kMoonPulse * sy), scaleTo(1.0f, sx, sy))));
  const Vec2 drift(kMoonDrift.x * sx, kMoonDrift.y * sy);
  moon->runAction(forever(seq(moveBy(2.0f, drift), moveBy(2.0f, Vec2(-drift.x, -drift.y)))));
}

void Phase1_Wakeup::Move_Moon(Vec2 to) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* moon = sprite(Obj::Moon);
  moon->stopAllActions();
  moon->runAction(moveTo(kMoonMove, Vec2(to.x * sx, to.y * sy)));
  Start_Moon_Loops();
}

// --- touches ---

void Phase1_Wakeup::xtTouchesBegan(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
  const auto [sx, sy, b] = scaffold::screenScale();

  for (Obj which : {Obj::Tree1, Obj::Tree2, Obj::Tree3}) {
    Sprite* tree = sprite(which);
    if (!tree->boundingBox().containsPoint(touch_) || tree->getNumberOfRunningActions() > 0)
      continue;
    tree->runAction(seq(scaleTo(kWobbleStep, kWobble * b), scaleTo(kWobbleStep, sx, kWobble * sy),
                        scaleTo(kWobbleStep, kWobble * sx, sy),
                        scaleTo(kWobbleStep, sx, kWobble * sy), scaleTo(kWobbleStep, sx, sy)));
    return;
  }

  if (!farmerBody_->boundingBox().containsPoint(touch_) || busy_) return;
  busy_ = 1;
  scheduleOnce(&Phase1_Wakeup::setMove, kBusySeconds);
  Wake_Farmer();
}

void Phase1_Wakeup::Wake_Farmer() {
  if (stage_ >= kLastStage) return;
  const WakeStage& row = kWakeStages[stage_];
  for (const char* line : row.lines)
    if (line) kit::playEffect(line);
  Move_Moon(row.moonTo);

  switch (row.head) {
    case Head::Still:
      break;
    case Head::Nod:
      headGroup_->stopAllActions();
      headGroup_->runAction(seq(rotateTo(kShakeStep, kShakeAngle), rotateTo(kShakeStep, 0)));
      break;
    case Head::Shake:
      headGroup_->stopAllActions();
      headGroup_->runAction(seq(rotateTo(kShakeStep, kShakeAngle),
                                rotateTo(kShakeStep, -kShakeAngle), rotateTo(kShakeStep, 0)));
      break;
  }
  if (row.hands) {
    leftHand_->runAction(seq(rotateTo(kShakeStep, -kFlingAngle), rotateTo(kShakeStep, 0)));
    rightHand_->runAction(seq(rotateTo(kShakeStep, kFlingAngle), rotateTo(kShakeStep, 0)));
  }

  if (hintHand_) hintHand_->setVisible(false);
  unschedule(&Phase1_Wakeup::ShowHint);
  ++stage_;
  if (stage_ < kLastStage) {
    scheduleOnce(&Phase1_Wakeup::ShowHint, kHintAfter);
  } else {
    Bring_Morning();
  }
}

void Phase1_Wakeup::xtTouchesMoved(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
}

void Phase1_Wakeup::xtTouchesEnded(const TouchSet& touches, Event* event) {
  touch_ = scaffold::touchPoint(touches);
  scaffold::logTouchPoint(touch_);
}

// --- the morning ---

void Phase1_Wakeup::Bring_Morning() {
  kit::stopEffect(snoringId_);
  kit::playEffect(kRooster);

  const auto [sx, sy, b] = scaffold::screenScale();
  const Vec2 sunrise(kSunRisesTo.x * sx, kSunRisesTo.y * sy);
  sprite(Obj::SunRays)->runAction(moveTo(kSunrise, sunrise));
  sprite(Obj::Sun)->runAction(moveTo(kSunrise, sunrise));
  sprite(Obj::DaySky)->setVisible(true);
  sprite(Obj::DaySky)->runAction(fadeIn(kSunrise));
  sprite(Obj::NightSky)->runAction(fadeOut(kSunrise));
  MornningEffect();
}

void Phase1_Wakeup::MornningEffect() {
  for (size_t i = 0; i < henEyes_.size(); ++i)
    if (henEyes_[i]) henEyes_[i]->setTexture(kHenEyeOpen[i]);
  leftRaisedHand_->setVisible(true);
  rightRaisedHand_->setVisible(true);
  leftHand_->setVisible(false);
  rightHand_->setVisible(false);
  for (Obj snore : {Obj::Snore1, Obj::Snore2, Obj::Snore3}) particles(snore)->stopSystem();
  unschedule(&Phase1_Wakeup::shineParticle);
  leftEye_->setTexture(kLeftEyeOpen);
  rightEye_->setTexture(kRightEyeOpen);
  EyeBlinking();
  schedule(&Phase1_Wakeup::EyeBlinking, kit::frameBlinkOf(1).every);
  scheduleOnce(&Phase1_Wakeup::ViewDone, kViewDoneDelay);
}

void Phase1_Wakeup::EyeBlinking() {
  kit::blink(kit::frameBlinkOf(1), leftEye_, rightEye_);
}

void Phase1_Wakeup::ViewDone() {
  completion_.newBurst(this, &Phase1_Wakeup::Shift, kit::newBurstOf(1));
}

void Phase1_Wakeup::Shift() {
  scaffold::Navigate();
}
