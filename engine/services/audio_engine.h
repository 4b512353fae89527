// The audio engine: one background music track and any number of sound effects.
//
// File names are resource names, resolved through engine::assetPath(). playEffect returns an effect
// id that is never 0 and never reused within a run; stopping an id whose sound has finished, or an
// id that was never returned, does nothing. A sound that cannot be loaded is silent, but its id is
// as valid as any other. Used on the engine thread only.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioEngine {
 public:
  AudioEngine() = default;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;
  virtual ~AudioEngine() = default;

  // Replaces whatever music was playing.
  virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  // 0 (silent) to 1 (full); values outside are clamped. Kept across tracks.
  virtual void setBackgroundMusicVolume(float volume) = 0;

  virtual uint32_t playEffect(const std::string& file, bool loop = false) = 0;
  virtual void stopEffect(uint32_t id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
};

// Hands out effect ids 1, 2, 3, ...
class EffectIdSequence {
 public:
  uint32_t next() {
    if (++last_ == 0) ++last_;  // after four billion effects; 0 stays "no effect"
    return last_;
  }
  uint32_t last() const { return last_; }

 private:
  uint32_t last_ = 0;
};

}  // namespace engine
