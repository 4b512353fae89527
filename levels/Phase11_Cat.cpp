/*
 * Three cats wait for milk: a bowl dragged so that it touches a cat's hidden spot snaps into
 * place, and that cat drinks. The path runs from touchesBegan() over touchesMoved() to dropBowl(),
 * then drinkMilk(), and by timer to resetCat(), which counts the fed cats and after the third
 * schedules the closing praise, burst and return. Between these steps the cats breathe, react to
 * taps and move by themselves. These idle moves share the sprites with the drinking, so
 * drinkMilk() has to cancel their timers and stop their actions first. The shared functions take a
 * cat index from 0 and read the cat's row in kCatRows.
 */
#include "levels/Phase11_Cat.h"

#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using namespace engine;

namespace {

constexpr int kLevel = 11;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr int kBackgroundZ = 1;
constexpr scaffold::SpriteRow kBackground{"PH11_bg-ipad.png", {512, 384}, kCentre, kBackgroundZ};

// Bowls on the shelf, their shadows on the floor line, and the feeding spots (hidden bowls whose
// boxes are the drop areas; spot k belongs to cat k).
constexpr int kBowlZ = 5;
// One below the bowls, so a shadow passes behind the bowls still on the shelf.
constexpr int kBowlShadowZ = 4;
constexpr scaffold::SpriteRow kBowlRows[Phase11_Cat::kBowls] = {
    {"ph11_Bowl_1.png", {876, 671}, kCentre, kBowlZ},
    {"ph11_Bowl_2.png", {627, 679}, kCentre, kBowlZ},
    {"ph11_Bowl_3.png", {480, 658}, kCentre, kBowlZ},
};
constexpr int kSpotZ = 5;
constexpr scaffold::SpriteRow kSpots[Phase11_Cat::kCats] = {
    {"ph11_Bowl_1.png", {764, 187}, kCentre, kSpotZ},
    {"ph11_Bowl_1.png", {202, 205}, kCentre, kSpotZ},
    {"ph11_Bowl_1.png", {541, 220}, kCentre, kSpotZ},
};
// Higher than the groups of the three cats, whose z values end at 91, so a bowl in hand is drawn
// in front of them.
constexpr int kCarriedBowlZ = 100;
// Indexed by cat, not by bowl. The value lies above that cat's own head but below the cats in
// front: the bowl at cat 3 gets 80, over its head at 71 and behind cat 1 at 90.
constexpr int kPlacedBowlZ[Phase11_Cat::kCats] = {100, 60, 80};
constexpr float kBowlBelowFinger = 80;
constexpr float kShadowLine = 100;  // the floor line the carried bowl's shadow falls on
constexpr float kShadowBelowBowl = 25;
constexpr float kHomeJumpHeight = 20;
constexpr float kHomeJumpSeconds = 0.2f;

constexpr float kTapResetAfter = 2.0f;
constexpr float kBreathAgainAfter = 4.0f;
constexpr float kDrinkSeconds = 5.0f;
constexpr float kEnjoyingAfter = 0.5f;
constexpr float kHelpAfter = 1.0f;
constexpr float kBigAfter = 2.5f;
constexpr float kCat2BreathAfterDrink = 1.0f;

constexpr const char* kBowlPickSound = "Lv11_tap button.mp3";
constexpr const char* kBowlDownSound = "Ph11_cup & plates drag down sparkle.mp3";
constexpr const char* kEatSound = "Ph11_Cat_eat.mp3";
constexpr const char* kStepSound = "particle_Big1.mp3";

// A turn to `degrees` in `there` and back to 0° in `back`.
Ptr<Sequence> turnAndBack(float degrees, float there, float back) {
  return seq(rotateTo(there, degrees), rotateTo(back, 0));
}

}  // namespace

// One cat: where its parts sit, how it breathes, how it drinks and what it does afterwards.
struct Phase11_Cat::CatRow {
  // These layer the cats over each other: cat 2 at the back with 1 and 2, cat 3 at 70 and 71, cat
  // 1 in front with 90 and 91.
  int bodyZ, headZ;
  // In the body group: body, shadow, legs and tail; in the head group: the rest.
  scaffold::SpriteRow body, face, eyeL, eyeR, whiskersL, whiskersR, earL, earR, shadow;
  std::array<scaffold::SpriteRow, 4> legs;
  std::array<bool, 4> legShown;  // a leg not shown is parked
  scaffold::SpriteRow tail;
  float rest;       // R, the rest at the end of a breath
  float tailAngle;  // T
  // Seconds from the start of the level to the first breath. The values differ, so the cats do not
  // breathe in step.
  float firstBreath;
  const char* meow;
  // The two offsets from its rest place between which the head group moves while the cat laps.
  Vec2 lap1, lap2;
  // A factor on the screen scale. At 1 the cat does not crouch and only the pulse shows.
  float drinkScaleY;  // the body crouches to this while it drinks
  float pulseScaleY;  // and pulses down to this
  Vec2 burstAt;
  float leaveDx;  // 0: the cat stays
};

// clang-format off
const Phase11_Cat::CatRow Phase11_Cat::kCatRows[kCats] = {
  { // cat 1, on the right: hops away to the left
    .bodyZ = 90, .headZ = 91,
    .body = {"cat1_body.png", {833, 193}, {0.5f, 0}, 2},
    .face = {"cat1_face.png", {766, 233}, {0.5f, 0}, 2},
    .eyeL = {"cat1_eye-L.png", {745, 293}, {0.5f, 0.5f}, 3},
    .eyeR = {"cat1_eye-R.png", {780, 291}, {0.5f, 0.5f}, 3},
    .whiskersL = {"cat1_Mustach_L.png", {784, 258}, {0, 0.5f}, 3},
    .whiskersR = {"cat1_Mustach_R.png", {738, 245}, {1, 0.5f}, 3},
    .earL = {"cat1_ear-L.png", {779, 316}, {0.5f, 0}, 1},
    .earR = {"cat1_ear-R.png", {752, 318}, {0.5f, 0}, 1},
    .shadow = {"cat1_shedow.png", {831, 166}, {0.5f, 0}, 1},
    .legs = {{{"cat1_Leg_1.png", {897, 214}, {0.5f, 1}, 1},
              {"cat1_Leg_2.png", {875, 228}, {0.5f, 1}, 1},
              {"cat1_Leg_3.png", {773, 208}, {0.5f, 1}, 1},
              {"cat1_Leg_4.png", {750, 219}, {0.5f, 1}, 1}}},
    .legShown = {true, true, true, true},
    .tail = {"cat1_tail.png", {884, 198}, {0, 0}, 0},
    .rest = 3, .tailAngle = -5, .firstBreath = 2, .meow = "Ph11_Cat_3.mp3",
    .lap1 = {0, -50}, .lap2 = {0, -40}, .drinkScaleY = 1, .pulseScaleY = 0.98f,
    .burstAt = {774, 187}, .leaveDx = -1200,
  },
  { // cat 2, on the left: stays
    .bodyZ = 1, .headZ = 2,
    .body = {"cat2_body.png", {196, 207}, {0.5f, 0}, 2},
    .face = {"cat2_face.png", {189, 375}, {0.5f, 0}, 2},
    .eyeL = {"cat2_eye-L.png", {168, 443}, {0.5f, 0.5f}, 3},
    .eyeR = {"cat2_eye-R.png", {199, 446}, {0.5f, 0.5f}, 3},
    .whiskersL = {"cat2_Mustach_L.png", {205, 401}, {0, 0.5f}, 3},
    .whiskersR = {"cat2_Mustach_R.png", {171, 389}, {1, 0.5f}, 3},
    .earL = {"cat2_ear-L.png", {168, 457}, {0.5f, 0}, 1},
    .earR = {"cat2_ear-R.png", {206, 457}, {0.5f, 0}, 1},
    .shadow = {"cat2_shedow.png", {225, 193}, {0.5f, 0}, 1},
    .legs = {{{"cat2_Leg_1.png", {176, 204}, {0.5f, 0}, 2},
              {"cat2_Leg_2.png", {221, 201}, {0.5f, 0}, 2},
              {"cat2_Leg_3.png", {}, {0.5f, 0}, 2},
              {"cat2_Leg_4.png", {}, {0.5f, 0}, 2}}},
    .legShown = {true, true, false, false},
    .tail = {"cat2_tail.png", {237, 219}, {0, 0}, 0},
    .rest = 2, .tailAngle = 5, .firstBreath = 1, .meow = "Ph11_Cat_1.mp3",
    .lap1 = {0, -165}, .lap2 = {0, -155}, .drinkScaleY = 0.7f, .pulseScaleY = 0.69f,
    .burstAt = {193, 205}, .leaveDx = 0,
  },
  { // cat 3, in the middle: hops away to the right
    .bodyZ = 70, .headZ = 71,
    .body = {"cat3_body.png", {478, 234}, {0.5f, 0}, 2},
    .face = {"cat3_face.png", {525, 257}, {0.5f, 0}, 2},
    .eyeL = {"cat3_eye-L.png", {518, 295}, {0.5f, 0.5f}, 3},
    .eyeR = {"cat3_eye-R.png", {543, 295}, {0.5f, 0.5f}, 3},
    .whiskersL = {"cat3_Mustach_L.png", {540, 268}, {0, 0.5f}, 3},
    .whiskersR = {"cat3_Mustach_R.png", {522, 279}, {1, 0.5f}, 3},
    .earL = {"cat3_ear-L.png", {517, 309}, {0.5f, 0}, 1},
    .earR = {"cat3_ear-R.png", {547, 308}, {0.5f, 0}, 1},
    .shadow = {"cat3_shedow.png", {467, 211}, {0.5f, 0}, 1},
    .legs = {{{"cat3_Leg_1.png", {437, 243}, {0.5f, 1}, 1},
              {"cat3_Leg_2.png", {450, 241}, {0.5f, 1}, 1},
              {"cat3_Leg_3.png", {521, 253}, {0.5f, 1}, 1},
              {"cat3_Leg_4.png", {508, 250}, {0.5f, 1}, 1}}},
    .legShown = {true, true, true, true},
    .tail = {"cat3_tail.png", {422, 276}, {0, 0}, 0},
    .rest = 1.5f, .tailAngle = 5, .firstBreath = 1.5f, .meow = "Ph11_Cat_2.mp3",
    .lap1 = {0, -40}, .lap2 = {0, -30}, .drinkScaleY = 1, .pulseScaleY = 0.98f,
    .burstAt = {542, 215}, .leaveDx = 1200,
  },
};
// clang-format on

// --- the build step ---

bool Phase11_Cat::init() {
  if (!Layer::init()) return false;
  scaffold::openLevel(this, "Phase11_Cat");

  // Has to come first: the body group of cat 2 has the same z of 1, and it is the later addition
  // that puts the cat over the background.
  scaffold::addRow(this, kBackground);

  Create_Bowl();
  Create_Cat();
  smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(kLevel));
  bigBurst_ = kit::addCompletionBurst(this, kit::burstsOf(kLevel));

  scheduleOnce(&Phase11_Cat::Cat2_Breath, kCatRows[1].firstBreath);
  scheduleOnce(&Phase11_Cat::Cat1_Breath, kCatRows[0].firstBreath);
  scheduleOnce(&Phase11_Cat::Cat3_Breath, kCatRows[2].firstBreath);
  // The interval is drawn here once, so a draw of 0.5 gives a hop after 7.5 s. A tap on the cat
  // draws a new one.
  schedule(&Phase11_Cat::Cat1_Jump, 5 + 5 * randomUnit());
  schedule(&Phase11_Cat::Cat2_Expression, 10 + 5 * randomUnit());

  hand_ = kit::addLittleKidsHand(this);
  setTouchEnabled(true);
  scheduleOnce(&Phase11_Cat::Vocal_1, kit::kCatIntroDelay);
  // Half a second is long enough for a quick child to pick a bowl first; Cup_Indication() checks
  // for that.
  scheduleOnce(&Phase11_Cat::Cup_Indication, 0.5f);
  return true;
}

void Phase11_Cat::Create_Bowl() {
  for (int i = 0; i < kBowls; ++i) {
    Sprite* bowl = scaffold::addRow(this, kBowlRows[i]);
    bowls_[size_t(i)] = bowl;
    // Read back after the row has been placed, so the home is in screen units and touchesEnded()
    // can jump to it directly.
    bowlHomes_[size_t(i)] = bowl->getPosition();

    Sprite* shadow = addChild(Sprite::create(scaffold::imageName("ph11_Bowl_%d_Shedow.png", i + 1)),
                              kBowlShadowZ);
    scaffold::scaleToFit(shadow);
    // The shadow stays parked until its bowl is picked, and a bowl that goes home parks it again.
    kit::park(shadow);
    bowlShadows_[size_t(i)] = shadow;
  }
  for (int k = 0; k < kCats; ++k) {
    Sprite* spot = scaffold::addRow(this, kSpots[k]);
    // Hiding the spot does not affect its bounding box, which is what touchesMoved() tests the
    // bowl against.
    spot->setVisible(false);
    spots_[size_t(k)] = spot;
  }
}

void Phase11_Cat::Create_Cat() {
  for (int i = 0; i < kCats; ++i) makeCat(i);
}

void Phase11_Cat::makeCat(int i) {
  const CatRow& row = kCatRows[i];
  Cat& c = cats_[size_t(i)];
  c.bodyGroup = addChild(Layer::create(), row.bodyZ);
  c.headGroup = addChild(Layer::create(), row.headZ);
  // The groups rest at the origin and the parts carry their own places. Later moves of a group are
  // therefore plain offsets, and {0, 0} brings the whole cat back.
  c.bodyGroup->setPosition(0, 0);
  c.headGroup->setPosition(0, 0);

  c.body = scaffold::addRow(c.bodyGroup, row.body);
  c.face = scaffold::addRow(c.headGroup, row.face);
  c.eyeL = scaffold::addRow(c.headGroup, row.eyeL);
  c.eyeR = scaffold::addRow(c.headGroup, row.eyeR);
  c.whiskersL = scaffold::addRow(c.headGroup, row.whiskersL);
  c.whiskersR = scaffold::addRow(c.headGroup, row.whiskersR);
  c.earL = scaffold::addRow(c.headGroup, row.earL);
  c.earR = scaffold::addRow(c.headGroup, row.earR);
  c.shadow = scaffold::addRow(c.bodyGroup, row.shadow);
  for (size_t l = 0; l < c.legs.size(); ++l) {
    Sprite* leg = scaffold::addRow(c.bodyGroup, row.legs[l]);
    // A leg that is not shown is still created, so the legs array has no null entries.
    if (!row.legShown[l]) kit::park(leg);
    c.legs[l] = leg;
  }
  c.tail = scaffold::addRow(c.bodyGroup, row.tail);
  // Taken before any action has moved the parts. Cat2_Expression() and Cat3_FaceDown() aim at
  // these points, so an interrupted move cannot shift the rest place.
  c.bodyRest = c.body->getPosition();
  c.eyeLRest = c.eyeL->getPosition();
  c.eyeRRest = c.eyeR->getPosition();
}

// --- voice, hint, bursts ---

void Phase11_Cat::Vocal_1() {
  // The three lines form a chain, each naming the next as its follow-up; Vocal_3() speaks the last
  // one and names none.
  kit::speakThen(this, voice_, kit::kCatIntro[0], &Phase11_Cat::Vocal_2);
}

void Phase11_Cat::Vocal_2() {
  kit::speakThen(this, voice_, kit::kCatIntro[1], &Phase11_Cat::Vocal_3);
}

void Phase11_Cat::Vocal_3() {
  kit::speak(voice_, kit::kCatIntro[2].line);
}

void Phase11_Cat::Cup_Indication() {
  // A bowl picked before the hint's first round has already sent the hand away for good.
  if (bowlTaken_) return;
  kit::runGestureHint(hand_, kit::gestureHintOf(kLevel, "Cup_Indication"));
}

void Phase11_Cat::vocal_Cat_Help() {
  kit::praise(this, &Phase11_Cat::Reset_Vocal, voice_, kit::praiseOf(kLevel, "vocal_Cat_Help"));
}

void Phase11_Cat::Vocal_Cat_Enjoying() {
  kit::praise(this, &Phase11_Cat::Reset_Vocal, voice_, kit::praiseOf(kLevel, "Vocal_Cat_Enjoying"));
}

void Phase11_Cat::Reset_Vocal() {
  kit::resetVocal(voice_);
}

void Phase11_Cat::particle_Small() {
  // There is one small burst for the three cats, so resetCat() moves it to the right cat before
  // calling this.
  kit::stepFeedback(smallBurst_, kStepSound);
}

void Phase11_Cat::particle_Big() {
  completion_.storedBurst(this, &Phase11_Cat::Navigate, bigBurst_, kit::burstsOf(kLevel));
}

void Phase11_Cat::Navigate() {
  scaffold::Navigate();
}

// --- breathing and the cats' own moves ---

void Phase11_Cat::breath(int i) {
  // The rows stand in cat order, so the same index serves here, in cats_ and in kCatRows.
  static constexpr const kit::BreathRow* kRows[kCats] = {&kit::breathOf(kLevel, "Cat1_Breath"),
                                                         &kit::breathOf(kLevel, "Cat2_Breath"),
                                                         &kit::breathOf(kLevel, "Cat3_Breath")};
  Cat& c = cats_[size_t(i)];
  const kit::BreathRow& row = *kRows[i];
  // Breathing is started again after a tap, an expression or a drink. Without these stops the new
  // loops would run on top of the old ones on the same parts.
  c.body->stopAllActions();
  c.headGroup->stopAllActions();
  c.tail->stopAllActions();
  c.headGroup->setPosition(0, 0);
  kit::breatheScaleY(c.body, row, 0.98f);
  kit::breatheMove(c.headGroup, row, {0, -5});
  kit::breatheTurn(c.tail, row, kCatRows[i].tailAngle);
  // Cat 2 also moves its legs with the breath, and just the first two, because its other two are
  // parked.
  if (i == 1)
    for (size_t l = 0; l < 2; ++l) {
      c.legs[l]->stopAllActions();
      kit::breatheTurn(c.legs[l], row, 5);
    }
}

// The timers call members without arguments, which is why each cat has small functions of its own
// around the indexed ones.
void Phase11_Cat::Cat1_Breath() {
  breath(0);
}

void Phase11_Cat::Cat2_Breath() {
  breath(1);
}

void Phase11_Cat::Cat3_Breath() {
  breath(2);
}

void Phase11_Cat::meow(int i) {
  Cat& c = cats_[size_t(i)];
  // Cuts off this cat's earlier meow, so that quick reactions do not pile the sound up. The id is
  // kept per cat, and the other cats are not interrupted.
  kit::stopEffect(c.meowId);
  c.meowId = kit::playEffect(kCatRows[i].meow);
}

void Phase11_Cat::cat1Hop(int jumps, float shadowScale) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Cat& c = cats_[0];
  meow(0);
  c.bodyGroup->runAction(jumpBy(0.5f, {0, 0}, 10 * sy, jumps));
  c.headGroup->runAction(jumpBy(0.5f, {0, 0}, 10 * sy, jumps));
  // The parts turn for 0.3 + 0.2 = 0.5 s, the length of the jump, so they are straight again on
  // landing.
  c.legs[0]->runAction(turnAndBack(5, 0.3f, 0.2f));
  c.legs[1]->runAction(turnAndBack(5, 0.3f, 0.2f));
  c.legs[2]->runAction(turnAndBack(-5, 0.3f, 0.2f));
  c.legs[3]->runAction(turnAndBack(-5, 0.3f, 0.2f));
  // Sprites rest at the screen scale and not at 1, so the squeeze is 0.98 of sx and the way back
  // ends at sx, sy.
  c.body->runAction(seq(scaleTo(0.3f, 0.98f * sx, sy), scaleTo(0.2f, sx, sy)));
  c.whiskersL->runAction(turnAndBack(-5, 0.3f, 0.2f));
  c.whiskersR->runAction(turnAndBack(5, 0.3f, 0.2f));
  c.shadow->runAction(seq(scaleTo(0.3f, shadowScale * sx, sy), scaleTo(0.2f, sx, sy)));
}

void Phase11_Cat::Cat1_Tap() {
  scheduleOnce(&Phase11_Cat::Cat1_Breath, kBreathAgainAfter);
  // Sets a fresh wait for the cat's own hop, so that it does not follow right after the tap: a
  // draw of 0.5 gives 8.5 s.
  schedule(&Phase11_Cat::Cat1_Jump, 7 + 3 * randomUnit());
  cat1Hop(3, 0.9f);
}

void Phase11_Cat::Cat1_Jump() {
  cat1Hop(1, 0.95f);
}

void Phase11_Cat::Cat2_Tap() {
  const auto [sx, sy, b] = scaffold::screenScale();
  Cat& c = cats_[1];
  meow(1);
  scheduleOnce(&Phase11_Cat::Cat2_Breath, kBreathAgainAfter);
  schedule(&Phase11_Cat::Cat2_Expression, 10 + 5 * randomUnit());
  // An expression may still be holding these parts in its pose, and two sequences on one part
  // would pull against each other. The casts give the braced list of layers and sprites one common
  // type.
  for (Node* part :
       {static_cast<Node*>(c.headGroup), static_cast<Node*>(c.tail), static_cast<Node*>(c.earL),
        static_cast<Node*>(c.earR), static_cast<Node*>(c.whiskersL),
        static_cast<Node*>(c.whiskersR), static_cast<Node*>(c.legs[0]),
        static_cast<Node*>(c.legs[1]), static_cast<Node*>(c.body)})
    part->stopAllActions();
  c.headGroup->setPosition(0, 0);
  // Two nods of 0.4 s; the other parts repeat at the same pace, so the cat is still again after
  // 0.8 s, long before the breath due at 4 s.
  c.headGroup->runAction(
      repeat(seq(spawn(rotateTo(0.2f, -1), moveTo(0.2f, scaffold::designPoint(0, -10))),
                 spawn(rotateTo(0.2f, 0), moveTo(0.2f, {0, 0}))),
             2));
  c.tail->setRotation(0);
  c.tail->runAction(repeat(turnAndBack(10, 0.2f, 0.2f), 2));
  c.earL->runAction(repeat(turnAndBack(10, 0.2f, 0.2f), 2));
  c.earR->runAction(repeat(turnAndBack(-10, 0.2f, 0.2f), 2));
  c.whiskersL->runAction(repeat(turnAndBack(-10, 0.2f, 0.2f), 2));
  c.whiskersR->runAction(repeat(turnAndBack(10, 0.2f, 0.2f), 2));
  c.legs[0]->runAction(repeat(turnAndBack(-10, 0.2f, 0.2f), 2));
  c.legs[1]->runAction(repeat(turnAndBack(10, 0.2f, 0.2f), 2));
  c.body->runAction(repeat(seq(scaleTo(0.2f, sx, 0.98f * sy), scaleTo(0.2f, sx, sy)), 2));
}

void Phase11_Cat::Cat2_Expression() {
  Cat& c = cats_[1];
  // The pose lasts 0.2 + 2.8 + 0.5 = 3.5 s, and the head's own sequence adds up to the same, so
  // breathing resumes half a second after it has ended.
  scheduleOnce(&Phase11_Cat::Cat2_Breath, kBreathAgainAfter);
  meow(1);
  auto hold = [](FiniteActionPtr there, FiniteActionPtr back) {
    return seq(std::move(there), delay(2.8f), std::move(back));
  };
  // Stops the part before turning it, because the breathing or an earlier reaction may still be
  // running on it.
  auto turn = [&](Node* part, float degrees) {
    part->stopAllActions();
    part->runAction(hold(rotateTo(0.2f, degrees), rotateTo(0.5f, 0)));
  };
  c.tail->stopAllActions();
  c.tail->setRotation(0);
  c.tail->runAction(hold(rotateTo(0.2f, 30), rotateTo(0.5f, 0)));
  turn(c.legs[0], 5);
  turn(c.legs[1], 5);
  turn(c.earL, -10);
  turn(c.earR, 10);
  turn(c.whiskersL, -10);
  turn(c.whiskersR, 10);
  c.eyeL->stopAllActions();
  // The target is the stored rest place plus an offset, not a step from the current place, so the
  // eyes do not wander over many expressions.
  c.eyeL->runAction(
      hold(moveTo(0.2f, c.eyeLRest + scaffold::designPoint(-5, 5)), moveTo(0.5f, c.eyeLRest)));
  c.eyeR->stopAllActions();
  c.eyeR->runAction(
      hold(moveTo(0.2f, c.eyeRRest + scaffold::designPoint(5, 5)), moveTo(0.5f, c.eyeRRest)));
  c.headGroup->setPosition(0, 0);
  c.headGroup->runAction(
      seq(rotateTo(0.5f, 3), delay(1), rotateTo(0.5f, -3), delay(1), rotateTo(0.5f, 0)));
}

void Phase11_Cat::Cat3_FaceDown() {
  const auto [sx, sy, b] = scaffold::screenScale();
  Cat& c = cats_[2];
  meow(2);
  c.tail->runAction(turnAndBack(-10, 0.3f, 0.2f));
  // The second move takes 0.3 s while its scaling takes 0.2 s, so the body is done after 0.6 s,
  // together with the head below. Nothing is stopped here, which is why no new breath is scheduled
  // as it is for the other two cats.
  c.body->runAction(
      seq(spawn(scaleTo(0.3f, sx, 0.98f * sy), moveTo(0.3f, c.bodyRest - Vec2(0, sy))),
          spawn(scaleTo(0.2f, sx, sy), moveTo(0.3f, c.bodyRest))));
  c.headGroup->runAction(seq(moveTo(0.1f, scaffold::designPoint(0, -5)),
                             repeat(seq(rotateTo(0.1f, -1), rotateTo(0.1f, 1)), 2),
                             spawn(rotateTo(0.1f, 0), moveTo(0.1f, {0, 0}))));
  c.earL->runAction(turnAndBack(-5, 0.3f, 0.2f));
  c.earR->runAction(turnAndBack(5, 0.3f, 0.2f));
  c.whiskersL->runAction(turnAndBack(-10, 0.3f, 0.2f));
  c.whiskersR->runAction(turnAndBack(10, 0.3f, 0.2f));
}

void Phase11_Cat::react(int i) {
  if (i == 0)
    Cat1_Tap();
  else if (i == 1)
    Cat2_Tap();
  else
    Cat3_FaceDown();
}

void Phase11_Cat::Reset_tap_Cat1() {
  cats_[0].tapped = 0;
}

void Phase11_Cat::Reset_tap_Cat2() {
  cats_[1].tapped = 0;
}

void Phase11_Cat::Reset_tap_Cat3() {
  cats_[2].tapped = 0;
}

// --- drinking ---

void Phase11_Cat::drinkMilk(int i) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const CatRow& row = kCatRows[i];
  Cat& c = cats_[size_t(i)];
  // From now on touchesBegan() passes over this cat, so a tap cannot start a reaction during the
  // drinking.
  c.fed = 1;
  // The sound loops, so its id is kept for resetCat() to stop it.
  c.eatId = kit::playEffect(kEatSound, true);
  // The breathing and the cat's own move are cancelled, a breath still due after a tap included,
  // so that nothing takes the lapping head away while the cat drinks or after it has left.
  if (i == 0) {
    unschedule(&Phase11_Cat::Cat1_Breath);
    unschedule(&Phase11_Cat::Cat1_Jump);
  } else if (i == 1) {
    unschedule(&Phase11_Cat::Cat2_Breath);
    unschedule(&Phase11_Cat::Cat2_Expression);
    c.legs[0]->stopAllActions();
    c.legs[1]->stopAllActions();
  } else {
    unschedule(&Phase11_Cat::Cat3_Breath);
  }
  c.headGroup->stopAllActions();
  c.headGroup->setRotation(0);
  c.headGroup->setPosition(0, 0);
  // A lap takes 0.3 s. For cat 2 the head goes between 165 and 155 design units below its rest
  // place.
  c.headGroup->runAction(forever(seq(moveTo(0.2f, scaffold::designPoint(row.lap1)),
                                     moveTo(0.1f, scaffold::designPoint(row.lap2)))));
  c.tail->stopAllActions();
  c.tail->runAction(forever(turnAndBack(10, 0.2f, 0.1f)));
  c.body->stopAllActions();
  Sprite* body = c.body;
  const float crouch = row.drinkScaleY, pulse = row.pulseScaleY;
  // The callback starts the endless pulse after the crouch has been reached. For cat 2 that means
  // down to 0.7 of its height in 0.5 s, then between 0.69 and 0.7 until resetCat() stops it. The
  // values are captured by copy because the callback runs after this function has returned.
  c.body->runAction(
      seq(scaleTo(0.5f, sx, crouch * sy), call([body, crouch, pulse, sx = sx, sy = sy] {
            body->runAction(
                forever(seq(scaleTo(0.2f, sx, pulse * sy), scaleTo(0.1f, sx, crouch * sy))));
          })));
  if (i == 0)
    scheduleOnce(&Phase11_Cat::Reset_Cat1, kDrinkSeconds);
  else if (i == 1)
    scheduleOnce(&Phase11_Cat::Reset_Cat2, kDrinkSeconds);
  else
    scheduleOnce(&Phase11_Cat::Reset_Cat3, kDrinkSeconds);
}

void Phase11_Cat::Cat1_Drink_Milk() {
  drinkMilk(0);
}

void Phase11_Cat::Cat2_Drink_Milk() {
  drinkMilk(1);
}

void Phase11_Cat::Cat3_Drink_Milk() {
  drinkMilk(2);
}

void Phase11_Cat::resetCat(int i) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const CatRow& row = kCatRows[i];
  Cat& c = cats_[size_t(i)];
  kit::stopEffect(c.eatId);
  ++fedCount_;
  // True from the third cat on. A spot is parked when it is used, so a cat is not fed, or counted,
  // twice.
  if (fedCount_ > 2) {
    scheduleOnce(&Phase11_Cat::vocal_Cat_Help, kHelpAfter);
    scheduleOnce(&Phase11_Cat::particle_Big, kBigAfter);
  }
  // Must come before particle_Small(), which fires the shared burst where it stands.
  smallBurst_->setPosition(scaffold::designPoint(row.burstAt));
  particle_Small();

  c.headGroup->stopAllActions();
  c.headGroup->setRotation(0);
  c.body->stopAllActions();
  c.body->runAction(scaleTo(0.5f, sx, sy));
  c.tail->stopAllActions();
  c.tail->runAction(rotateTo(0.2f, 0));
  if (row.leaveDx != 0) {
    const Vec2 away(row.leaveDx * sx, 0);
    c.headGroup->setPosition(0, 0);
    // The head waits 0.5 + 0.2 = 0.7 s, the same as the delay of the body group below, so both set
    // off together. They then use the same path and the same ten jumps, which keeps the cat in one
    // piece.
    c.headGroup->runAction(seq(moveTo(0.5f, {0, 0}), delay(0.2f),
                               spawn(moveTo(2, away), jumpBy(2, {0, 0}, 20 * sy, 10))));
    c.bodyGroup->stopAllActions();
    c.bodyGroup->runAction(
        seq(delay(0.7f), spawn(moveTo(2, away), jumpBy(2, {0, 0}, 20 * sy, 10))));
    // fed stays 1 for a cat that leaves, so taps go on passing it over.
    return;
  }
  // Reached by cat 2, whose leaveDx is 0. It can be tapped again, and its timers, cancelled in
  // drinkMilk(), are set anew. The breath comes after 1 s, when the head has finished its 0.5 s
  // way back.
  c.fed = 0;
  scheduleOnce(&Phase11_Cat::Cat2_Breath, kCat2BreathAfterDrink);
  schedule(&Phase11_Cat::Cat2_Expression, 10 + 5 * randomUnit());
  c.headGroup->runAction(moveTo(0.5f, {0, 0}));
}

void Phase11_Cat::Reset_Cat1() {
  resetCat(0);
}

void Phase11_Cat::Reset_Cat2() {
  resetCat(1);
}

void Phase11_Cat::Reset_Cat3() {
  resetCat(2);
}

// --- touches ---

void Phase11_Cat::touchesBegan(const TouchSet& touches, Event*) {
  const auto [sx, sy, b] = scaffold::screenScale();
  touch_ = scaffold::touchPointIn(this, touches);

  // One bowl at a time, carried by the finger that took it: a second finger takes nothing.
  if (dragMode_ == kDragNone) {
    for (int i = 0; i < kBowls; ++i) {
      Sprite* bowl = bowls_[size_t(i)];
      // A placed bowl cannot be taken again. Where boxes overlap, the bowl with the lower index
      // wins, because the loop ends at the first hit.
      if (placed_[size_t(i)] || !bowl->boundingBox().containsPoint(touch_)) continue;
      kit::parkHand(hand_);
      bowlTaken_ = true;
      finger_.take(touches);
      dragMode_ = kDragBowl;
      kit::playEffect(kBowlPickSound);
      // The bowl may still be on its 0.2 s jump home from an earlier release, which would pull it
      // from the finger.
      bowl->stopAllActions();
      reorderChild(bowl, kCarriedBowlZ);
      bowl->setPosition(touch_);
      currentBowl_ = i;
      Sprite* shadow = bowlShadows_[size_t(i)];
      shadow->stopAllActions();
      shadow->setPosition(bowl->getPositionX(), kShadowLine * sy);
      const float d = bowl->getPositionY() - shadow->getPositionY();
      // The test keeps the value within a byte and avoids dividing by zero: a d below 1 gives 0.
      // With a scale of 1, a bowl picked at height 671 has d = 571, and 255 / 571 also becomes 0,
      // so the shadow is invisible until the first move.
      shadow->setOpacity(d > 0 && 255 / d <= 255 ? uint8_t(255 / d) : 0);
      shadow->setScaleX(0.5f * sx);
      break;
    }
  }

  // Runs whether or not a bowl was taken, so cats can also be tapped by a second finger during a
  // drag. The world box is used because the body sits in a group that hops and moves. The loop
  // does not stop at a hit: where two cats overlap, both react.
  for (int i : {2, 1, 0}) {
    Cat& c = cats_[size_t(i)];
    if (c.fed || c.tapped || !c.body->worldBoundingBox().containsPoint(touch_)) continue;
    // Ignores further taps for 2 s, so fast tapping does not restart the reaction.
    c.tapped = 1;
    if (i == 0)
      scheduleOnce(&Phase11_Cat::Reset_tap_Cat1, kTapResetAfter);
    else if (i == 1)
      scheduleOnce(&Phase11_Cat::Reset_tap_Cat2, kTapResetAfter);
    else
      scheduleOnce(&Phase11_Cat::Reset_tap_Cat3, kTapResetAfter);
    react(i);
  }
}

void Phase11_Cat::dropBowl(int k) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Sprite* bowl = bowls_[size_t(currentBowl_)];
  kit::playEffect(kBowlDownSound);
  scheduleOnce(&Phase11_Cat::Vocal_Cat_Enjoying, kEnjoyingAfter);
  // Ends the drag while the finger is still down. Its later moves and its lift then find no bowl
  // in hand and leave this one in place.
  dragMode_ = kDragNone;
  finger_.letGo();
  placed_[size_t(currentBowl_)] = 1;
  bowl->stopAllActions();
  reorderChild(bowl, kPlacedBowlZ[k]);
  // The place is read before the spot is parked below. Parking then takes the spot out of the drop
  // test, so no second bowl lands at this cat.
  bowl->setPosition(spots_[size_t(k)]->getPosition());
  spots_[size_t(k)]->stopAllActions();
  kit::park(spots_[size_t(k)]);
  Sprite* shadow = bowlShadows_[size_t(currentBowl_)];
  shadow->stopAllActions();
  shadow->setPosition(bowl->getPositionX(), bowl->getPositionY() - kShadowBelowBowl * sy);
  if (k == 0)
    Cat1_Drink_Milk();
  else if (k == 1)
    Cat2_Drink_Milk();
  else
    Cat3_Drink_Milk();
}

void Phase11_Cat::touchesMoved(const TouchSet& touches, Event*) {
  const Touch* finger = finger_.in(touches);
  // Another finger may have moved on its own; finger is then null and the bowl stays where it is.
  touch_ = finger ? kit::Finger::pointIn(this, finger) : scaffold::touchPointIn(this, touches);
  // Only the finger that carries the bowl moves it.
  if (dragMode_ == kDragBowl && finger) {
    const auto [sx, sy, b] = scaffold::screenScale();
    Sprite* bowl = bowls_[size_t(currentBowl_)];
    Sprite* shadow = bowlShadows_[size_t(currentBowl_)];
    bowl->setPosition(touch_ - scaffold::designPoint(0, kBowlBelowFinger));
    // Put back on the floor line at each move, because d below is measured from there and the last
    // move may have pulled the shadow under the bowl.
    shadow->setPosition(bowl->getPositionX(), kShadowLine * sy);
    // A higher bowl casts a fainter, narrower shadow on the floor line.
    const float d = bowl->getPositionY() - shadow->getPositionY();
    // Full at a height of 80 and about half, 127, at 160. Below 80 the result passes 255 and is
    // skipped, as are zero and negative heights, so the shadow keeps its last opacity.
    const float opacity = 255 * 80 / d;
    if (opacity > 0 && opacity <= 255) shadow->setOpacity(uint8_t(opacity));
    // Full width at a height of 100, half at 200, and held at a tenth beyond 1000. Lower than 100
    // the factor would exceed 1 and is not applied.
    float narrow = 100 / d;
    if (narrow > 0) {
      narrow = std::max(narrow, 0.1f);
      if (narrow <= 1) shadow->setScaleX(narrow * sx);
    }
    // Close to the floor line the shadow leaves it and follows the bowl. With a scale of 1, a bowl
    // at 110 has d = 10, and the shadow goes down to 85.
    if (d < kShadowBelowBowl * sy)
      shadow->setPosition(bowl->getPositionX(), bowl->getPositionY() - kShadowBelowBowl * sy);

    // Bowls and cats are not paired: whichever bowl is in hand goes to the first free spot it
    // touches. The loop must end there, because dropBowl() has finished the drag.
    for (int k = 0; k < kCats; ++k)
      if (spots_[size_t(k)]->boundingBox().intersectsRect(bowl->boundingBox())) {
        dropBowl(k);
        break;
      }
  }
  scaffold::logTouchPoint(touch_);
}

void Phase11_Cat::touchesEnded(const TouchSet& touches, Event*) {
  touch_ = scaffold::touchPointIn(this, touches);
  // Only the finger that carries the bowl lets it go.
  if (dragMode_ != kDragBowl || !finger_.liftedIn(touches)) return;
  finger_.letGo();
  const auto [sx, sy, b] = scaffold::screenScale();
  dragMode_ = kDragNone;
  Sprite* bowl = bowls_[size_t(currentBowl_)];
  bowl->stopAllActions();
  // Back to the shelf's z, since the bowl was raised over the cats when it was picked.
  reorderChild(bowl, kBowlZ);
  bowl->runAction(
      jumpTo(kHomeJumpSeconds, bowlHomes_[size_t(currentBowl_)], kHomeJumpHeight * sy, 1));
  Sprite* shadow = bowlShadows_[size_t(currentBowl_)];
  shadow->stopAllActions();
  kit::park(shadow);
}

// A touch the system takes away ends the drag like a lifted finger.
void Phase11_Cat::touchesCancelled(const TouchSet& touches, Event* event) {
  touchesEnded(touches, event);
}
