// The narrator's lines: what a listener would measure of them (real speech, the narrator's pitch,
// the length the row gives), and the loud failures when Festival or its HTS voice is not there.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "asset_checks.h"
#include "assets/generator/pack.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 16000;

class Voice : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("voice-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  assetgen::GenerateReport run(const std::string& manifestText, const std::string& dir) {
    auto m = assetgen::parseManifest(manifestText);
    for (const auto& e : m.errors) ADD_FAILURE() << e;
    assetgen::GenerateOptions options;
    options.outDir = (root_ / dir).string();
    options.jobs = 2;
    options.generatorId = "test";
    return assetgen::generatePack(m, options);
  }
  assetcheck::Speech listen(const std::string& dir, const std::string& name) {
    return assetcheck::analyseSpeech(assetcheck::decodeSound((root_ / dir / name).string(), kRate),
                                     kRate);
  }

  fs::path root_;
};

std::vector<int16_t> synthesise(double seconds, const std::function<double(double)>& wave) {
  std::vector<int16_t> out(size_t(seconds * kRate));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = int16_t(std::lround(12000 * wave(double(i) / kRate)));
  return out;
}

// The oracle itself: if it took silence, noise or a tone for speech, the tests below would pass
// on a broken voice.
TEST(SpeechOracle, TellsSilenceNoiseAndToneApart) {
  const double pi = std::acos(-1.0);
  uint32_t seed = 7;
  auto noise = [&](double) {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24) * 2 - 1;
  };
  auto silence = assetcheck::analyseSpeech(synthesise(1.0, [](double) { return 0.0; }), kRate);
  EXPECT_EQ(silence.loudFrames, 0);
  EXPECT_EQ(silence.voicedFrames, 0);

  auto hiss = assetcheck::analyseSpeech(synthesise(1.0, noise), kRate);
  EXPECT_GT(hiss.loudFrames, 90);
  EXPECT_LT(hiss.voicedFrames, hiss.loudFrames / 10);

  // A 220 Hz tone from 0.3 to 0.8 s: voiced throughout, one pitch, found where it sounds.
  auto tone = assetcheck::analyseSpeech(
      synthesise(1.2,
                 [&](double t) { return t > 0.3 && t < 0.8 ? std::sin(2 * pi * 220 * t) : 0.0; }),
      kRate);
  EXPECT_NEAR(tone.seconds, 1.2, 0.001);
  EXPECT_GE(tone.voicedFrames, tone.loudFrames - 3);
  EXPECT_NEAR(tone.pitch, 220, 4);
  EXPECT_NEAR(tone.lowPitch, tone.highPitch, 6);
  EXPECT_NEAR(tone.wordsStart, 0.28, 0.04);
  EXPECT_NEAR(tone.wordsEnd, 0.8, 0.04);

  // A rich low voice (many harmonics of 110 Hz) is 110 Hz, not one of its harmonics.
  auto buzz = assetcheck::analyseSpeech(synthesise(0.5,
                                                   [&](double t) {
                                                     double v = 0;
                                                     for (int h = 1; h <= 8; ++h)
                                                       v += std::sin(2 * pi * 110 * h * t) / h;
                                                     return v / 2;
                                                   }),
                                        kRate);
  EXPECT_NEAR(buzz.pitch, 110, 3);
}

// Lines spoken by Festival, as the pack's rows give them.
TEST_F(Voice, LinesAreSpeechOfTheirLength) {
  auto report =
      run("basket.mp3\tvoice\tyou need to cut the wood and put it into the basket\t3.83\n"
          "done.mp3\tvoice\twell done!\t1.38\n"
          "Ph11_they are so happy.mp3\tvoice\t-\t1.70\n"
          "night.mp3\tvoice\tgood night!\n",
          "v");
  for (const auto& e : report.errors) ADD_FAILURE() << e;
  ASSERT_EQ(report.generated, 4);

  struct Case {
    const char* name;
    double seconds;   // the row's length; the MP3 adds up to 0.12 s of encoder delay
    double minWords;  // the words last at least this long at the narrator's pace (a quarter
                      // longer than the voice's own)
  };
  const Case cases[] = {
      {"basket.mp3", 3.83, 3.1},
      {"done.mp3", 1.38, 0.58},
      {"Ph11_they are so happy.mp3", 1.70, 1.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assetcheck::Speech s = listen("v", c.name);
    EXPECT_GE(s.seconds, c.seconds);
    EXPECT_LE(s.seconds, c.seconds + 0.12);
    EXPECT_LT(s.wordsStart, 0.2);  // the words start at once
    EXPECT_GE(s.wordsEnd - s.wordsStart, c.minWords);
    EXPECT_LE(s.wordsEnd, c.seconds - 0.1);  // and end inside the room the level gives them
    // Speech: mostly voiced, with unvoiced consonants, a narrator's lifted pitch (the voice's
    // own is about 170 Hz) and a melody, not one tone.
    EXPECT_GT(s.voicedFrames, s.loudFrames / 2);
    EXPECT_LT(s.voicedFrames, s.loudFrames);
    EXPECT_GT(s.pitch, 180);
    EXPECT_LT(s.pitch, 240);
    EXPECT_GT(s.highPitch, s.lowPitch * 1.08);
  }

  // Without a length, a line ends a moment after its last word.
  assetcheck::Speech night = listen("v", "night.mp3");
  EXPECT_GT(night.voicedFrames, 20);
  EXPECT_GE(night.seconds - night.wordsEnd, 0.15);
  EXPECT_LE(night.seconds - night.wordsEnd, 0.45);
}

TEST_F(Voice, ALineThatCannotFitItsLengthFailsItsRow) {
  auto report =
      run("long.mp3\tvoice\tyou need to cut the wood and put it into the basket\t1.2\n"
          "ok.png\timage\t20x20\tellipse\tred\n",
          "v");
  EXPECT_EQ(report.generated, 1);
  ASSERT_EQ(report.errors.size(), 1u);
  EXPECT_NE(report.errors[0].find("line 1: long.mp3: the words of 'you need to cut"),
            std::string::npos)
      << report.errors[0];
  EXPECT_NE(report.errors[0].find("even at the fastest tempo"), std::string::npos)
      << report.errors[0];
  EXPECT_FALSE(fs::exists(root_ / "v" / "long.mp3"));
}

// Festival replaced by stand-ins on PATH: each way the HTS voice can be missing fails the row
// with a message that says what to install, and writes no file for it. The tools the rest of the
// pack needs (and espeak-ng, if the machine has it, so that a quiet fallback to it would pass
// the row and fail this test) stay reachable.
class VoiceWithoutFestival : public Voice {
 protected:
  void SetUp() override {
    Voice::SetUp();
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    bin_ = root_ / "bin";
    fs::create_directories(bin_);
    for (const char* tool : {"sox", "lame", "espeak-ng", "espeak"}) {
      std::string where = find(tool);
      if (!where.empty()) fs::create_symlink(where, bin_ / tool);
    }
    ASSERT_TRUE(fs::exists(bin_ / "sox"));
    setenv("PATH", bin_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    Voice::TearDown();
  }
  std::string find(const std::string& tool) const {
    size_t pos = 0;
    while (pos <= savedPath_.size()) {
      size_t end = savedPath_.find(':', pos);
      if (end == std::string::npos) end = savedPath_.size();
      fs::path candidate = fs::path(savedPath_.substr(pos, end - pos)) / tool;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
      pos = end + 1;
    }
    return {};
  }
  // A text2wave that runs `body` with $out set to the file after -o.
  void fakeFestival(const std::string& body) {
    fs::path script = bin_ / "text2wave";
    std::ofstream(script) << "#!/bin/sh\nout=\nwhile [ $# -gt 0 ]; do\n"
                             "  if [ \"$1\" = -o ]; then out=\"$2\"; fi\n  shift\ndone\n"
                          << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  std::string savedPath_;
  fs::path bin_;
};

TEST_F(VoiceWithoutFestival, EachMissingPieceFailsLoudly) {
  const std::string sox = find("sox");
  struct Case {
    const char* what;
    std::string script;  // empty: no text2wave at all
    std::vector<std::string> message;
  };
  const Case cases[] = {
      {"no Festival", "", {"Festival is not installed", "festival and festvox-us-slt-hts"}},
      {"no HTS voice (Festival writes nothing and ends well)",
       "echo 'SIOD ERROR: unbound variable : voice_cmu_us_slt_arctic_hts' >&2\nexit 0",
       {"Festival wrote no sound with the voice cmu_us_slt_arctic_hts",
        "SIOD ERROR: unbound variable", "festvox-us-slt-hts installed?"}},
      {"another voice (a 16 kHz diphone voice)",
       sox + " -n -r 16000 -c 1 -b 16 \"$out\" synth 1 sine 200:300",
       {"another voice than cmu_us_slt_arctic_hts (16000 Hz", "festvox-us-slt-hts"}},
      {"a silent line",
       sox + " -n -r 32000 -c 1 -b 16 \"$out\" trim 0 1.5",
       {"Festival's line is silent", "'well done!'"}},
      {"Festival failing",
       "echo 'cannot open /dev/dsp' >&2\nexit 3",
       {"text2wave", "exit status 3", "cannot open /dev/dsp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(bin_ / "text2wave");
    if (!c.script.empty()) fakeFestival(c.script);
    fs::remove_all(root_ / "p");
    auto report =
        run("ok.png\timage\t20x20\tellipse\tred\n"
            "weldone.mp3\tvoice\twell done!\t1.38\n",
            "p");
    EXPECT_EQ(report.generated, 1);
    EXPECT_EQ(report.failed, 1);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].rfind("line 2: weldone.mp3: ", 0), 0u) << report.errors[0];
    for (const std::string& part : c.message)
      EXPECT_NE(report.errors[0].find(part), std::string::npos) << report.errors[0];
    EXPECT_TRUE(fs::exists(root_ / "p" / "ok.png"));
    EXPECT_FALSE(fs::exists(root_ / "p" / "weldone.mp3"));
  }
}

}  // namespace
