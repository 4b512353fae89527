// SoundAction: a timed action that plays a sound effect when it starts and cuts it off when it
// stops, so that a sound can stand in an action sequence next to moves and scales:
//
//   runAction(seq(delay(0.5f), SoundAction::create("aww the pigs are dirty.mp3", 2.14f),
//                 delay(0.5f), SoundAction::create("need to clean them.mp3", 1.55f)));
//
// The engine stops an action when its time has run out, when a sequence moves on to the next
// action and when the action is removed from its target, so the sound lasts at most `duration`
// seconds; a sound shorter than the duration simply ends and the action waits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/actions/action.h"
#include "engine/base/ref.h"

class SoundAction : public engine::ActionInterval {
 public:
  // A new action, or null when the duration is not a number.
  static engine::Ptr<SoundAction> create(const std::string& fileName, float duration);

  virtual const std::string& getFileName() const { return fileName_; }
  // The audio engine's id of the effect this action started; 0 until it starts.
  virtual uint32_t getID() const { return effectId_; }
  // Sets the duration and keeps a copy of the file name; false for a duration that is not a
  // number.
  virtual bool initWithFileName(const std::string& fileName, float duration);
  // A new action with the same file name and duration.
  virtual engine::Ptr<SoundAction> copy() const;
  // The same as copy(): a sound has no way back.
  virtual engine::Ptr<SoundAction> reverse() const;

  // Plays the effect once (not looped) and keeps its id.
  void startWithTarget(engine::Node* target) override;
  // Stops the effect that start played.
  void stop() override;
  void update(double) override {}

 protected:
  SoundAction() : engine::ActionInterval(0) {}

 private:
  std::string fileName_;
  uint32_t effectId_ = 0;
  bool playing_ = false;
};
