/*
 * Creates the particle bursts and plays the sounds that go with them. Both kinds of burst pass
 * through addBurst, which loads, scales, places and adds the system; a stored burst is stopped
 * there and waits for restartBurst, while a new one is left running. The parent holds the burst
 * afterwards, and the pointer returned does not keep it alive.
 */
#include "app/kit/bursts.h"

#include "app/screen.h"
#include "engine/base/log.h"

namespace kit {
namespace {

engine::ParticleSystem* addBurst(engine::Node* parent, const char* file, const BurstPlace& place,
                                 bool stopped) {
  if (!parent) {
    engine::log("burst %s: no parent to add it to", file);
    return nullptr;
  }
  engine::Ptr<engine::ParticleSystem> burst = engine::ParticleSystem::create(file);
  const auto [sx, sy, b] = scaffold::screenScale();
  // With sx = 1 and sy = 0.5, Uniform scales both directions by 0.75 and keeps the burst's
  // proportions, while Window squeezes it to half its height.
  if (place.scale == BurstScale::Uniform)
    burst->setScale(b);
  else
    burst->setScale(sx, sy);
  if (stopped) burst->stopSystem();
  // The position uses sx and sy even for a uniform burst: (512, 768) at sx = 1 and sy = 0.5 lands
  // at (512, 384).
  burst->setPosition(place.at.x * sx, place.at.y * sy);
  return parent->addChild(burst, place.z);
}

}  // namespace

engine::ParticleSystem* addStoppedBurst(engine::Node* parent, const char* file,
                                        const BurstPlace& place) {
  return addBurst(parent, file, place, true);
}

engine::ParticleSystem* addSmallBurst(engine::Node* parent, const StoredBursts& row) {
  return addStoppedBurst(parent, kSmallBurstFile, row.small);
}

engine::ParticleSystem* addCompletionBurst(engine::Node* parent, const StoredBursts& row) {
  // Rows 3 and 13 take this path; their completion place is just the default, so it must not be
  // used.
  if (!row.hasCompletion) {
    engine::log("level %d makes its completion burst at the end", row.level);
    return nullptr;
  }
  return addStoppedBurst(parent, kCompletionBurstFile, row.completion);
}

void restartBurst(engine::ParticleSystem* burst) {
  // Null is accepted, so the result of a failed or refused add can be passed on as it is.
  if (!burst) return;
  burst->stopSystem();
  burst->resetSystem();
}

void stepFeedback(engine::ParticleSystem* smallBurst, const char* sound) {
  playEffect(sound);
  restartBurst(smallBurst);
}

engine::ParticleSystem* addNewCompletionBurst(engine::Node* parent, const NewBurst& row) {
  return addBurst(parent, kCompletionBurstFile, row.place, false);
}

void playCompletionSounds(const NewBurst& row) {
  for (const char* sound : row.sounds)
    if (sound) playEffect(sound);
}

}  // namespace kit
