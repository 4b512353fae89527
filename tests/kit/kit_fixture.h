// The kit on the real director with a recording audio engine, and a stand-in level that uses the
// kit the way the level scenes do: members under the levels' names, each a call into the kit,
// configured by the row it is given.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/kit/kit.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/services/services.h"
#include "platform/common/event_log.h"
#include "platform/common/recording_audio.h"
#include "shared/temp_dir.h"
#include "tests/core/engine_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace kittest {

constexpr float kFrame = 1.0f / 60.0f;
// A window of 1536 x 960 design points: sx = 1.5, sy = 1.25, b = 1.375, so that a swapped or
// missing factor shows.
constexpr float kSx = 1.5f, kSy = 1.25f, kB = 1.375f;

// The event log's clock reads this too, so logged sounds and the times kept by KitLevel can be
// compared directly.
inline double now() {
  return engine::Director::instance().getTotalTime();
}

// The row of a kit table that `match` picks, or null: the tests hold their own expected rows and
// look up the kit's row for each, so a kit row with a wrong number fails against the literal.
template <class Table, class Match>
auto findRow(const Table& table, Match match) -> decltype(&table[0]) {
  for (const auto& row : table)
    if (match(row)) return &row;
  return nullptr;
}

// Its members pass one another to the kit as callbacks, and the rows choose which of them run. A
// row left null or a flag left false leaves that part out of init(), but a member that reads a row
// needs it set before it is called.
class KitLevel : public engine::Layer {
 public:
  KitLevel() = default;

  bool init() override {
    if (!engine::Layer::init()) return false;
    // The rows are read here, once, so they must be set before init(); runLevel() keeps that
    // order.
    if (firstPromptRow) scheduleOnce(&KitLevel::First_Sound, kit::kFirstPromptDelay);
    if (chain) scheduleOnce(&KitLevel::Vocal_1, kit::kCatIntroDelay);
    if (burstRow) {
      smallBurst = kit::addSmallBurst(this, *burstRow);
      // bigBurst stays null for a row without a completion burst.
      if (burstRow->hasCompletion) bigBurst = kit::addCompletionBurst(this, *burstRow);
    }
    return true;
  }

  void First_Sound() {
    promptId = kit::firstPrompt(this, &KitLevel::reset_Vocal, voice, *firstPromptRow);
  }
  void Sound_Appriciation() { kit::praise(this, &KitLevel::reset_Vocal, voice, *praiseRow); }
  void reset_Vocal() { kit::resetVocal(voice); }

  // Each line names the member that speaks the next one; the third ends the chain by speaking with
  // no follow-up. All three share `voice` with the prompt and the praise.
  void Vocal_1() { kit::speakThen(this, voice, kit::kCatIntro[0], &KitLevel::Vocal_2); }
  void Vocal_2() { kit::speakThen(this, voice, kit::kCatIntro[1], &KitLevel::Vocal_3); }
  void Vocal_3() { kit::speak(voice, kit::kCatIntro[2].line); }

  // Level 13's tool sound: the same throttle on a flag of its own, 0.7 s.
  void PlaySFX() {
    // While the flag is claimed no new sound starts and toolSoundId keeps the last one's id.
    // ResetSFX() lowers the flag again.
    if (kit::claimThrottle(this, &KitLevel::ResetSFX, toolSoundThrottle, 0.7f))
      toolSoundId = kit::playEffect("soap scrub.mp3");
  }
  void ResetSFX() { toolSoundThrottle = false; }

  void particle_Small() { kit::stepFeedback(smallBurst); }
  void particle_Big() {
    // Noted before the kit is called, so the matching entry in navigateTimes minus this one is the
    // full delay.
    completionTimes.push_back(now());
    completion.storedBurst(this, &KitLevel::Navigate, bigBurst, *burstRow);
  }
  void ViewDone() {
    completionTimes.push_back(now());
    newBurst = completion.newBurst(this, &KitLevel::Navigate, *newBurstRow);
  }
  void Navigate() { navigateTimes.push_back(now()); }

  // Configuration, set before the build step.
  const kit::FirstPrompt* firstPromptRow = nullptr;
  const kit::VoiceLines* praiseRow = nullptr;
  const kit::StoredBursts* burstRow = nullptr;
  const kit::NewBurst* newBurstRow = nullptr;
  bool chain = false;

  kit::VoiceState voice;
  uint32_t promptId = 0;
  bool toolSoundThrottle = false;
  uint32_t toolSoundId = 0;
  engine::ParticleSystem* smallBurst = nullptr;
  engine::ParticleSystem* bigBurst = nullptr;
  engine::ParticleSystem* newBurst = nullptr;
  kit::Completion completion;
  // One entry for each call, so a second navigation shows up as an extra entry and is not
  // overwritten.
  std::vector<double> completionTimes;
  std::vector<double> navigateTimes;
};

class KitTest : public enginetest::EngineTest {
 protected:
  KitTest() : EngineTest({1536, 960}) {}

  void SetUp() override {
    resetGlobals();
    events.setKeepInMemory(true);
    events.setClock([] { return now(); });
    saved_ = engine::services();
    engine::services().audio = &audio;
    previousRoot_ = engine::assetRoot();
    engine::setAssetRoot(assets_.path());
    // A burst of one second: long enough to be caught while it runs.
    for (const char* file : {"Particle_Task_Complete.plist", "View_Done_Particle.plist"})
      std::ofstream(assets_.file(file)) << kBurstPlist;
    engine::seedRandom(1);
    EngineTest::SetUp();
  }

  void TearDown() override {
    EngineTest::TearDown();
    engine::services() = saved_;
    engine::setAssetRoot(previousRoot_);
    resetGlobals();
  }

  // A stand-in level, configured, built and added to the running scene.
  template <class Configure>
  KitLevel* runLevel(Configure configure) {
    engine::Ptr<KitLevel> level(new KitLevel());
    // Configured before init(), which reads the rows. The scene keeps the level after the local
    // pointer goes, so the returned pointer is good only while the level stays in the scene.
    configure(*level);
    EXPECT_TRUE(level->init());
    return scene->addChild(level);
  }
  KitLevel* runLevel() {
    return runLevel([](KitLevel&) {});
  }

  std::vector<nlohmann::json> sounds(const std::string& op) const {
    std::vector<nlohmann::json> out;
    // Keys are read with defaults, so an event without them is passed over and does not throw.
    for (const auto& e : events.events())
      if (e.value("ev", "") == "sound" && e.value("op", "") == op) out.push_back(e);
    return out;
  }
  std::vector<std::string> playedFiles() const {
    std::vector<std::string> out;
    for (const auto& e : sounds("play")) out.push_back(e.value("file", ""));
    return out;
  }
  std::vector<uint32_t> stoppedIds() const {
    std::vector<uint32_t> out;
    for (const auto& e : sounds("stop")) out.push_back(e.value("id", 0u));
    return out;
  }

  static constexpr const char* kBurstPlist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "<key>maxParticles</key><integer>40</integer>\n"
      "<key>duration</key><real>1</real>\n"
      "<key>emitterType</key><integer>0</integer>\n"
      "<key>particleLifespan</key><real>0.5</real>\n"
      "<key>startParticleSize</key><real>8</real>\n"
      "<key>finishParticleSize</key><real>-1</real>\n"
      "<key>startColorAlpha</key><real>1</real>\n"
      "<key>finishColorAlpha</key><real>1</real>\n"
      "</dict>\n</plist>\n";

  pmtest::LogCapture logs;
  platform::EventLog events;
  platform::RecordingAudioEngine audio{events};

 private:
  pmtest::TempDir assets_;
  std::string previousRoot_;
  engine::Services saved_;
};

}  // namespace kittest
