/*
 * Ties one sound effect to the run of a timed action: starting plays the file and keeps the
 * effect's id, and stopping uses that id to cut it off.
 */
#include "widgets/SoundAction.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/services/services.h"

engine::Ptr<SoundAction> SoundAction::create(const std::string& fileName, float duration) {
  engine::Ptr<SoundAction> action(new SoundAction());
  if (!action->initWithFileName(fileName, duration)) return nullptr;
  return action;
}

bool SoundAction::initWithFileName(const std::string& fileName, float duration) {
  // Infinities are refused as well as NaN, which the clamp below would let through because NaN < 0
  // is false.
  if (!std::isfinite(duration)) {
    engine::log("SoundAction %s: the duration is not a number", fileName.c_str());
    return false;
  }
  duration_ = duration < 0 ? 0 : duration;
  fileName_ = fileName;
  return true;
}

engine::Ptr<SoundAction> SoundAction::copy() const {
  return create(fileName_, getDuration());
}

engine::Ptr<SoundAction> SoundAction::reverse() const {
  return copy();
}

void SoundAction::startWithTarget(engine::Node* target) {
  engine::ActionInterval::startWithTarget(target);
  // A screen on its way out starts no sound.
  engine::AudioEngine* audio =
      engine::callbacksAllowed(target) ? engine::services().audio : nullptr;
  effectId_ = audio ? audio->playEffect(fileName_, false) : 0;
  playing_ = audio != nullptr;
}

void SoundAction::stop() {
  engine::ActionInterval::stop();
  // The flag is set only by a start that had audio and is cleared here, so a second stop, or one
  // after a silent start, leaves the audio engine alone.
  if (!playing_) return;
  playing_ = false;
  if (engine::AudioEngine* audio = engine::services().audio) audio->stopEffect(effectId_);
}
