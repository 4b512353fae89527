// The headless runner's audio engine: plays nothing and writes every call as a `sound` or `music`
// event, so that tests read what the game asked to hear.
//
//   sound  {op: play, file, loop, id} {op: stop, id} {op: stopAll} {op: pauseAll} {op: resumeAll}
//   music  {op: play, file, loop} {op: volume, value} {op: pause} {op: resume} {op: stop}
//
// Every call is written, also a stop of an id that has already stopped: the log is the game's side
// of the conversation.
#pragma once

#include "engine/services/audio_engine.h"
#include "platform/common/event_log.h"

namespace platform {

class RecordingAudioEngine : public engine::AudioEngine {
 public:
  explicit RecordingAudioEngine(EventLog& log) : log_(log) {}

  void playBackgroundMusic(const std::string& file, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;

  uint32_t playEffect(const std::string& file, bool loop = false) override;
  void stopEffect(uint32_t id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

 private:
  EventLog& log_;
  engine::EffectIdSequence ids_;
};

}  // namespace platform
