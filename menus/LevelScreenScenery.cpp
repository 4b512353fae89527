// The scenery of the level map: the landscape of each page with its idle animations, the farmers of
// pages 3 and 7, the pig of page 5 and the four boats on the water. Everything is made when the map
// is built and none of it answers touches.
//
// The pages and the boats are tables; an idle animation is a Move of the item that carries it, made
// into its action once, when the item is added, so that its random durations and angles are drawn
// once per visit and then repeat unchanged.
#include <array>
#include <span>
#include <vector>

#include "app/screen.h"
#include "engine/actions/actions.h"
#include "engine/base/random.h"
#include "menus/LevelScreen.h"

using namespace engine;

namespace {

// base + spread · u, u uniform in [0, 1], drawn anew at each call.
struct Range {
  float base = 0;
  // May be negative: {-5, -7} draws from −5 down to −12.
  float spread = 0;
  float draw() const { return base + spread * randomUnit(); }
  // A range left as {} counts as absent. Create_Boat uses this to leave a wait out of the sequence
  // altogether.
  constexpr bool none() const { return base == 0 && spread == 0; }
};

// Anchors are fractions of the sprite's size, measured from its bottom left corner. The anchor is
// both the point placed at the item's position and the point the sprite turns about.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kMidLeft{0.0f, 0.5f};

constexpr const char* kSmokeFile = "Lv_Lv6_HouseParticle.plist";
constexpr const char* kBubbleFile = "Lv_LV5_BubbleParticle.plist";

// --- idle animations ---

enum class Motion : uint8_t {
  // The default, for items that stand still; idleAction returns null for it.
  None,
  Sway,    // forever [rotate to a1 over d1; rotate to a2 over d2]
  Spin,    // 20° per second forever
  Wiggle,  // forever [wait 5 + 5u; three times (to 3°, to −3°, 0.1 s each); to 0° over 0.1 s]
  Nod,     // forever [wait; twice (to angle, to 0°, 0.2 s each)]
  Flick,   // forever [wait 5; to angle over 0.2 s; wait 0.5; to 0° over 0.2 s]
  Hop,     // forever [to A hopping; wait 2 + 3u; back hopping; wait 5 + 5u]
  Drive,   // forever [wait 5; drive out over 5 s; wait 5; drive back over 5 s]
};

// The description of one idle animation. Which fields count depends on type; the helpers below set
// just those and leave the rest at zero. Ranges are stored undrawn, so rows sharing a Move, such
// as the trees of a page, still get different timings and angles.
struct Move {
  Motion type = Motion::None;
  Range d, a1, a2;  // Sway: durations, first and second angle
  float wait = 0;   // Nod
  float angle = 0;  // Nod, Flick
  Vec2 to;          // Hop: the point A; Drive: the offset of the drive out
  float turn = 0;   // Drive: degrees a tyre turns on the way out (back: the opposite)
};

constexpr Move sway(Range d, Range a1, Range a2) {
  Move m;
  m.type = Motion::Sway, m.d = d, m.a1 = a1, m.a2 = a2;
  return m;
}
// Passes one range for both angles, but each is drawn separately, so the two ends of the swing
// normally differ.
constexpr Move sway(Range d, Range a) {
  return sway(d, a, a);
}
constexpr Move nod(float wait, float angle) {
  Move m;
  m.type = Motion::Nod, m.wait = wait, m.angle = angle;
  return m;
}
constexpr Move flick(float angle) {
  Move m;
  m.type = Motion::Flick, m.angle = angle;
  return m;
}
// The target is a point of the page, not an offset from where the sprite stands.
constexpr Move hop(float x, float y) {
  Move m;
  m.type = Motion::Hop, m.to = {x, y};
  return m;
}
// Unlike hop, this takes an offset, so parts of a vehicle at different places can share one
// distance and stay together.
constexpr Move drive(float dx, float turn) {
  Move m;
  m.type = Motion::Drive, m.to = {dx, 0}, m.turn = turn;
  return m;
}
constexpr Move motion(Motion type) {
  Move m;
  m.type = type;
  return m;
}
constexpr Move kSpin = motion(Motion::Spin);
constexpr Move kWiggle = motion(Motion::Wiggle);

// The sways of the pages.
constexpr Move kSway1 = sway({2, 3}, {-5, 15}, {-10, 20});
// Both angles lie between −10° and 10° and each half of the swing takes 2 to 5 s. The two draws
// may fall on the same side, so a tree need not pass through upright.
constexpr Move kSway2 = sway({2, 3}, {-10, 20});
constexpr Move kSway4 = sway({0.2f, 0.8f}, {3, 7});
// The first angle is 5° to 12° and the second −5° to −12°, so this sway crosses upright on each
// swing.
constexpr Move kSway5 = sway({3, 2}, {5, 7}, {-5, -7});
// With zero spreads the angles are exactly 5° and −5°; only the durations of 1 to 3 s vary.
constexpr Move kSway7 = sway({1, 2}, {5, 0}, {-5, 0});
constexpr Move kSway8 = sway({2, 3}, {-5, 15});
constexpr Move kSway11 = sway({2, 3}, {5, 5});
constexpr Move kSway13 = sway({2, 3}, {-5, 10});
constexpr Move kSway14 = sway({2, 3}, {-10, 15});

// The action of an idle animation for a node that starts at `start` (window units); null for none.
Ptr<Action> idleAction(const Move& m, Vec2 start) {
  const auto [sx, sy, b] = scaffold::screenScale();
  switch (m.type) {
    case Motion::None:
      return nullptr;
    case Motion::Sway: {
      // Drawn while the action is being built, not while it runs. rotateTo goes to absolute
      // angles, so the swing does not drift however long it repeats.
      const float d1 = m.d.draw(), d2 = m.d.draw();
      const float a1 = m.a1.draw(), a2 = m.a2.draw();
      return forever(seq(rotateTo(d1, a1), rotateTo(d2, a2)));
    }
    case Motion::Spin:
      // A relative turn, so each second carries on from the angle reached: a full turn takes 18 s.
      return forever(rotateBy(1.0f, 20.0f));
    case Motion::Wiggle:
      // After a wait of 5 to 10 s the three shakes take 0.6 s and the return to upright 0.1 s.
      return forever(seq(delay(5.0f + 5.0f * randomUnit()),
                         repeat(seq(rotateTo(0.1f, 3.0f), rotateTo(0.1f, -3.0f)), 3),
                         rotateTo(0.1f, 0.0f)));
    case Motion::Nod:
      // Twice down and up takes 0.8 s, so a wait of 3 s gives a period of 3.8 s.
      return forever(
          seq(delay(m.wait), repeat(seq(rotateTo(0.2f, m.angle), rotateTo(0.2f, 0.0f)), 2)));
    case Motion::Flick:
      // Nothing here is random: a round takes 5.9 s. Two items that flick on the same page, like
      // the tail and face of page 11, therefore move together.
      return forever(seq(delay(5.0f), rotateTo(0.2f, m.angle), delay(0.5f), rotateTo(0.2f, 0.0f)));
    case Motion::Hop: {
      const Vec2 a = scaffold::designPoint(m.to.x, m.to.y);
      const float height = 20.0f * sy;
      // The jump has no offset of its own: it adds five bounces of height while moveTo does the
      // travelling. Both last 0.5 s, so the animal lands as it arrives. Each leg gets a newly made
      // jump.
      auto hopping = [height] { return jumpBy(0.5f, Vec2(0, 0), height, 5); };
      // The way back goes to `start`, so the caller must pass the very position the node was
      // given.
      return forever(seq(spawn(moveTo(0.5f, a), hopping()), delay(2.0f + 3.0f * randomUnit()),
                         spawn(moveTo(0.5f, start), hopping()), delay(5.0f + 5.0f * randomUnit())));
    }
    case Motion::Drive: {
      // An offset, so it is scaled by (sx, sy) and not converted as a point by designPoint.
      const Vec2 out(m.to.x * sx, m.to.y * sy);
      // The return type is spelled out because the two branches build different kinds of action.
      auto leg = [](Vec2 by, float turn) -> FiniteActionPtr {
        if (turn == 0) return moveBy(5.0f, by);
        return spawn(moveBy(5.0f, by), rotateBy(5.0f, turn));
      };
      // The way back is the exact opposite of the way out in both offset and turn, so the 20 s
      // round ends where it began. The times are fixed, which keeps a vehicle's separately
      // animated parts together.
      return forever(seq(delay(5.0f), leg(out, m.turn), delay(5.0f), leg(-out, -m.turn)));
    }
  }
  return nullptr;
}

// --- page items ---

enum class Kind : uint8_t {
  Sprite,
  Particle,
  Button,  // where the map adds the page's level button
  Burst,   // where the map adds the page's level burst
};

// The members of the screen that an item is.
enum class Role : uint8_t { None, Body, Face, HandL, HandR, Pig, Bubbles };

// A sprite added to an item in the item's own coordinates, at (width / divX, height / divY).
struct Child {
  // Null means that the item has no child.
  const char* image = nullptr;
  // Divisors, so they must not be zero. On a sprite 90 wide and 60 high, 2 and 10 put the child at
  // (45, 6).
  float divX = 1, divY = 1;
  Vec2 anchor = kCentre;
};

// One row of a page table. Fill_Page adds sprites and particle systems at the same z, so the order
// of the rows is the drawing order, back to front. Moving a row changes what covers what.
struct PageItem {
  Kind kind = Kind::Sprite;
  const char* image = nullptr;  // the image, or the particle description file
  Vec2 at;                      // design units, in the page
  Vec2 anchor = kCentre;
  Move move;
  float scale = 1;       // in units of (sx, sy)
  bool flipX = false;    // mirrored left to right
  bool stopped = false;  // a particle system stopped at once
  Child child;
  Role role = Role::None;
  int farmer = -1;  // for the farmer roles: LevelScreen::farmer(i)
};

// The base of the other builders. They take a PageItem by value and return a changed copy, so they
// can be nested in a table row.
constexpr PageItem art(const char* image, float x, float y, Vec2 anchor = kCentre, Move move = {}) {
  PageItem i;
  i.image = image, i.at = {x, y}, i.anchor = anchor, i.move = move;
  return i;
}
constexpr PageItem art(const char* image, float x, float y, Move move) {
  return art(image, x, y, kCentre, move);
}
// Trees (and carrots) stand on their bottom centre.
constexpr PageItem tree(const char* image, float x, float y, Move move) {
  return art(image, x, y, kBottom, move);
}
// The description file goes into the image field; Fill_Page reads it according to kind.
constexpr PageItem particle(const char* file, float x, float y, bool stopped) {
  PageItem i = art(file, x, y);
  i.kind = Kind::Particle, i.stopped = stopped;
  return i;
}
constexpr PageItem smoke(float x, float y) {
  return particle(kSmokeFile, x, y, false);
}
constexpr PageItem farmerPart(PageItem item, int farmer, Role role) {
  item.farmer = farmer, item.role = role;
  return item;
}
constexpr PageItem withRole(PageItem item, Role role) {
  item.role = role;
  return item;
}
constexpr PageItem withChild(PageItem item, Child child) {
  item.child = child;
  return item;
}
// Multiplies the window scale: with 0.9 the sprite is drawn at (0.9 sx, 0.9 sy).
constexpr PageItem scaled(PageItem item, float scale) {
  item.scale = scale;
  return item;
}
constexpr PageItem mirrored(PageItem item) {
  item.flipX = true;
  return item;
}
// (x, y) is where the sheep stands and (ax, ay) where it hops to. The shadow is a child at half
// the sheep's width and a tenth of its height, so it is carried along without a move of its own.
constexpr PageItem sheep(const char* image, const char* shadow, float x, float y, float ax,
                         float ay) {
  return withChild(art(image, x, y, hop(ax, ay)), Child{shadow, 2.0f, 10.0f, kCentre});
}
// Carries only the kind: the place comes from kLevelButtons in LevelScreen.cpp, and position,
// anchor and move here are not used.
constexpr PageItem marker(Kind kind) {
  PageItem i;
  i.kind = kind;
  return i;
}
constexpr PageItem kButton = marker(Kind::Button);
constexpr PageItem kBurst = marker(Kind::Burst);

// Body and shadow take the move without a turn; the tyres take the same offset with one full turn.
// The offsets must stay equal in each pair or the tyres would leave the vehicle.
constexpr Move kTruck = drive(200, 0);
constexpr Move kTruckTyre = drive(200, 360);
constexpr Move kCar = drive(-300, 0);
constexpr Move kCarTyre = drive(-300, -360);

constexpr PageItem kPage1[] = {
    art("Lv1_mountain_1.png", 512, 360),
    kButton,
    kBurst,
    tree("Lv1_tree01.png", 133, 281, kSway1),
    tree("Lv1_tree02.png", 381, 407, kSway1),
    tree("Lv1_tree03.png", 845, 318, kSway1),
};
constexpr PageItem kPage2[] = {
    art("Lv2_mountain_1.png", 512, 360),
    kButton,
    kBurst,
    tree("Lv2_tree01.png", 81, 291, kSway2),
    tree("Lv2_tree02.png", 130, 344, kSway2),
    tree("Lv2_tree03.png", 322, 391, kSway2),
    tree("Lv2_tree04.png", 778, 398, kSway2),
};
// The carrots come between the two mountain pictures, so the second one is drawn over them and can
// hide their lower ends. The farmer's hands are anchored at their upper corners and so swing from
// the shoulder.
constexpr PageItem kPage3[] = {
    art("Lv3_mountain_1.png", 512, 297),
    tree("Lv3_carrot01.png", 264, 300, kWiggle),
    tree("Lv3_carrot01.png", 372, 276, kWiggle),
    tree("Lv3_carrot01.png", 483, 256, kWiggle),
    tree("Lv3_carrot01.png", 586, 275, kWiggle),
    art("Lv3_mountain_2.png", 512, 297),
    farmerPart(art("Lv3_char_body.png", 244, 289), 0, Role::Body),
    farmerPart(art("Lv3_char_hand-L.png", 234, 303, kTopRight), 0, Role::HandL),
    farmerPart(art("Lv3_char_hand-r.png", 251, 305, kTopLeft), 0, Role::HandR),
    kButton,
    kBurst,
    tree("Lv3_tree01.png", 157, 243, kSway2),
    tree("Lv3_tree02.png", 194, 292, kSway2),
    tree("Lv3_tree03.png", 437, 396, kSway2),
    tree("Lv3_tree04.png", 498, 398, kSway2),
    tree("Lv3_tree04.png", 867, 237, kSway2),
};
// Each sheep hops between the two points of its row: the first goes from x 582 to 522 at the same
// height, the second also changes height, from 208 to 159.
constexpr PageItem kPage4[] = {
    art("Lv4_mountain_1.png", 512, 380),
    art("Lv4_obj-part02.png", 776, 280, kBottom),
    art("Lv4_obj-part01.png", 779, 402, kSway4),
    sheep("Lv4_sheep_1.png", "Lv4_sheep_1_Shedow.png", 582, 273, 522, 273),
    sheep("Lv4_sheep_2.png", "Lv4_sheep_2_Shedow.png", 432, 208, 518, 159),
    sheep("Lv4_sheep_3.png", "Lv4_sheep_3_Shedow.png", 744, 192, 615, 194),
    kButton,
    kBurst,
};
// The pig and its bubbles stand between the back and the front of the bath, so the front covers
// the pig as it ducks. The pig's place (415, 320) is repeated in Lv5_PigAction, and the two must
// agree. The bubbles begin stopped and wait for that timer.
constexpr PageItem kPage5[] = {
    art("Lv_5mountain_1.png", 512, 380),
    kButton,
    kBurst,
    tree("Lv5_tree1.png", 480, 439, kSway5),
    tree("Lv5_tree2.png", 869, 324, kSway5),
    art("Lv5_pavanchakki-back.png", 586, 513),
    art("Lv5_pavanchakki-front.png", 609, 595, kSpin),
    art("Lv5_bath-back.png", 415, 320),
    withRole(art("Lv5_pig-character.png", 415, 320), Role::Pig),
    withRole(particle(kBubbleFile, 415, 340, true), Role::Bubbles),
    art("Lv5_bath-front.png", 415, 320),
};
constexpr PageItem kPage6[] = {
    art("Lv6_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    art("Lv6_pavanchakki-back.png", 822, 514),
    art("Lv6_pavanchakki-front.png", 822, 578, kSpin),
    smoke(709, 503),
    smoke(782, 512),
    smoke(862, 509),
};
// The mango is a child of the tree, hung by its top centre, so it swings with the tree. Farmers 1
// and 2 each have a face, drawn over the body and under the hands.
constexpr PageItem kPage7[] = {
    art("Lv7_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    withChild(tree("Lv7_tree01.png", 669, 448, kSway7),
              Child{"Lv7_mango.png", 4.5f, 1.2f, {0.5f, 1.0f}}),
    art("Lv7_pavanchakki-back.png", 796, 313, kBottom),
    art("Lv7_pavanchakki-front.png", 805, 434, kSpin),
    farmerPart(art("Lv7_char1_body.png", 290, 364), 1, Role::Body),
    farmerPart(art("Lv7_char1_face.png", 288, 403, kBottom), 1, Role::Face),
    farmerPart(art("Lv7_char1_hand-L.png", 279, 401, kTopRight), 1, Role::HandL),
    farmerPart(art("Lv7_char1_hand-r.png", 299, 402, kTopLeft), 1, Role::HandR),
    farmerPart(art("Lv7_char2_body.png", 373, 397), 2, Role::Body),
    farmerPart(art("Lv7_char2_face.png", 375, 440, kBottom), 2, Role::Face),
    farmerPart(art("Lv7_char2_hand-L.png", 359, 439, kTopRight), 2, Role::HandL),
    farmerPart(art("Lv7_char2_hand-R.png", 387, 441, kTopLeft), 2, Role::HandR),
};
// Two figures from the same pictures: one at 0.9 scale, the other mirrored. Their faces nod by
// opposite angles, −5° and 5°, to match the way each one looks, and after different waits of 3 s
// and 5 s.
constexpr PageItem kPage8[] = {
    art("Lv8_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    tree("Lv8_tree01.png", 165, 308, kSway8),
    tree("Lv8_tree02.png", 770, 352, kSway8),
    tree("Lv8_tree03.png", 852, 314, kSway8),
    scaled(art("Lv8_char_sadow.png", 580, 245), 0.9f),
    scaled(art("Lv8_char_body.png", 576, 275), 0.9f),
    scaled(art("Lv8_char_face.png", 524, 303, nod(3, -5)), 0.9f),
    mirrored(art("Lv8_char_sadow.png", 346, 350)),
    mirrored(art("Lv8_char_body.png", 347, 383)),
    mirrored(art("Lv8_char_face.png", 405, 412, nod(5, 5))),
    smoke(606, 562),
};
constexpr PageItem kPage9[] = {
    art("Lv9_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    tree("Lv9_tree01.png", 276, 320, kSway8),
    art("Lv9_pavanchakki-back.png", 413, 398, kBottom),
    art("Lv9_pavanchakki-front.png", 392, 605, kSpin),
    smoke(535, 551),
};
constexpr PageItem kPage10[] = {
    art("Lv10_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    art("Lv10_pavanchakki-back.png", 876, 272, kBottom),
    art("Lv10_pavanchakki-front.png", 882, 466, kSpin),
    smoke(675, 575),
};
// The tail comes before the body, which therefore covers its root. Tail and face flick in opposite
// directions.
constexpr PageItem kPage11[] = {
    art("Lv11_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    tree("Lv11_tree01.png", 191, 238, kSway11),
    tree("Lv11_tree02.png", 232, 288, kSway11),
    tree("Lv11_tree03.png", 708, 318, kSway11),
    art("Lv11_char_tail.png", 776, 244, kBottomLeft, flick(10)),
    art("Lv11_char_body.png", 770, 232, kBottom),
    art("Lv11_char_face.png", 757, 307, kBottom, flick(-10)),
};
// The four parts are separate sprites with drives of their own. They hold together because offset
// and times are equal.
constexpr PageItem kPage12[] = {
    art("Lv12_mountain_1.png", 512, 380),
    kButton,
    kBurst,
    art("Lv12_car_sadow.png", 332, 365, kTruck),
    art("Lv12_car_body.png", 328, 415, kTruck),
    art("Lv12_car_tyre.png", 246, 370, kTruckTyre),
    art("Lv12_car_tyre.png", 418, 371, kTruckTyre),
};
// The trees come before the car, so it passes in front of them.
constexpr PageItem kPage13[] = {
    art("Lv13_mountain_1.png", 512, 370),
    kButton,
    kBurst,
    tree("Lv13_tree03.png", 163, 328, kSway13),
    tree("Lv13_tree03.png", 374, 470, kSway13),
    tree("Lv13_tree03.png", 888, 327, kSway13),
    tree("Lv13_tree02.png", 233, 391, kSway13),
    tree("Lv13_tree02.png", 350, 469, kSway13),
    tree("Lv13_tree02.png", 867, 345, kSway13),
    tree("Lv13_tree02.png", 679, 454, kSway13),
    tree("Lv13_tree01.png", 392, 480, kSway13),
    tree("Lv13_tree01.png", 839, 366, kSway13),
    art("Lv13_car_sadow.png", 683, 375, kCar),
    art("Lv13_car_body.png", 672, 458, kCar),
    art("Lv13_car_tyre_Back.png", 754, 393, kCarTyre),
    art("Lv13_car_tyre_front.png", 587, 396, kCarTyre),
};
constexpr PageItem kPage14[] = {
    art("Lv14_mountain14.png", 512, 370),
    kButton,
    kBurst,
    tree("Lv14_tree01.png", 159, 252, kSway14),
    tree("Lv14_tree02.png", 845, 278, kSway14),
    tree("Lv14_tree03.png", 374, 358, kSway14),
    smoke(588, 534),
};

// Read at slot(level), so the tables must stay in level order. A table left out would still
// compile: its span would be empty, and that page would have no landscape and no level button.
constexpr std::array<std::span<const PageItem>, LevelScreen::kPageCount> kPages = {
    kPage1, kPage2, kPage3,  kPage4,  kPage5,  kPage6,  kPage7,
    kPage8, kPage9, kPage10, kPage11, kPage12, kPage13, kPage14,
};

// --- farmers and the pig ---

// A farmer's two timers: the breath starts once after a delay, the hand wave repeats.
struct FarmerTimers {
  // The timers are started and stopped by method pointer, so each farmer needs a breath and a wave
  // method of its own. The Lv3_ and Lv7_ methods below only pass on the farmer's index.
  void (LevelScreen::*breath)();
  void (LevelScreen::*handMove)();
  float breathDelay;
  float handInterval;
};
// The row number is the farmer's index, as in farmers_. The last farmer has other times, so the
// two on page 7 do not move in unison.
constexpr std::array<FarmerTimers, LevelScreen::kFarmerCount> kFarmerTimers = {{
    {&LevelScreen::Lv3_Char_Breath, &LevelScreen::Lv3_Char_hand_Move, 1.0f, 7.0f},
    {&LevelScreen::Lv7_Char1_Breath, &LevelScreen::Lv7_Char1_hand_Move, 1.0f, 7.0f},
    {&LevelScreen::Lv7_Char2_Breath, &LevelScreen::Lv7_Char2_hand_Move, 1.5f, 8.0f},
}};

// The hands turn opposite ways: the left one by +angle while breathing and −13° while waving.
constexpr float kBreathHandAngle = 5.0f;
constexpr float kWaveHandAngle = 13.0f;
// Longer than the 0.4 s wave, so the hands are back at 0° before the breathing takes them over
// again.
constexpr float kBreathRestart = 1.0f;

// --- boats ---

enum class BoatRole : uint8_t { Plain, Rower, Flag, Smoke };

// Parts are added in table order, and later ones are drawn over earlier ones. For a Smoke part the
// anchor is not applied.
struct BoatPart {
  const char* file;
  Vec2 at;  // design units, in the container
  Vec2 anchor = kBottom;
  BoatRole role = BoatRole::Plain;
};

// A boat rocks forever [to its angle over 1 s; to 0° over 1 s] and travels forever [wait before;
// jump to `from`; move to `to` over `travel`; wait after]. The container starts at `from`.
struct BoatRow {
  // The z order on the screen, to be read against the scroll layer's 3: a boat with a higher value
  // passes in front of the pages.
  int z;
  std::span<const BoatPart> parts;
  float rock;
  Range waitBefore;
  // Positions of the container, not of the hull. The parts keep their window-like coordinates
  // inside it, so boat 1's hull at x 512 stands at 1712 when the container is at 1200, and at −688
  // when it is at −1200. Both are outside a window 1024 wide.
  Vec2 from, to;
  Range travel;
  Range waitAfter;
};

// The rower comes before the hull and is partly hidden by it.
constexpr BoatPart kBoat1Parts[] = {
    {"Lv_Boat1_char_1.png", {415, 237}, kBottom, BoatRole::Rower},
    {"Lv_boat_1.png", {512, 150}},
    {"Lv_Boat1_Shedow.png", {529, 143}},
    {"Lv_Boat1_flag_ani_1.png", {492, 408}, kMidLeft, BoatRole::Flag},
    {kSmokeFile, {662, 360}, kCentre, BoatRole::Smoke},
};
constexpr BoatPart kBoat2Parts[] = {{"boat2_Shedow.png", {511, 91}}, {"boat2.png", {516, 95}}};
constexpr BoatPart kBoat3Parts[] = {{"boat3_Shedow.png", {511, 91}}, {"boat3.png", {516, 95}}};
constexpr BoatPart kBoat4Parts[] = {{"boat4_Shedow.png", {511, 250}}, {"boat4.png", {516, 255}}};

// Boat 1 crosses from right to left, 2400 units in 15 to 30 s, then waits 5 to 10 s. Boats 3 and 4
// wait first, so they do not set out as the map opens. Boat 4 has z 2, like the water: it is added
// later and so lies on the water but behind the pages.
constexpr std::array<BoatRow, 4> kBoats = {{
    {50, kBoat1Parts, -3.0f, {}, {1200, -120}, {-1200, -120}, {15, 15}, {5, 5}},
    {30, kBoat2Parts, 3.0f, {}, {-1200, 0}, {1200, 0}, {15, 15}, {6, 4}},
    {30, kBoat3Parts, 3.0f, {6, 4}, {-1300, 0}, {1300, 0}, {25, 10}, {}},
    {2, kBoat4Parts, -3.0f, {6, 4}, {1300, 0}, {-1300, 0}, {25, 10}, {}},
}};

// The list ends with the picture the rower starts with, so each round of seven frames (0.7 s)
// closes on the resting pose.
const std::vector<std::string> kRowerFrames = {
    "Lv_Boat1_char_2.png", "Lv_Boat1_char_3.png", "Lv_Boat1_char_4.png", "Lv_Boat1_char_5.png",
    "Lv_Boat1_char_6.png", "Lv_Boat1_char_7.png", "Lv_Boat1_char_1.png"};
const std::vector<std::string> kFlagFrames = {"Lv_Boat1_flag_ani_2.png", "Lv_Boat1_flag_ani_1.png"};

}  // namespace

// --- pages ---

void LevelScreen::Fill_Page(int level) {
  const auto [sx, sy, b] = scaffold::screenScale();
  Layer* page = pages_[slot(level)];
  for (const PageItem& item : kPages[slot(level)]) {
    const Vec2 at = scaffold::designPoint(item.at.x, item.at.y);
    switch (item.kind) {
      case Kind::Button:
        Add_Level_Button(level);
        break;
      case Kind::Burst:
        Add_Level_Burst(level);
        break;
      case Kind::Particle: {
        Ptr<ParticleSystem> system = ParticleSystem::create(item.image);
        system->setPosition(at);
        system->setScale(sx, sy);
        // Stopped before it is added, so it shows nothing until someone resets it.
        if (item.stopped) system->stopSystem();
        ParticleSystem* added = page->addChild(system, 0);
        if (item.role == Role::Bubbles) pigBubbles_ = added;
        break;
      }
      case Kind::Sprite: {
        Ptr<Sprite> sprite = Sprite::create(item.image);
        sprite->setPosition(at);
        sprite->setAnchorPoint(item.anchor);
        sprite->setScale(item.scale * sx, item.scale * sy);
        sprite->setFlipX(item.flipX);
        if (item.child.image) {
          // The size is the sprite's own, before scaling, which is the space its children are
          // placed in.
          const Size size = sprite->getContentSize();
          Ptr<Sprite> child = Sprite::create(item.child.image);
          child->setPosition(size.width / item.child.divX, size.height / item.child.divY);
          child->setAnchorPoint(item.child.anchor);
          child->setScale(sx, sy);
          sprite->addChild(child);
        }
        Sprite* added = page->addChild(sprite, 0);
        // `at` is passed along as the starting point that a hop returns to. Items without a move
        // get null and run nothing.
        if (Ptr<Action> idle = idleAction(item.move, at)) added->runAction(idle);
        // Items that belong to no farmer carry −1 and are skipped. The pig is such an item, which
        // is why its role is tested outside this block.
        if (item.farmer >= 0 && item.farmer < kFarmerCount) {
          Farmer& farmer = farmers_[static_cast<size_t>(item.farmer)];
          if (item.role == Role::Body) farmer.body = added;
          if (item.role == Role::Face) farmer.face = added;
          if (item.role == Role::HandL) farmer.handL = added;
          if (item.role == Role::HandR) farmer.handR = added;
        }
        if (item.role == Role::Pig) pig_ = added;
        break;
      }
    }
  }
}

// Each farmer's breathing is started once and each wave starts it anew, so the waves, which
// repeat, keep both going.
void LevelScreen::Schedule_Scenery() {
  for (const FarmerTimers& timers : kFarmerTimers) {
    scheduleOnce(timers.breath, timers.breathDelay);
    schedule(timers.handMove, timers.handInterval);
  }
  // The interval is drawn once for the visit. It is at least 5 s, longer than the pig's 2.6 s dip,
  // so one dip ends before the next begins.
  schedule(&LevelScreen::Lv5_PigAction, 5.0f + 5.0f * randomUnit());
}

// --- farmers ---

void LevelScreen::Lv3_Char_Breath() {
  Farmer_Breath(0);
}
void LevelScreen::Lv3_Char_hand_Move() {
  Farmer_Hand_Move(0);
}
void LevelScreen::Lv7_Char1_Breath() {
  Farmer_Breath(1);
}
void LevelScreen::Lv7_Char1_hand_Move() {
  Farmer_Hand_Move(1);
}
void LevelScreen::Lv7_Char2_Breath() {
  Farmer_Breath(2);
}
void LevelScreen::Lv7_Char2_hand_Move() {
  Farmer_Hand_Move(2);
}

// Starts or restarts the breathing of one farmer. Every part runs the same rhythm, 1 s out, 1 s
// back and 3 s still, and all begin in this call, so body, face and hands stay in step. Parts that
// are null are passed over, such as the missing face on page 3.
void LevelScreen::Farmer_Breath(int index) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const Farmer& f = farmers_[static_cast<size_t>(index)];
  if (f.body) {
    // A wave leaves the body's earlier breathing running, so it is stopped here or two scale
    // actions would work on the same sprite.
    f.body->stopAllActions();
    f.body->runAction(
        forever(seq(scaleTo(1.0f, 1.01f * sx, 1.03f * sy), scaleTo(1.0f, sx, sy), delay(3.0f))));
  }
  if (f.face) {
    f.face->stopAllActions();
    f.face->runAction(
        forever(seq(scaleTo(1.0f, sx, 1.02f * sy), scaleTo(1.0f, sx, sy), delay(3.0f))));
  }
  const std::array<std::pair<Sprite*, float>, 2> hands = {
      {{f.handL, kBreathHandAngle}, {f.handR, -kBreathHandAngle}}};
  for (const auto& [hand, angle] : hands) {
    if (!hand) continue;
    hand->stopAllActions();
    // Begins from straight, whatever angle the stopped action left behind.
    hand->setRotation(0);
    hand->runAction(forever(seq(rotateTo(1.0f, angle), rotateTo(1.0f, 0.0f), delay(3.0f))));
  }
}

// Interrupts the breathing for a wave and arranges for it to resume. For the page 3 farmer the
// breath starts at 1 s, the first wave at 7 s ends at 7.4 s, the breathing restarts at 8 s, and
// the next wave comes at 14 s.
void LevelScreen::Farmer_Hand_Move(int index) {
  const FarmerTimers& timers = kFarmerTimers[static_cast<size_t>(index)];
  const Farmer& f = farmers_[static_cast<size_t>(index)];
  // Drops a breathing start that is still pending, so it cannot cut into the wave; the last line
  // sets a new one.
  unschedule(timers.breath);
  const std::array<std::pair<Sprite*, float>, 2> hands = {
      {{f.handL, -kWaveHandAngle}, {f.handR, kWaveHandAngle}}};
  for (const auto& [hand, angle] : hands) {
    if (!hand) continue;
    // Only the hands stop. Body and face go on breathing through the wave until Farmer_Breath
    // restarts all of them together.
    hand->stopAllActions();
    hand->runAction(repeat(seq(rotateTo(0.1f, angle), rotateTo(0.1f, 0.0f)), 2));
  }
  scheduleOnce(timers.breath, kBreathRestart);
}

// --- the pig ---

void LevelScreen::Lv5_PigAction() {
  const auto [sx, sy, b] = scaffold::screenScale();
  if (pigBubbles_) {
    // Stop and reset together start the bubbles afresh at each dip, whatever state the last round
    // left them in.
    pigBubbles_->stopSystem();
    pigBubbles_->resetSystem();
  }
  if (!pig_) return;
  // Within 0.3 s the pig sinks 20 design units and flattens to 0.7 of its height, stays down for 2
  // s and comes back up. It ends at the position and scale it was built with, so repeats do not
  // add up.
  pig_->runAction(seq(
      spawn(backIn(moveTo(0.3f, scaffold::designPoint(415, 300))), scaleTo(0.3f, sx, 0.7f * sy)),
      delay(2.0f),
      spawn(backOut(moveTo(0.3f, scaffold::designPoint(415, 320))), scaleTo(0.3f, sx, sy))));
}

// --- boats ---

void LevelScreen::Create_Boat_1() {
  // Fills rower_ and flag_ as a side effect, so it has to come before the animations below.
  Create_Boat(1);
  if (rower_) {
    // The rower runs two endless actions side by side: this one changes only the picture, every 4
    // to 7 s, and the one below only the rotation.
    rower_->runAction(forever(seq(delay(4.0f + 3.0f * randomUnit()),
                                  animate(kRowerFrames, 0.1f, /*restoreOriginalFrame=*/true))));
    // Durations of 0.5 to 1.5 s and angles between −5° and 5°, drawn once and then repeated.
    const float d1 = 0.5f + randomUnit(), a1 = 10.0f * randomUnit() - 5.0f;
    const float d2 = 0.5f + randomUnit(), a2 = 10.0f * randomUnit() - 5.0f;
    rower_->runAction(forever(seq(rotateTo(d1, a1), rotateTo(d2, a2))));
  }
  if (flag_) flag_->runAction(forever(animate(kFlagFrames, 0.1f)));
}

void LevelScreen::Create_Boat_Other() {
  for (int n = 2; n <= 4; ++n) Create_Boat(n);
}

// Expects n from 1 to 4. All parts go into one empty container node, so rocking and travelling are
// each a single action that moves the whole boat.
void LevelScreen::Create_Boat(int n) {
  const auto [sx, sy, b] = scaffold::screenScale();
  const BoatRow& row = kBoats[static_cast<size_t>(n - 1)];
  const Vec2 from = scaffold::designPoint(row.from.x, row.from.y);
  const Vec2 to = scaffold::designPoint(row.to.x, row.to.y);

  Ptr<Node> boat = Node::create();
  boat->setPosition(from);
  for (const BoatPart& part : row.parts) {
    const Vec2 at = scaffold::designPoint(part.at.x, part.at.y);
    if (part.role == BoatRole::Smoke) {
      Ptr<ParticleSystem> smoke = ParticleSystem::create(part.file);
      smoke->setPosition(at);
      smoke->setScale(sx, sy);
      boat->addChild(smoke);
      continue;
    }
    Ptr<Sprite> sprite = Sprite::create(part.file);
    sprite->setPosition(at);
    sprite->setAnchorPoint(part.anchor);
    sprite->setScale(sx, sy);
    Sprite* added = boat->addChild(sprite);
    if (part.role == BoatRole::Rower) rower_ = added;
    if (part.role == BoatRole::Flag) flag_ = added;
  }

  // The container turns about its own origin, not about the hull. A hull 512 units away from it
  // rises or falls by about 27 units at 3° (512 · sin 3°), so the rocking also bobs the boat up
  // and down.
  boat->runAction(forever(seq(rotateTo(1.0f, row.rock), rotateTo(1.0f, 0.0f))));
  // Built as a list because either wait may be absent.
  std::vector<FiniteActionPtr> travel;
  if (!row.waitBefore.none()) travel.push_back(delay(row.waitBefore.draw()));
  // The zero-length move puts the boat back at its start for each new round. The first wait comes
  // before it, so from the second round on that wait is spent at the far end: boat 3 rests at x
  // 1300 for 6 to 10 s, then reappears at −1300.
  travel.push_back(moveTo(0.0f, from));
  travel.push_back(moveTo(row.travel.draw(), to));
  if (!row.waitAfter.none()) travel.push_back(delay(row.waitAfter.draw()));
  boat->runAction(forever(Sequence::create(std::move(travel))));

  // Added to the screen and not to a page, so the boats do not move when the map is paged.
  boats_[static_cast<size_t>(n - 1)] = addChild(boat, row.z);
}
