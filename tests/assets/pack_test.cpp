// The generated pack in the build tree: every row of the committed manifest is a file of the
// declared kind, and the sizes fit the screens that show them.
#include <gtest/gtest.h>

#include <set>

#include "asset_checks.h"
#include "assets/generator/audio.h"
#include "assets/generator/manifest.h"
#include "assets/generator/particles.h"

namespace {

const std::string kManifest = std::string(PM_SOURCE_DIR) + "/assets/manifest.tsv";
const std::string kPack = std::string(PM_BUILD_DIR) + "/assets/";

class Pack : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto m = assetgen::loadManifest(kManifest);
    ASSERT_TRUE(m.has_value()) << "cannot read " << kManifest;
    manifest = new assetgen::Manifest(std::move(*m));
  }
  static void TearDownTestSuite() {
    delete manifest;
    manifest = nullptr;
  }
  static const assetgen::Row& row(const std::string& name) {
    const assetgen::Row* r = manifest->find(name);
    if (!r) throw std::runtime_error("no manifest row " + name);
    return *r;
  }
  static assetgen::Manifest* manifest;
};
assetgen::Manifest* Pack::manifest = nullptr;

TEST_F(Pack, ManifestParsesWithoutErrors) {
  for (const std::string& e : manifest->errors) ADD_FAILURE() << e;
  EXPECT_GT(manifest->rows.size(), 200u);
}

TEST_F(Pack, EveryRowIsAFileOfItsKind) {
  for (const assetgen::Row& r : manifest->rows) {
    SCOPED_TRACE(r.name);
    auto bytes = assetcheck::readBytes(kPack + r.name);
    ASSERT_TRUE(bytes.has_value()) << "missing from the pack (build the `assets` target)";
    ASSERT_FALSE(bytes->empty());
    switch (r.kind) {
      case assetgen::Kind::Image: {
        auto header = assetcheck::pngHeader(*bytes);
        ASSERT_TRUE(header.has_value()) << "not a PNG";
        EXPECT_EQ(header->width, uint32_t(r.image.width));
        EXPECT_EQ(header->height, uint32_t(r.image.height));
        break;
      }
      case assetgen::Kind::Particle: {
        auto plist = assetcheck::parsePlist(*bytes);
        ASSERT_EQ(plist.error, "");
        for (const std::string& key : assetgen::particleKeys()) {
          if (key == "textureImageData" && !assetgen::particleEmbedsTexture(r.particle)) continue;
          EXPECT_NE(plist.value(key), nullptr) << "key " << key;
        }
        const std::string* texture = plist.value("textureFileName");
        ASSERT_NE(texture, nullptr);
        const assetgen::Row* t = manifest->find(*texture);
        ASSERT_NE(t, nullptr) << "texture not in the manifest: " << *texture;
        EXPECT_EQ(t->kind, assetgen::Kind::Image);
        if (const std::string* data = plist.value("textureImageData")) {
          auto png = assetcheck::gunzip(assetcheck::base64Decode(*data));
          auto header = assetcheck::pngHeader(png);
          ASSERT_TRUE(header.has_value()) << "embedded texture is not a gzip'd base64 PNG";
          EXPECT_EQ(header->width, uint32_t(t->image.width));
        }
        break;
      }
      case assetgen::Kind::Voice:
      case assetgen::Kind::Effect:
      case assetgen::Kind::Music:
        EXPECT_EQ(assetgen::wantsMp3(r.name)   ? assetcheck::checkMp3(*bytes)
                  : assetgen::wantsOgg(r.name) ? assetcheck::checkOggVorbis(*bytes)
                                               : assetcheck::checkWav(*bytes),
                  "");
        break;
      case assetgen::Kind::Font:
        ASSERT_GE(bytes->size(), 4u);
        EXPECT_EQ((*bytes)[0], 0x00);
        EXPECT_EQ((*bytes)[1], 0x01);  // TrueType version 1.0
        break;
    }
  }
}

TEST_F(Pack, BurstsAreShortAndCloudsEndless) {
  struct Case {
    const char* name;
    bool endless;
  };
  for (Case c : {Case{"Particle_Task_Complete.plist", false},
                 Case{"View_Done_Particle.plist", false}, Case{"avilableLevelShines.plist", false},
                 Case{"Cloud_Particle.plist", true}, Case{"Lv_Lv6_HouseParticle.plist", true}}) {
    SCOPED_TRACE(c.name);
    auto values = assetgen::particleValues(row(c.name).particle);
    if (c.endless) {
      EXPECT_EQ(values["duration"], -1);
    } else {
      EXPECT_GT(values["duration"], 0);
      EXPECT_LE(values["duration"], 0.5);
      EXPECT_LE(values["particleLifespan"], 1.5);
      // Enough particles leave the emitter during the burst to be seen.
      EXPECT_GE(values["maxParticles"] / values["particleLifespan"] * values["duration"], 5);
    }
  }
}

// Sizes that the screens' positions rely on.
TEST_F(Pack, SizesFitTheScreens) {
  auto size = [&](const std::string& name) {
    const auto& r = row(name);
    return std::pair<double, double>(r.image.width, r.image.height);
  };
  for (const char* full : {"Default~ipad.png", "PopUp_Bg.png", "Lv_bg-ipad.png"}) {
    EXPECT_EQ(size(full), (std::pair<double, double>(1024, 768))) << full;
  }
  // The start screen's pictures cover the container up to y 1448 (the view after the intro pan).
  for (const char* layer : {"main_ipad_bg01.png", "main_ipad_bg02.png", "main_ipad_bg03.png"}) {
    EXPECT_EQ(size(layer).first, 1024) << layer;
    EXPECT_GE(size(layer).second, 1448) << layer;
  }
  // Language buttons at x 310/510/710 and y 640/490/320/170, scaled 0.45 x 0.6: no overlap, and
  // all inside the pop-up box centred on the screen.
  auto box = size("PopUp_Box.png");
  const double rows[] = {640, 490, 320, 170};
  for (int i = 0; i <= 10; ++i) {
    auto [w, h] = size("Language_" + std::to_string(i) + ".png");
    EXPECT_LT(w * 0.45, 200) << i;
    EXPECT_LT(h * 0.6, 150) << i;
    double x = 310 + 200 * (i % 3), y = rows[i / 3];
    EXPECT_GE(x - w * 0.45 / 2, 512 - box.first / 2) << i;
    EXPECT_LE(y + h * 0.6 / 2, 384 + box.second / 2) << i;
    EXPECT_GE(y - h * 0.6 / 2, 384 - box.second / 2) << i;
  }
  // Settings panel: buttons 100 apart at scale 0.9 x 1.1, the gear at (975, 700) on the screen.
  for (const char* b : {"Setting_setting.png", "Setting_level-menu.png", "Setting_soundon.png",
                        "Setting_soundoff.png"}) {
    EXPECT_LT(size(b).first * 0.9, 100) << b;
    EXPECT_LE(700 + size(b).second * 1.1 / 2, 768) << b;
  }
  EXPECT_LE(975 + size("Setting_setting.png").first * 0.9 / 2, 1024);
  // Start screen: the sound button (312, 850) nudged 50 right stays clear of the play button (512,
  // 850).
  EXPECT_LT(312 + 50 + size("Setting_soundon.png").first / 2,
            512 - size("main_play.png").first / 2);
  // Level map: Next (anchor (0, 0.5) at 923) and Previous (anchor (1, 0.5) at 95) stay on the
  // screen.
  EXPECT_LE(923 + size("Setting_next.png").first, 1024);
  EXPECT_GE(95 - size("Setting_previous.png").first, 0);
}

// Parts of the level-map figures meet: faces stand on their bodies, hands hang from the shoulders.
TEST_F(Pack, FigurePartsMeet) {
  struct Figure {
    const char* body;
    double bx, by;
    const char* face;  // anchor (0.5, 0), or null when the body carries the head
    double fy;
    double leftX, leftY, rightX, rightY;  // hand anchor points
  };
  const Figure figures[] = {
      {"Lv7_char1_body.png", 290, 364, "Lv7_char1_face.png", 403, 279, 401, 299, 402},
      {"Lv7_char2_body.png", 373, 397, "Lv7_char2_face.png", 440, 359, 439, 387, 441},
      {"Lv3_char_body.png", 244, 289, nullptr, 0, 234, 303, 251, 305},
  };
  for (const Figure& f : figures) {
    SCOPED_TRACE(f.body);
    const auto& body = row(f.body).image;
    float head = body.params.empty() ? 0 : body.params[0];
    double top = f.by + body.height / 2.0;
    double shoulderY = top - head * body.height;  // the torso starts below the head
    if (f.face) {
      EXPECT_NEAR(f.fy, top, 3);
    }
    EXPECT_NEAR(f.leftY, shoulderY, 3);
    EXPECT_NEAR(f.rightY, shoulderY, 3);
    // Shoulders are the torso's top corners at 30 % of the width either side of the centre.
    EXPECT_NEAR(f.leftX, f.bx - 0.3 * body.width, 3);
    EXPECT_NEAR(f.rightX, f.bx + 0.3 * body.width, 3);
  }
}

// Every line of the narrator, as a listener would measure it: speech that starts at once and ends
// inside the length its row gives it (the time its level gives it), in the narrator's voice: a
// woman's, lifted a little (about 200 Hz over the pack; the HTS voice's own is about 170 Hz and
// espeak-ng's former voice about 235 Hz).
TEST_F(Pack, EveryVoiceLineIsSpeechOfItsLength) {
  int lines = 0;
  double pitchSum = 0;
  for (const assetgen::Row& r : manifest->rows) {
    if (r.kind != assetgen::Kind::Voice) continue;
    SCOPED_TRACE(r.name);
    assetcheck::Speech s =
        assetcheck::analyseSpeech(assetcheck::decodeSound(kPack + r.name, 16000), 16000);
    EXPECT_GE(s.voicedFrames, 25) << "hardly a voiced sound";
    EXPECT_GT(s.voicedFrames, s.loudFrames / 2);
    EXPECT_GE(s.wordsEnd - s.wordsStart, 0.3);
    EXPECT_LT(s.wordsStart, 0.25);
    EXPECT_GT(s.pitch, 165);
    EXPECT_LT(s.pitch, 235);
    if (r.sound.seconds > 0) {
      EXPECT_GE(s.seconds, r.sound.seconds);
      EXPECT_LE(s.seconds, r.sound.seconds + 0.12);  // the MP3's encoder delay
      EXPECT_LE(s.wordsEnd, r.sound.seconds - 0.1);
    }
    ++lines;
    pitchSum += s.pitch;
  }
  ASSERT_GT(lines, 0);
  EXPECT_GT(pitchSum / lines, 185);
  EXPECT_LT(pitchSum / lines, 220);
}

TEST_F(Pack, EverySoundOfTheKitIsThere) {
  // A few lines the kit plays by name, spread over the levels and kinds.
  for (const char* name :
       {"Ph2_aha that's perfect.mp3", "Ph11_let's help them.mp3",
        "lv9_you need to cut the wood and cut it in to basket.mp3", "Lv12_you're intelligent.mp3",
        "particle_Big2.mp3", "weldone.mp3", "2. play other button.mp3", "PM_MAIN SCREEN.mp3"}) {
    EXPECT_NE(manifest->find(name), nullptr) << name;
  }
}

}  // namespace
