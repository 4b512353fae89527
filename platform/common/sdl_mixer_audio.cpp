/*
 * Plays one music track and many overlapping effects through SDL2_mixer. playEffect() takes a
 * decoded chunk from the cache, finds a channel and records the pair both ways: channelEffect_
 * holds the last id of each channel, effectChannel_ the channel of each id. Effects that end by
 * themselves are not noticed; their entries stay until the channel is reused or they are stopped.
 * Without a device open_ stays false and playback calls do nothing.
 */
#include "platform/common/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace platform {

SdlMixerAudioEngine::SdlMixerAudioEngine(int frequency, int bufferSamples) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log("audio: no audio device (%s); sound is off", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferSamples) != 0) {
    engine::log("audio: cannot open the audio device (%s); sound is off", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  // Sized by what the mixer really allocated, so each channel number is a valid index.
  channelEffect_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
  if (!open_) return;
  // Playback stops before the chunks and music it reads from are freed.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, c] : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::logOnce(const std::string& file, const char* what) {
  // emplace() succeeds only for the first report of a name, so a sound that fails on each play
  // logs one line.
  if (reported_.emplace(file, true).second) {
    engine::log("audio: cannot %s \"%s\" (%s); it stays silent", what, file.c_str(),
                Mix_GetError());
  }
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  std::string path = engine::assetPath(file);
  music_ = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
  if (!music_) {
    logOnce(file, "load music");
    return;
  }
  // For music 1 means play once, whereas Mix_PlayChannel() counts extra repeats and takes 0 for
  // that.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) logOnce(file, "play music");
  Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
  if (open_) Mix_HaltMusic();
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
  if (open_) Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
  if (open_) Mix_ResumeMusic();
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
  // NaN would pass through clamp(), so it becomes 0 first. The value is kept for the next track:
  // 0.5 gives 64 of 128.
  musicVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(static_cast<int>(std::lround(musicVolume_ * MIX_MAX_VOLUME)));
}

Mix_Chunk* SdlMixerAudioEngine::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  std::string path = engine::assetPath(file);
  Mix_Chunk* c = nullptr;
  if (path.empty()) {
    // logOnce() prints the current SDL error, which would otherwise be left over from something
    // else.
    SDL_SetError("the name is not a resource name");
  } else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
    // The 1 makes the mixer close rw, also when decoding fails.
    c = Mix_LoadWAV_RW(rw, 1);  // detects WAV, MP3, OGG, ... from the content
  }
  if (!c) logOnce(file, "load sound");
  // A failure is cached as null, so the file is not tried again.
  chunks_.emplace(file, c);
  return c;
}

// Channel -1 asks for any free one. When none is left the count grows 16, 32, 64, 128, 256 and the
// play is retried; at 256 it gives up with -1.
int SdlMixerAudioEngine::playOnFreeChannel(Mix_Chunk* c, bool loop) {
  for (;;) {
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel >= 0) return channel;
    int count = channelCount();
    if (count >= kMaxChannels) return -1;
    count = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    channelEffect_.resize(static_cast<size_t>(count), 0);
  }
}

uint32_t SdlMixerAudioEngine::playEffect(const std::string& file, bool loop) {
  // An id is used up even when nothing plays; stopEffect() does not find such an id and ignores
  // it.
  uint32_t id = ids_.next();
  if (!open_) return id;
  Mix_Chunk* c = chunk(file);
  if (!c) return id;
  int channel = playOnFreeChannel(c, loop);
  if (channel < 0) {
    if (!channelsExhaustedLogged_) {
      channelsExhaustedLogged_ = true;
      engine::log("audio: all %d channels are busy; \"%s\" stays silent", kMaxChannels,
                  file.c_str());
    }
    return id;
  }
  // The channel's previous effect has ended; its id now stops nothing.
  auto& slot = channelEffect_[static_cast<size_t>(channel)];
  if (slot) effectChannel_.erase(slot);
  slot = id;
  effectChannel_[id] = channel;
  return id;
}

void SdlMixerAudioEngine::stopEffect(uint32_t id) {
  auto it = effectChannel_.find(id);
  if (it == effectChannel_.end()) return;
  int channel = it->second;
  effectChannel_.erase(it);
  // Halting is right only while the channel still belongs to this id; otherwise it would cut off a
  // newer effect.
  if (channelEffect_[static_cast<size_t>(channel)] != id) return;
  channelEffect_[static_cast<size_t>(channel)] = 0;
  Mix_HaltChannel(channel);
}

void SdlMixerAudioEngine::stopAllEffects() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  effectChannel_.clear();
  std::fill(channelEffect_.begin(), channelEffect_.end(), 0);
}

void SdlMixerAudioEngine::pauseAllEffects() {
  if (open_) Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
  if (open_) Mix_Resume(-1);
}

}  // namespace platform
