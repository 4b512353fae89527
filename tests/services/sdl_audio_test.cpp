// The SDL2_mixer audio engine, played for real through SDL's "disk" audio driver, which writes the
// mixed output to a file: the tests read the samples to tell sound from silence.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "engine/base/files.h"
#include "platform/common/sdl_mixer_audio.h"
#include "shared/temp_dir.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Plays generated tones through the SDL2_mixer engine and judges the result from the raw samples
// that reach the output file. SetUp writes the sound files into a temporary asset root, selects
// SDL's disk driver through the environment and only then opens the engine. The tests act on the
// engine, wait until the file has grown far enough and take the peak of a stretch of it, where 0
// means silence. Positions are byte offsets in that file, so they measure audio time and not clock
// time. Mix_Playing gives a second view, the number of busy channels.
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr size_t kFrameBytes = 4;  // 16-bit stereo
constexpr size_t kBufferBytes = kBufferFrames * kFrameBytes;
constexpr size_t bytesFor(double seconds) {
  // Cuts to whole frames before multiplying, so the result is a multiple of 4 bytes. 0.2 seconds
  // is 8820 frames or 35280 bytes.
  return static_cast<size_t>(seconds * kRate) * kFrameBytes;
}
// What may still hold a sound after it was stopped: the buffer being written and the one mixed.
constexpr size_t kSettle = 4 * kBufferBytes;
constexpr int kAudible = 2000;  // the test tones peak near 16000

// A mono 16-bit WAV file with a 440 Hz sine at half amplitude.
std::string sineWav(double seconds, int rate = 22050) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string out;
  // WAV numbers are little-endian, so the bytes are written lowest first on any machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The size of what follows this field: 36 remaining header bytes plus the samples. For 0.2
  // seconds that is 4410 frames, 8820 bytes of samples and 8856 here.
  u32(36 + frames * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, at two bytes for each mono sample.
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    double s = 0.5 * std::sin(2 * M_PI * 440.0 * i / rate);
    // Half amplitude keeps the value within about 16384 either way, so it fits 16 bits. Going
    // through int16_t keeps the two's complement pattern of negative samples.
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
  }
  return out;
}

class SdlAudio : public testing::Test {
 protected:
  void SetUp() override {
    // At 440 Hz, half a second holds 220 whole cycles, so the long tone repeats without a jump
    // when looped.
    const std::string shortTone = sineWav(0.2), longTone = sineWav(0.5);
    for (const char* name : {"beep.wav", "2. play other button.wav", "tyre fix sound"}) {
      write(name, shortTone);
    }
    write("loop.wav", longTone);
    write("music.wav", longTone);
    write("broken.mp3", std::string(4096, '\x5a'));
    // The asset root is shared by the whole process, so the old one is put back in TearDown.
    previousRoot_ = engine::assetRoot();
    engine::setAssetRoot(dir_.path());
    output_ = dir_.file("output.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "5", 1);  // faster than real time
    // Created after the environment is set, because SDL picks its audio driver when the device is
    // opened.
    audio_ = std::make_unique<platform::SdlMixerAudioEngine>(kRate, kBufferFrames);
    ASSERT_TRUE(audio_->deviceOpen()) << log_.lines().front();
  }
  void TearDown() override {
    // Closes the device while its output file and the asset folder still exist.
    audio_.reset();
    engine::setAssetRoot(previousRoot_);
  }

  void write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when write
    // returns.
    std::ofstream(dir_.file(name), std::ios::binary) << bytes;
  }

  size_t outputSize() const {
    struct stat st {};
    // A file that does not exist yet counts as empty, which lets waitForOutput start before the
    // driver has created it.
    return ::stat(output_.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }
  // Waits until the driver has written `size` bytes; returns false if it stops writing.
  bool waitForOutput(size_t size) const {
    for (int i = 0; i < 20000 && outputSize() < size; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outputSize() >= size;
  }
  // Largest sample magnitude in [from, to) of the output.
  int peak(size_t from, size_t to) const {
    std::ifstream in(output_, std::ios::binary);
    // Rounds down to the start of a frame, for example 4099 to 4096. Starting on an odd byte would
    // join halves of two samples.
    in.seekg(static_cast<std::streamoff>(from & ~size_t{3}));
    std::vector<char> bytes(to - from);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    int best = 0;
    // Goes by the bytes actually read, so a stretch that reaches past the end of the file is not
    // padded with zeros from the vector.
    for (size_t i = 0; i + 1 < static_cast<size_t>(in.gcount()); i += 2) {
      int16_t s;
      std::memcpy(&s, &bytes[i], 2);
      // Widened to int first because -32768 has no positive counterpart in 16 bits.
      best = std::max(best, std::abs(static_cast<int>(s)));
    }
    return best;
  }
  // Peak of the next `seconds` of output, starting a settle time after now.
  int peakAhead(double seconds) const {
    // Skips four buffers, 16384 bytes or about 93 ms, which may still carry sound mixed before the
    // last call.
    size_t from = outputSize() + kSettle;
    size_t to = from + bytesFor(seconds);
    EXPECT_TRUE(waitForOutput(to));
    return peak(from, to);
  }

  pmtest::TempDir dir_;
  pmtest::LogCapture log_;
  std::string previousRoot_, output_;
  std::unique_ptr<platform::SdlMixerAudioEngine> audio_;
};

TEST_F(SdlAudio, EffectsPlayWhateverTheirName) {
  for (const char* name : {"beep.wav", "2. play other button.wav", "tyre fix sound"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(peakAhead(0.1), 0) << "silent before the effect";
    size_t before = outputSize();
    EXPECT_NE(audio_->playEffect(name), 0u);
    // The effect starts within a buffer of the call, wherever the driver is by then.
    size_t end = outputSize() + bytesFor(0.3);
    ASSERT_TRUE(waitForOutput(end));
    // Measured from before the call, since the tone lasts just 0.2 seconds and peakAhead could
    // skip much of it.
    EXPECT_GT(peak(before, end), kAudible);
  }
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

TEST_F(SdlAudio, StopEndsOnlyItsOwnEffect) {
  uint32_t a = audio_->playEffect("loop.wav", true);
  // The same file is played twice, so the ids must tell apart two plays and not two files.
  uint32_t b = audio_->playEffect("loop.wav", true);
  ASSERT_NE(a, b);
  EXPECT_GT(peakAhead(0.2), kAudible);
  audio_->stopEffect(a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_GT(peakAhead(0.2), kAudible) << "b still plays";
  // This and the next two calls must change nothing: a used-up id, one never handed out and zero.
  audio_->stopEffect(a);         // already stopped
  audio_->stopEffect(b + 1000);  // never handed out
  audio_->stopEffect(0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio_->stopEffect(b);
  EXPECT_EQ(peakAhead(0.2), 0);
}

TEST_F(SdlAudio, IdOfAFinishedEffectDoesNotStopTheNextOneOnItsChannel) {
  uint32_t shortOne = audio_->playEffect("beep.wav");
  for (int i = 0; i < 20000 && Mix_Playing(-1) > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(Mix_Playing(-1), 0);
  // If ids were plain channel numbers, the old id would now name this effect and the next line
  // would silence it.
  audio_->playEffect("loop.wav", true);  // takes the freed channel
  audio_->stopEffect(shortOne);
  EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(SdlAudio, ChannelsGrowWhenAllAreBusy) {
  constexpr int kEffects = 3 * platform::SdlMixerAudioEngine::kInitialChannels;
  std::vector<uint32_t> ids;
  for (int i = 0; i < kEffects; ++i) ids.push_back(audio_->playEffect("loop.wav", true));
  EXPECT_EQ(Mix_Playing(-1), kEffects);
  EXPECT_GE(audio_->channelCount(), kEffects);
  // Sorting puts equal ids side by side, where adjacent_find would see them.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
  audio_->stopEffect(ids[5]);
  EXPECT_EQ(Mix_Playing(-1), kEffects - 1);
  audio_->stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudio, PausedEffectsAreSilentUntilResumed) {
  audio_->playEffect("loop.wav", true);
  EXPECT_GT(peakAhead(0.2), kAudible);
  audio_->pauseAllEffects();
  EXPECT_EQ(peakAhead(0.2), 0);
  audio_->resumeAllEffects();
  EXPECT_GT(peakAhead(0.2), kAudible);
}

TEST_F(SdlAudio, MusicFollowsVolumePauseAndStop) {
  struct Step {
    const char* what;
    std::function<void(platform::SdlMixerAudioEngine&)> apply;
    bool audible;
  };
  // The steps run on one engine and build on each other. Volume 0 is set while nothing plays and
  // must carry over to the track started next. That track is not restarted before the last step,
  // so only the volume makes it audible again.
  const Step steps[] = {
      {"play", [](auto& a) { a.playBackgroundMusic("music.wav", true); }, true},
      {"volume 0", [](auto& a) { a.setBackgroundMusicVolume(0.0f); }, false},
      {"volume 0.3", [](auto& a) { a.setBackgroundMusicVolume(0.3f); }, true},
      {"pause", [](auto& a) { a.pauseBackgroundMusic(); }, false},
      {"resume", [](auto& a) { a.resumeBackgroundMusic(); }, true},
      {"stop", [](auto& a) { a.stopBackgroundMusic(); }, false},
      {"volume 0, then a new track",
       [](auto& a) {
         a.setBackgroundMusicVolume(0.0f);
         a.playBackgroundMusic("music.wav", true);
       },
       false},
      {"volume above 1 is full", [](auto& a) { a.setBackgroundMusicVolume(7.0f); }, true},
  };
  for (const Step& step : steps) {
    step.apply(*audio_);
    int p = peakAhead(0.3);
    if (step.audible) {
      // The bound drops to 500 because the music also plays at reduced volume.
      EXPECT_GT(p, kAudible / 4) << step.what;
    } else {
      EXPECT_EQ(p, 0) << step.what;
    }
  }
}

TEST_F(SdlAudio, UnplayableFilesAreSilentWithValidIdsAndLoggedOnce) {
  std::vector<uint32_t> ids;
  for (int i = 0; i < 2; ++i) {
    ids.push_back(audio_->playEffect("missing.wav"));
    ids.push_back(audio_->playEffect("broken.mp3"));
    // A path that leads out of the asset folder is handled like a file that cannot be played.
    ids.push_back(audio_->playEffect("../escape.wav"));
    audio_->playBackgroundMusic("missing music.mp3", true);
  }
  for (uint32_t id : ids) {
    EXPECT_NE(id, 0u);
    audio_->stopEffect(id);
  }
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size());
  // Two rounds make eight failed plays of four files, and each file is logged the first time only.
  EXPECT_EQ(log_.lines().size(), 4u);
  for (const char* name : {"missing.wav", "broken.mp3", "../escape.wav", "missing music.mp3"}) {
    EXPECT_EQ(log_.count(name), 1u) << name;
  }
  EXPECT_EQ(peakAhead(0.1), 0);
}

}  // namespace
