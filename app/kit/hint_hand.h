// The indication hands that show the child what to do.
//
//   Little-Kids form, a gesture loop (levels 7, 8, 9, 11, 12):
//     hand = kit::addLittleKidsHand(this);                       // build step: parked, z 100
//     void Phase8_CowMilk::Indication_Milk() {
//       kit::runGestureHint(hand, kit::gestureHintOf(8, "Indication_Milk"));
//     }
//     kit::parkHand(hand);                                       // the child took the object
//
//   Level 6 form: kit::indicationMove(hand, from, to).
//
//   General form (levels 1, 4, 10, 14):
//     hand = kit::addGeneralHint(this, kit::generalHintOf(4));   // made, placed, looping
//
// Points are design units, placed at (x · sx, y · sy); the scale is read from the window each time.
// Parked means placed at (100000, 100000) design units: the hand is off the screen rather than
// hidden.
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace kit {

inline constexpr const char* kLittleKidsHandImage = "Little-Kids_Indication_Hand.png";
inline constexpr const char* kGeneralHandImage = "General_Indication Hand.png";
inline constexpr engine::Vec2 kParked{100000, 100000};
inline constexpr int kLittleKidsHandZ = 100;
inline constexpr int kGeneralHandZ = 20;
inline constexpr float kGeneralHandScale = 0.6f;

// Places the node at a design point far off the screen.
void park(engine::Node* node, engine::Vec2 at = kParked);
// Stops the hand's actions and parks it.
void parkHand(engine::Node* hand);

// --- the Little-Kids gesture loop -------------------------------------------------------------

// "Little-Kids_Indication_Hand.png", scaled (sx, sy), parked, added at the z-order.
engine::Sprite* addLittleKidsHand(engine::Node* parent, int z = kLittleKidsHandZ);

struct PathMove {
  engine::Vec2 to;
  float seconds = 0;  // 0: no such move
};

// One gesture: the start S and its angle A, the press point P, a path of moves (repeated K times)
// ending at E with the angle B, and the vanish time V. Without angles the hand does not turn.
struct GestureHint {
  int level = 0;
  const char* member = "";
  engine::Vec2 start;
  std::optional<float> startAngle;
  engine::Vec2 press;
  PathMove path[2];
  std::optional<float> endAngle;  // the path turns to it while it moves
  int strokes = 1;
  float vanish = 0.1f;
  // Where the hand waits, invisible, before its first round; the start unless given.
  std::optional<engine::Vec2> place;
};

inline constexpr PathMove kToTruck{{490, 379}, 1.0f};
inline constexpr PathMove kToMangoBag{{196, 125}, 1.0f};

inline constexpr GestureHint kGestureHints[] = {
    {.level = 8, .member = "Indication_Milk", .start = {624, 428}, .startAngle = 100.0f,
     .press = {654, 448}, .path = {{{624, 428}, 1.0f}}, .endAngle = 100.0f, .strokes = 3,
     .vanish = 0.1f},
    {.level = 12, .member = "Indication_Carrot", .start = {893, 298}, .startAngle = -110.0f,
     .press = {893, 278}, .path = {kToTruck}, .endAngle = -220.0f, .strokes = 1, .vanish = 0.3f},
    {.level = 12, .member = "Indication_Egg", .start = {713, 247}, .startAngle = -110.0f,
     .press = {713, 227}, .path = {kToTruck}, .endAngle = -220.0f, .strokes = 1, .vanish = 0.3f},
    {.level = 12, .member = "Indication_Mango", .start = {498, 251}, .startAngle = -110.0f,
     .press = {498, 231}, .path = {kToTruck}, .endAngle = -220.0f, .strokes = 1, .vanish = 0.3f},
    {.level = 12, .member = "Indication_Milk", .start = {308, 269}, .startAngle = -90.0f,
     .press = {308, 249}, .path = {kToTruck}, .endAngle = -220.0f, .strokes = 1, .vanish = 0.3f},
    {.level = 12, .member = "Indication_Wool", .start = {106, 288}, .startAngle = -90.0f,
     .press = {106, 268}, .path = {kToTruck}, .endAngle = -220.0f, .strokes = 1, .vanish = 0.3f},
    {.level = 7, .member = "Mango_Indication", .start = {950, 314}, .startAngle = 20.0f,
     .press = {950, 334}, .path = {kToMangoBag}, .endAngle = -50.0f, .strokes = 1, .vanish = 0.1f},
    {.level = 7, .member = "Dog_Indication", .start = {863, 388}, .startAngle = 20.0f,
     .press = {863, 410}, .path = {kToMangoBag}, .endAngle = -50.0f, .strokes = 1, .vanish = 0.1f},
    {.level = 11, .member = "Cup_Indication", .start = {693, 600}, .startAngle = 0.0f,
     .press = {673, 620}, .path = {{{309, 158}, 1.0f}}, .endAngle = 0.0f, .strokes = 1,
     .vanish = 0.1f},
    {.level = 9, .member = "First_Indication", .start = {613, 193}, .press = {613, 220},
     .path = {{{450, 220}, 0.5f}, {{700, 220}, 0.5f}}, .strokes = 2, .vanish = 0.1f},
};

consteval const GestureHint& gestureHintOf(int level, std::string_view member) {
  for (const GestureHint& row : kGestureHints)
    if (row.level == level && std::string_view(row.member) == member) return row;
  throw "no gesture hint for this level and member";
}

// Seconds of one round of the loop, from the move to S to the end of the wait after the vanish.
float gestureRoundSeconds(const GestureHint& row);

// Stops the hand's actions, places it (at S unless the row gives a place) with y scale 0, then
// repeats for ever: move to S in 0 s; turn to A in 0 s; squash to (0.95 sx, 1.05 sy),
// (1.05 sx, 0.95 sy), (sx, sy), 0.1 s each; wait 0.3 s; move to P in 0.2 s; the path K times;
// scale to 0 in V; wait 2.0 s.
void runGestureHint(engine::Node* hand, const GestureHint& row);

// --- level 6 ------------------------------------------------------------------------------------

// Opacity 0, visible, placed at `from`, then for ever: fade in 0.5 s, move to `to` in 1.0 s, fade
// out 0.5 s, move to `from` in 0 s. A loop already running on the hand is not stopped.
void indicationMove(engine::Node* hand, engine::Vec2 from, engine::Vec2 to);

// --- the General hand -------------------------------------------------------------------------

enum class HintLoop : uint8_t { Slide, Bob };

struct GeneralHint {
  int level;
  const char* member;
  int hand;  // 0 first, 1 second hand of the member
  HintLoop loop;
  engine::Vec2 anchor;
  engine::Vec2 made;   // where the hand is placed when it is made
  engine::Vec2 start;  // slide: S
  engine::Vec2 end;    // slide: E
  bool shown;          // false: hidden until the level shows it
  bool scaleBeforeMove = false;  // level 10: the grow step comes before the move to S
};

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};

inline constexpr GeneralHint kGeneralHints[] = {
    {1, "setHint", 0, HintLoop::Bob, kCentre, {547, 287}, {}, {}, true},
    {4, "CreateHint", 0, HintLoop::Slide, kCentre, {110, 90}, {150, 90}, {692, 302}, true},
    // The end is level 10's mouth point (354, 384) plus 40 · sx.
    {10, "createHint", 0, HintLoop::Slide, kTopLeft, {547, 287}, {470, 287}, {394, 384}, true,
     true},
    {10, "createHint", 1, HintLoop::Bob, kCentre, {232, 276}, {}, {}, false},
    {14, "setHint", 0, HintLoop::Bob, kCentre, {239, 254}, {}, {}, false},
    {14, "setHint", 1, HintLoop::Slide, kTopLeft, {201, 161}, {201, 161}, {185, 317}, true},
};

consteval const GeneralHint& generalHintOf(int level, int hand = 0) {
  for (const GeneralHint& row : kGeneralHints)
    if (row.level == level && row.hand == hand) return row;
  throw "no General hint hand for this level";
}

// For ever: wait 0.2 s, move to S in 0.01 s, grow to (0.6 sx, 0.6 sy) in 0.1 s, move to E in
// 1.0 s, scale to 0 in 0.01 s (with `scaleFirst` the grow step comes before the move to S).
void runSlideLoop(engine::Node* hand, engine::Vec2 start, engine::Vec2 end, bool scaleFirst = false);
// For ever: a jump in place of height 10 · sy in 1.0 s, eased back-in-out.
void runBobLoop(engine::Node* hand);
// "General_Indication Hand.png" with the row's anchor, scaled (0.6 sx, 0.6 sy), placed, added at
// z-order 20, hidden unless shown from the start, running its loop.
engine::Sprite* addGeneralHint(engine::Node* parent, const GeneralHint& row);

}  // namespace kit
