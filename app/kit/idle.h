// Idle life of the characters: eye blinks and breathing.
//
//   // a frame-animation blink on both eyes, every 4.0 s
//   schedule(&Phase1_Wakeup::EyeBlinking, kit::frameBlinkOf(1).every);
//   void Phase1_Wakeup::EyeBlinking() { kit::blink(kit::frameBlinkOf(1), leftEye_, rightEye_); }
//
//   // the texture-swap blink: a repeating member closes the eye, a one-shot member opens it
//   kit::closeEye(this, &Level::ReopenMember, eye, kit::kEyeSwapBlink);
//   kit::openEye(eye, kit::kEyeSwapBlink);
//
//   // breathing parts, each [in; out; rest] for ever
//   const kit::BreathRow& row = kit::breathOf(11, "Cat1_Breath");
//   kit::breatheScaleY(body, row, 0.98f);
//   kit::breatheMove(head, row, {0, -5});
//   kit::breatheTurn(tail, row, -5);
#pragma once

#include <array>
#include <string_view>

#include "engine/actions/actions.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace kit {

// --- eye blinks ---

// A frame animation run on one or two sprites by a repeating callback of the level.
struct FrameBlink {
  int level;
  const char* member;
  float every;                        // seconds between blinks
  float perFrame;                     // seconds each frame shows
  std::array<const char*, 4> first;   // frames on the first sprite (unused entries null)
  std::array<const char*, 4> second;  // frames on the second sprite, if any
};

inline constexpr std::array<const char*, 4> kFarmerLeftEyeBlink = {
    "phase1_char1_eyecl_L.png", "phase1_char1_eyeop_L.png", "phase1_char1_eyecl_L.png",
    "phase1_char1_eyeop_L.png"};
inline constexpr std::array<const char*, 4> kFarmerRightEyeBlink = {
    "phase1_char1_eyecl_R.png", "phase1_char1_eyeop_R.png", "phase1_char1_eyecl_R.png",
    "phase1_char1_eyeop_R.png"};

inline constexpr FrameBlink kFrameBlinks[] = {
    {1, "EyeBlinking", 4.0f, 0.05f, kFarmerLeftEyeBlink, kFarmerRightEyeBlink},
    {14, "EyeBlinking", 4.0f, 0.1f, kFarmerLeftEyeBlink, kFarmerRightEyeBlink},
    {6,
     "characterEyeBlink",
     2.0f,
     0.2f,
     {"phase6_char_face-02.png", "phase6_char_face-01.png"},
     {}},
};

consteval const FrameBlink& frameBlinkOf(int level) {
  for (const FrameBlink& row : kFrameBlinks)
    if (row.level == level) return row;
  throw "no frame-animation blink in this level";
}

// Runs the row's frames on the first sprite and, when given, its second frames on the second.
void blink(const FrameBlink& row, engine::Sprite* first, engine::Sprite* second = nullptr);

// A blink by swapping the eye's image: closed now, open again `openAfter` later.
struct SwapBlink {
  float every;
  float openAfter;
  const char* closed;
  const char* open;
};

// Level 7: eye_blink every 3.0 s, eye_blink1 0.15 s later.
inline constexpr SwapBlink kEyeSwapBlink{3.0f, 0.15f, "Char1_eye_close.png", "Char1_eye_open.png"};

void openEye(engine::Sprite* eye, const SwapBlink& row);
// Shows the closed eye and schedules the level's `reopen` member once, row.openAfter later.
template <class Level, class Reopen>
void closeEye(Level* level, Reopen reopen, engine::Sprite* eye, const SwapBlink& row) {
  if (eye) eye->setTexture(row.closed);
  level->scheduleOnce(reopen, row.openAfter);
}

// --- breathing ---

// The timing of a breath: wait, breathe in, breathe out, rest; repeated for ever.
struct BreathRow {
  int level;
  const char* member;
  float before;  // wait before breathing in
  float in;
  float out;
  float rest;  // wait after breathing out
};

inline constexpr BreathRow kBreaths[] = {
    // Level 8 also waits 0.1 s and puffs the breath particle between in and out.
    {8, "Cow_Breath", 3.0f, 0.5f, 0.2f, 0.0f},   {7, "Char2_Breath", 2.0f, 1.0f, 0.5f, 0.0f},
    {11, "Cat1_Breath", 0.0f, 2.0f, 2.0f, 3.0f}, {11, "Cat2_Breath", 0.0f, 2.0f, 2.0f, 2.0f},
    {11, "Cat3_Breath", 0.0f, 2.0f, 2.0f, 1.5f},
};

consteval const BreathRow& breathOf(int level, std::string_view member) {
  for (const BreathRow& row : kBreaths)
    if (row.level == level && std::string_view(row.member) == member) return row;
  throw "no breathing for this level and member";
}

// Runs for ever on the part: [wait row.before; in; out; wait row.rest]. The part's running actions
// are left alone (a level that restarts a breath stops them first).
void breathe(engine::Node* part, const BreathRow& row, engine::FiniteActionPtr in,
             engine::FiniteActionPtr out);
// Breathing by the y scale: to (sx, factor · sy) and back to (sx, sy).
void breatheScaleY(engine::Node* part, const BreathRow& row, float factor);
// Breathing by a move of `by` design units and back.
void breatheMove(engine::Node* part, const BreathRow& row, engine::Vec2 by);
// Breathing by a turn to `degrees` and back to 0°.
void breatheTurn(engine::Node* part, const BreathRow& row, float degrees);

}  // namespace kit
