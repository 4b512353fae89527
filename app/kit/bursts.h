// Particle bursts of the levels: the small burst of each successful step, the completion burst,
// and the completion sequence that leads back to the level map.
//
//   // build step
//   smallBurst_ = kit::addSmallBurst(this, kit::burstsOf(2));
//   completionBurst_ = kit::addCompletionBurst(this, kit::burstsOf(2));
//   // members
//   kit::stepFeedback(smallBurst_);   // a successful step
//   void Phase2_Egg::View_Done_Particle() {
//     completion_.storedBurst(this, &Phase2_Egg::Navigate, completionBurst_, kit::burstsOf(2));
//   }
//   void Phase1_Wakeup::ViewDone() {
//     completion_.newBurst(this, &Phase1_Wakeup::Shift, kit::newBurstOf(1));
//   }
//
// Positions are design units, placed at (x · sx, y · sy) with the scale read from the window each
// time.
#pragma once

#include <array>

#include "app/kit/voice.h"
#include "engine/base/geometry.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"

namespace kit {

inline constexpr const char* kSmallBurstFile = "Particle_Task_Complete.plist";
inline constexpr const char* kCompletionBurstFile = "View_Done_Particle.plist";
inline constexpr const char* kStepSound = "particle_small.mp3";
inline constexpr const char* kStoredCompletionSound = "particle_Big1.mp3";
// Seconds from the completion to the level's Navigate (Shift in level 1).
inline constexpr float kNavigateDelay = 2.0f;

// How a burst is scaled: by (sx, sy), or uniformly by b = (sx + sy) / 2.
enum class BurstScale : uint8_t { Window, Uniform };

struct BurstPlace {
  engine::Vec2 at;  // design units
  int z = 0;
  BurstScale scale = BurstScale::Window;
};

// The bursts a level makes in its build step: created, scaled, stopped at once, placed and added.
struct StoredBursts {
  int level;
  BurstPlace small;
  BurstPlace completion;
  bool hasCompletion = true;     // false: the level makes its completion burst at the end
  bool touchesOffFirst = false;  // the completion switches the layer's touches off first
};

inline constexpr StoredBursts kStoredBursts[] = {
    {2, {{512, 384}, 10}, {{512, 768}, 10}, true, true},
    {3, {{0, 0}, 3}, {}, false},  // placed by the level at each use
    {7, {{512, 384}, 100}, {{512, 768}, 100}},
    {8, {{512, 384}, 10}, {{512, 768}, 100}},
    {9, {{512, 384}, 100}, {{512, 768}, 100}, true, true},
    {11, {{512, 384}, 100}, {{512, 768}, 100}},
    {12, {{640, 426}, 100}, {{512, 768}, 100}},  // small burst added to the truck node
    {13, {{0, 0}, 11, BurstScale::Uniform}, {}, false},
};

consteval const StoredBursts& burstsOf(int level) {
  for (const StoredBursts& row : kStoredBursts)
    if (row.level == level) return row;
  throw "this level makes no bursts in its build step";
}

// A completion that makes its burst at the end: the sounds (in order), where the burst goes, and
// whether the burst is made before the sounds play.
struct NewBurst {
  int level;
  const char* member;                 // the member (or handler) the level runs it from
  std::array<const char*, 2> sounds;  // unused entries are null
  BurstPlace place;
  bool burstBeforeSound = false;
};

inline constexpr NewBurst kNewBursts[] = {
    {1, "ViewDone", {"sparticle.mp3"}, {{512, 684}, 20}},
    {4, "ViewDone", {"weldone.mp3", "sparticle.mp3"}, {{512, 684}, 20}},
    {10, "ViewDone", {"weldone.mp3", "sparticle.mp3"}, {{512, 684}, 20}},
    {14, "ViewDone", {"weldone.mp3", "sparticle.mp3"}, {{512, 684}, 20}},
    {3, "update", {"particle_Big2.mp3"}, {{512, 768}, 25}},
    {5, "View_Done_Particle", {"particle_Big1.mp3"}, {{512, 768}, 100}},
    {6, "touchesBegan", {"particle_Big1.mp3"}, {{512, 768}, 100, BurstScale::Uniform}, true},
    {13, "touchesMoved", {}, {{512, 768}, 100}},
};

consteval const NewBurst& newBurstOf(int level) {
  for (const NewBurst& row : kNewBursts)
    if (row.level == level) return row;
  throw "this level has no new-burst completion";
}

// A particle system from `file`, scaled, stopped at once, placed and added to `parent`.
engine::ParticleSystem* addStoppedBurst(engine::Node* parent, const char* file,
                                        const BurstPlace& place);
// The small burst ("Particle_Task_Complete.plist") of the level's row.
engine::ParticleSystem* addSmallBurst(engine::Node* parent, const StoredBursts& row);
// The completion burst ("View_Done_Particle.plist") of the level's row; null (with a log line) for
// a level that makes it at the end.
engine::ParticleSystem* addCompletionBurst(engine::Node* parent, const StoredBursts& row);

// Stops the system, then resets it: a burst that is still running starts over.
void restartBurst(engine::ParticleSystem* burst);
// The step feedback (particle_Small): the sound ("particle_small.mp3"; level 11
// "particle_Big1.mp3"), then the small burst restarts.
void stepFeedback(engine::ParticleSystem* smallBurst, const char* sound = kStepSound);

// A new burst from "View_Done_Particle.plist" at the row's place (not stopped).
engine::ParticleSystem* addNewCompletionBurst(engine::Node* parent, const NewBurst& row);
void playCompletionSounds(const NewBurst& row);

// The completion sequence of a level, run at most once.
struct Completion {
  bool started = false;

  // True the first time; false for every later call.
  bool begin() {
    if (started) return false;
    started = true;
    return true;
  }

  // Stored burst: (touches off,) "particle_Big1.mp3", the completion burst made in the build step
  // restarts, and the level's `navigate` runs kNavigateDelay later.
  template <class Level, class Navigate>
  bool storedBurst(Level* level, Navigate navigate, engine::ParticleSystem* burst,
                   const StoredBursts& row) {
    if (!begin()) return false;
    if (row.touchesOffFirst) level->setTouchEnabled(false);
    playEffect(kStoredCompletionSound);
    restartBurst(burst);
    level->scheduleOnce(navigate, kNavigateDelay);
    return true;
  }

  // New burst: the row's sounds and a new "View_Done_Particle.plist" on the level, and the level's
  // `navigate` kNavigateDelay later. The new burst, or null when the completion has run before.
  template <class Level, class Navigate>
  engine::ParticleSystem* newBurst(Level* level, Navigate navigate, const NewBurst& row) {
    if (!begin()) return nullptr;
    if (!row.burstBeforeSound) playCompletionSounds(row);
    engine::ParticleSystem* burst = addNewCompletionBurst(level, row);
    if (row.burstBeforeSound) playCompletionSounds(row);
    level->scheduleOnce(navigate, kNavigateDelay);
    return burst;
  }
};

}  // namespace kit
