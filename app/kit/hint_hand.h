// The indication hands that show the child what to do.
//
//   Little-Kids form, a gesture loop (levels 7, 8, 9, 11, 12), in the level's member of the row:
//     hand = kit::addLittleKidsHand(this);                       // build step: parked, z 100
//     kit::runGestureHint(hand, kit::gestureHintOf(8, "Indication_Milk"));
//     kit::parkHand(hand);                                       // the child took the object
//
//   Level 6 form: kit::indicationMove(hand, from, to).
//
//   Level 3 form, a slide with fades per stage:
//     kit::runFadeSlide(hand, *kit::fadeSlideOf(3, stage));
//     kit::dismissHand(hand, {-200, -500});
//
//   General form (levels 1, 4, 10, 14):
//     hand = kit::addGeneralHint(this, kit::generalHintOf(1));   // made, placed, looping
//
// Points are design units, placed at (x · sx, y · sy); the scale is read from the window each time.
// Parked means placed at (100000, 100000) design units: the hand is off the screen rather than
// hidden.
#pragma once

#include <optional>
#include <string_view>

#include "engine/actions/actions.h"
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

// --- the squash ---

inline constexpr float kSquashStep = 0.1f;

// A sprite showing itself: to (0.95 sx, 1.05 sy), to (1.05 sx, 0.95 sy), back to (sx, sy),
// kSquashStep each. The gesture loop opens every round with it; level 7's mangoes repeat it.
engine::FiniteActionPtr squash();

// --- the Little-Kids gesture loop ---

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
  std::optional<float> startAngle = std::nullopt;
  engine::Vec2 press;
  PathMove path[2];
  std::optional<float> endAngle = std::nullopt;  // the path turns to it while it moves
  int strokes = 1;
  float vanish = 0.1f;
  // Where the hand waits, invisible, before its first round; the start unless given.
  std::optional<engine::Vec2> place = std::nullopt;
  // Every stroke is a pull: the hand presses to P again before each one, so that a path that
  // ends where the hand pressed from is seen K times, not once.
  bool pressEachStroke = false;
};

// The paths of the table.
// Level 8: back to the start, a pull. The hand presses at (848, 475), where its fingertip lies on
// the first teat (the hand's (654, 448) put it on the cow's leg, 40 units from any teat's tip).
inline constexpr PathMove kPullBack{{818, 455}, 1.0f};
inline constexpr PathMove kToTruck{{490, 379}, 1.0f};
inline constexpr PathMove kToMangoBag{{196, 125}, 1.0f};
inline constexpr PathMove kToCats{{309, 158}, 1.0f};
inline constexpr PathMove kSawLeft{{450, 220}, 0.5f};
inline constexpr PathMove kSawRight{{700, 220}, 0.5f};

// clang-format off
inline constexpr GestureHint kGestureHints[] = {
  // level, member,         S,          A,    P,          path,                  B,    K, V
  {8,  "Indication_Milk",   {818, 455}, 100,  {848, 475}, {kPullBack},           100,  3, 0.1f,
       std::nullopt, true},  // three pulls, each from the press point
  {12, "Indication_Carrot", {893, 298}, -110, {893, 278}, {kToTruck},            -220, 1, 0.3f},
  {12, "Indication_Egg",    {713, 247}, -110, {713, 227}, {kToTruck},            -220, 1, 0.3f},
  {12, "Indication_Mango",  {498, 251}, -110, {498, 231}, {kToTruck},            -220, 1, 0.3f},
  {12, "Indication_Milk",   {308, 269}, -90,  {308, 249}, {kToTruck},            -220, 1, 0.3f},
  {12, "Indication_Wool",   {106, 288}, -90,  {106, 268}, {kToTruck},            -220, 1, 0.3f},
  {7,  "Mango_Indication",  {950, 314}, 20,   {950, 334}, {kToMangoBag},         -50,  1, 0.1f},
  {7,  "Dog_Indication",    {863, 388}, 20,   {863, 410}, {kToMangoBag},         -50,  1, 0.1f},
  {11, "Cup_Indication",    {693, 600}, 0,    {673, 620}, {kToCats},             0,    1, 0.1f},
  {9,  "First_Indication",  {613, 193}, {},   {613, 220}, {kSawLeft, kSawRight}, {},   2, 0.1f},
};
// clang-format on

consteval const GestureHint& gestureHintOf(int level, std::string_view member) {
  for (const GestureHint& row : kGestureHints)
    if (row.level == level && std::string_view(row.member) == member) return row;
  throw "no gesture hint for this level and member";
}

// Seconds of one round of the loop, from the move to S to the end of the wait after the vanish.
float gestureRoundSeconds(const GestureHint& row);

// Stops the hand's actions, places it (at S unless the row gives a place) with y scale 0, then
// repeats for ever: move to S in 0 s; turn to A in 0 s; squash to (0.95 sx, 1.05 sy),
// (1.05 sx, 0.95 sy), (sx, sy), 0.1 s each; wait 0.3 s; move to P in 0.2 s; the path K times
// (with pressEachStroke: the move to P and the path, K times); scale to 0 in V; wait 2.0 s.
void runGestureHint(engine::Node* hand, const GestureHint& row);

// --- level 6 ---

// Opacity 0, visible, placed at `from`, then for ever: fade in 0.5 s, move to `to` in 1.0 s, fade
// out 0.5 s, move to `from` in 0 s. A loop already running on the hand is not stopped.
void indicationMove(engine::Node* hand, engine::Vec2 from, engine::Vec2 to);

// --- level 3: a slide with fades per stage ---

// The slide of one stage: from the start to the end. With angles the hand is turned to the start
// angle first and turns to the end angle while it moves; without them it does not turn.
struct FadeSlide {
  int level;
  int stage;
  engine::Vec2 start;
  engine::Vec2 end;
  std::optional<float> startAngle = std::nullopt;
  std::optional<float> endAngle = std::nullopt;
};

inline constexpr FadeSlide kFadeSlides[] = {
    {3, 1, {135, 500}, {200, 280}, std::nullopt, std::nullopt},  // dig, then sow
    {3, 2, {135, 500}, {229, 400}, std::nullopt, std::nullopt},  // cover
    {3, 3, {230, 500}, {178, 336}, std::nullopt, std::nullopt},  // water
    {3, 4, {820, 236}, {814, 522}, -95.0f, 50.0f},               // carrots into the basket
};

// The slide of a level's stage; null for a stage without one.
const FadeSlide* fadeSlideOf(int level, int stage);

// Stops the hand's actions, places it at the start (turned to the start angle), then for ever:
// move to the end in 1.0 s (turning to the end angle meanwhile), fade out in 0.1 s, back to the
// start at once (turned back to the start angle), fade in in 0.1 s.
void runFadeSlide(engine::Node* hand, const FadeSlide& slide);

// Stops the hand's actions, shows it at full opacity and puts it at `at`, a point of its parent
// taken as it is (not a design point).
void dismissHand(engine::Node* hand, engine::Vec2 at);

// --- the General hand ---

enum class HintLoop : uint8_t { Slide, Bob };

struct GeneralHint {
  int level;
  const char* member;
  int hand;  // 0 first, 1 second hand of the member
  HintLoop loop;
  engine::Vec2 anchor;
  engine::Vec2 made;             // where the hand is placed when it is made
  engine::Vec2 start;            // slide: S
  engine::Vec2 end;              // slide: E
  bool shown;                    // false: hidden until the level shows it
  bool scaleBeforeMove = false;  // level 10: the grow step comes before the move to S
};

inline constexpr engine::Vec2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};

inline constexpr GeneralHint kGeneralHints[] = {
    {1, "setHint", 0, HintLoop::Bob, kCentre, {547, 287}, {}, {}, true},
    {4, "CreateHint", 0, HintLoop::Slide, kCentre, {110, 90}, {150, 90}, {692, 302}, true},
    // The end is level 10's mouth point (354, 384) plus 40 · sx.
    {10,
     "createHint",
     0,
     HintLoop::Slide,
     kTopLeft,
     {547, 287},
     {470, 287},
     {394, 384},
     true,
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
void runSlideLoop(engine::Node* hand, engine::Vec2 start, engine::Vec2 end,
                  bool scaleFirst = false);
// For ever: a jump in place of height 10 · sy in 1.0 s, eased back-in-out.
void runBobLoop(engine::Node* hand);
// "General_Indication Hand.png" with the row's anchor, scaled (0.6 sx, 0.6 sy), placed, added at
// z-order 20, hidden unless shown from the start, running its loop.
engine::Sprite* addGeneralHint(engine::Node* parent, const GeneralHint& row);

}  // namespace kit
