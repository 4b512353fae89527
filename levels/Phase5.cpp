/*
 * Runs a bath for three pigs, one after another. A dragged pig dropped on the tub becomes the tub
 * pig; then soap, shower and towel take their turns, each working on one shared set of bubbles and
 * drops laid over that pig. The finger's moves drive the tool in hand, a shared step count tells
 * when its stage is complete, and the stage variable decides which tool can be picked next. After
 * the towel the pig jumps away and a timer frees the tub. After the third pig, all of them run
 * across the screen, and the completion burst leads to the navigation.
 */
#include "levels/Phase5.h"

#include <string>

#include "app/kit/voice.h"
#include "engine/actions/actions.h"
#include "engine/actions/animation.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "widgets/SoundAction.h"

namespace {

using engine::Vec2;

// --- the scene ---

constexpr Vec2 kParked{20000, 20000};
constexpr Vec2 kTub{840, 400};
constexpr Vec2 kStand1{350, 700};
constexpr Vec2 kStand2{100, 850};
constexpr Vec2 kHandStart{100, 365};
constexpr Vec2 kHandRoundStart{140, 365};  // where each later round of the hint starts

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr int kZTools = 5;
constexpr int kZHand = 1000;

// The bathroom, in the order it is made: the background, the stands, the tub's back and front.
constexpr scaffold::SpriteRow kScenery[] = {
    {"Phs5_Ipad_Bg.png", {512, 384}, kCentre, 0}, {"Phs5_stand1.png", kStand1, kCentre, 3},
    {"Phs5_stand2.png", kStand2, kCentre, 0},     {"Phs5_bath_tub1.png", kTub, kCentre, 2},
    {"Phs5_bath_tub2.png", kTub, kCentre, 3},
};
constexpr scaffold::SpriteRow kHandRow{"phs5_Hand_Indication.png", kHandStart, kCentre, kZHand};

// One washing tool as it stands at rest, plus how it hangs from the finger.
struct ToolRow {
  scaffold::SpriteRow shadow;  // lies below the tool
  scaffold::SpriteRow tool;
  // 255 marks the tool whose turn it is, 150 a waiting one. The stage changes swap these values
  // later, so the soap starts bright.
  uint8_t opacity;
  // {0, 0} puts the lower left corner on the finger, {1, 0} the lower right one. sendToolHome sets
  // the centre back.
  Vec2 heldBy;  // the anchor while dragged
};
// Soap, shower, towel. A shadow is drawn below its tool: the same z-order, but added before it.
constexpr ToolRow kTools[] = {
    {{"phs5_Tool1_Shodow.png", {940, 130}, kCentre, kZTools},
     {"phs5_Tool1.png", {940, 150}, kCentre, kZTools},
     255,
     {0, 0}},
    {{"phs5_Tool2_Shodow.png", {890, 225}, kCentre, kZTools},
     {"phs5_Tool2.png", {890, 250}, kCentre, kZTools},
     150,
     {1, 0}},
    {{"phs5_Tool3_Shodow.png", {790, 125}, kCentre, kZTools},
     {"phs5_Tool3.png", {790, 170}, kCentre, kZTools},
     150,
     {0, 0}},
};
// Tool numbers start at 1, so that 0 in selectedTool_ can mean an empty hand; kTools is indexed
// with the number less 1.
constexpr int kSoap = 1;
constexpr int kShower = 2;
constexpr int kTowel = 3;

// --- the pigs ---

struct PigRow {
  engine::Size size;
  Vec2 at;
  // In the container: right ear, tail, back legs, front legs, belly, left ear.
  std::array<scaffold::SpriteRow, 8> parts;
  Vec2 nose, eyeL, eyeR;  // in the belly
  // For the first pig, 20 + r mod 161 gives 20 to 180.
  int dustX0, dustXSpan;  // x = dustX0 + r mod dustXSpan
  float earWait;
  // The first pig's container thus lands at (840 - 140, 400 + 20) = (700, 420).
  Vec2 tubOffset;  // where the container lands, from the tub
  const char* soapLine;
  // In the container's coordinates. A bubble and its drop share one point.
  std::array<Vec2, Phase5::kBubbleCount> bubbles;
  // The finale.
  Vec2 runFrom;
  // Also the run's length in seconds, which makes one hop a second.
  int runJumps;
  // Two steps per swing, repeated `swings` times, fill the run: 2 x 0.5 x 5 = 5 s for the first
  // pig, 2 x 0.3 x 10 = 6 s for the second and 2 x 0.4 x 9 = 7.2 s for the third, whose run takes
  // 7 s.
  float swingStep;
  int swings;
};

// clang-format off
const PigRow kPigs[Phase5::kPigCount] = {
    {{300, 180}, {0, 150},
     {{{"phs5_char1_ear_R.png", {210, 140}, {0.5f, 0}},
       {"phs5_char1_tail.png", {25, 130}, {1, 0}},
       {"phs5_char1_Back_Leg_1.png", {70, 55}, {0.5f, 1}},
       {"phs5_char1_Back_Leg_2.png", {50, 70}, {0.5f, 1}},
       {"phs5_char1_Front_Leg_1.png", {180, 50}, {0.5f, 1}},
       {"phs5_char1_Front_Leg_2.png", {160, 50}, {0.5f, 1}},
       {"phs5_char1_belly.png", {130, 100}, {0.5f, 0.5f}},
       {"phs5_char1_ear_L.png", {180, 140}, {0.5f, 0}}}},
     {230, 60}, {180, 80}, {210, 100}, 20, 161, 2.0f, {-140, 20},
     "apply the nice soap.mp3",
     {{{52, 23}, {44, 61}, {33, 98}, {50, 139}, {87, 146}, {78, 97}, {133, 142}, {173, 146},
       {214, 166}, {249, 106}, {212, 80}, {250, 67}, {174, 50}, {131, 45}, {86, 48}, {120, 92},
       {156, 107}, {94, 113}, {167, 76}, {100, 57}}},
     {1500, 470}, 5, 0.5f, 5},
    {{230, 180}, {300, 150},
     {{{"phs5_char2_ear_R.png", {140, 140}, {0.5f, 0}},
       {"phs5_char2_tail.png", {35, 130}, {1, 0}},
       {"phs5_char2_Back_Leg_1.png", {70, 55}, {0.5f, 1}},
       {"phs5_char2_Back_Leg_2.png", {50, 70}, {0.5f, 1}},
       {"phs5_char2_Front_Leg_1.png", {130, 60}, {0.5f, 1}},
       {"phs5_char2_Front_Leg_2.png", {110, 55}, {0.5f, 1}},
       {"phs5_char2_belly.png", {100, 100}, {0.5f, 0.5f}},
       {"phs5_char2_ear_L.png", {120, 135}, {0.5f, 0}}}},
     {155, 65}, {105, 85}, {135, 100}, 20, 91, 3.0f, {-140, 10},
     "apply some soap.mp3",
     {{{45, 42}, {85, 34}, {110, 41}, {22, 77}, {32, 124}, {70, 147}, {57, 102}, {104, 158},
       {156, 107}, {188, 107}, {168, 69}, {131, 69}, {98, 99}, {84, 69}, {42, 66}, {44, 156},
       {86, 114}, {139, 174}, {144, 30}, {2, 118}}},
     {1900, 470}, 6, 0.3f, 10},
    {{230, 180}, {530, 150},
     {{{"phs5_char3_ear_R.png", {165, 140}, {0.5f, 0}},
       {"phs5_char3_tail.png", {20, 110}, {1, 1}},
       {"phs5_char3_Back_Leg_1.png", {70, 55}, {0.5f, 1}},
       {"phs5_char3_Back_Leg_2.png", {50, 70}, {0.5f, 1}},
       {"phs5_char3_Front_Leg_1.png", {160, 55}, {0.5f, 1}},
       {"phs5_char3_Front_Leg_2.png", {140, 55}, {0.5f, 1}},
       {"phs5_char3_belly.png", {110, 100}, {0.5f, 0.5f}},
       {"phs5_char3_ear_L.png", {140, 140}, {0.5f, 0}}}},
     {180, 60}, {130, 85}, {160, 100}, 25, 86, 4.0f, {-140, 10},
     "apply the nice soap.mp3",
     {{{30, 50}, {20, 80}, {20, 110}, {20, 140}, {50, 150}, {80, 160}, {110, 160}, {140, 160},
       {200, 110}, {170, 70}, {60, 130}, {100, 130}, {165, 100}, {50, 90}, {80, 90}, {110, 90},
       {200, 90}, {60, 60}, {90, 60}, {120, 60}}},
     {2300, 470}, 7, 0.4f, 9},
};
// clang-format on

// --- timings and places ---

constexpr float kTouchRest = 0.5f;
// As long as kTouchRest, so a released tool has travelled home by the time touches are accepted
// again.
constexpr float kGoHome = 0.5f;
constexpr float kPigSoundThrottle = 1.5f;
constexpr float kLegStep = 0.3f;
constexpr float kLegSwing = 20;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalf = 0.5f;
constexpr float kHandWiggle = 10;
constexpr float kHandFromSoap = 80;
constexpr float kHandFromShower = 100;
constexpr float kHandFromTowel = 80;
constexpr Vec2 kSprayFromShower{-100, -10};
constexpr float kFinishBurstAbove = 30;
// The same z-order as the tub's back and one below its front, so the front covers part of the
// bathing pig.
constexpr int kZPigInTub = 2;
constexpr int kZPigDragged = 5;
constexpr int kZFinishBurst = 100;
// The areas a tool works in: the scrub area of the soap on the pig's container, and the squares
// about each bubble or drop that the finger has to touch.
constexpr engine::Rect kScrubArea{20, 30, 200, 100};
// Full side lengths, not radii: 30 reaches 15 to each side of the bubble.
constexpr float kSoapReach = 30;
constexpr float kShowerReach = 40;
constexpr float kTowelReach = 40;

constexpr const char* kPigSound = "Pig sound.mp3";
constexpr const char* kTapSound = "Ph5_tap button.mp3";
constexpr const char* kJumpSound = "pig jump & go.mp3";
constexpr const char* kVeryGood = "very good.mp3";
constexpr const char* kFinishBurstFile = "phs5_Tool_Finish_Prtcl.plist";

engine::Ptr<SoundAction> say(const char* file, float seconds) {
  return SoundAction::create(file, seconds);
}

// Whether the square of `side` design units about `centre` (side · sx wide, side · sy high) holds
// the point.
bool boxHolds(Vec2 centre, float side, Vec2 point) {
  // The sides are scaled because the positions compared are scaled too. At scale 1, a side of 30
  // about (52, 23) holds x from 37 to 67 and y from 8 to 38.
  const auto [sx, sy, b] = scaffold::screenScale();
  const float w = side * sx, h = side * sy;
  return engine::Rect(centre.x - w / 2, centre.y - h / 2, w, h).containsPoint(point);
}

}  // namespace

// --- the build step ---

bool Phase5::init() {
  if (!engine::Layer::init()) return false;
  scaffold::openLevel(this, "Phase5");
  toolStage_ = kSoapStage;
  setTouchEnabled(true);
  runAction(engine::seq(engine::delay(0.5f), say("aww the pigs are dirty.mp3", 2.14f),
                        engine::delay(0.5f), say("need to clean them.mp3", 1.55f)));

  const std::vector<engine::Sprite*> scenery = scaffold::addRows(this, kScenery);
  // These indices follow the order of kScenery; a row inserted before the tub would shift them.
  tubBack_ = scenery[3];
  tubFront_ = scenery[4];

  for (int t = kSoap; t <= kTowel; ++t) {
    const ToolRow& row = kTools[t - 1];
    Tool& tl = tool(t);
    tl.shadow = scaffold::addRow(this, row.shadow);
    tl.sprite = scaffold::addRow(this, row.tool);
    tl.sprite->setOpacity(row.opacity);
    // Taken while the sprite is still anchored at its centre; sendToolHome relies on that.
    tl.home = tl.sprite->getPosition();
  }
  {
    engine::Ptr<engine::ParticleSystem> spray =
        engine::ParticleSystem::create("Showerprtcl3.plist");
    spray->setStartSize(0);
    spray->setEndSize(10);
    scaffold::scaleToFit(spray.get());
    // The spray keeps running but is parked far off the screen; rinse brings it to the shower and
    // releaseTool sends it away again.
    spray->setPosition(scaffold::designPoint(kParked));
    spray_ = addChild(spray, kZTools);
  }

  for (int n = 1; n <= kPigCount; ++n) buildPig(n);
  for (int n = 1; n <= kPigCount; ++n) runIdle(n);

  Pig& last = pig(kPigCount);
  for (int k = 0; k < kBubbleCount; ++k) {
    for (engine::Sprite** s : {&bubbles_[size_t(k)], &drops_[size_t(k)]}) {
      engine::Ptr<engine::Sprite> sprite = engine::Sprite::create(
          s == &bubbles_[size_t(k)] ? "phs5_soap_bubble.png" : "phs5_drop.png");
      scaffold::scaleToFit(sprite.get(), scaffold::Fit::Even);
      sprite->setVisible(false);
      *s = last.container->addChild(sprite);
    }
  }

  hand_ = scaffold::addRow(this, kHandRow);
  // The near-instant jump of height 0 works as a teleport inside the sequence: it takes the hand
  // back to the left before the loop repeats.
  hand_->runAction(engine::forever(engine::seq(
      engine::bezierTo(1.5f, {scaffold::designPoint(300, 430), scaffold::designPoint(500, 650),
                              scaffold::designPoint(770, 530)}),
      engine::jumpTo(0.00001f, scaffold::designPoint(kHandRoundStart), 0, 1))));
  return true;
}

void Phase5::buildPig(int n) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const PigRow& row = kPigs[n - 1];
  Pig& p = pig(n);
  // A fully transparent layer that carries every part of the pig. Its size is given in scaled
  // units, so its bounding box serves for picking the pig up and for the test against the tub.
  engine::Ptr<engine::LayerColor> container =
      engine::LayerColor::create({0, 0, 0, 0}, row.size.width * sx, row.size.height * sy);
  container->setPosition(scaffold::designPoint(row.at));
  p.container = addChild(container, kZPigDragged);
  p.home = p.container->getPosition();

  const std::vector<engine::Sprite*> parts = scaffold::addRows(p.container, row.parts);
  // Must list the members in the same order as PigRow::parts, since the sprites are assigned by
  // index.
  engine::Sprite** slots[] = {&p.earR,      &p.tail,      &p.backLeg1, &p.backLeg2,
                              &p.frontLeg1, &p.frontLeg2, &p.belly,    &p.earL};
  for (size_t i = 0; i < parts.size(); ++i) *slots[i] = parts[i];

  // The nose and the eyes sit at points of the belly, which is scaled already.
  engine::Ptr<engine::Sprite> nose =
      engine::Sprite::create(scaffold::imageName("phs5_char%d_nose.png", n));
  nose->setPosition(row.nose);
  p.belly->addChild(nose);
  for (const auto& [side, at] : {std::pair{"L", row.eyeL}, std::pair{"R", row.eyeR}}) {
    const std::string open = scaffold::imageName("phs5_char%d_eye_%s_1.png", n, side);
    const std::string shut = scaffold::imageName("phs5_char%d_eye_%s_2.png", n, side);
    engine::Sprite* eye = p.belly->addChild(engine::Sprite::create(open));
    eye->setPosition(at);
    scaffold::scaleToFit(eye);
    eye->runAction(
        engine::forever(engine::seq(engine::delay(2.5f), engine::animate({shut, open}, 0.1f))));
  }

  for (int k = 1; k <= kDustCount; ++k) {
    // The twenty images are used again from spot 21 on, which shows image 1.
    const int image = k <= 20 ? k : k - 20;
    // Each spot gets its own place and angle: x from the pig's own range, y from 60 to 150,
    // rotation from 45 to 215 degrees.
    const float x = float(row.dustX0 + int(engine::randomU32() % uint32_t(row.dustXSpan)));
    const float y = float(60 + int(engine::randomU32() % 91u));
    const float turn = float(45 + int(engine::randomU32() % 171u));
    const std::string dust = scaffold::imageName("phs5_dust%d.png", image);
    engine::Sprite* spot = scaffold::addRow(p.container, {dust.c_str(), {x, y}});
    spot->setRotation(turn);
    p.dust[size_t(k - 1)] = spot;
  }
}

void Phase5::runIdle(int n) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const PigRow& row = kPigs[n - 1];
  Pig& p = pig(n);
  // The belly swells by 1% and returns to the exact fitted scale. The dust spots below use the
  // same 0.8 s beats, so the dirt moves in time with the belly.
  p.belly->runAction(engine::forever(
      engine::seq(engine::scaleTo(0.8f, 1.01f * sx, 1.01f * sy), engine::scaleTo(0.8f, sx, sy))));
  for (engine::Sprite* spot : p.dust)
    spot->runAction(engine::forever(
        engine::seq(engine::scaleTo(0.8f, 1.02f * sx, 1.02f * sy), engine::scaleTo(0.8f, sx, sy))));
  for (engine::Sprite* ear : {p.earL, p.earR})
    ear->runAction(engine::forever(engine::seq(
        engine::delay(row.earWait), engine::rotateTo(0.5f, -45), engine::rotateTo(0.3f, 0))));
  p.tail->runAction(
      engine::forever(engine::seq(engine::rotateTo(2.0f, -45), engine::rotateTo(2.0f, 0))));
}

std::array<engine::Sprite*, 4> Phase5::legs(int n) {
  Pig& p = pig(n);
  return {p.backLeg1, p.backLeg2, p.frontLeg1, p.frontLeg2};
}

// --- small members ---

void Phase5::setTouchOn() {
  setTouchEnabled(true);
}

void Phase5::Reset_PigSound() {
  pigSoundThrottle_ = 0;
}

void Phase5::Navigate() {
  scaffold::Navigate();
}

void Phase5::View_Done_Particle() {
  completion_.newBurst(this, &Phase5::Navigate, kit::newBurstOf(5));
}

void Phase5::restTouches() {
  // Called after each drop, release and finished stage. The pause gives the moves home and the
  // pig's jump into the tub time to end before the next touch.
  setTouchEnabled(false);
  scheduleOnce(&Phase5::setTouchOn, kTouchRest);
}

void Phase5::pulse(engine::Node* node) {
  const auto [sx, sy, b] = scaffold::screenScale();
  // Repeats until the node's actions are stopped, which pickTool does for both the tool and its
  // shadow.
  node->runAction(
      engine::forever(engine::seq(engine::scaleTo(kPulseHalf, kPulseScale * sx, kPulseScale * sy),
                                  engine::scaleTo(kPulseHalf, sx, sy))));
}

void Phase5::sendToolHome(int t) {
  Tool& tl = tool(t);
  // The home position was recorded for a centred anchor; with the dragging anchor still set, the
  // tool would come to rest beside its shadow.
  tl.sprite->setAnchorPoint({0.5f, 0.5f});
  tl.sprite->runAction(engine::moveTo(kGoHome, tl.home));
  // The shadow stays hidden until the tool has arrived, 0.5 s later.
  tl.shadow->runAction(engine::seq(engine::delay(kGoHome), engine::show()));
}

void Phase5::stopToolSound(int t) {
  // Each tool has its own sound id, but they share toolSoundOn_, which works because one tool is
  // carried at a time. Clearing the id makes a second call harmless, as when a stage ends with the
  // sound already stopped.
  uint32_t& id = t == kSoap ? scrubSoundId_ : t == kShower ? showerSoundId_ : towelSoundId_;
  if (id) kit::stopEffect(id);
  id = 0;
  toolSoundOn_ = 0;
}

void Phase5::finishBurst() {
  engine::Ptr<engine::ParticleSystem> burst = engine::ParticleSystem::create(kFinishBurstFile);
  scaffold::scaleToFit(burst.get(), scaffold::Fit::Even);
  burst->setPosition(tubBack_->getPosition() + scaffold::designPoint(0, kFinishBurstAbove));
  addChild(burst, kZFinishBurst);
  kit::playEffect(kit::kStepSound);
}

Vec2 Phase5::inTubPig(Vec2 at) const {
  // Needs a pig in the tub, since 0 would index before the array; the callers check this first.
  // The conversion also undoes the pig's tilt of -10 degrees, so the finger can be compared with
  // bubble positions directly.
  return pigs_[size_t(tubPig_ - 1)].container->convertToNodeSpace(at);
}

// --- touches ---

void Phase5::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // The finger that carries a pig or a tool carries it alone: another finger takes nothing.
  if (finger_.carrying()) {
    scaffold::logTouchPoint(touch_);
    return;
  }
  for (int n = 1; n <= kPigCount; ++n) {
    // Where pigs overlap, the lowest number is taken, because the loop stops at the first hit.
    if (!pig(n).container->boundingBox().containsPoint(touch_)) continue;
    pickPig(n);
    break;
  }
  if (tool(kSoap).sprite->boundingBox().containsPoint(touch_) && toolStage_ == kSoapStage)
    pickTool(kSoap);
  else if (tool(kShower).sprite->boundingBox().containsPoint(touch_) && toolStage_ == kShowerStage)
    pickTool(kShower);
  else if (tool(kTowel).sprite->boundingBox().containsPoint(touch_) && toolStage_ == kTowelStage)
    pickTool(kTowel);
  touchStart_ = {float(int(touch_.x)), float(int(touch_.y))};
  // The finger is claimed only if something was picked up; a touch on the background, or on a pig
  // while the tub is occupied, leaves it free.
  if (selectedPig_ || selectedTool_) finger_.take(touches);
  scaffold::logTouchPoint(touch_);
}

void Phase5::pickPig(int n) {
  // The first touch on a pig ends the hand's tour. From here it wiggles by relative moves around
  // wherever it is put, so later code can point at the next tool by setting its position alone.
  if (!hintDismissed_) {
    hand_->stopAllActions();
    hand_->setRotation(-45);
    hand_->setPosition(scaffold::designPoint(kParked));
    hand_->runAction(
        engine::forever(engine::seq(engine::moveBy(0.8f, scaffold::designPoint(-kHandWiggle, 0)),
                                    engine::moveBy(0.8f, scaffold::designPoint(kHandWiggle, 0)))));
    hintDismissed_ = 1;
  }
  // While a pig is in the tub no other can be lifted; touching one just makes the sound below.
  if (tubPig_ == 0) {
    selectedPig_ = n;
    touchStart_ = {float(int(touch_.x)), float(int(touch_.y))};
    const Vec2 at = pig(n).container->getPosition();
    // Together with touchStart_ this fixes the grip: touching at (310, 260) a pig that stands at
    // (300, 150) gives an offset of (10, 110), which dragPig subtracts from every later finger
    // position.
    pigStart_ = {float(int(at.x)), float(int(at.y))};
  }
  if (kit::claimThrottle(this, &Phase5::Reset_PigSound, pigSoundThrottle_, kPigSoundThrottle))
    kit::playEffect(kPigSound);
}

void Phase5::pickTool(int t) {
  kit::playEffect(kTapSound);
  selectedTool_ = t;
  Tool& tl = tool(t);
  reorderChild(tl.sprite, kZTools);
  // Ends the pulse, which would otherwise go on in the hand.
  tl.sprite->stopAllActions();
  tl.sprite->setAnchorPoint(kTools[t - 1].heldBy);
  if (t == kShower) spray_->setAnchorPoint(kTools[t - 1].heldBy);
  // Besides the pulse, this cancels a delayed show from sendToolHome, which could bring the shadow
  // back while the tool is carried.
  tl.shadow->stopAllActions();
  hand_->setPosition(scaffold::designPoint(kParked));
}

void Phase5::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
  const engine::Touch* finger = finger_.in(touches);
  if (!finger) return;  // nothing carried, or another finger than the carrying one
  touch_ = kit::Finger::pointIn(nullptr, finger);
  if (selectedPig_) dragPig(touch_);
  switch (selectedTool_) {
    case kSoap:
      rub(touch_);
      break;
    case kShower:
      rinse(touch_);
      break;
    case kTowel:
      dry(touch_);
      break;
    default:
      break;
  }
  // A finished stage has sent its tool home: the finger carries nothing any more.
  if (!selectedPig_ && !selectedTool_) finger_.letGo();
}

void Phase5::dragPig(Vec2 at) {
  Pig& p = pig(selectedPig_);
  p.container->setPosition(at - (touchStart_ - pigStart_));
  // Moves arrive many times during a drag; the flag starts the endless leg loops once instead of
  // stacking new ones on each call.
  if (!legsWalking_) {
    // Each loop's turns add up to 0 (-20, +20, +20, -20). This pair and the next swing in opposite
    // directions, which makes the walk.
    for (engine::Sprite* leg : {p.backLeg1, p.frontLeg1})
      leg->runAction(engine::forever(engine::seq(
          engine::rotateBy(kLegStep, -kLegSwing), engine::rotateBy(kLegStep, kLegSwing),
          engine::rotateBy(kLegStep, kLegSwing), engine::rotateBy(kLegStep, -kLegSwing))));
    for (engine::Sprite* leg : {p.backLeg2, p.frontLeg2})
      leg->runAction(engine::forever(engine::seq(
          engine::rotateBy(kLegStep, kLegSwing), engine::rotateBy(kLegStep, -kLegSwing),
          engine::rotateBy(kLegStep, -kLegSwing), engine::rotateBy(kLegStep, kLegSwing))));
    legsWalking_ = 1;
  }
  reorderChild(p.container, kZPigDragged);
}

void Phase5::rub(Vec2 at) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Tool& soap = tool(kSoap);
  soap.sprite->setPosition(at);
  soap.shadow->setVisible(false);
  // Without a pig in the tub the soap just follows the finger.
  if (!tubPig_) return;
  const Vec2 corner = pig(tubPig_).container->getPosition();
  // For the first pig in the tub, at (700, 420) and scale 1, this is x from 720 to 920 and y from
  // 450 to 550. It governs the sound alone; bubbles are tested against the finger below.
  const engine::Rect scrub(corner.x + kScrubArea.origin.x * sx, corner.y + kScrubArea.origin.y * sy,
                           kScrubArea.size.width * sx, kScrubArea.size.height * sy);
  if (soap.sprite->boundingBox().intersectsRect(scrub)) {
    if (!toolSoundOn_) {
      scrubSoundId_ = kit::playEffect("soap scrub.mp3", true);
      toolSoundOn_ = 1;
    }
  } else if (toolSoundOn_) {
    stopToolSound(kSoap);
  }

  const Vec2 onPig = inTubPig(at);
  for (engine::Sprite* bubble : bubbles_) {
    // Visibility doubles as the mark that a bubble has been counted, so rubbing the same spot
    // again adds nothing.
    if (bubble->isVisible() || !boxHolds(bubble->getPosition(), kSoapReach, onPig)) continue;
    bubble->setOpacity(255);
    bubble->setVisible(true);
    const float dx = float(engine::randomU32() % 11u), dy = float(engine::randomU32() % 11u);
    bubble->setPosition(bubble->getPosition() + Vec2(sx * dx, sy * dy));
    ++stepCount_;
  }
  engine::log("Bubble Shown =%d", stepCount_);
  // Everything below runs once per pig: it clears selectedTool_, so touchesMoved stops calling
  // this method and lets the finger go.
  if (stepCount_ < kBubbleCount) return;

  kit::playEffect(kVeryGood);
  runAction(engine::seq(engine::delay(1.5f), say("shower please.mp3", 1.59f)));
  sendToolHome(kSoap);
  restTouches();
  // The same counter serves all three stages and has to start each one at 0.
  stepCount_ = 0;
  selectedTool_ = 0;
  stopToolSound(kSoap);
  Tool& shower = tool(kShower);
  pulse(shower.sprite);
  pulse(shower.shadow);
  // The shower is at its home here, so the hand appears 100 to its left.
  hand_->setPosition(shower.sprite->getPosition() - scaffold::designPoint(kHandFromShower, 0));
  finishBurst();
  soap.sprite->setOpacity(150);
  shower.sprite->setOpacity(255);
  toolStage_ = kShowerStage;
}

void Phase5::rinse(Vec2 at) {
  Tool& shower = tool(kShower);
  shower.sprite->setPosition(at);
  shower.shadow->setVisible(false);
  // One above the shower, so the water is drawn over it.
  reorderChild(spray_, shower.sprite->getZOrder() + 1);
  spray_->setPosition(at + scaffold::designPoint(kSprayFromShower));
  // Unlike the soap and the towel, the shower sounds wherever it is held, even with no pig in the
  // tub.
  if (!toolSoundOn_) {
    showerSoundId_ = kit::playEffect("shower.mp3", true);
    toolSoundOn_ = 1;
  }
  if (!tubPig_) return;

  const Vec2 onPig = inTubPig(at);
  Pig& p = pig(tubPig_);
  for (int k = 0; k < kBubbleCount && toolStage_ == kShowerStage; ++k) {
    engine::Sprite* bubble = bubbles_[size_t(k)];
    // A bubble that is fading out still counts as visible, so washed_ is what keeps it from being
    // rinsed and counted twice.
    if (!bubble->isVisible() || washed_[size_t(k)] ||
        !boxHolds(bubble->getPosition(), kShowerReach, onPig))
      continue;
    bubble->runAction(engine::fadeOut(1.0f));
    ++stepCount_;
    const float u = engine::randomUnit();
    // The drop shows, slides 20 down in 1 to 1.5 s, hides, waits and returns unseen to its start.
    // The moves cancel out, so it does not wander as the loop repeats.
    drops_[size_t(k)]->runAction(engine::forever(engine::seq(
        engine::show(), engine::moveBy(1 + 0.5f * u, scaffold::designPoint(0, -20)), engine::hide(),
        engine::delay(0.5f), engine::moveBy(0.0001f, scaffold::designPoint(0, 20)))));
    // Bubble k clears spots k and k + kBubbleCount, so rinsing every bubble removes two full sets
    // of dust. kDustCount must therefore be at least twice kBubbleCount.
    p.dust[size_t(k)]->runAction(engine::fadeOut(1.0f));
    p.dust[size_t(k + kBubbleCount)]->runAction(engine::fadeOut(1.0f));
    washed_[size_t(k)] = 1;
  }
  engine::log("Bubble Shown =%d", stepCount_);
  if (stepCount_ < kBubbleCount) return;

  kit::playEffect(kVeryGood);
  runAction(engine::seq(engine::delay(1.5f), say("wipe of with the towel.mp3", 1.88f)));
  sendToolHome(kShower);
  spray_->setPosition(scaffold::designPoint(kParked));
  restTouches();
  stepCount_ = 0;
  selectedTool_ = 0;
  stopToolSound(kShower);
  Tool& towel = tool(kTowel);
  pulse(towel.sprite);
  pulse(towel.shadow);
  hand_->setPosition(towel.sprite->getPosition() - scaffold::designPoint(kHandFromTowel, 0));
  finishBurst();
  shower.sprite->setOpacity(150);
  towel.sprite->setOpacity(255);
  toolStage_ = kTowelStage;
}

void Phase5::dry(Vec2 at) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Tool& towel = tool(kTowel);
  towel.sprite->setPosition(at);
  towel.shadow->setVisible(false);
  if (!tubPig_) return;
  Pig& p = pig(tubPig_);
  // The sound depends on the towel's box touching the pig's whole box, while a drop is wiped only
  // when the finger is near it.
  if (towel.sprite->boundingBox().intersectsRect(p.container->boundingBox())) {
    if (!toolSoundOn_) {
      towelSoundId_ = kit::playEffect("towel rubb.mp3", true);
      toolSoundOn_ = 1;
    }
  } else if (toolSoundOn_) {
    stopToolSound(kTowel);
  }

  const Vec2 onPig = inTubPig(at);
  for (int k = 0; k < kBubbleCount && toolStage_ == kTowelStage; ++k) {
    engine::Sprite* drop = drops_[size_t(k)];
    // A drop in the hidden part of its loop is passed over and can be wiped by a later move, once
    // it shows again.
    if (!drop->isVisible() || dried_[size_t(k)] ||
        !boxHolds(drop->getPosition(), kTowelReach, onPig))
      continue;
    // The loop has to stop before the drop is hidden, or its next show step would bring the drop
    // back.
    drop->stopAllActions();
    drop->setVisible(false);
    ++stepCount_;
    dried_[size_t(k)] = 1;
  }
  engine::log("Bubble Shown =%d", stepCount_);
  if (stepCount_ < kBubbleCount) return;

  sendToolHome(kTowel);
  // A 1 s wait and a 1 s jump, timed to end as set_Character_Enable runs at 2 s. From (700, 420)
  // the pig lands at x = 1300, beyond the 1024-wide background.
  p.container->runAction(engine::seq(
      engine::delay(1.0f), engine::jumpBy(1.0f, scaffold::designPoint(600, 0), 150 * sy, 1)));
  kit::playEffect("here you go.mp3");
  runAction(engine::seq(engine::delay(1.0f), say(kJumpSound, 0.35f)));
  scheduleOnce(&Phase5::set_Character_Enable, 2.0f);
  restTouches();
  stepCount_ = 0;
  selectedTool_ = 0;
  stopToolSound(kTowel);
  finishBurst();
  towel.sprite->setOpacity(150);
  tool(kSoap).sprite->setOpacity(255);
  toolStage_ = kSoapStage;
}

void Phase5::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
  const engine::Touch* finger = finger_.in(touches);
  touch_ = finger ? kit::Finger::pointIn(nullptr, finger) : scaffold::touchPoint(touches);
  scaffold::logTouchPoint(touch_);
  // Only the carrying finger lets go; the lifts of other fingers change nothing.
  if (!finger) return;
  finger_.letGo();
  // Both are tested, since a single touch can pick up a pig and the soap where they overlap.
  if (selectedPig_) dropPig();
  if (selectedTool_) releaseTool();
}

// A touch the system takes away lets go like a lifted finger.
void Phase5::touchesCancelled(const engine::TouchSet& touches, engine::Event* event) {
  touchesEnded(touches, event);
}

void Phase5::dropPig() {
  const auto [sx, sy, b] = scaffold::screenScale();
  const int n = selectedPig_;
  Pig& p = pig(n);
  // The pig must overlap the tub and have its container's position above the tub's centre, at 400:
  // let go at 420 it goes in, at 390 it walks home.
  if (p.container->boundingBox().intersectsRect(tubBack_->boundingBox()) &&
      p.container->getPositionY() > tubBack_->getPositionY()) {
    kit::playEffect(kJumpSound);
    runAction(engine::seq(engine::delay(0.5f), say(kPigs[n - 1].soapLine, 1.8f)));
    const Vec2 offset = kPigs[n - 1].tubOffset;
    p.container->runAction(
        engine::jumpTo(0.5f, tubBack_->getPosition() + scaffold::designPoint(offset), 50 * sy, 1));
    p.container->setRotation(-10);
    reorderChild(p.container, kZPigInTub);
    // From here on pickPig refuses other pigs, and the tools act on this one.
    tubPig_ = n;
    // Fires as the 0.5 s jump ends. Touches rest for the same time, so the soap is not rubbed
    // before the new bubbles are in place.
    scheduleOnce(&Phase5::set_Soap_Bubble, 0.5f);
    Tool& soap = tool(kSoap);
    pulse(soap.sprite);
    pulse(soap.shadow);
    hand_->setPosition(soap.sprite->getPosition() - scaffold::designPoint(kHandFromSoap, 0));
  } else {
    p.container->runAction(engine::moveTo(kGoHome, p.home));
  }
  for (engine::Sprite* leg : legs(n)) {
    // The leg loops do not end by themselves and may stop in mid-swing, hence the reset to 0.
    leg->stopAllActions();
    leg->setRotation(0);
  }
  restTouches();
  legsWalking_ = 0;
  selectedPig_ = 0;
}

void Phase5::releaseTool() {
  const int t = selectedTool_;
  // Returns a tool whose stage is not finished. The stage and the step count stay as they are, so
  // the child can pick it up again and go on.
  sendToolHome(t);
  if (t == kShower) {
    spray_->setPosition(scaffold::designPoint(kParked));
    spray_->setAnchorPoint({0.5f, 0.5f});
  }
  stopToolSound(t);
  restTouches();
  selectedTool_ = 0;
}

// --- bubbles, the next pig and the finale ---

void Phase5::set_Soap_Bubble() {
  const auto [sx, sy, b] = scaffold::screenScale();
  if (!tubPig_) return;
  const PigRow& row = kPigs[tubPig_ - 1];
  engine::LayerColor* container = pig(tubPig_).container;
  for (int k = 0; k < kBubbleCount; ++k) {
    // The old set hangs on another pig's container and has been faded or wiped, so new, fully
    // opaque sprites are made on the pig now in the tub.
    bubbles_[size_t(k)]->removeFromParent();
    drops_[size_t(k)]->removeFromParent();

    engine::Ptr<engine::Sprite> bubble = engine::Sprite::create("phs5_soap_bubble.png");
    scaffold::scaleToFit(bubble.get(), scaffold::Fit::Even);
    bubble->setVisible(false);
    const float grow = 0.8f + 0.4f * engine::randomUnit();
    const float shrink = 0.8f + 0.4f * engine::randomUnit();
    // Both halves of the pulse last 0.8 to 1.2 s, drawn per bubble, so the foam does not throb as
    // one.
    bubble->runAction(
        engine::forever(engine::seq(engine::scaleTo(grow, 1.08f * b), engine::scaleTo(shrink, b))));
    bubbles_[size_t(k)] = container->addChild(bubble);

    engine::Ptr<engine::Sprite> drop = engine::Sprite::create("phs5_drop.png");
    scaffold::scaleToFit(drop.get(), scaffold::Fit::Even);
    drop->setVisible(false);
    drops_[size_t(k)] = container->addChild(drop);

    const Vec2 at = scaffold::designPoint(row.bubbles[size_t(k)]);
    bubbles_[size_t(k)]->setPosition(at);
    drops_[size_t(k)]->setPosition(at);
  }
  // The flags belong to bubble slots, not to pigs. Left set, they would make rinse and dry skip
  // the new sprites, and the stages could not finish.
  washed_.fill(0);
  dried_.fill(0);
}

void Phase5::set_Character_Enable() {
  const auto [sx, sy, b] = scaffold::screenScale();
  ++pigsDone_;
  toolStage_ = kSoapStage;
  if (pigsDone_ == 1) kit::playEffect("second 1 please.mp3");
  if (pigsDone_ < kPigCount) {
    // Frees the tub so that the next pig can be picked up. After the last pig this line is not
    // reached.
    tubPig_ = 0;
    return;
  }

  // A tool still in the hand goes home before touches go off for good.
  if (selectedTool_) releaseTool();
  finger_.letGo();
  runAction(engine::seq(say("you helped all of them.mp3", 1.8f), engine::delay(0.5f),
                        say("wow they are enjoying.mp3", 2.32f)));
  // Each hop's sound runs with its hop (the pigs hop once a second from now), alongside the
  // lines, so that the hops of the run across the screen are heard before the level is left.
  runAction(engine::repeat(engine::seq(say(kJumpSound, 0.35f), engine::delay(0.65f)), 6));
  for (int n = 1; n <= kPigCount; ++n) {
    const PigRow& row = kPigs[n - 1];
    Pig& p = pig(n);
    // Stops what runs on the container itself; the belly, ears and tail have their own actions and
    // keep moving during the run.
    p.container->stopAllActions();
    reorderChild(p.container, 1);
    p.container->setRotation(0);
    // Mirrors the pig for its run from right to left.
    p.container->setScaleX(-1);
    p.container->setPosition(scaffold::designPoint(row.runFrom));
    // With goals at x = -500, the distances are 2000, 2400 and 2800 in 5, 6 and 7 s: each pig
    // covers 400 units a second, so they keep their spacing of 400 across the screen.
    p.container->runAction(engine::jumpTo(
        float(row.runJumps), Vec2(-500 * sx, p.container->getPositionY()), 50 * sy, row.runJumps));
    p.container->runAction(engine::repeat(
        engine::seq(engine::rotateTo(row.swingStep, 15), engine::rotateTo(row.swingStep, 0)),
        unsigned(row.swings)));
    p.backLeg1->runAction(engine::repeat(engine::seq(engine::rotateTo(row.swingStep, -kLegSwing),
                                                     engine::rotateTo(row.swingStep, kLegSwing)),
                                         unsigned(row.swings)));
    for (engine::Sprite* leg : {p.backLeg2, p.frontLeg1, p.frontLeg2})
      leg->runAction(engine::repeat(engine::seq(engine::rotateBy(row.swingStep, kLegSwing),
                                                engine::rotateBy(row.swingStep, -kLegSwing)),
                                    unsigned(row.swings)));
  }
  setTouchEnabled(false);
  // A touch rest begun earlier, perhaps by the releaseTool call above, may still be pending and
  // would switch touches on again during the finale.
  unschedule(&Phase5::setTouchOn);
  scheduleOnce(&Phase5::View_Done_Particle, 2.0f);
}
