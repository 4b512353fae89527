#include "levels/Phase14_GoodNight.h"

#include "engine/actions/actions.h"
#include "engine/actions/progress_action.h"
#include "engine/base/log.h"

using namespace engine;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};

constexpr const char* kFeedHimLine = "let's feed him something.mp3";
constexpr const char* kTapSound = "lv14_tap button.mp3";
constexpr const char* kEatingSound = "eating.mp3";
constexpr const char* kDeliciousLine = "ohhh delicious.mp3";
constexpr const char* kDrinkSound = "milk drink.mp3";
constexpr const char* kSnoring = "snoring.mp3";
constexpr const char* kGoodNightLine = "good night.mp3";

// --- the table, the chair and the food ---

constexpr int kFurnitureZ = 3;
constexpr int kDraggedFoodZ = 4;
constexpr scaffold::SpriteRow kChair{"phase14_chair-day.png", {183, 251}, kCentre, kFurnitureZ};
constexpr scaffold::SpriteRow kTable{"phase14_table-day.png", {183, 130}, kCentre, kFurnitureZ};

struct FoodRow {
  scaffold::SpriteRow row;  // at its place on the table
  // The texture of the crumbs when it is eaten (null: the milk is drunk, not eaten).
  const char* crumbs;
};

constexpr FoodRow kFoodRows[] = {
    {{"Phasee14_green-apple.png", {208, 164}, kCentre, kFurnitureZ}, "Phasee14_green-apple.png"},
    {{"Phasee14_red-apple.png", {118, 174}, kCentre, kFurnitureZ}, "Phasee14_red-apple copy.png"},
    {{"Phasee14_water-melon.png", {161, 166}, kCentre, kFurnitureZ}, "Phasee14_water-melon.png"},
    {{"Phasee14_milk-bottle.png", {253, 191}, kCentre, kFurnitureZ}, nullptr},
};
static_assert(std::size(kFoodRows) == Phase14_GoodNight::kFoods);

// A food in the hand hangs from its bottom-right corner.
constexpr Vec2 kHeldAnchor{1.0f, 0.0f};

constexpr const char* kMilkImage = "Phasee14_milk.png";
constexpr Vec2 kMilkMidpoint{1, 0};
// Change in y only, from a fixed point at y 0: the milk level sinks towards the bottom and keeps
// its full width.
constexpr Vec2 kMilkChangeRate{0, 1};

// --- the seated farmer ---

constexpr int kChairCharacterZ = 3;
constexpr Vec2 kChairBodyPivot{0.5f, 0.2f};

// The seated farmer in the order he is made: body, face, hands, eyes (open) and lips, each in the
// body layer or in the head layer. The lips' position is the mouth point.
struct ChairPart {
  bool onHead;
  scaffold::SpriteRow row;
};
constexpr ChairPart kChairParts[] = {
    {false, {"phase14_chair_body.png", {182, 251}, kCentre}},
    {true, {"phase14_chair_face.png", {185, 318}, {0.5f, 0.0f}}},
    {false, {"phase14_chair_hand-L.png", {156, 309}, {1.0f, 1.0f}}},
    {false, {"phase14_chair_hand-R.png", {210, 311}, {0.0f, 1.0f}}},
    {true, {farm::kFarmerEyesOpen[0], {175, 366}, {1.0f, 1.0f}}},
    {true, {farm::kFarmerEyesOpen[1], {202, 366}, {1.0f, 1.0f}}},
    {true, {"phase14_chair_lips.png", {191, 340}, {1.0f, 1.0f}}},
};

// Chewing: the lips go down 5 and back twice, the head down 2 and back five times, 0.3 s a move.
constexpr float kChewStep = 0.3f;
constexpr float kLipsChew = 5;
constexpr unsigned kLipsChews = 2;
constexpr float kHeadChew = 2;
// Five rounds of 0.3 s down and 0.3 s up take 3.0 s, the same as kEatingSeconds, so the head is
// back at its height when the next food may come. The lips finish sooner, after 2 x 0.6 = 1.2 s.
constexpr unsigned kHeadChews = 5;
constexpr const char* kCrumbsFile = "bandageCut.plist";
constexpr int kCrumbsZ = 20;

// Drinking: the bottle tips to the mouth, the milk drains, and the bottle goes back to the table.
constexpr Vec2 kDrinkingAt{216, 327};
constexpr float kTipAngle = -50;
constexpr float kTipSeconds = 0.3f;
constexpr float kDrainSeconds = 1.0f;
constexpr float kHoldSeconds = 1.0f;  // from the tip, the milk's draining time
constexpr float kBackSeconds = 0.1f;
// The lips turn for 0.2 s and hold for 0.8 s, together the 1.0 s of draining, and turn back once
// the bottle is empty.
constexpr float kLipsSipAngle = 20;
constexpr float kLipsSipTurn = 0.2f;
constexpr float kLipsSipHold = 0.8f;

// Sleepiness: the snore bubbles over the seated farmer, the breathing head and swaying hands.
constexpr Vec2 kSleepySnoreAt{217, 386};
constexpr int kSleepySnoreZ = 10;
constexpr float kHeadBreath = 1.03f;
constexpr float kHandSway = 2;

// Nightfall.
constexpr float kNightFade = 1.0f;
constexpr Vec2 kSunsetVia{702, 693};
constexpr Vec2 kSunsetTo{1200, 485};
// Two legs of 0.5 s take the sun down in 1.0 s, as long as the sky's fade, the moon's rise and the
// wait for the completion burst.
constexpr float kSunsetStep = 0.5f;
constexpr Vec2 kMoonRisesTo{233, 622};
constexpr float kMoonRise = 1.0f;

}  // namespace

bool Phase14_GoodNight::init() {
  if (!XTLayer::init()) return false;
  scaffold::openLevel(this, "Phase14_GoodNight");
  setTouchEnabled(true);

  farm_.build(this, farm::kDayFarm);
  createHen();
  setHint();
  chair_ = scaffold::addRow(this, kChair);
  createcharacter();
  CreateChairCharacter();
  table_ = scaffold::addRow(this, kTable);
  for (size_t i = 0; i < foods_.size(); ++i) {
    foods_[i] = scaffold::addRow(this, kFoodRows[i].row);
    foodDrag_.add(foods_[i]);
  }
  // An eaten food is scaled to nothing where it was eaten: it is gone, not on the table. The
  // empty milk bottle is back on the table but is not taken again.
  foodDrag_.setGuard([this](int i, Node* candidate) {
    return candidate->getScaleX() != 0 && !(i + 1 == MilkBottle && milkDrunk_);
  });

  Sprite* bottle = food(MilkBottle);
  Ptr<ProgressTimer> milk = ProgressTimer::create(kMilkImage);
  milk->setType(ProgressTimerType::Bar);
  milk->setMidpoint(kMilkMidpoint);
  milk->setBarChangeRate(kMilkChangeRate);
  milk->setPercentage(100);
  const Size content = bottle->getContentSize();
  milk->setPosition(content.width / 2, content.height / 2);
  milkLevel_ = bottle->addChild(milk);

  schedule(&Phase14_GoodNight::EyeBlinking, kit::frameBlinkOf(14).every);
  kit::playEffect(kFeedHimLine);
  return true;
}

// --- the farm ---

void Phase14_GoodNight::shineParticle() {
  farm_.shineParticle();
}

void Phase14_GoodNight::createHen() {
  farm_.createHen(this, farm::kDayFarm);
}

void Phase14_GoodNight::setHint() {
  bobHand_ = kit::addGeneralHint(this, kit::generalHintOf(14, 0));
  slideHand_ = kit::addGeneralHint(this, kit::generalHintOf(14, 1));
}

void Phase14_GoodNight::ShowHint() {
  if (bobHand_) bobHand_->setVisible(true);
}

void Phase14_GoodNight::createcharacter() {
  farm_.createcharacter(this);
  // Built now but kept hidden until Go_To_Bed shows these two groups in place of the seated
  // farmer.
  farm_.bodyGroup()->setVisible(false);
  farm_.headGroup()->setVisible(false);
}

void Phase14_GoodNight::CreateChairCharacter() {
  chairBodyLayer_ = addChild(Layer::create(), kChairCharacterZ);
  chairBodyLayer_->setAnchorPoint(kChairBodyPivot);
  chairHeadLayer_ = addChild(Layer::create(), kChairCharacterZ);

  Sprite** slots[] = {&chairBody_,    &chairFace_,     &chairLeftHand_, &chairRightHand_,
                      &chairLeftEye_, &chairRightEye_, &lips_};
  static_assert(std::size(slots) == std::size(kChairParts));
  for (size_t i = 0; i < std::size(kChairParts); ++i) {
    const ChairPart& part = kChairParts[i];
    *slots[i] = scaffold::addRow(part.onHead ? chairHeadLayer_ : chairBodyLayer_, part.row);
  }

  // His eyes and face follow the finger a little.
  faceLean_.add(chairRightEye_, kit::fingerLeanOf(14, "right eye"));
  faceLean_.add(chairLeftEye_, kit::fingerLeanOf(14, "left eye"));
  faceLean_.add(chairFace_, kit::fingerLeanOf(14, "face"));
}

void Phase14_GoodNight::EyeBlinking() {
  // No blink starts while a food is carried or eaten. The schedule keeps running, and a skipped
  // blink is not made up for.
  if (dragState_ != Free) return;
  kit::blink(kit::frameBlinkOf(14), chairLeftEye_, chairRightEye_);
}

// --- feeding ---

Vec2 Phase14_GoodNight::mouthPoint() const {
  // In the level's space, where the foods' boxes are, whatever scale the host gives the view.
  return convertToNodeSpace(chairHeadLayer_->convertToWorldSpace(lips_->getPosition()));
}

void Phase14_GoodNight::eat(int which) {
  kit::playEffect(kEatingSound);
  if (which == GreenApple) kit::playEffect(kDeliciousLine);
  dragState_ = Eating;
  food(which)->setScale(0);

  lips_->stopAllActions();
  lips_->runAction(repeat(seq(moveBy(kChewStep, scaffold::designPoint(0, -kLipsChew)),
                              moveBy(kChewStep, scaffold::designPoint(0, kLipsChew))),
                          kLipsChews));
  chairHeadLayer_->stopAllActions();
  chairHeadLayer_->runAction(repeat(seq(moveBy(kChewStep, scaffold::designPoint(0, -kHeadChew)),
                                        moveBy(kChewStep, scaffold::designPoint(0, kHeadChew))),
                                    kHeadChews));
  scheduleOnce(&Phase14_GoodNight::setMove, kEatingSeconds);

  ParticleSystem* crumbs = addChild(ParticleSystem::create(kCrumbsFile), kCrumbsZ);
  scaffold::scaleToFit(crumbs);
  crumbs->setPosition(mouthPoint());
  crumbs->setTexture(kFoodRows[which - 1].crumbs);
  ++eatenCount_;
}

void Phase14_GoodNight::drinkMilk() {
  kit::playEffect(kDrinkSound);
  milkDrunk_ = 1;
  dragState_ = Eating;
  scheduleOnce(&Phase14_GoodNight::setMove, kEatingSeconds);

  Sprite* bottle = food(MilkBottle);
  bottle->stopAllActions();
  bottle->setAnchorPoint(kCentre);
  bottle->setPosition(scaffold::designPoint(kDrinkingAt));
  bottle->runAction(rotateTo(kTipSeconds, kTipAngle));
  milkLevel_->runAction(progressFromTo(kDrainSeconds, 100, 0));
  // Alongside the tip: the bottle stays at the mouth while the milk drains, then goes back.
  bottle->runAction(
      seq(delay(kHoldSeconds), rotateTo(kBackSeconds, 0),
          moveTo(kBackSeconds, scaffold::designPoint(kFoodRows[MilkBottle - 1].row.at))));
  lips_->stopAllActions();
  lips_->runAction(
      seq(rotateTo(kLipsSipTurn, kLipsSipAngle), delay(kLipsSipHold), rotateTo(kLipsSipTurn, 0)));
  ++eatenCount_;
}

// Eating is over. After the last food this frees the state too, for the second before he gets
// sleepy: nothing is left on the table to take, but his eyes may blink once more.
void Phase14_GoodNight::setMove() {
  dragState_ = Free;
}

// --- bedtime ---

void Phase14_GoodNight::milkComplete() {
  snoringId_ = kit::playEffect(kSnoring, true);
  kit::playEffect(kGoodNightLine);
  bedtimeStage_ = Sleepy;
  dragState_ = Bedtime;

  sleepySnore_ = addChild(ParticleSystem::create("snooz1.plist"), kSleepySnoreZ);
  scaffold::scaleToFit(sleepySnore_);
  sleepySnore_->setPosition(scaffold::designPoint(kSleepySnoreAt));

  unschedule(&Phase14_GoodNight::EyeBlinking);
  chairLeftEye_->stopAllActions();
  chairRightEye_->stopAllActions();
  chairLeftEye_->setTexture(farm::kFarmerEyesClosed[0]);
  chairRightEye_->setTexture(farm::kFarmerEyesClosed[1]);
  chairHeadLayer_->runAction(farm::breatheForever(kHeadBreath));
  chairLeftHand_->runAction(farm::swingForever(-kHandSway));
  chairRightHand_->runAction(farm::swingForever(kHandSway));
  scheduleOnce(&Phase14_GoodNight::ShowHint, kBedHintAfter);
}

void Phase14_GoodNight::goToBed() {
  if (bobHand_) bobHand_->setVisible(false);
  bedtimeStage_ = InBed;
  if (sleepySnore_) sleepySnore_->stopSystem();
  farm_.particles(Obj::Snore1)->resetSystem();

  farm_.bodyGroup()->setVisible(true);
  farm_.headGroup()->setVisible(true);
  chairBodyLayer_->setVisible(false);
  chairHeadLayer_->setVisible(false);
  farm_.setHenEyes(farm::kHenEyesClosed);
  farm_.particles(Obj::Snore2)->resetSystem();
  farm_.particles(Obj::Snore3)->resetSystem();

  Sprite* night = farm_.sprite(Obj::NightSky);
  night->setVisible(true);
  night->runAction(fadeIn(kNightFade));
  farm_.sprite(Obj::DaySky)->runAction(fadeOut(kNightFade));
  farm_.sprite(Obj::Sun)->runAction(seq(moveTo(kSunsetStep, scaffold::designPoint(kSunsetVia)),
                                        moveTo(kSunsetStep, scaffold::designPoint(kSunsetTo))));
  farm_.sprite(Obj::Moon)->runAction(moveTo(kMoonRise, scaffold::designPoint(kMoonRisesTo)));
  farm_.particles(Obj::ShineA)->resetSystem();
  farm_.particles(Obj::ShineB)->resetSystem();
  schedule(&Phase14_GoodNight::shineParticle, farm::kShineEvery);
  scheduleOnce(&Phase14_GoodNight::ViewDone, kViewDoneAfter);
}

void Phase14_GoodNight::ViewDone() {
  if (completion_.started) return;
  // Hidden once more, because a ShowHint still pending at the tap on the farmer may have shown the
  // hand since.
  if (bobHand_) bobHand_->setVisible(false);
  completion_.newBurst(this, &Phase14_GoodNight::Navigate, kit::newBurstOf(14));
}

void Phase14_GoodNight::Navigate() {
  // Nothing earlier stops the snoring started in milkComplete, so it is silenced here before the
  // level map comes.
  kit::stopAllEffects();
  scaffold::Navigate();
}

// --- touches ---

void Phase14_GoodNight::xtTouchesBegan(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  if (farm_.wobbleTreeAt(touch_)) return;

  if (bedtimeStage_ == Sleepy && chairBody_->boundingBox().containsPoint(touch_)) goToBed();

  if (dragState_ != Free) return;
  const int picked = foodDrag_.pick(touch_,
                                    {.sound = kTapSound,
                                     .raiseZ = kDraggedFoodZ,
                                     .moveToPoint = false,
                                     .holdAnchor = kHeldAnchor},
                                    touches);
  if (picked < 0) return;
  if (slideHand_) slideHand_->setVisible(false);
  dragState_ = picked + 1;
}

void Phase14_GoodNight::xtTouchesMoved(const TouchSet& touches, Event*) {
  // While a food is carried, only the finger that took it moves it, and his eyes follow that one.
  const bool carrying = dragState_ >= GreenApple && dragState_ <= MilkBottle;
  const Touch* finger = carrying ? foodDrag_.fingerIn(touches) : nullptr;
  if (carrying && !finger) return;
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  if (carrying) {
    const int which = dragState_;
    foodDrag_.follow(touch_);
    if (foodDrag_.covers(mouthPoint())) {
      foodDrag_.drop();
      if (which != MilkBottle)
        eat(which);
      else if (!milkDrunk_)
        drinkMilk();
    }
  }
  if (eatenCount_ > kFoods - 1) {
    dragState_ = AllEaten;
    scheduleOnce(&Phase14_GoodNight::milkComplete, kSleepyAfter);
    eatenCount_ = kAllCounted;
  }
  if (eatenCount_ != kAllCounted) faceLean_.towards(touch_);
}

void Phase14_GoodNight::xtTouchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(touch_);
  if (dragState_ >= GreenApple && dragState_ <= MilkBottle) {
    // Only the finger that carries the food lets it go (a cancelled touch counts as lifted).
    if (!foodDrag_.fingerIn(touches)) return;
    foodDrag_.sendHome();  // back to its place on the table, hanging from its centre again
    dragState_ = Free;
  }
  faceLean_.backToRest();
  // A blink cut short by the return to rest would leave the eyes shut; awake, they are open.
  if (bedtimeStage_ == Day) {
    chairLeftEye_->setTexture(farm::kFarmerEyesOpen[0]);
    chairRightEye_->setTexture(farm::kFarmerEyesOpen[1]);
  }
}
