// The game's host operations and the engine's device and audio services on the JNI platform: each
// is a call of a static Java method of the host shell.
//
// Host activity class of the game, "com/quorvin/pellowmarn/PellowMarnNew" (S is the signature
// "()Lcom/quorvin/pellowmarn/PellowMarnNew;", whose result is dropped at once):
//   showMore S, hideMore S, mainScreenTrue S, mainScreenFalse S, getInstance S,
//   call_multilang (Ljava/lang/String;)V with the language id as decimal text.
// The engine's host activity class, "com/quorvin/pellowmarn/engine/HostActivity":
//   showInterstitialAd ()V                                    the full-screen ad
//   showMessageBox (Ljava/lang/String;Ljava/lang/String;)V    a native box (title, text); the host
//                                                             shows it and returns at once
// The engine's sound, "com/quorvin/pellowmarn/engine/HostAudio": file names are the game's
// resource names, which the host resolves in its own copy of the asset pack; effect ids are
// handed out here (1, 2, 3, ...) and passed in, so the host only maps them to its players:
//   playBackgroundMusic (Ljava/lang/String;Z)V, stopBackgroundMusic ()V,
//   pauseBackgroundMusic ()V, resumeBackgroundMusic ()V, setBackgroundMusicVolume (F)V,
//   playEffect (ILjava/lang/String;Z)V, stopEffect (I)V, stopAllEffects ()V, pauseAllEffects ()V,
//   resumeAllEffects ()V
// The device language, unless the host set one through the renderer class, is
// java.util.Locale.getDefault().getLanguage().
//
// Every call is made on the engine thread (any thread works: it is attached to the VM when it is
// not). A class or a method that is not there is logged once and its calls are skipped; an
// exception thrown by the host is logged, cleared, and the game carries on.
#pragma once

#include <string>

#include "app/host_bridge.h"
#include "engine/services/audio_engine.h"
#include "engine/services/device.h"

namespace android_platform {

inline constexpr const char* kGameHostClass = "com/quorvin/pellowmarn/PellowMarnNew";
inline constexpr const char* kEngineHostClass = "com/quorvin/pellowmarn/engine/HostActivity";
inline constexpr const char* kAudioHostClass = "com/quorvin/pellowmarn/engine/HostAudio";

class JniHostBridge : public HostBridge {
 public:
  void call(const std::string& method, const std::string& arg) override;
};

class JniDevice : public engine::Device {
 public:
  // `language` empty: the default locale of the VM.
  explicit JniDevice(std::string language);
  void showMessageBox(const std::string& title, const std::string& text) override;
  std::string deviceLanguage() const override { return language_; }

 private:
  std::string language_;
};

class JniAudioEngine : public engine::AudioEngine {
 public:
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
  engine::EffectIdSequence ids_;
};

}  // namespace android_platform
