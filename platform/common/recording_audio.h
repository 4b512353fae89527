// The headless runner's audio engine: plays nothing and writes every call as a `sound` or `music`
// event, so that tests read what the game asked to hear.
//
//   sound  {op: play, file, loop, id} {op: stop, id} {op: stopAll} {op: pauseAll} {op: resumeAll}
//   music  {op: play, file, loop} {op: volume, value} {op: pause} {op: resume} {op: stop}
//
// Every call is written, also a stop of an id that has already stopped: the log is the game's side
// of the conversation.
#pragma once

#include <cstdint>
#include <unordered_map>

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

// A real audio engine with every call also written as the runner's audio engine writes it: the
// desktop player and the page play sound and keep the runner's event log. The game gets the
// recorded engine's effect ids, so they are the ids of a headless run.
class RecordedAudioEngine : public engine::AudioEngine {
 public:
  // `real` is not owned and must outlive this object.
  RecordedAudioEngine(EventLog& log, engine::AudioEngine& real) : recorded_(log), real_(real) {}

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
  RecordingAudioEngine recorded_;
  engine::AudioEngine& real_;
  // Effects that ended on their own stay here until stopped; a few ids per played sound.
  std::unordered_map<uint32_t, uint32_t> realIds_;
};

}  // namespace platform
