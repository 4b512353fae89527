/*
 * Two audio engines write the game's calls to the event log: one does only that, the other also
 * passes each call to a real engine. The second holds an instance of the first, so both produce
 * the same events, and it logs before it forwards. Effect ids come from the recording side in both
 * cases, with realIds_ translating them for the real engine.
 */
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

// NaN is tested first because std::clamp would return it unchanged and the event's value would
// become null. It is logged as 0, and 1.5 as 1.
void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
  // The value the engine would use, clamped as every backend does.
  float used = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  log_.emit("music", {{"op", "volume"}, {"value", floatToJson(used)}});
}

uint32_t RecordingAudioEngine::playEffect(const std::string& file, bool loop) {
  // Every call takes a new id, as nothing here can fail to play.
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

// --- recorded and played ---

void RecordedAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  recorded_.playBackgroundMusic(file, loop);
  real_.playBackgroundMusic(file, loop);
}
void RecordedAudioEngine::stopBackgroundMusic() {
  recorded_.stopBackgroundMusic();
  real_.stopBackgroundMusic();
}
void RecordedAudioEngine::pauseBackgroundMusic() {
  recorded_.pauseBackgroundMusic();
  real_.pauseBackgroundMusic();
}
void RecordedAudioEngine::resumeBackgroundMusic() {
  recorded_.resumeBackgroundMusic();
  real_.resumeBackgroundMusic();
}
void RecordedAudioEngine::setBackgroundMusicVolume(float volume) {
  recorded_.setBackgroundMusicVolume(volume);
  // Gets the volume as the game gave it; the clamped value exists only in the log.
  real_.setBackgroundMusicVolume(volume);
}
uint32_t RecordedAudioEngine::playEffect(const std::string& file, bool loop) {
  const uint32_t id = recorded_.playEffect(file, loop);
  // The two engines number effects separately, so the real id is kept under the one the game
  // receives.
  realIds_[id] = real_.playEffect(file, loop);
  return id;
}
void RecordedAudioEngine::stopEffect(uint32_t id) {
  recorded_.stopEffect(id);
  auto it = realIds_.find(id);
  // An id that was never handed out or was already stopped is still logged, but the real engine is
  // not called.
  if (it == realIds_.end()) return;
  real_.stopEffect(it->second);
  realIds_.erase(it);
}
void RecordedAudioEngine::stopAllEffects() {
  recorded_.stopAllEffects();
  real_.stopAllEffects();
  // The old ids now stand for nothing, so a later stopEffect() on one of them is only logged.
  realIds_.clear();
}
void RecordedAudioEngine::pauseAllEffects() {
  recorded_.pauseAllEffects();
  real_.pauseAllEffects();
}
void RecordedAudioEngine::resumeAllEffects() {
  recorded_.resumeAllEffects();
  real_.resumeAllEffects();
}

}  // namespace platform
