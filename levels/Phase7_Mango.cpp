/*
 * A tall tree is climbed in stages by scrolling the world layer down behind a farmer who stays on
 * the scene layer, while the child drags mangoes and a puppy into his bag. The touch handlers turn
 * a press into a drag held by one finger; a move that meets the bag goes to bagMango or bagPuppy,
 * and a lift before that puts the thing back in the tree. The mango count drives the rest: 3 and 6
 * start a climb, and 10 with the puppy saved starts the way down, the big burst and the return to
 * the map. Carried and bagged things change parent from the world to the scene layer, so their
 * coordinates change with them.
 */
#include "levels/Phase7_Mango.h"

#include <string>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr int kLevel = 7;

// --- the world layer ---

constexpr int kWorldZ = 1;
constexpr int kFarmerZ = 8;

constexpr int kPieces = 3;  // backgrounds and tree pieces, stacked upwards
constexpr float kStackX = 512;
constexpr int kBackgroundZ = 1;
constexpr int kTreeZ = 3;
constexpr int kStairs = 2;
constexpr Vec2 kFirstStairAt{300, 0};
constexpr float kNextStairDx = -15;
constexpr int kStairZ = 7;

// The sleeper, lying in the fork of the tree.
constexpr scaffold::SpriteRow kChar2Shirt{"Char2_shirt.png", {625, 1123}, {0.5f, 0}, 5};
constexpr scaffold::SpriteRow kChar2Face{"Char2_face.png", {558, 1338}, {0.5f, 0}, 5};
constexpr scaffold::SpriteRow kChar2HandL{"Char2_Hand_L.png", {516, 1343}, {0.1f, 1}, 6};
constexpr scaffold::SpriteRow kChar2HandR{"Char2_Hand_R.png", {628, 1390}, {0, 1}, 2};
constexpr scaffold::SpriteRow kChar2LegL{"Char2_Leg_L.png", {624, 1159}, {0.5f, 1}, 4};
constexpr scaffold::SpriteRow kChar2LegR{"Char2_Leg_R.png", {702, 1187}, {0.5f, 1}, 2};
constexpr const char* kChar2EyeClosedL = "Char2_eye_close_L.png";
constexpr const char* kChar2EyeClosedR = "Char2_eye_close_R.png";
constexpr const char* kChar2EyeOpenL = "Char2_eye_open_L.png";
constexpr const char* kChar2EyeOpenR = "Char2_eye_open_R.png";
// Divisors, not fractions: a larger number lies nearer the left or bottom edge. On a face 280 wide
// and 200 high, {2.8, 2} puts the eye at (100, 100).
constexpr Vec2 kChar2EyeLDivisors{2.8f, 1 / 0.5f};  // of the face's content size
constexpr Vec2 kChar2EyeRDivisors{1.3f, 1.8f};
constexpr int kChar2EyeZ = 6;
constexpr const char* kSleepParticle = "Char_Sleep_Particle.plist";
constexpr Vec2 kSleepParticleAt{600, 1504};
constexpr int kSleepParticleZ = 10;
constexpr float kSleeperAwakeFor = 2.0f;
constexpr float kChar2BreathAfter = 1.0f;

// The bird on its branch.
constexpr scaffold::SpriteRow kBird{"Ph7_Bird.png", {143, 1396}, {0.5f, 0}, 4};
constexpr scaffold::SpriteRow kBirdWing{"Ph7_Bird_Feather.png", {105, 1464}, {0.8f, 0.5f}, 5};
constexpr float kBirdHop = 20;
constexpr float kBirdHopUp = 20;  // a touched bird hops up this far and back

// The puppy at the top of the tree.
constexpr scaffold::SpriteRow kDogBody{"Dog_Body.png", {832, 2000}, {0.5f, 0.5f}, 4};
constexpr Vec2 kDogLegsAt[4] = {{810, 1951}, {767, 1948}, {913, 1975}, {881, 1968}};
constexpr int kDogLegZ = 5;
constexpr scaffold::SpriteRow kDogTail{"Dog_tail.png", {896, 2040}, {0, 0}, 3};
constexpr scaffold::SpriteRow kDogFace{"Dog_face.png", {811, 2057}, {1, 0.5f}, 6};
constexpr const char* kDogEar = "Dog_Ear_L.png";
constexpr Vec2 kDogEarDivisors[2] = {{1.7f, 1.2f}, {1.3f, 1.2f}};
constexpr int kDogEarZ = -1;

// Mangoes by index, at home in the tree. Mango 8 hangs 80 units further in along its branch than
// (940, 2243): there, after the second climb, the settings gear (from x 934, y 656 on the screen)
// covered its upper right part and its middle, and a tap on the mango opened the settings panel.
constexpr Vec2 kMangoHomes[Phase7_Mango::kMangoCount] = {
    {933, 454},  {702, 677},  {83, 682},   {60, 1266},  {938, 1040},
    {863, 1411}, {863, 1776}, {609, 2238}, {860, 2236}, {102, 2148}};
constexpr Vec2 kMangoAnchor{0.5f, 1};
constexpr int kMangoZ = 10;
// These orders are read against the bag front at 21 in the same layer. At 22 a dragged mango shows
// in front of the bag, at 20 a bagged one shows behind its front but above the farmer layer at 8.
// Changing one of them means checking the others.
constexpr int kDraggedMangoZ = 22;
constexpr int kBaggedMangoZ = 20;
constexpr float kMangoIdleWait = 4, kMangoIdleSpread = 3;
constexpr float kMangoBelowFinger = 50;

constexpr const char* kLeafSmall = "Leaf_Particle_Small.plist";
constexpr int kLeafSmallZ = 5;

// --- the farmer group and the scene layer ---

constexpr scaffold::SpriteRow kChar1Body{"Char1_body.png", {71, 266}, {0, 1}, 2};
constexpr scaffold::SpriteRow kChar1Face{"Char1_face.png", {109, 225}, {0.1f, 0}, 7};
constexpr Vec2 kChar1EyeDivisors{1.3f, 1.9f};
constexpr int kChar1EyeZ = 8;
constexpr scaffold::SpriteRow kChar1Hand{"Char1_hand.png", {176, 164}, {0.1f, 0.4f}, 5};
constexpr scaffold::SpriteRow kBagBack{"Char1_beg_back.png", {120, 258}, {0.5f, 1}, 5};
constexpr scaffold::SpriteRow kBagFront{"Char1_beg_front.png", {90, 257}, {0.5f, 1}, 21};
constexpr const char* kCarriedPuppyImage = "Ph7_Dog_Move.png";
constexpr int kCarriedPuppyZ = 20;
constexpr const char* kLeafFull = "Leaf_Particle_Full.plist";
constexpr Vec2 kLeafFullAt{512, 800};
constexpr int kLeafFullZ = 100;

// Into the bag: a mango drops past the mouth to a place along its bottom; the puppy's head peeks
// out under the bag front.
constexpr Vec2 kBagMouth{115, 236};
// The resting x is the base plus a random share of the spread, from 75 to about 125, so bagged
// mangoes lie side by side rather than on one spot.
constexpr float kBagFloorX = 75, kBagFloorSpread = 50, kBagFloorY = 200;
constexpr float kIntoBagSeconds = 0.2f;
constexpr Vec2 kBagBurstAt{107, 163};
constexpr Vec2 kPuppyHeadAt{185, 190};
constexpr int kPuppyHeadZ = 20;

// --- the climbs ---

constexpr float kClimbAfter = 1.0f;
constexpr float kClimbSeconds = 10.0f;
// World layer targets in design units, both counted from the start and not from each other. A
// home's y plus the target is its height on the scene layer: after the first climb mangoes 3 to 5
// hang at 416, 190 and 561, after the second mangoes 6 to 9 hang at 240, 702, 700 and 612. Moving
// a home or a target shifts which mangoes can be reached at each stop, and the counts 3 and 6
// depend on that.
constexpr float kFirstClimbY = -850;
constexpr float kSecondClimbY = -1536;
constexpr float kStepUp = 0.7f, kStepDown = 0.6f;
constexpr float kDownAfter = 1.0f;
constexpr float kDownBy = 500;
constexpr float kDownSeconds = 5.0f;
// Counted from the start of the way down, which takes 5.0 s, so the burst comes half a second
// after the farmer has stopped moving.
constexpr float kBigAfterDown = 5.5f;
constexpr float kSavePuppyAfter = 1.5f;

// --- sounds ---

constexpr const char* kMangoPickSound = "Ph7_apple drag.mp3";
constexpr const char* kInBagSound = "Ph7_apple in bag sparkle.mp3";
constexpr const char* kPuppyPickSound = "Ph7_dog yell.mp3";
constexpr const char* kPuppySavedLine = "PH7_amazing you save the puppy yippie.mp3";
constexpr const char* kTherePuppyLine = "PH7_aww there is a puppy.mp3";
constexpr const char* kSavePuppyLine = "PH7_save the puppy.mp3";

// A child sprite placed at fractions of its parent's content size (not scaled by itself).
Sprite* addChildAt(Sprite* parent, const char* image, Vec2 divisors, int z) {
  Sprite* s = parent->addChild(Sprite::create(image), z);
  const Size size = parent->getContentSize();
  // The content size is the unscaled one, which is right here because a child's position is in its
  // parent's own space; the parent's scale then applies to both.
  s->setPosition(size.width / divisors.x, size.height / divisors.y);
  return s;
}

// n wobbles of a turn to `degrees` and back to 0°, 0.1 s each way.
Ptr<Repeat> wobble(float degrees, unsigned n) {
  return repeat(seq(rotateTo(0.1f, degrees), rotateTo(0.1f, 0)), n);
}

// An idle turn: for ever wait 5 s, turn to `degrees` in 0.5 s and back in 0.5 s.
void idleTurn(Node* part, float degrees) {
  part->runAction(forever(seq(delay(5), rotateTo(0.5f, degrees), rotateTo(0.5f, 0))));
}

// The jump has no sideways or upward travel, so the part lands where it started and the loop does
// not drift. The wait comes first, so nothing hops at the moment the level opens.
Ptr<RepeatForever> hopInPlace(float wait) {
  const auto [sx, sy, b] = scaffold::screenScale();
  return forever(seq(delay(wait), jumpBy(1, {0, 0}, kBirdHop * sy, 1)));
}

}  // namespace

// --- the build step ---

bool Phase7_Mango::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase7_Mango");
  const auto [sx, sy, b] = scaffold::screenScale();

  // The world and its children use tree coordinates, which differ from this layer's as soon as the
  // first climb has moved the world. It has to exist before the Create_ calls below that add to
  // it.
  world_ = addChild(Layer::create(), kWorldZ);
  world_->setPosition(0, 0);

  // Backgrounds and tree pieces stand on top of one another; the stairs lean on the trunk.
  for (auto [format, z] : {std::pair{"Ph7_bg_%d.png", kBackgroundZ}, {"Ph7_Tree_%d.png", kTreeZ}}) {
    float y = 0;
    for (int i = 1; i <= kPieces; ++i) {
      Sprite* piece = world_->addChild(Sprite::create(scaffold::imageName(format, i)), z);
      piece->setAnchorPoint({0.5f, 0});
      scaffold::scaleToFit(piece);
      piece->setPosition(kStackX * sx, y);
      // Pieces are anchored at their bottom edge, so y is where the next one starts. The content
      // size ignores scale, hence the factor sy; without it gaps or overlaps would appear on
      // screens that are not at design size.
      y += piece->getContentSize().height * sy;
    }
  }
  Vec2 stairAt = scaffold::designPoint(kFirstStairAt);
  for (int i = 1; i <= kStairs; ++i) {
    Sprite* stair =
        world_->addChild(Sprite::create(scaffold::imageName("Ph7_Stair_%d.png", i)), kStairZ);
    stair->setAnchorPoint({0.5f, 0});
    scaffold::scaleToFit(stair);
    stair->setPosition(stairAt);
    // Each stair starts at the top of the one before and 15 design units further left: the first
    // at x 300, the second at 285.
    stairAt = {stairAt.x + kNextStairDx * sx, stairAt.y + stair->getContentSize().height * sy};
  }

  Create_Character();
  Create_Character_2();
  Create_Bird();
  Create_Dog();
  Create_Mango();

  leafSmall_ = world_->addChild(ParticleSystem::create(kLeafSmall), kLeafSmallZ);
  scaffold::scaleToFit(leafSmall_);
  kit::park(leafSmall_);
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));
  bigBurst_ = kit::addCompletionBurst(this, kit::burstsOf(kLevel));
  leafFull_ = addChild(ParticleSystem::create(kLeafFull), kLeafFullZ);
  scaffold::scaleToFit(leafFull_);
  leafFull_->setPosition(scaffold::designPoint(kLeafFullAt));
  hand_ = kit::addLittleKidsHand(this);

  // With a delay of 0 the hint runs from the scheduler and not inside init, after the hand has
  // been made.
  scheduleOnce(&Phase7_Mango::Mango_Indication, 0);
  scheduleOnce(&Phase7_Mango::Sound_First, kit::kFirstPromptDelay);
  setTouchEnabled(true);
  return true;
}

// The farmer is split over two parents. Body, face, hand and bag back sit in farmer_, but the bag
// front and the carried puppy sit directly in this layer, so that mangoes and the puppy's head can
// be drawn between the back and the front of the bag. Whatever moves farmer_ must therefore move
// the bag front too.
void Phase7_Mango::Create_Character() {
  farmer_ = addChild(Layer::create(), kFarmerZ);
  farmer_->setPosition(0, 0);
  char1Body_ = scaffold::addRow(farmer_, kChar1Body);
  char1Face_ = scaffold::addRow(farmer_, kChar1Face);
  char1Eye_ = addChildAt(char1Face_, kit::kEyeSwapBlink.open, kChar1EyeDivisors, kChar1EyeZ);
  char1Hand_ = scaffold::addRow(farmer_, kChar1Hand);
  bagBack_ = scaffold::addRow(farmer_, kBagBack);
  // walk() sways the body and the bag around these rest points, so they are read here, before any
  // action has moved the parts.
  bodyRest_ = char1Body_->getPosition();
  bagBackRest_ = bagBack_->getPosition();

  bagFront_ = scaffold::addRow(this, kBagFront);
  bagFrontRest_ = bagFront_->getPosition();
  carriedPuppy_ = addChild(Sprite::create(kCarriedPuppyImage), kCarriedPuppyZ);
  scaffold::scaleToFit(carriedPuppy_);
  kit::park(carriedPuppy_);

  schedule(&Phase7_Mango::eye_blink, kit::kEyeSwapBlink.every);
}

void Phase7_Mango::Create_Character_2() {
  char2Shirt_ = scaffold::addRow(world_, kChar2Shirt);
  char2Face_ = scaffold::addRow(world_, kChar2Face);
  char2HandL_ = scaffold::addRow(world_, kChar2HandL);
  char2HandR_ = scaffold::addRow(world_, kChar2HandR);
  char2LegL_ = scaffold::addRow(world_, kChar2LegL);
  char2LegR_ = scaffold::addRow(world_, kChar2LegR);
  char2EyeL_ = addChildAt(char2Face_, kChar2EyeClosedL, kChar2EyeLDivisors, kChar2EyeZ);
  char2EyeR_ = addChildAt(char2Face_, kChar2EyeClosedR, kChar2EyeRDivisors, kChar2EyeZ);
  char2HandL_->runAction(forever(seq(delay(5), wobble(-3, 3))));

  sleepParticle_ = world_->addChild(ParticleSystem::create(kSleepParticle), kSleepParticleZ);
  scaffold::scaleToFit(sleepParticle_);
  sleepParticle_->setPosition(scaffold::designPoint(kSleepParticleAt));

  scheduleOnce(&Phase7_Mango::Char2_Breath, kChar2BreathAfter);
}

void Phase7_Mango::Create_Bird() {
  bird_ = scaffold::addRow(world_, kBird);
  birdWing_ = scaffold::addRow(world_, kBirdWing);
  const float d = 7 + 5 * randomUnit();
  // One wait is shared by bird and wing to keep them together. The wobble takes 5 times 0.2 s, as
  // long as the 1 s jump, so both wing loops have the same period: with d = 9 each repeats every
  // 10 s.
  bird_->runAction(hopInPlace(d));
  birdWing_->runAction(hopInPlace(d));
  birdWing_->runAction(forever(seq(delay(d), wobble(5, 5))));
}

void Phase7_Mango::Create_Dog() {
  dogBody_ = scaffold::addRow(world_, kDogBody);
  for (size_t i = 0; i < dogLegs_.size(); ++i) {
    // The row keeps only a pointer to the image name, so the string must live until addRow has
    // returned.
    const std::string leg = scaffold::imageName("Dog_Leg_%d.png", int(i) + 1);
    dogLegs_[i] = scaffold::addRow(world_, {leg.c_str(), kDogLegsAt[i], {0.5f, 0.5f}, kDogLegZ});
  }
  dogTail_ = scaffold::addRow(world_, kDogTail);
  idleTurn(dogTail_, -10);
  dogFace_ = scaffold::addRow(world_, kDogFace);
  idleTurn(dogFace_, 10);
  for (size_t i = 0; i < dogEars_.size(); ++i) {
    // The ears are children of the face and travel with it when bagPuppy moves it to the bag; they
    // need no placing of their own there.
    dogEars_[i] = addChildAt(dogFace_, kDogEar, kDogEarDivisors[i], kDogEarZ);
    dogEars_[i]->setAnchorPoint({0, 0});
  }
}

void Phase7_Mango::Create_Mango() {
  for (int i = 0; i < kMangoCount; ++i) {
    // The remainder is 0 to 2, so the image number is 1 to 3. The kind only changes the look; the
    // index decides the home.
    const int kind = int(randomU32() % 3) + 1;
    mangoes_[size_t(i)] = Sprite::create(scaffold::imageName("ph7_mango_%d.png", kind));
    Sprite* m = world_->addChild(mangoes_[size_t(i)], kMangoZ);
    scaffold::scaleToFit(m, scaffold::Fit::Even);
    m->setAnchorPoint(kMangoAnchor);
    m->setPosition(scaffold::designPoint(kMangoHomes[i]));
    mangoIdle(m);
  }
}

// For ever the squash, then a wait of 4 + 3 r seconds drawn now.
void Phase7_Mango::mangoIdle(Sprite* mango) {
  const float wait = kMangoIdleWait + kMangoIdleSpread * randomUnit();
  mango->runAction(forever(seq(kit::squash(), delay(wait))));
}

// --- voice, hints, bursts ---

void Phase7_Mango::Sound_First() {
  kit::firstPrompt(this, &Phase7_Mango::Reset_Vocal, voice_, kit::firstPromptOf(kLevel));
}

void Phase7_Mango::SOund_Appriciation() {
  kit::praise(this, &Phase7_Mango::Reset_Vocal, voice_,
              kit::praiseOf(kLevel, "SOund_Appriciation"));
}

void Phase7_Mango::Reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase7_Mango::Mango_Indication() {
  kit::runGestureHint(hand_, kit::gestureHintOf(kLevel, "Mango_Indication"));
}

void Phase7_Mango::Dog_Indication() {
  kit::runGestureHint(hand_, kit::gestureHintOf(kLevel, "Dog_Indication"));
}

void Phase7_Mango::particle_Small() {
  kit::stepFeedback(smallBurst_);
}

void Phase7_Mango::particle_Big() {
  completion_.storedBurst(this, &Phase7_Mango::Navigate, bigBurst_, kit::burstsOf(kLevel));
}

void Phase7_Mango::Navigate() {
  scaffold::Navigate();
}

void Phase7_Mango::eye_blink() {
  kit::closeEye(this, &Phase7_Mango::eye_blink1, char1Eye_, kit::kEyeSwapBlink);
}

void Phase7_Mango::eye_blink1() {
  kit::openEye(char1Eye_, kit::kEyeSwapBlink);
}

// --- the sleeper ---

void Phase7_Mango::Char2_Breath() {
  const kit::BreathRow& row = kit::breathOf(kLevel, "Char2_Breath");
  kit::breatheScaleY(char2Shirt_, row, 1.01f);
  kit::breatheMove(char2HandL_, row, {0, 3});
  kit::breatheMove(char2HandR_, row, {0, 3});
  kit::breatheMove(char2Face_, row, {0, 2});
  kit::breatheTurn(char2LegL_, row, 3);
  kit::breatheTurn(char2LegR_, row, -2);
}

// Runs 2 s after a touch woke the sleeper and undoes it: eyes closed, sleep particles running
// again. Clearing sleeperAwake_ is what lets the next touch wake him.
void Phase7_Mango::Char2_Touch_On() {
  sleeperAwake_ = 0;
  kit::restartBurst(sleepParticle_);
  char2EyeL_->setTexture(kChar2EyeClosedL);
  char2EyeR_->setTexture(kChar2EyeClosedR);
}

// --- the climbs ---

void Phase7_Mango::walk(float handAngle, bool bagFrontWalks) {
  const auto [sx, sy, b] = scaffold::screenScale();
  char1Body_->stopAllActions();
  char1Body_->runAction(forever(
      seq(spawn(moveTo(kStepUp, bodyRest_ + scaffold::designPoint(0, 5)), rotateTo(kStepUp, -1)),
          spawn(moveTo(kStepDown, bodyRest_), rotateTo(kStepDown, 0)))));
  char1Hand_->stopAllActions();
  char1Hand_->runAction(forever(seq(rotateTo(kStepUp, handAngle), rotateTo(kStepDown, 0))));
  char1Face_->stopAllActions();
  char1Face_->runAction(forever(seq(rotateTo(kStepUp, -5), rotateTo(kStepDown, 0))));
  // Before C++20 a lambda cannot capture structured bindings, so sx and sy are copied in under the
  // same names. The bag grows by 2% in height only and comes back to the plain screen scale.
  auto bagStep = [&, sx = sx, sy = sy](Sprite* part, Vec2 rest) {
    part->stopAllActions();
    part->runAction(forever(seq(spawn(moveTo(kStepUp, rest + scaffold::designPoint(0, 3)),
                                      scaleTo(kStepUp, sx, 1.02f * sy)),
                                spawn(moveTo(kStepDown, rest), scaleTo(kStepDown, sx, sy)))));
  };
  bagStep(bagBack_, bagBackRest_);
  if (bagFrontWalks)
    bagStep(bagFront_, bagFrontRest_);
  else
    bagFront_->stopAllActions();
}

void Phase7_Mango::stopWalk() {
  for (Node* part : {static_cast<Node*>(char1Body_), static_cast<Node*>(char1Hand_),
                     static_cast<Node*>(char1Face_), static_cast<Node*>(bagBack_),
                     static_cast<Node*>(bagFront_)})
    part->stopAllActions();
}

void Phase7_Mango::Char1_Expression_Stair_Walk() {
  walk(-10, true);
  const auto [sx, sy, b] = scaffold::screenScale();
  const bool first = mangoCount_ == 3, second = mangoCount_ == 6;
  if (first || second) {
    world_->stopAllActions();
    // Both climbs last 10 s, but the second covers only the 686 units from -850 to -1536, so it
    // scrolls more slowly than the first with its 850.
    world_->runAction(moveTo(kClimbSeconds, {0, (first ? kFirstClimbY : kSecondClimbY) * sy}));
    // Touches stay off while the tree moves; Touch_On is due at the same time as the end of the
    // walk.
    setTouchEnabled(false);
    scheduleOnce(&Phase7_Mango::Touch_On, kClimbSeconds);
  }
  scheduleOnce(&Phase7_Mango::Char1_Expression_Stair_Walk_Stop, kClimbSeconds);
}

void Phase7_Mango::Char1_Expression_Stair_Walk_Stop() {
  stopWalk();
  // Only the second climb ends in sight of the puppy, so the two puppy lines belong to a count of
  // 6.
  if (mangoCount_ != 6) return;
  voice_.vocal = 1;
  kit::playEffect(kTherePuppyLine);
  scheduleOnce(&Phase7_Mango::Sound_Save_Puppy, kSavePuppyAfter);
}

void Phase7_Mango::Touch_On() {
  setTouchEnabled(true);
}

void Phase7_Mango::Sound_Save_Puppy() {
  // Touches are back on during the 1.5 s before this runs, so the puppy may already be in the bag
  // and the plea would come too late. Reset_Vocal is scheduled either way, since vocal was set to
  // 1 when the walk stopped.
  if (!puppySaved_) kit::playEffect(kSavePuppyLine);
  scheduleOnce(&Phase7_Mango::Reset_Vocal, kit::kThrottleTime);
}

// --- into the bag ---

void Phase7_Mango::Change_Mango_Order() {
  // Every bagged mango, not only the last one: a mango picked within these 0.2 s must not leave
  // the one before it above the bag front.
  for (int i = 0; i < kMangoCount; ++i) {
    // A picked mango has become a child of this layer, so this layer can reorder it. Mangoes still
    // in the tree belong to world_ and are kept out by the bagged_ test.
    Sprite* m = mangoes_[size_t(i)].get();
    if (bagged_[size_t(i)] && m->getZOrder() != kBaggedMangoZ) reorderChild(m, kBaggedMangoZ);
  }
}

// Called from touchesMoved while the finger is still down. Clearing dragMode_ ends the drag, so
// the later lift finds nothing to return to the tree. The mango is still at order 22 as it moves
// to the mouth in 0.2 s; then Change_Mango_Order lowers it to 20 and it sinks to the floor behind
// the bag front.
void Phase7_Mango::bagMango() {
  Sprite* m = mangoes_[size_t(currentMango_)].get();
  kit::playEffect(kInBagSound);
  smallBurst_->setPosition(scaffold::designPoint(kBagBurstAt));
  particle_Small();
  ++mangoCount_;
  dragMode_ = kDragNone;
  bagged_[size_t(currentMango_)] = 1;
  const float floorX = kBagFloorX + kBagFloorSpread * randomUnitOpen();
  m->stopAllActions();
  m->runAction(seq(moveTo(kIntoBagSeconds, scaffold::designPoint(kBagMouth)),
                   moveTo(kIntoBagSeconds, scaffold::designPoint(floorX, kBagFloorY))));
  scheduleOnce(&Phase7_Mango::Change_Mango_Order, kIntoBagSeconds);
  if (mangoCount_ == 3 || mangoCount_ == 6)
    scheduleOnce(&Phase7_Mango::Char1_Expression_Stair_Walk, kClimbAfter);
  // The puppy hint is needed only if the tenth mango went in first; with the puppy already saved,
  // the check below ends the level instead.
  if (mangoCount_ == kMangoCount && !puppySaved_) Dog_Indication();
  SOund_Appriciation();
  Check_ViewDone();
}

void Phase7_Mango::bagPuppy() {
  kit::playEffect(kInBagSound);
  // The earlier voice has to be stopped before lastVoiceId is overwritten below, as its id would
  // then be lost.
  kit::stopLastVoice(voice_);
  voice_.vocal = 1;
  scheduleOnce(&Phase7_Mango::Reset_Vocal, kit::kThrottleTime);
  voice_.lastVoiceId = kit::playEffect(kPuppySavedLine);
  dragMode_ = kDragNone;
  puppySaved_ = 1;
  carriedPuppy_->stopAllActions();
  kit::park(carriedPuppy_);

  // The real face becomes the head in the bag, at the same order as bagged mangoes. It and the
  // ears were hidden when the drag began, so they must be shown again; the body, legs and tail are
  // parked for good.
  kit::moveToParent(dogFace_, this, kPuppyHeadZ);
  dogFace_->stopAllActions();
  dogFace_->setPosition(scaffold::designPoint(kPuppyHeadAt));
  dogFace_->setVisible(true);
  for (Sprite* ear : dogEars_) ear->setVisible(true);
  for (Sprite* part : {dogBody_, dogLegs_[0], dogLegs_[1], dogLegs_[2], dogLegs_[3], dogTail_}) {
    part->stopAllActions();
    kit::park(part);
  }
  Check_ViewDone();
}

void Phase7_Mango::Check_ViewDone() {
  // Called after every bagged mango and after the puppy, so either may come last. viewDone_ lets
  // the ending be scheduled just once.
  if (viewDone_ || mangoCount_ != kMangoCount || !puppySaved_) return;
  viewDone_ = 1;
  log("view Done");
  setTouchEnabled(false);
  scheduleOnce(&Phase7_Mango::Character_Down, kDownAfter);
}

void Phase7_Mango::Character_Down() {
  // The bag front gets no walk loop here: its absolute moves would fight the moveBy below, which
  // shares its position. The parts inside farmer_ can keep walking, because their loops run in the
  // layer's own space while the layer itself goes down.
  walk(10, false);
  const auto [sx, sy, b] = scaffold::screenScale();
  const Vec2 down(0, -kDownBy * sy);
  farmer_->runAction(moveBy(kDownSeconds, down));
  bagFront_->runAction(moveBy(kDownSeconds, down));
  dogFace_->runAction(moveBy(kDownSeconds, down));
  // Mangoes, puppy head and bag front are not children of farmer_, so each gets the same move over
  // the same 5 s to stay in the bag.
  for (const Ptr<Sprite>& m : mangoes_) m->runAction(moveBy(kDownSeconds, down));
  scheduleOnce(&Phase7_Mango::particle_Big, kBigAfterDown);
}

// --- back to the tree ---

void Phase7_Mango::returnMango() {
  dragMode_ = kDragNone;
  Sprite* m = mangoes_[size_t(currentMango_)].get();
  m->stopAllActions();
  kit::moveToParent(m, world_, kMangoZ);
  // Homes are in world coordinates, so the parent must be world_ again for the place to be right
  // after a climb. This also makes the mango pickable again, since touchesBegan skips any whose
  // parent is not the world.
  m->setPosition(scaffold::designPoint(kMangoHomes[currentMango_]));
  leafSmall_->setPosition(scaffold::designPoint(kMangoHomes[currentMango_]));
  kit::restartBurst(leafSmall_);
  kit::playEffect(kit::kStepSound);
  mangoIdle(m);
}

void Phase7_Mango::showPuppyInTree(bool shown) {
  for (Sprite* part : {dogBody_, dogLegs_[0], dogLegs_[1], dogLegs_[2], dogLegs_[3], dogTail_,
                       dogFace_, dogEars_[0], dogEars_[1]})
    part->setVisible(shown);
}

void Phase7_Mango::releasePuppy() {
  dragMode_ = kDragNone;
  showPuppyInTree(true);
  carriedPuppy_->stopAllActions();
  kit::park(carriedPuppy_);
}

// --- touches ---

void Phase7_Mango::touchesBegan(const TouchSet& touches, Event*) {
  // Things in the tree are tested in world coordinates, while what is carried is placed in this
  // layer's. The two points differ by the height climbed so far: after the first climb, y 200 here
  // is y 1050 in the tree at design size.
  const Vec2 worldPoint = scaffold::touchPointIn(world_, touches);
  touch_ = scaffold::touchPointIn(this, touches);

  if (bird_->boundingBox().containsPoint(worldPoint)) {
    const auto [sx, sy, b] = scaffold::screenScale();
    const float d = 7 + 5 * randomUnit();
    const Vec2 up(0, kBirdHopUp * sy);
    bird_->stopAllActions();
    birdWing_->stopAllActions();
    const Vec2 birdAt = scaffold::designPoint(kBird.at),
               wingAt = scaffold::designPoint(kBirdWing.at);
    // A touch can stop the bird in mid-hop, so it moves to fixed points taken from its row, not by
    // an offset. The hop comes before the wait, so the bird answers at once, then repeats after
    // each new wait of d seconds.
    bird_->runAction(forever(seq(moveTo(0.5f, birdAt + up), moveTo(0.5f, birdAt), delay(d))));
    birdWing_->runAction(forever(seq(moveTo(0.5f, wingAt + up), moveTo(0.5f, wingAt), delay(d))));
    birdWing_->runAction(forever(seq(wobble(5, 5), delay(d))));
  }

  if ((char2Shirt_->boundingBox().containsPoint(worldPoint) ||
       char2Face_->boundingBox().containsPoint(worldPoint)) &&
      !sleeperAwake_) {
    // Further touches are ignored until Char2_Touch_On clears this 2 s later. The wobbles take 3
    // times 0.2 s, so they are over well before he falls asleep again.
    sleeperAwake_ = 1;
    scheduleOnce(&Phase7_Mango::Char2_Touch_On, kSleeperAwakeFor);
    sleepParticle_->stopSystem();
    char2HandL_->runAction(wobble(-3, 3));
    char2Face_->runAction(wobble(-2, 3));
    char2EyeL_->setTexture(kChar2EyeOpenL);
    char2EyeR_->setTexture(kChar2EyeOpenR);
    char2EyeL_->runAction(wobble(-3, 3));
    char2EyeR_->runAction(wobble(-3, 3));
  }

  // One thing at a time: a second finger cannot take a mango or the puppy while one is carried.
  if (dragMode_ == kDragNone) {
    for (int i = 0; i < kMangoCount; ++i) {
      Sprite* m = mangoes_[size_t(i)].get();
      if (bagged_[size_t(i)] || m->getParent() != world_ ||
          !m->boundingBox().containsPoint(worldPoint))
        continue;
      kit::playEffect(kMangoPickSound);
      kit::parkHand(hand_);
      m->stopAllActions();
      kit::moveToParent(m, this, kDraggedMangoZ);
      m->setPosition(touch_);
      currentMango_ = i;
      dragMode_ = kDragMango;
      finger_.take(touches);
      break;
    }
  }

  // dragMode_ is tested again because the loop above may just have taken a mango; one touch must
  // not pick up both.
  if (dragMode_ == kDragNone && !puppySaved_ &&
      (dogBody_->boundingBox().containsPoint(worldPoint) ||
       dogFace_->boundingBox().containsPoint(worldPoint))) {
    kit::playEffect(kPuppyPickSound);
    kit::parkHand(hand_);
    dragMode_ = kDragPuppy;
    finger_.take(touches);
    showPuppyInTree(false);
    carriedPuppy_->stopAllActions();
    carriedPuppy_->setPosition(touch_);
  }
}

void Phase7_Mango::touchesMoved(const TouchSet& touches, Event*) {
  // What is carried follows the finger that took it; other fingers move nothing.
  const Touch* finger = dragMode_ != kDragNone ? finger_.in(touches) : nullptr;
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  if (finger && dragMode_ == kDragMango) {
    Sprite* m = mangoes_[size_t(currentMango_)].get();
    // The mango is anchored at its top middle, so this hangs its top 50 design units under the
    // finger and keeps it in view.
    m->setPosition(touch_ - scaffold::designPoint(0, kMangoBelowFinger));
    // The mango is in this layer and the bag back in farmer_, so the boxes are compared in world
    // space. Touching the bag's box is enough; no lift is needed.
    if (m->worldBoundingBox().intersectsRect(bagBack_->worldBoundingBox())) bagMango();
  } else if (finger && dragMode_ == kDragPuppy) {
    carriedPuppy_->setPosition(touch_);
    if (!puppySaved_ &&
        carriedPuppy_->worldBoundingBox().intersectsRect(bagBack_->worldBoundingBox()))
      bagPuppy();
  }
  scaffold::logTouchPoint(touch_);
}

void Phase7_Mango::touchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // Only the finger that carries a mango or the puppy lets it go.
  if (dragMode_ == kDragNone || !finger_.liftedIn(touches)) return;
  if (dragMode_ == kDragMango)
    returnMango();
  else if (dragMode_ == kDragPuppy)
    releasePuppy();
}

// A touch the system takes away ends the drag like a lifted finger.
void Phase7_Mango::touchesCancelled(const TouchSet& touches, Event* event) {
  touchesEnded(touches, event);
}
