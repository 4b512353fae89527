// Generating a small pack: byte-identical output, awkward names, incremental runs, failures that
// stay local to their row, and what the images look like at a few pixels.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "asset_checks.h"
#include "assets/generator/looks.h"
#include "assets/generator/pack.h"
#include "assets/generator/particles.h"

namespace fs = std::filesystem;

namespace {

// Spaces, apostrophes, parentheses and a name without extension, one row of every kind.
const char* kSmallManifest =
    "tiny (1).png\timage\t48x32\troundrect\t#a8dc8a\t-\tt (1)\n"
    "star.png\timage\t16x16\tstar\twhite\n"
    "burst's.plist\tparticle\tburst\tstar.png\tembed=1 duration=0.2\n"
    "plain.plist\tparticle\tsmoke\tstar.png\n"
    "Ph2_you're clever.mp3\tvoice\n"
    "tyre fix sound\teffect\tclick\t0.05\n"
    "pop (2).wav\teffect\tpop\t0.1\n"
    "car start.ogg\teffect\tengine\t0.5\n"
    "tune.mp3\tmusic\ttitle\t1\n"
    "Zeve.ttf\tfont\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n";

// Gives each test a directory of its own, named from the process id and the test name, so that
// test processes running at the same time do not share files. Packs go into subdirectories of it:
// a new name starts from nothing, while the same name again makes an incremental run.
class Generate : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("assetgen-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process that died before TearDown() may have left a directory with the same name, and old
    // files would change the counts of an incremental run.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Two runs with the same dir and id reuse current files. Passing another id makes the generator
  // treat the existing files as out of date.
  assetgen::GenerateReport run(const assetgen::Manifest& m, const std::string& dir,
                               std::string id = "test") {
    assetgen::GenerateOptions options;
    options.outDir = (root_ / dir).string();
    options.jobs = 2;
    options.generatorId = std::move(id);
    return assetgen::generatePack(m, options);
  }
  std::vector<uint8_t> bytes(const std::string& dir, const std::string& name) {
    // A missing file becomes an empty vector, which the format checks then report as a failure
    // instead of an exception ending the test.
    return assetcheck::readBytes((root_ / dir / name).string()).value_or(std::vector<uint8_t>{});
  }
  fs::file_time_type mtime(const std::string& dir, const std::string& name) {
    return fs::last_write_time(root_ / dir / name);
  }

  fs::path root_;
};

TEST_F(Generate, SameManifestGivesTheSameBytes) {
  auto m = assetgen::parseManifest(kSmallManifest);
  // The counts below are compared with m.rows, which would be too short if a row had been
  // rejected.
  ASSERT_TRUE(m.errors.empty());
  auto first = run(m, "a");
  auto second = run(m, "b");
  // Adds each message to the test output, so that a wrong count comes with its cause.
  for (const auto& e : first.errors) ADD_FAILURE() << e;
  EXPECT_EQ(first.generated, int(m.rows.size()));
  EXPECT_EQ(second.generated, int(m.rows.size()));
  EXPECT_EQ(first.packBytes, second.packBytes);
  for (const auto& row : m.rows) {
    auto a = bytes("a", row.name), b = bytes("b", row.name);
    // Two missing files would compare equal, so an empty one has to fail first.
    ASSERT_FALSE(a.empty()) << row.name;
    // Comparing inside EXPECT_TRUE keeps a difference from printing the contents of both files.
    EXPECT_TRUE(a == b) << row.name << " differs between two runs";
  }
}

TEST_F(Generate, AwkwardNamesGiveFilesOfTheirKind) {
  auto m = assetgen::parseManifest(kSmallManifest);
  auto report = run(m, "p");
  for (const auto& e : report.errors) ADD_FAILURE() << e;

  auto png = assetcheck::pngHeader(bytes("p", "tiny (1).png"));
  // Reading a value out of an empty optional is undefined, so the test stops here if the file is
  // no PNG.
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 48u);
  EXPECT_EQ(png->height, 32u);
  EXPECT_EQ(assetcheck::checkMp3(bytes("p", "Ph2_you're clever.mp3")), "");
  EXPECT_EQ(assetcheck::checkMp3(bytes("p", "tune.mp3")), "");
  EXPECT_EQ(assetcheck::checkWav(bytes("p", "tyre fix sound")), "");  // no extension: WAV inside
  EXPECT_EQ(assetcheck::checkWav(bytes("p", "pop (2).wav")), "");
  EXPECT_EQ(assetcheck::checkOggVorbis(bytes("p", "car start.ogg")), "");
  EXPECT_EQ(bytes("p", "Zeve.ttf"),
            assetcheck::readBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").value());

  auto plist = assetcheck::parsePlist(bytes("p", "burst's.plist"));
  ASSERT_EQ(plist.error, "");
  // With embed=1 the file has as many keys as the full list; plain.plist, checked below, has no
  // textureImageData.
  EXPECT_EQ(plist.keys.size(), assetgen::particleKeys().size());
  ASSERT_NE(plist.value("duration"), nullptr);
  EXPECT_EQ(*plist.value("duration"), "0.2");  // the override beats the preset
  ASSERT_NE(plist.value("textureFileName"), nullptr);
  EXPECT_EQ(*plist.value("textureFileName"), "star.png");
  // The steps are undone from the outside in: base64 first, then gzip. A failure in either gives
  // an empty vector, which cannot equal the PNG.
  auto embedded = assetcheck::gunzip(assetcheck::base64Decode(*plist.value("textureImageData")));
  EXPECT_EQ(embedded, bytes("p", "star.png"));  // the same texture as the file beside it

  auto plain = assetcheck::parsePlist(bytes("p", "plain.plist"));
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.value("textureImageData"), nullptr);
  for (size_t i = 0; i < plain.keys.size(); ++i) {
    const std::string& k = plain.keys[i];
    // Value types depend on the key: maxParticles must be "integer", duration "real" and
    // textureFileName "string". A key added to the generator with another type than real needs an
    // entry here.
    bool integer = k == "maxParticles" || k == "emitterType" || k == "blendFuncSource" ||
                   k == "blendFuncDestination";
    std::string expected = k == "textureFileName" ? "string" : integer ? "integer" : "real";
    EXPECT_EQ(plain.types[i], expected) << k;
  }
}

TEST_F(Generate, SecondRunKeepsCurrentFilesAndFollowsChanges) {
  std::string text =
      "a.png\timage\t20x20\tellipse\tred\nb.png\timage\t20x20\tellipse\tblue\n"
      "c.png\timage\t20x20\tellipse\tgrey\n";
  auto m = assetgen::parseManifest(text);
  // The directory does not exist yet, so all three rows have to be made.
  ASSERT_EQ(run(m, "i").generated, 3);

  // Same manifest, directory and id: everything is current and nothing is written anew.
  auto again = run(m, "i");
  EXPECT_EQ(again.generated, 0);
  EXPECT_EQ(again.upToDate, 3);

  // A changed row is regenerated, a dropped row's file removed, the rest kept.
  auto changed = assetgen::parseManifest(
      "a.png\timage\t20x20\tellipse\tred\nb.png\timage\t24x20\tellipse\tblue\n");
  auto report = run(changed, "i");
  // One row for each outcome: b.png has a new width, a.png is unchanged and c.png is no longer
  // listed.
  EXPECT_EQ(report.generated, 1);
  EXPECT_EQ(report.upToDate, 1);
  EXPECT_EQ(report.removed, 1);
  EXPECT_FALSE(fs::exists(root_ / "i" / "c.png"));
  // The new width shows that the file itself was replaced, not only counted.
  EXPECT_EQ(assetcheck::pngHeader(bytes("i", "b.png"))->width, 24u);

  // A different generator regenerates everything; a file deleted by hand comes back.
  EXPECT_EQ(run(changed, "i", "other generator").generated, 2);
  fs::remove(root_ / "i" / "a.png");
  // The id must be the one of the run before; with the default id both rows would be made again
  // and the count would be 2.
  auto restored = run(changed, "i", "other generator");
  EXPECT_EQ(restored.generated, 1);
  EXPECT_TRUE(fs::exists(root_ / "i" / "a.png"));
}

TEST_F(Generate, AFailingRowIsReportedAndTheOthersAreWritten) {
  auto m = assetgen::parseManifest(
      "ok.png\timage\t20x20\tellipse\tred\n"
      "odd.png\timage\t20x20\tno-such-look\tred\n"
      "bad.plist\tparticle\tburst\tmissing.png\n"
      "worse.plist\tparticle\tno-such-preset\tok.png\n"
      "typo.plist\tparticle\tburst\tok.png\tspeeed=3\n"
      "quiet.mp3\teffect\tno-such-recipe\t1\n"
      "ok.mp3\teffect\tclick\t0.05\n");
  // All seven rows are well formed. Looks, presets, recipes, particle keys and textures are looked
  // up only when a row is generated, so their errors show up in the report and not in the
  // manifest.
  ASSERT_TRUE(m.errors.empty());
  auto report = run(m, "f");
  EXPECT_EQ(report.generated, 2);
  EXPECT_EQ(report.failed, 5);
  // Searches all messages for a part of the text, so the tests do not depend on the order in which
  // two jobs report their errors.
  auto mentions = [&](const std::string& what) {
    for (const auto& e : report.errors) {
      if (e.find(what) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("line 2: odd.png: unknown look 'no-such-look'"));
  EXPECT_TRUE(mentions("line 3: bad.plist: texture 'missing.png' is not an image of the manifest"));
  EXPECT_TRUE(mentions("unknown particle preset 'no-such-preset'"));
  EXPECT_TRUE(mentions("unknown particle key 'speeed'"));
  EXPECT_TRUE(mentions("unknown effect recipe 'no-such-recipe'"));
  EXPECT_TRUE(fs::exists(root_ / "f" / "ok.png"));
  EXPECT_TRUE(fs::exists(root_ / "f" / "ok.mp3"));
  // A failed row must not leave a file, which a later run could take for a finished one.
  EXPECT_FALSE(fs::exists(root_ / "f" / "odd.png"));
  // Failed rows are tried again on the next run.
  EXPECT_EQ(run(m, "f").failed, 5);
  // No work files are left behind.
  for (const auto& entry : fs::directory_iterator(root_ / "f")) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 tests only the beginning of the name. The index is the one file that
    // may start with a dot.
    EXPECT_TRUE(name == assetgen::kIndexFileName || name.rfind(".", 0) != 0) << name;
  }
}

TEST(Render, ShapesHaveTransparentSurroundAndDarkOutline) {
  assetgen::ImageSpec spec;
  spec.width = 64;
  spec.height = 48;
  spec.look = "ellipse";
  spec.colour = {0.9f, 0.6f, 0.6f, 1};
  auto px = assetcheck::decodePng(assetgen::encodePng(assetgen::renderImage(spec)));
  // Stops when decoding failed: width would be 0 and at() would index an empty vector.
  ASSERT_EQ(px.width, 64u);
  EXPECT_EQ(px.at(0, 0)[3], 0);  // corner outside the ellipse
  const uint8_t* centre = px.at(32, 24);
  EXPECT_EQ(centre[3], 255);
  // 0.9 * 255 is about 230; the margin of 30 leaves room for shading.
  EXPECT_NEAR(centre[0], 0.9 * 255, 30);
  // On the edge, the outline is darker than the fill.
  const uint8_t* edge = px.at(32, 1);
  EXPECT_GT(edge[3], 100);
  // The three channels of the plain fill add up to about (0.9 + 0.6 + 0.6) * 255 = 535, so the
  // outline has to stay below about 385.
  EXPECT_LT(edge[0] + edge[1] + edge[2], centre[0] + centre[1] + centre[2] - 150);
}

// Goes through knownLooks() instead of a fixed list, so a look added there is tested without a
// change here.
TEST(Render, EveryLookDrawsSomethingInsideTheImage) {
  for (const std::string& look : assetgen::knownLooks()) {
    SCOPED_TRACE(look);
    assetgen::ImageSpec spec;
    spec.width = 60;
    spec.height = 50;
    spec.look = look;
    spec.colour = {0.6f, 0.8f, 0.9f, 1};
    // Buttons and arrows need a variant to know what to draw; the end of this test shows that an
    // unknown one throws.
    if (look == "button") spec.variant = "play";
    if (look == "arrow") spec.variant = "left";
    auto px = assetcheck::decodePng(assetgen::encodePng(assetgen::renderImage(spec)));
    ASSERT_EQ(px.rgba.size(), 60u * 50 * 4);
    size_t opaque = 0;
    // Alpha is the fourth byte of each pixel, so the loop starts at 3 and goes on in steps of 4.
    for (size_t i = 3; i < px.rgba.size(); i += 4) opaque += px.rgba[i] > 128;
    // 60 of the 3000 pixels are 2 percent, low enough for thin shapes but not for an empty image.
    EXPECT_GT(opaque, 60u) << "almost nothing drawn";
  }
  assetgen::ImageSpec bad;
  bad.width = bad.height = 10;
  bad.look = "button";
  bad.variant = "banana";
  EXPECT_THROW(assetgen::renderImage(bad), std::invalid_argument);
}

TEST(Render, LabelsAreDrawn) {
  assetgen::ImageSpec spec;
  spec.width = 200;
  spec.height = 100;
  spec.look = "tile";
  spec.colour = {0.9f, 0.9f, 0.9f, 1};
  // Encoded before the label is set, since the same spec is changed and used again below.
  auto plain = assetgen::encodePng(assetgen::renderImage(spec));
  spec.label = "Deutsch";
  auto labelled = assetcheck::decodePng(assetgen::encodePng(assetgen::renderImage(spec)));
  EXPECT_NE(plain, assetgen::encodePng(assetgen::renderImage(spec)));
  // Dark text pixels in the middle band of the tile.
  size_t dark = 0;
  for (uint32_t y = 30; y < 70; ++y) {
    // The window of 140 by 40 pixels stays 30 pixels away from the edges, so the outline is not
    // counted. The fill has a red value of about 230, far above the limit of 90.
    for (uint32_t x = 30; x < 170; ++x) dark += labelled.at(x, y)[0] < 90;
  }
  EXPECT_GT(dark, 100u);
}

TEST(Particles, Base64AndGzipRoundTrip) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 1000; ++i) data.push_back(uint8_t(i * 7 % 251));
  // Lengths 1, 2 and 3 cover the three base64 endings, with two, one and no padding characters.
  for (size_t n : {0u, 1u, 2u, 3u, 1000u}) {
    std::vector<uint8_t> part(data.begin(), data.begin() + long(n));
    EXPECT_EQ(assetcheck::base64Decode(assetgen::base64(part)), part) << n;
    // gunzip() also returns an empty vector on failure, so a round trip of no bytes would prove
    // nothing.
    if (n > 0) {
      EXPECT_EQ(assetcheck::gunzip(assetgen::gzip(part)), part) << n;
    }
  }
  // Fixed results catch a mistake made in the same way by encoder and decoder, which a round trip
  // would hide.
  EXPECT_EQ(assetgen::base64({'M', 'a', 'n'}), "TWFu");
  EXPECT_EQ(assetgen::base64({'M', 'a'}), "TWE=");
}

}  // namespace
