#include "platform/common/recording_audio.h"

#include <algorithm>
#include <cmath>

#include "platform/common/json_values.h"

namespace platform {

void RecordingAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  log_.emit("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
}

void RecordingAudioEngine::stopBackgroundMusic() {
  log_.emit("music", {{"op", "stop"}});
}
void RecordingAudioEngine::pauseBackgroundMusic() {
  log_.emit("music", {{"op", "pause"}});
}
void RecordingAudioEngine::resumeBackgroundMusic() {
  log_.emit("music", {{"op", "resume"}});
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
  // The value the engine would use, clamped as every backend does.
  float used = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  log_.emit("music", {{"op", "volume"}, {"value", floatToJson(used)}});
}

uint32_t RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
  uint32_t id = ids_.next();
  log_.emit("sound", {{"op", "play"}, {"file", file}, {"loop", loop}, {"id", id}});
  return id;
}

void RecordingAudioEngine::stopEffect(uint32_t id) {
  log_.emit("sound", {{"op", "stop"}, {"id", id}});
}

void RecordingAudioEngine::stopAllEffects() {
  log_.emit("sound", {{"op", "stopAll"}});
}
void RecordingAudioEngine::pauseAllEffects() {
  log_.emit("sound", {{"op", "pauseAll"}});
}
void RecordingAudioEngine::resumeAllEffects() {
  log_.emit("sound", {{"op", "resumeAll"}});
}

}  // namespace platform
