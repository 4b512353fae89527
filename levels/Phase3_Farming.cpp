#include "levels/Phase3_Farming.h"

#include <algorithm>
#include <string>

#include "app/kit/hint_hand.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"

namespace {

using engine::Vec2;

// --- the field ---

// Hole i's marker, hole, seeds, filled hole and mound sit at (or just above) kHolePoints[i]; its
// soil heap lies up and to the right; its carrot goes to kBasketPlaces[i] in the basket group.
constexpr std::array<Vec2, Phase3_Farming::kHoleCount> kHolePoints{
    {{127, 315}, {358, 192}, {588, 357}, {792, 188}}};
constexpr std::array<Vec2, Phase3_Farming::kHoleCount> kHeapPoints{
    {{223, 391}, {431, 269}, {687, 426}, {900, 266}}};
constexpr std::array<Vec2, Phase3_Farming::kHoleCount> kBasketPlaces{
    {{72, 145}, {35, 160}, {100, 145}, {145, 173}}};
constexpr float kSeedsRaise = 10;   // seeds above the hole
constexpr float kMoundRaise = 5;    // mound above the hole
constexpr float kCarrotDepth = 60;  // a sprouted carrot below the filled hole
constexpr float kCarrotGrowth = 40;

// Sizes, as fractions of b: each dig adds kGrowStep to the hole and the heap, each covering adds it
// to the filled hole and the mound and takes it from the heap; three steps make a hole.
constexpr float kGrowStep = 0.35f;
// Two digs give 0.70 and three give 1.05, so this limit and the next are both crossed by the third
// step and by no earlier one.
constexpr float kDugScale = 0.95f;   // a hole this big is dug: its marker goes
constexpr float kFullScale = 0.98f;  // a hole or filled hole this big takes no more steps
constexpr float kSeedsScale = 2.0f;
constexpr float kSproutScale = 0.8f;
constexpr float kBasketCarrotScale = 0.9f;

// --- the tools ---

constexpr Vec2 kToolStart{-400, 600};  // shovel and seed bag, anchor (0, 1)
constexpr Vec2 kToolRest{50, 600};
constexpr Vec2 kCanStart{-200, 500};  // anchor (0, 0.5)
constexpr float kCanRestX = 100;
constexpr float kToolOffX = -250;      // where a tool goes when its stage is over
// At scale 1 the shovel digging at hole (127, 315) has its top left corner at (17, 485).
constexpr Vec2 kDigHold{-110, 170};    // the shovel's corner from the hole while it digs
constexpr Vec2 kDigLift{100, 120};     // the shovel's throw
constexpr Vec2 kCoverHold{-110, 170};  // the shovel's corner from the heap while it covers
constexpr Vec2 kCoverPush{-50, 0};
constexpr Vec2 kBagLift{20, 120};
// For the hole at (127, 315) the can's left middle goes to (-73, 485), and kSprayFromCan then puts
// the spray at (97, 475), above the hole.
constexpr Vec2 kCanHold{-200, 170};  // the can's left middle from the filled hole
constexpr Vec2 kSprayFromCan{170, -10};
constexpr Vec2 kDustFromShovel{80, -150};
constexpr Vec2 kSeedsFromBag{-5, 0};

constexpr float kToolOutSeconds = 1.0f;
constexpr float kToolInWait = 3.0f;
constexpr float kToolInSeconds = 1.0f;
constexpr float kHintAfterEntry = 4.0f;
constexpr float kShovelReturnSeconds = 0.2f;
constexpr float kSpraySeconds = 1.3f;

// --- the basket ---

constexpr engine::Size kBasketSize{240, 226};
constexpr float kBasketY = 348;
constexpr float kBasketStartBeyond = 200;  // right of the window
constexpr float kBasketInX = 700;

// --- the hand ---

constexpr Vec2 kHandStart{-500, 0};  // points of the layer, not design points
constexpr Vec2 kHandAway{-200, -500};
constexpr Vec2 kCarrotAway{1000000, 1000000};

// --- z-orders ---

constexpr int kZBackground = 1;
// In front of the carrots and filled holes at 3, behind the mounds at 6.
constexpr int kZBackgroundRaised = 4;
constexpr int kZHole = 1;
constexpr int kZMarker = 2;
constexpr int kZHeap = 2;
constexpr int kZSeeds = 2;
constexpr int kZFilled = 3;
constexpr int kZCarrot = 3;
constexpr int kZShovel = 5;
constexpr int kZBag = 5;
constexpr int kZMound = kZShovel + 1;
constexpr int kZCan = 3;
constexpr int kZCanOverShovel = 3;  // a pouring can: the shovel's z + 3
constexpr int kZSpray = 3;
constexpr int kZBasket = 3;
constexpr int kZBasketCarrot = 2;
constexpr int kZBasketFront = 10;
constexpr int kZHand = 10;
constexpr int kZDraggedCarrot = 15;
constexpr int kZBurstInUse = 25;
constexpr int kZDust = 25;

// --- sounds ---

constexpr const char* kDragSound = "P3_drag.mp3";
constexpr const char* kPickupSound = "P3_FRUIT PICKUP.mp3";
constexpr const char* kWaterSound = "P3_WATER CAN.mp3";
constexpr const char* kPlantsLine = "P3_you see the little plants growing up.mp3";
constexpr const char* kMudLine = "P3_put the mud back.mp3";

constexpr int kLevel = 3;

using scaffold::Fit;
constexpr Vec2 kCentre{0.5f, 0.5f};

constexpr scaffold::SpriteRow kBackgrounds[] = {
    {"Phase_3_Bg_1.png", {512, 384}, kCentre, kZBackground},
    {"Phase_3_Bg_2.png", {512, 384}, kCentre, kZBackground},
};
// The tools wait off the screen: the shovel and the seed bag hang from their top-left corner.
constexpr scaffold::SpriteRow kShovelRow{
    "Phase_3_Showel01.png", kToolStart, {0, 1}, kZShovel, Fit::Even};
constexpr scaffold::SpriteRow kBagRow{"Phase3_Polythin.png", kToolStart, {0, 1}, kZBag, Fit::Even};
constexpr scaffold::SpriteRow kCanRow{"Phase_3_Kettle.png", kCanStart, {0, 0.5f}, kZCan};
// The basket group's back and front, from its bottom-left corner.
constexpr scaffold::SpriteRow kBasketParts[] = {
    {"Phase_3_Basket_Back.png", {0, 0}, {0, 0}, 0, Fit::Even},
    {"Phase_3_Basket_Front.png", {0, 0}, {0, 0}, kZBasketFront, Fit::Even},
};

// One frame of the shovel shown for 0.1 s.
engine::Ptr<engine::Animate> shovelFrame(const char* file) {
  return engine::animate({file}, 0.1f);
}

// Only x changes, and the tool's y is read at the call, so a tool still moving vertically would be
// drawn to an old height.
void slideOut(engine::Node* tool, float wait = 0) {
  const Vec2 out(scaffold::designPoint(kToolOffX, 0).x, tool->getPositionY());
  if (wait > 0)
    tool->runAction(engine::seq(engine::delay(wait), engine::moveTo(kToolOutSeconds, out)));
  else
    tool->runAction(engine::moveTo(kToolOutSeconds, out));
}

// The default wait of 3 s lets the outgoing tool, which needs 1 s, clear the screen first. backOut
// carries the tool a little past its place before it settles.
void slideIn(engine::Node* tool, Vec2 to, float wait = kToolInWait) {
  tool->runAction(
      engine::seq(engine::delay(wait), engine::backOut(engine::moveTo(kToolInSeconds, to))));
}

}  // namespace

// --- the build step ---

bool Phase3_Farming::init() {
  if (!engine::Layer::init()) return false;
  scaffold::openLevel(this, "Phase3_Farming");
  const float b = scaffold::screenScale().b;
  hintStage_ = 1;

  background1_ = scaffold::addRows(this, kBackgrounds).front();

  for (int i = 0; i < kHoleCount; ++i) {
    Hole& h = holes_[size_t(i)];
    h.marker = scaffold::addRow(
        this, {"Phase3_Elipse.png", kHolePoints[size_t(i)], kCentre, kZMarker, Fit::Unseen});
    h.marker->runAction(engine::seq(engine::delay(0.3f * float(i)),
                                    engine::elasticInOut(engine::scaleTo(1.0f, b), 0.5f)));
  }

  shovel_ = scaffold::addRow(this, kShovelRow);
  shovel_->runAction(engine::seq(
      engine::delay(2.0f), engine::backOut(engine::moveTo(1.0f, scaffold::designPoint(kToolRest))),
      engine::call(this, &Phase3_Farming::Show_Hint)));
  bag_ = scaffold::addRow(this, kBagRow);

  buildHoles();

  can_ = scaffold::addRow(this, kCanRow);
  {
    engine::Ptr<engine::ParticleSystem> spray =
        engine::ParticleSystem::create("SeedPartical.plist");
    scaffold::scaleToFit(spray.get());
    spray->stopSystem();
    spray->setPosition(can_->getPosition());
    spray_ = addChild(spray, kZSpray);
  }
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));
  buildBasket();

  hand_ = addChild(engine::Sprite::create(kit::kLittleKidsHandImage), kZHand);
  hand_->setPosition(kHandStart);
  scaffold::scaleToFit(hand_, Fit::Even);

  // Each tool is dragged by itself, and only while it is still: a tool that is sliding in or
  // playing its animation cannot be picked up.
  shovelDrag_.add(shovel_);
  shovelDrag_.setHome(0, scaffold::designPoint(kToolRest));
  bagDrag_.add(bag_);
  canDrag_.add(can_);
  for (kit::DragDrop* drag : {&shovelDrag_, &bagDrag_, &canDrag_})
    drag->setGuard([](int, engine::Node* tool) { return tool->getNumberOfRunningActions() == 0; });
  // The carrots in the ground, in hole order: one at a time, growing or not.
  for (Hole& h : holes_) carrotDrag_.add(h.carrot);
  carrotDrag_.setGuard([this](int, engine::Node*) { return carrotDragged_ == 0; });

  setTouchEnabled(true);
  scheduleUpdate();
  scheduleOnce(&Phase3_Farming::First_Sound, kit::kFirstPromptDelay);
  return true;
}

void Phase3_Farming::buildHoles() {
  for (int i = 0; i < kHoleCount; ++i) {
    Hole& h = holes_[size_t(i)];
    const Vec2 at = kHolePoints[size_t(i)];
    const std::string carrot = scaffold::imageName("Phase_3_BCarrot%02d.png", i + 1);
    h.hole = scaffold::addRow(this, {"Khadda_In.png", at, kCentre, kZHole, Fit::Unseen});
    h.heap = scaffold::addRow(
        this, {"Khadda_Out.png", kHeapPoints[size_t(i)], kCentre, kZHeap, Fit::Unseen});
    h.seeds = scaffold::addRow(this, {"Phase3_Seeds.png", at + Vec2(0, kSeedsRaise), kCentre,
                                      kZSeeds, Fit::Even, kSeedsScale});
    h.seeds->setVisible(false);
    h.filled = scaffold::addRow(this, {"Khadda_Down.png", at, kCentre, kZFilled, Fit::Unseen});
    h.mound = scaffold::addRow(
        this, {"Khadda_Up.png", at + Vec2(0, kMoundRaise), kCentre, kZMound, Fit::Unseen});
    h.carrot = scaffold::addRow(
        this, {carrot.c_str(), at - Vec2(0, kCarrotDepth), kCentre, kZCarrot, Fit::Unseen});
  }
}

void Phase3_Farming::buildBasket() {
  const auto [sx, sy, b] = scaffold::screenScale();
  const engine::Size win = engine::Director::instance().getWinSize();
  engine::Ptr<engine::Layer> group = engine::Layer::create();
  group->setContentSize({kBasketSize.width * sx, kBasketSize.height * sy});
  group->setPosition(win.width + kBasketStartBeyond * sx, kBasketY * sy);
  basket_ = addChild(group, kZBasket);

  scaffold::addRows(basket_, kBasketParts);
  for (int i = 0; i < kHoleCount; ++i) {
    Hole& h = holes_[size_t(i)];
    const std::string carrot = scaffold::imageName("Phase_3_Carrot%02d.png", i + 1);
    h.inBasket = scaffold::addRow(basket_, {carrot.c_str(), kBasketPlaces[size_t(i)], kCentre,
                                            kZBasketCarrot, Fit::Even, kBasketCarrotScale});
    h.inBasket->setVisible(false);
  }
}

// --- the stage check ---

void Phase3_Farming::update(float) {
  const float b = scaffold::screenScale().b;
  auto all = [this](auto test) { return std::all_of(holes_.begin(), holes_.end(), test); };

  // Each stage has a flag that is set along with its scheduled entry. Without it the entry would
  // be scheduled again on every frame, as the condition stays true.
  if (!dug_) {
    int dug = 0;
    for (Hole& h : holes_) {
      if (h.hole->getScale() < kDugScale * b) continue;
      h.marker->setVisible(false);
      ++dug;
    }
    if (dug == kHoleCount) {
      // The last hole is big enough about 0.6 s into its dig, while the shovel's animation runs
      // for 1.9 s. Waiting 2 s lets it finish before the shovel is slid out.
      scheduleOnce(&Phase3_Farming::Entery_Polythin, 2.0f);
      dug_ = 1;
    }
  }
  if (!sown_ && all([](const Hole& h) { return h.seeds->isVisible(); })) {
    // The seeds appear 1.8 s into the bag's 3 s animation, so the entry comes at about 2.8 s, when
    // the bag has stopped moving and is only turning back.
    scheduleOnce(&Phase3_Farming::Entry_Showel, 1.0f);
    sown_ = 1;
  }
  if (!covered_ && all([b](const Hole& h) { return h.filled->getScale() >= kFullScale * b; })) {
    scheduleOnce(&Phase3_Farming::Entry_Kettle, 1.0f);
    covered_ = 1;
  }
  if (!basketCalled_ &&
      std::all_of(watered_.begin(), watered_.end(), [](int32_t w) { return w == 1; })) {
    // watered_ is marked when a pour begins, so this second is counted from the start of the last
    // pour and not from its end.
    scheduleOnce(&Phase3_Farming::Entry_basket, 1.0f);
    basketCalled_ = 1;
    Vocal_Carrot();
  }
  if (std::all_of(carrotCollected_.begin(), carrotCollected_.end(),
                  [](int32_t c) { return c == 1; })) {
    completion_.newBurst(this, &Phase3_Farming::Navigate, kit::newBurstOf(kLevel));
    // The value 2 still means collected but fails the test for 1, so the completion starts only
    // once.
    carrotCollected_.back() = 2;
  }
}

// --- stage entries ---

void Phase3_Farming::Entery_Polythin() {
  // Lets go of a shovel that is held when the timer fires. The digging mode comes first in
  // touchesMoved, so leaving it set would keep the bag from following the finger.
  digging_ = 0;
  shovelDrag_.drop();
  scheduleOnce(&Phase3_Farming::Vocal_Seed, 4.0f);
  slideOut(shovel_);
  // Arrives after 3 + 1 = 4 s, the moment at which the spoken line and the hint are also due.
  slideIn(bag_, {scaffold::designPoint(kToolRest).x, bag_->getPositionY()});
  hintStage_ = 1;
  scheduleOnce(&Phase3_Farming::Show_Hint, kHintAfterEntry);
}

void Phase3_Farming::Entry_Showel() {
  kit::playEffect(kMudLine);
  // Sowing is tested before covering in touchesMoved, so it has to be cleared before the shovel
  // can be used again.
  sowing_ = 0;
  bagDrag_.drop();
  slideIn(shovel_, scaffold::designPoint(kToolRest));
  slideOut(bag_);
  hintStage_ = 2;
  scheduleOnce(&Phase3_Farming::Show_Hint, kHintAfterEntry);
}

void Phase3_Farming::Entry_Kettle() {
  const float b = scaffold::screenScale().b;
  scheduleOnce(&Phase3_Farming::Vocal_Water, 4.0f);
  // The carrots get their size only now, 60 below the filled holes, ready for water() to raise
  // them.
  for (Hole& h : holes_) h.carrot->setScale(kSproutScale * b);
  covering_ = 0;
  shovelDrag_.drop();
  // Draw order from back to front becomes carrots 3, first background 4, mounds 6, shovel 7.
  // cover() had lowered the mounds to the filled holes' z, so they are raised again here. Keep the
  // shovel's z in mind when changing this: water() derives the can's from it.
  const int moundZ = shovel_->getZOrder() + 1;
  for (Hole& h : holes_) reorderChild(h.mound, moundZ);
  reorderChild(background1_, kZBackgroundRaised);
  reorderChild(shovel_, moundZ + 1);
  slideOut(shovel_);
  slideIn(can_, {scaffold::designPoint(kCanRestX, 0).x, can_->getPositionY()});
  hintStage_ = 3;
  scheduleOnce(&Phase3_Farming::Show_Hint, kHintAfterEntry);
}

void Phase3_Farming::Entry_basket() {
  // The can may still be finishing its last pour (which switches touches back on): its slide out
  // runs beside it.
  slideOut(can_, 1.0f);
  slideIn(basket_, {scaffold::designPoint(kBasketInX, 0).x, basket_->getPositionY()}, 1.5f);
  // The carrot branch is the last in touchesMoved and is not reached while the watering mode is
  // set.
  watering_ = 0;
  canDrag_.drop();
  hintStage_ = 4;
  scheduleOnce(&Phase3_Farming::Show_Hint, kHintAfterEntry);
}

// --- hint ---

void Phase3_Farming::Show_Hint() {
  // A stage with no slide in the kit's table gives null, and then no hint is shown.
  if (const kit::FadeSlide* slide = kit::fadeSlideOf(kLevel, hintStage_))
    kit::runFadeSlide(hand_, *slide);
}

void Phase3_Farming::DIsable_Hint() {
  kit::dismissHand(hand_, kHandAway);
}

// --- small members ---

void Phase3_Farming::First_Sound() {
  kit::firstPrompt(kit::firstPromptOf(kLevel));
}

void Phase3_Farming::Sound_Appriciation() {
  kit::praise(this, &Phase3_Farming::reset_Vocal, voice_,
              kit::praiseOf(kLevel, "Sound_Appriciation"));
}

void Phase3_Farming::reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase3_Farming::Touch_Enable() {
  setTouchEnabled(true);
}

void Phase3_Farming::Partical_Showel() {
  engine::Ptr<engine::ParticleSystem> dust =
      engine::ParticleSystem::create("digging_sand_particale.plist");
  scaffold::scaleToFit(dust);
  dust->setPosition(shovel_->getPosition() + scaffold::designPoint(kDustFromShovel));
  addChild(dust, kZDust);
}

void Phase3_Farming::Partical_Seed() {
  engine::Ptr<engine::ParticleSystem> sand = engine::ParticleSystem::create("sand.plist");
  scaffold::scaleToFit(sand);
  sand->setPosition(bag_->getPosition() + scaffold::designPoint(kSeedsFromBag));
  addChild(sand, kZDust);
}

void Phase3_Farming::Sfx_Seed() {
  kit::playEffect("P3_SEEDS POUR.mp3");
}
void Phase3_Farming::Sfx_Showeldig() {
  kit::playEffect("P3_SHOVEL PUSH.mp3");
}
void Phase3_Farming::Sfx_Showelpush() {
  kit::playEffect("P3_SHOVEL DIG.mp3");
}
void Phase3_Farming::Vocal_Seed() {
  kit::playEffect("P3_add some seeds.mp3");
}
void Phase3_Farming::Vocal_Water() {
  kit::playEffect("P3_add some water.mp3");
}
void Phase3_Farming::Vocal_Carrot() {
  kit::playEffect("P3_hey i can see carrots.mp3");
  scheduleOnce(&Phase3_Farming::Vocal_CarrotCollect, 3.0f);
}
void Phase3_Farming::Vocal_CarrotCollect() {
  kit::playEffect("P3_need to collect the carrots.mp3");
}

void Phase3_Farming::Navigate() {
  scaffold::Navigate();
}

// --- touches ---

void Phase3_Farming::firstPick(int32_t& flag, bool dragSound) {
  // The flag belongs to one stage: the first pick there hides the hint, and later picks change
  // nothing and make no drag sound.
  if (flag) return;
  flag = 1;
  DIsable_Hint();
  if (dragSound) kit::playEffect(kDragSound);
}

const engine::Touch* Phase3_Farming::carrierIn(const engine::TouchSet& touches) const {
  for (const kit::DragDrop* drag : {&shovelDrag_, &bagDrag_, &canDrag_, &carrotDrag_})
    if (drag->dragging()) return drag->fingerIn(touches);
  return nullptr;
}

bool Phase3_Farming::carrying() const {
  return shovelDrag_.dragging() || bagDrag_.dragging() || canDrag_.dragging() ||
         carrotDrag_.dragging();
}

void Phase3_Farming::touchesBegan(const engine::TouchSet& touches, engine::Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // The finger that carries a tool or a carrot carries it alone: another finger takes nothing.
  if (carrying()) return;

  if (sown_ == 0 && shovelDrag_.hitTest(touch_) >= 0) {
    firstPick(firstDig_, true);
    digging_ = 1;
    shovelDrag_.pick(touch_, {}, touches);
  }
  if (bagDrag_.hitTest(touch_) >= 0) {
    firstPick(firstSow_, true);
    sowing_ = 1;
    bagDrag_.pick(touch_, {}, touches);
  }
  if (sown_ == 1 && shovelDrag_.hitTest(touch_) >= 0) {
    firstPick(firstCover_, true);
    covering_ = 1;
    shovelDrag_.pick(touch_, {}, touches);
    shovel_->setRotation(0);
  }
  if (covered_ == 1 && canDrag_.hitTest(touch_) >= 0) {
    firstPick(firstWater_, true);
    watering_ = 1;
    canDrag_.pick(touch_, {}, touches);
  }
  if (carrotDrag_.hitTest(touch_) >= 0) {
    firstPick(firstCarrot_, false);
    // The carrot stays where it is, and a growing one goes on growing, until the finger moves.
    carrotDragged_ =
        1 + carrotDrag_.pick(touch_,
                             {.sound = kPickupSound, .moveToPoint = false, .stopActions = false},
                             touches);
  }
}

void Phase3_Farming::touchesMoved(const engine::TouchSet& touches, engine::Event*) {
  // Only the carrying finger moves what it carries; other fingers move nothing.
  const engine::Touch* finger = carrierIn(touches);
  if (!finger) return;
  touch_ = kit::Finger::pointIn(this, finger);
  const float b = scaffold::screenScale().b;

  if (digging_) {
    shovelDrag_.follow(touch_);
    for (Hole& h : holes_) {
      if (shovel_->boundingBox().containsPoint(h.marker->getPosition()) &&
          h.hole->getScale() < kFullScale * b) {
        dig(h);
        break;
      }
    }
  } else if (sowing_) {
    bagDrag_.follow(touch_);
    for (Hole& h : holes_) {
      if (bag_->boundingBox().containsPoint(h.marker->getPosition()) && !h.seeds->isVisible()) {
        sow(h);
        break;
      }
    }
  } else if (covering_) {
    shovelDrag_.follow(touch_);
    for (Hole& h : holes_) {
      if (h.heap->boundingBox().intersectsRect(shovel_->boundingBox()) &&
          h.filled->getScale() < kFullScale * b) {
        cover(h);
        break;
      }
    }
  } else if (watering_) {
    canDrag_.follow(touch_);
    // Every filled hole under the can where it was moved to is watered, not only the first.
    const engine::Rect canBox = can_->boundingBox();
    for (int i = 0; i < kHoleCount; ++i) {
      Hole& h = holes_[size_t(i)];
      if (!watered_[size_t(i)] && h.filled->boundingBox().intersectsRect(canBox))
        water(h, watered_[size_t(i)]);
    }
  } else if (basketCalled_ && carrotDragged_) {
    DIsable_Hint();
    const int n = carrotDragged_;
    Hole& h = holes_[size_t(n - 1)];
    carrotDrag_.follow(touch_);
    reorderChild(h.carrot, kZDraggedCarrot);
    const Vec2 place = basket_->convertToWorldSpace(h.inBasket->getPosition());
    if (carrotDrag_.covers(place)) {
      smallBurst_->setPosition(place);
      reorderChild(smallBurst_, kZBurstInUse);
      kit::stepFeedback(smallBurst_);
      collect(n);
    }
  }
}

void Phase3_Farming::touchesEnded(const engine::TouchSet& touches, engine::Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  scaffold::logTouchPoint(touch_);
  // Only the carrying finger lets go. A shovel let go over no hole goes back to its place; the
  // bag, the can and a carrot stay where they are, to be taken up again there.
  if (shovelDrag_.fingerIn(touches)) {
    if ((digging_ == 1 && dug_ == 0) || (covering_ == 1 && covered_ == 0))
      shovelDrag_.sendHome(kShovelReturnSeconds);
    else
      shovelDrag_.drop();
    digging_ = 0;
    covering_ = 0;
  }
  if (bagDrag_.fingerIn(touches)) {
    sowing_ = 0;
    bagDrag_.drop();
  }
  if (canDrag_.fingerIn(touches)) {
    watering_ = 0;
    canDrag_.drop();
  }
  if (carrotDrag_.fingerIn(touches)) {
    carrotDragged_ = 0;
    carrotDrag_.drop();
  }
}

// A touch the system takes away lets go like a lifted finger.
void Phase3_Farming::touchesCancelled(const engine::TouchSet& touches, engine::Event* event) {
  touchesEnded(touches, event);
}

// --- the steps ---

void Phase3_Farming::dig(Hole& h) {
  const auto [sx, sy, b] = scaffold::screenScale();
  digging_ = 0;
  shovelDrag_.drop();
  // Snaps the shovel to a fixed place beside the hole, so the animation looks the same wherever
  // the finger touched it.
  shovel_->setPosition(h.marker->getPosition() + scaffold::designPoint(kDigHold));
  // Adds up to 1.9 s, which must stay longer than the hole's 0.6 s and the heap's 1.7 s. Otherwise
  // the shovel could be picked up again while a scale is still changing, and the next target would
  // be worked out from a half-grown size.
  shovel_->runAction(engine::seq(engine::delay(0.5f), engine::rotateBy(0.1f, -5),
                                 engine::rotateBy(0.1f, 5), shovelFrame("Phase_3_Showel03.png"),
                                 engine::moveBy(1.0f, scaffold::designPoint(kDigLift)),
                                 shovelFrame("Phase_3_Showel01.png")));
  h.hole->runAction(engine::seq(engine::delay(0.5f),
                                engine::scaleTo(0.1f, h.hole->getScale() + kGrowStep * b),
                                engine::call(this, &Phase3_Farming::Sfx_Showeldig),
                                engine::call(this, &Phase3_Farming::Partical_Showel)));
  // Waits until the shovel's throw is nearly over, so the soil leaves the hole first and lands on
  // the heap about a second later.
  h.heap->runAction(engine::seq(engine::delay(1.6f),
                                engine::scaleTo(0.1f, h.heap->getScale() + kGrowStep * b),
                                engine::call(this, &Phase3_Farming::Partical_Showel),
                                engine::call(this, &Phase3_Farming::Sfx_Showelpush)));
  scheduleOnce(&Phase3_Farming::Sound_Appriciation, 1.5f);
}

void Phase3_Farming::sow(Hole& h) {
  sowing_ = 0;
  bagDrag_.drop();
  bag_->setPosition(h.marker->getPosition());
  // Takes 3 s in all, with the seeds shown at 1.8 s. The bag is thus still locked when the hole
  // starts to count as sown, and the same hole cannot be sown twice.
  bag_->runAction(engine::seq(engine::moveBy(1.0f, scaffold::designPoint(kBagLift)),
                              engine::rotateBy(0.5f, -45),
                              engine::call(this, &Phase3_Farming::Partical_Seed),
                              engine::delay(1.0f), engine::rotateBy(0.5f, 45)));
  h.seeds->runAction(engine::seq(engine::delay(1.8f), engine::call(this, &Phase3_Farming::Sfx_Seed),
                                 engine::show()));
}

void Phase3_Farming::cover(Hole& h) {
  const auto [sx, sy, b] = scaffold::screenScale();
  covering_ = 0;
  shovelDrag_.drop();
  shovel_->setPosition(h.heap->getPosition() + scaffold::designPoint(kCoverHold));
  // Adds up to 1.7 s, just longer than the 1.6 s that the filled hole and the mound need, for the
  // same reason as in dig().
  shovel_->runAction(engine::seq(
      engine::delay(0.5f), engine::rotateBy(0.1f, 5), engine::rotateBy(0.1f, -5),
      engine::call(this, &Phase3_Farming::Sfx_Showeldig), shovelFrame("Phase_3_Showel03.png"),
      engine::moveBy(0.8f, scaffold::designPoint(kCoverPush)),
      engine::call(this, &Phase3_Farming::Partical_Showel), shovelFrame("Phase_3_Showel01.png")));
  h.filled->runAction(engine::seq(engine::delay(1.5f),
                                  engine::scaleTo(0.1f, h.filled->getScale() + kGrowStep * b),
                                  engine::call(this, &Phase3_Farming::Sfx_Showeldig)));
  // Brings the mound down from z 6 to 3, behind the shovel at 5 while it works.
  reorderChild(h.mound, h.filled->getZOrder());
  h.mound->runAction(
      engine::seq(engine::delay(1.5f), engine::scaleTo(0.1f, h.mound->getScale() + kGrowStep * b)));
  // Takes back what one dig added, about a second before the filled hole grows, as if the soil
  // were on its way.
  h.heap->runAction(
      engine::seq(engine::delay(0.5f), engine::scaleTo(0.1f, h.heap->getScale() - kGrowStep * b)));
  scheduleOnce(&Phase3_Farming::Sound_Appriciation, 1.0f);
}

void Phase3_Farming::water(Hole& h, int32_t& watered) {
  if (!plantsVoicePlayed_) {
    plantsVoicePlayed_ = 1;
    kit::playEffect(kPlantsLine);
  }
  kit::playEffect(kWaterSound);
  // Touches rest while the can pours, so the level would not hear the finger lift: the finger
  // lets go of the can now, and the can stays where it pours until it is taken up again.
  setTouchEnabled(false);
  watering_ = 0;
  canDrag_.drop();

  can_->setPosition(h.filled->getPosition() + scaffold::designPoint(kCanHold));
  reorderChild(can_, shovel_->getZOrder() + kZCanOverShovel);
  spray_->setPosition(can_->getPosition() + scaffold::designPoint(kSprayFromCan));
  spray_->setDuration(kSpraySeconds);
  kit::restartBurst(spray_);
  reorderChild(spray_, can_->getZOrder() - 1);
  can_->stopAllActions();
  can_->runAction(engine::seq(engine::rotateBy(0.1f, 20), engine::delay(1.0f),
                              engine::rotateBy(0.1f, -20),
                              engine::call(this, &Phase3_Farming::Touch_Enable)));
  h.carrot->runAction(engine::seq(engine::delay(0.5f),
                                  engine::moveBy(0.5f, scaffold::designPoint(0, kCarrotGrowth))));
  watered = 1;
}

void Phase3_Farming::collect(int n) {
  Hole& h = holes_[size_t(n - 1)];
  h.carrot->setVisible(false);
  // Takes the used carrot out of reach of touches, since it stays registered with carrotDrag_.
  h.carrot->setPosition(kCarrotAway);
  h.inBasket->setVisible(true);
  // Opens the guard again, so the next carrot can be picked up.
  carrotDragged_ = 0;
  carrotDrag_.drop();
  carrotCollected_[size_t(n - 1)] = 1;
}
