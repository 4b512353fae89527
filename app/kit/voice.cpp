/*
 * Plays sound effects through the audio engine found in the services and keeps the id of the
 * latest voice in the caller's VoiceState. Without an audio engine a play gives id 0 and a stop
 * does nothing.
 */
#include "app/kit/voice.h"

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/services/services.h"

namespace kit {

uint32_t playEffect(const char* file, bool loop) {
  engine::AudioEngine* audio = engine::services().audio;
  if (!audio || !file) return 0;
  return audio->playEffect(file, loop);
}

void stopEffect(uint32_t id) {
  if (engine::AudioEngine* audio = engine::services().audio) audio->stopEffect(id);
}

void stopAllEffects() {
  if (engine::AudioEngine* audio = engine::services().audio) audio->stopAllEffects();
}

size_t pickLine(uint32_t r, size_t count, Pick pick) {
  if (count == 0) return 0;
  // The mask matches the modulo only when count is a power of two: with 4 lines r = 6 gives 2
  // either way, but with 3 lines the mask is 2 and index 1 would never come up.
  return pick == Pick::Mask ? size_t(r & uint32_t(count - 1)) : size_t(r % count);
}

void stopLastVoice(VoiceState& voice) {
  stopEffect(voice.lastVoiceId);
}

uint32_t speak(VoiceState& voice, const char* line) {
  stopLastVoice(voice);
  voice.lastVoiceId = playEffect(line);
  return voice.lastVoiceId;
}

uint32_t speakPicked(VoiceState& voice, const VoiceLines& row) {
  if (row.stopsLastVoice) stopLastVoice(voice);
  const size_t count = row.count();
  if (count == 0) {
    // An empty row draws no random number and leaves lastVoiceId as it was.
    engine::log("praise: %s of level %d has no lines", row.member, row.level);
    return 0;
  }
  const uint32_t r = engine::randomU32();
  voice.lastVoiceId = playEffect(row.lines[pickLine(r, count, row.pick)]);
  return voice.lastVoiceId;
}

uint32_t firstPrompt(const FirstPrompt& row, VoiceState* voice) {
  const uint32_t id = playEffect(row.line);
  if (voice && row.keepsId) voice->lastVoiceId = id;
  return id;
}

}  // namespace kit
