// The audio engine on SDL2_mixer, for the desktop player.
//
// Effects are decoded once per file name and kept; each playing effect has a mixer channel, and the
// channel count doubles (up to kMaxChannels) when every channel is busy. Music is streamed with
// Mix_LoadMUS. The format of a file comes from its content, so names without an extension work. A
// file that is missing or cannot be decoded is logged once and plays as silence. If the audio
// device cannot be opened, the engine stays silent and says so once in the log.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class SdlMixerAudioEngine : public engine::AudioEngine {
 public:
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 256;

  explicit SdlMixerAudioEngine(int frequency = 44100, int bufferSamples = 1024);
  ~SdlMixerAudioEngine() override;

  bool deviceOpen() const { return open_; }
  int channelCount() const { return static_cast<int>(channelEffect_.size()); }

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
  Mix_Chunk* chunk(const std::string& file);
  int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
  void logOnce(const std::string& file, const char* what);

  bool open_ = false;
  engine::EffectIdSequence ids_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
  std::vector<uint32_t> channelEffect_;                 // id last started on each channel
  std::unordered_map<uint32_t, int> effectChannel_;
  Mix_Music* music_ = nullptr;
  float musicVolume_ = 1.0f;
  std::unordered_map<std::string, bool> reported_;
  bool channelsExhaustedLogged_ = false;
};

}  // namespace platform
