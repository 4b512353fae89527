// Voice lines of the levels: the first prompt, praise lines behind a short throttle, chained
// prompts, and the throttle itself.
//
// A level holds a VoiceState (the vocal flag and the last voice id, zero at creation) and one
// member per role under its own name; each member is a single call into this file:
//
//   void Phase2_Egg::First_Sound() {
//     kit::firstPrompt(this, &Phase2_Egg::reset_Vocal, voice, kit::firstPromptOf(2));
//   }
//   void Phase2_Egg::Sound_Appriciation() {
//     kit::praise(this, &Phase2_Egg::reset_Vocal, voice, kit::praiseOf(2, "Sound_Appriciation"));
//   }
//   void Phase2_Egg::reset_Vocal() { kit::resetVocal(voice); }
//
// The throttle reset is a one-shot of the level's own scheduler under the level's member, so it
// dies with the scene like every other callback of the level. Every line is a sound effect played
// once (not looped).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kit {

// Seconds from the end of the build step to the first prompt (level 11: kCatIntroDelay).
inline constexpr float kFirstPromptDelay = 0.5f;
// Seconds a prompt or praise line is protected from the next praise request.
inline constexpr float kThrottleTime = 1.5f;

struct VoiceState {
  int32_t vocal = 0;         // 1 while the current line is protected from the next praise request
  uint32_t lastVoiceId = 0;  // effect id of the last prompt or praise line
};

// --- the audio engine ---

// Plays a sound effect; its effect id, or 0 when the game runs without an audio engine.
uint32_t playEffect(const char* file, bool loop = false);
// Stops one effect by id (the audio engine ignores ids that have finished).
void stopEffect(uint32_t id);
// Stops every playing effect (the way out of levels 6, 12, 13 and 14 starts with it).
void stopAllEffects();

// --- lines ---

// How a random value r picks one of n lines: r mod n, or r & (n − 1) for the levels that mask.
enum class Pick : uint8_t { Modulo, Mask };
size_t pickLine(uint32_t r, size_t count, Pick pick);

inline constexpr size_t kMaxLines = 7;

// One praise member of a level: its lines by index, how it picks, its throttle, and whether it
// cuts the voice before it.
struct VoiceLines {
  int level;
  const char* member;
  Pick pick;
  std::array<const char*, kMaxLines> lines;  // unused entries are null
  float throttle = kThrottleTime;
  bool stopsLastVoice = true;

  constexpr size_t count() const {
    size_t n = 0;
    while (n < lines.size() && lines[n]) ++n;
    return n;
  }
};

inline constexpr VoiceLines kPraise[] = {
    {2,
     "Sound_Appriciation",
     Pick::Modulo,
     {"Ph2_aha that's perfect.mp3", "Ph2_you're clever.mp3", "Ph2_very good.mp3",
      "Ph2_good job.mp3", "Ph2_keep going.mp3"}},
    // Level 2's careful warning runs through the same throttle.
    {2, "Sound_Careful", Pick::Mask, {"Ph2_be careful or it will break.mp3", "Ph2_be careful.mp3"}},
    {3,
     "Sound_Appriciation",
     Pick::Modulo,
     {"good work.mp3", "very good.mp3", "Lv12_good job.mp3", "PH7_hmm good job.mp3",
      "Ph8_smart work.mp3", "Ph2_keep going.mp3", "Ph2_you're clever.mp3"}},
    {7,
     "SOund_Appriciation",
     Pick::Mask,
     {"PH7_acceptional.mp3", "PH7_hmm good job.mp3", "PH7_very good.mp3",
      "PH7_you're perfect in your work.mp3"}},
    {8,
     "Sound_Appriciation",
     Pick::Mask,
     {"Ph8_doing very nicely.mp3", "Ph8_keep going.mp3", "Ph8_smart work.mp3",
      "Ph8_you very smart.mp3"},
     kThrottleTime,
     false},
    {9,
     "Sound_Appriciation",
     Pick::Modulo,
     {"lv9_collect the pieces of wood.mp3", "lv9_that's a perfect work.mp3", "PH7_acceptional.mp3",
      "PH7_hmm good job.mp3", "PH7_very good.mp3", "PH7_you're perfect in your work.mp3",
      "Lv12_amazing.mp3"}},
    {11,
     "vocal_Cat_Help",
     Pick::Modulo,
     {"Ph11_you help the cats.mp3", "Ph11_you help the kittys.mp3", "Ph11_they are so happy.mp3"},
     1.2f},
    {11,
     "Vocal_Cat_Enjoying",
     Pick::Modulo,
     {"Ph11_ahha they are enjoying the milk.mp3", "Ph11_they are so happy.mp3",
      "Ph11_they enjoyed it.mp3"},
     1.2f},
    {12,
     "Sound_Appriciation",
     Pick::Modulo,
     {"Lv12_amazing.mp3", "Lv12_correct.mp3", "Lv12_good job.mp3",
      "Lv12_thanks for all the help.mp3", "Lv12_thatwas fabulous.mp3", "Lv12_very good.mp3",
      "Lv12_you're intelligent.mp3"}},
};

// The praise row of a level's member; a level or member without one does not compile.
consteval const VoiceLines& praiseOf(int level, std::string_view member) {
  for (const VoiceLines& row : kPraise)
    if (row.level == level && std::string_view(row.member) == member) return row;
  throw "no praise lines for this level and member";
}

// The first prompt of a level: whether it protects itself from praise for kThrottleTime and
// whether its id becomes the last voice id.
struct FirstPrompt {
  int level;
  const char* member;
  bool protects;
  bool keepsId;
  const char* line;
};

inline constexpr FirstPrompt kFirstPrompts[] = {
    {2, "First_Sound", true, true, "Ph2_ohh you need to collect the eggs.mp3"},
    {3, "First_Sound", false, false, "lv_3lets grow some carrots.mp3"},
    {6, "Sound_First", false, false, "Ph6_you need to collect the fresh fruits.mp3"},
    {7, "Sound_First", true, true, "PH7_aww climb up and collect the fruite.mp3"},
    {8, "First_Sound", true, false, "Ph8_hey you need to milk the cow.mp3"},
    {9, "First_Sound", true, true, "lv9_you need to cut the wood and cut it in to basket.mp3"},
    {12, "First_Sound", true, false, "lv12_place the things in the van.mp3"},
    // Level 13 keeps the id in a member of its own: firstPrompt() returns it.
    {13, "First_Sound", false, false, "Lv13_aww this vehicle is dirty.mp3"},
};

consteval const FirstPrompt& firstPromptOf(int level) {
  for (const FirstPrompt& row : kFirstPrompts)
    if (row.level == level) return row;
  throw "no first prompt for this level";
}

// A line of a chained prompt: it cuts the voice before it, keeps its own id and schedules the next
// member of the chain after `nextAfter` seconds (0: the chain ends).
struct ChainedLine {
  const char* member;
  const char* line;
  float nextAfter;
};

// Level 11's opening: Vocal_1 0.3 s after the build step, then Vocal_2 and Vocal_3.
inline constexpr float kCatIntroDelay = 0.3f;
inline constexpr ChainedLine kCatIntro[] = {
    {"Vocal_1", "Ph11_aww the cats are hungry.mp3", 1.9f},
    {"Vocal_2", "Ph11_let's help them.mp3", 2.0f},
    {"Vocal_3", "Ph11_they need some milk.mp3", 0.0f},
};

// --- the pieces ---

// Stops the effect whose id is the last voice id.
void stopLastVoice(VoiceState& voice);
// Stops the last voice, plays the line and keeps its id.
uint32_t speak(VoiceState& voice, const char* line);
// Steps 3 to 5 of a praise request: stop the last voice (unless the row says not to), draw r from
// the random stream, play the line r picks and keep its id.
uint32_t speakPicked(VoiceState& voice, const VoiceLines& row);
// The throttle reset: the vocal flag back to 0. Nothing else.
inline void resetVocal(VoiceState& voice) {
  voice.vocal = 0;
}

// A throttle: false (and nothing changes) while the flag is set; otherwise sets it and schedules
// the level's reset member once after `seconds`. Serves the praise lines, level 5's pig sound and
// level 13's tool sounds alike.
template <class Level, class Reset, class Flag>
bool claimThrottle(Level* level, Reset reset, Flag& flag, float seconds) {
  if (flag) return false;
  flag = 1;
  level->scheduleOnce(reset, seconds);
  return true;
}

// Praise with throttle. A request during the throttle is dropped, not queued. True when a line
// played.
template <class Level, class Reset>
bool praise(Level* level, Reset reset, VoiceState& voice, const VoiceLines& row) {
  if (!claimThrottle(level, reset, voice.vocal, row.throttle)) return false;
  speakPicked(voice, row);
  return true;
}

// An unprotected first prompt: plays the line and returns its id (kept in `voice` when the row
// keeps it).
uint32_t firstPrompt(const FirstPrompt& row, VoiceState* voice = nullptr);

// A first prompt; a protected one sets the vocal flag and schedules the reset kThrottleTime later
// before it plays, so that no praise line cuts it.
template <class Level, class Reset>
uint32_t firstPrompt(Level* level, Reset reset, VoiceState& voice, const FirstPrompt& row) {
  if (row.protects) {
    voice.vocal = 1;
    level->scheduleOnce(reset, kThrottleTime);
  }
  return firstPrompt(row, &voice);
}

// One line of a chain: cuts the last voice, plays, keeps the id and schedules `next` (unless this
// is the last line).
template <class Level, class Next>
uint32_t speakThen(Level* level, VoiceState& voice, const ChainedLine& row, Next next) {
  const uint32_t id = speak(voice, row.line);
  if (row.nextAfter > 0) level->scheduleOnce(next, row.nextAfter);
  return id;
}

}  // namespace kit
