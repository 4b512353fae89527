// The description-file parser as a pure function: keys, value forms, repairs, broken files and the
// embedded image.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/particles/particle_config.h"
#include "engine/texture/png.h"
#include "particle_fixture.h"

using namespace engine;
using particletest::base64;
using particletest::deflateBytes;
using particletest::Plist;

namespace {

ParticleConfig parse(const std::string& text, std::string* error = nullptr) {
  // Lets callers that do not care about the report leave out the second argument. The length is
  // passed along with the bytes, so text with zero bytes in it arrives whole.
  std::string ignored;
  return parseParticleConfig(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                             error ? error : &ignored);
}

// A description with nothing but `key` -> `element`.
std::string only(const std::string& key, const std::string& element) {
  // Both strings go in as they are, without escaping, so a case can pass any kind of element, even
  // a nested dict.
  return "<plist version=\"1.0\"><dict><key>" + key + "</key>" + element + "</dict></plist>";
}

std::vector<uint8_t> smallPng() {
  // Four pixels of four bytes each, with the alphas 255, 128, 0 and 64. The tests compare the
  // encoded file, not the pixels.
  const uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 64};
  return encodePng(2, 2, px);
}

// Ties a key to the field it should fill, so one table serves both for writing the file and for
// checking the result.
struct FloatKeyCase {
  const char* key;
  std::function<float(const ParticleConfig&)> get;
};

TEST(ParticleConfigParse, ReadsEveryKey) {
  // The spelling follows the file format, uneven as it is: FinishParticleSizeVariance begins with
  // a capital, and radialAccelVariance shortens the word that radialAcceleration spells out.
  const FloatKeyCase keys[] = {
      {"duration", [](const ParticleConfig& c) { return c.duration; }},
      {"angle", [](const ParticleConfig& c) { return c.angle; }},
      {"angleVariance", [](const ParticleConfig& c) { return c.angleVariance; }},
      {"speed", [](const ParticleConfig& c) { return c.speed; }},
      {"speedVariance", [](const ParticleConfig& c) { return c.speedVariance; }},
      {"gravityx", [](const ParticleConfig& c) { return c.gravity.x; }},
      {"gravityy", [](const ParticleConfig& c) { return c.gravity.y; }},
      {"radialAcceleration", [](const ParticleConfig& c) { return c.radialAccel; }},
      {"radialAccelVariance", [](const ParticleConfig& c) { return c.radialAccelVariance; }},
      {"tangentialAcceleration", [](const ParticleConfig& c) { return c.tangentialAccel; }},
      {"tangentialAccelVariance",
       [](const ParticleConfig& c) { return c.tangentialAccelVariance; }},
      {"sourcePositionx", [](const ParticleConfig& c) { return c.sourcePosition.x; }},
      {"sourcePositiony", [](const ParticleConfig& c) { return c.sourcePosition.y; }},
      {"sourcePositionVariancex",
       [](const ParticleConfig& c) { return c.sourcePositionVariance.x; }},
      {"sourcePositionVariancey",
       [](const ParticleConfig& c) { return c.sourcePositionVariance.y; }},
      {"particleLifespan", [](const ParticleConfig& c) { return c.life; }},
      {"particleLifespanVariance", [](const ParticleConfig& c) { return c.lifeVariance; }},
      {"startParticleSize", [](const ParticleConfig& c) { return c.startSize; }},
      {"startParticleSizeVariance", [](const ParticleConfig& c) { return c.startSizeVariance; }},
      {"finishParticleSize", [](const ParticleConfig& c) { return c.endSize; }},
      {"FinishParticleSizeVariance", [](const ParticleConfig& c) { return c.endSizeVariance; }},
      {"rotationStart", [](const ParticleConfig& c) { return c.startSpin; }},
      {"rotationStartVariance", [](const ParticleConfig& c) { return c.startSpinVariance; }},
      {"rotationEnd", [](const ParticleConfig& c) { return c.endSpin; }},
      {"rotationEndVariance", [](const ParticleConfig& c) { return c.endSpinVariance; }},
      {"startColorRed", [](const ParticleConfig& c) { return c.startColor.r; }},
      {"startColorGreen", [](const ParticleConfig& c) { return c.startColor.g; }},
      {"startColorBlue", [](const ParticleConfig& c) { return c.startColor.b; }},
      {"startColorAlpha", [](const ParticleConfig& c) { return c.startColor.a; }},
      {"startColorVarianceRed", [](const ParticleConfig& c) { return c.startColorVariance.r; }},
      {"startColorVarianceGreen", [](const ParticleConfig& c) { return c.startColorVariance.g; }},
      {"startColorVarianceBlue", [](const ParticleConfig& c) { return c.startColorVariance.b; }},
      {"startColorVarianceAlpha", [](const ParticleConfig& c) { return c.startColorVariance.a; }},
      {"finishColorRed", [](const ParticleConfig& c) { return c.endColor.r; }},
      {"finishColorGreen", [](const ParticleConfig& c) { return c.endColor.g; }},
      {"finishColorBlue", [](const ParticleConfig& c) { return c.endColor.b; }},
      {"finishColorAlpha", [](const ParticleConfig& c) { return c.endColor.a; }},
      {"finishColorVarianceRed", [](const ParticleConfig& c) { return c.endColorVariance.r; }},
      {"finishColorVarianceGreen", [](const ParticleConfig& c) { return c.endColorVariance.g; }},
      {"finishColorVarianceBlue", [](const ParticleConfig& c) { return c.endColorVariance.b; }},
      {"finishColorVarianceAlpha", [](const ParticleConfig& c) { return c.endColorVariance.a; }},
      {"maxRadius", [](const ParticleConfig& c) { return c.maxRadius; }},
      {"maxRadiusVariance", [](const ParticleConfig& c) { return c.maxRadiusVariance; }},
      {"minRadius", [](const ParticleConfig& c) { return c.minRadius; }},
      {"rotatePerSecond", [](const ParticleConfig& c) { return c.rotatePerSecond; }},
      {"rotatePerSecondVariance",
       [](const ParticleConfig& c) { return c.rotatePerSecondVariance; }},
  };
  Plist plist;
  // A different value for each key, so that a key read into the wrong field shows.
  for (size_t i = 0; i < std::size(keys); ++i) plist.real(keys[i].key, 1.25 + double(i));
  // The blend factors differ from the defaults 0x0302 and 0x0303, and emitter type 1 from the
  // default mode, so a key that was skipped would show. The last entry is one the parser does not
  // use.
  plist.integer("maxParticles", 321)
      .integer("emitterType", 1)
      .integer("blendFuncSource", 1)
      .integer("blendFuncDestination", 0x0301)
      .string("textureFileName", "fx/spark.png")
      .string("configName", "editor setting the engine does not read");
  std::string error;
  ParticleConfig c = parse(plist.text(), &error);
  ASSERT_TRUE(c.valid);
  // Unknown keys such as configName are passed over without a word in the report.
  EXPECT_EQ(error, "");
  // The first key, duration, must read 1.25, the second, angle, 2.25, and so on. Quarters are
  // exact in a float, and all the values are positive, so none of them needs repair.
  for (size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(keys[i].key);
    EXPECT_FLOAT_EQ(keys[i].get(c), 1.25f + float(i));
  }
  EXPECT_EQ(c.maxParticles, 321);
  EXPECT_EQ(c.emitterMode, EmitterMode::Radius);
  EXPECT_EQ(c.blendSource, 1u);
  EXPECT_EQ(c.blendDestination, 0x0301u);
  EXPECT_EQ(c.textureFileName, "fx/spark.png");
  // Naming a texture file does not fill the embedded image; that comes only from textureImageData.
  EXPECT_TRUE(c.textureImage.empty());
  // The lifespan is entry 15 in the table and so 16.25, which makes the rate 321 / 16.25, about
  // 19.75 particles per second.
  EXPECT_FLOAT_EQ(c.emissionRate(), 321.0f / c.life);
}

TEST(ParticleConfigParse, MissingKeysTakeTheirDefaults) {
  std::string error;
  // An empty dictionary is a valid description, and missing keys are not worth a report.
  ParticleConfig c = parse("<plist><dict/></plist>", &error);
  ASSERT_TRUE(c.valid);
  EXPECT_EQ(error, "");
  EXPECT_EQ(c.maxParticles, 0);
  EXPECT_EQ(c.duration, kParticleDurationInfinity);
  EXPECT_EQ(c.endSize, kParticleStartSizeEqualToEndSize);
  EXPECT_EQ(c.startColor, (Color4F{1, 1, 1, 1}));
  EXPECT_EQ(c.endColor, (Color4F{1, 1, 1, 1}));
  EXPECT_EQ(c.startColorVariance, (Color4F{0, 0, 0, 0}));
  EXPECT_EQ(c.blendSource, 0x0302u);
  EXPECT_EQ(c.blendDestination, 0x0303u);
  EXPECT_EQ(c.emitterMode, EmitterMode::Gravity);
  // With no particles the rate must be a plain 0. A NaN from dividing zero by zero would fail this
  // comparison.
  EXPECT_EQ(c.emissionRate(), 0.0f);
}

TEST(ParticleConfigParse, AcceptsEveryNumberForm) {
  // The tag does not decide whether a value counts as a number: text is read as one too, with
  // spaces and line breaks around it ignored, and the booleans become 1 and 0.
  const struct {
    const char* element;
    float expected;
  } cases[] = {
      {"<real>2.5</real>", 2.5f},
      {"<integer>3</integer>", 3},
      {"<string> 4.25 </string>", 4.25f},
      {"<true/>", 1},
      {"<false/>", 0},
      {"<real>+7</real>", 7},
      {"<real>1e3</real>", 1000},
      {"<real>\n  -0.5\n</real>", -0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    std::string error;
    ParticleConfig config = parse(only("speed", c.element), &error);
    ASSERT_TRUE(config.valid);
    // An empty report shows that the form was accepted as it is and not repaired.
    EXPECT_EQ(error, "");
    EXPECT_FLOAT_EQ(config.speed, c.expected);
  }
}

// A bad value costs only its own key: the config stays valid, the field gets a usable value and
// the report names the problem.
TEST(ParticleConfigParse, RepairsAbsurdValuesAndSaysSo) {
  // Finite numbers out of range go to the nearest limit: a count of 1000000000 becomes 10000, -5
  // becomes 0, and -1e30 keeps its sign at the lower limit. NaN and infinity, including 1e999
  // which overflows a double, become 0 instead. An unknown mode or blend factor falls back to its
  // default.
  const struct {
    const char* name;
    const char* key;
    const char* element;
    // Returns a float for every field, counts and enums included, so that one column of expected
    // values will do.
    std::function<float(const ParticleConfig&)> get;
    float expected;
    const char* problem;
  } cases[] = {
      {"huge count", "maxParticles", "<integer>1000000000</integer>",
       [](const ParticleConfig& c) { return float(c.maxParticles); }, 10000, "maxParticles"},
      {"negative count", "maxParticles", "<integer>-5</integer>",
       [](const ParticleConfig& c) { return float(c.maxParticles); }, 0, "maxParticles"},
      {"count NaN", "maxParticles", "<real>nan</real>",
       [](const ParticleConfig& c) { return float(c.maxParticles); }, 0, "maxParticles"},
      {"nan", "speed", "<real>nan</real>", [](const ParticleConfig& c) { return c.speed; }, 0,
       "speed"},
      {"NaN", "gravityy", "<real>NaN</real>", [](const ParticleConfig& c) { return c.gravity.y; },
       0, "gravityy"},
      {"infinity", "speed", "<real>-inf</real>", [](const ParticleConfig& c) { return c.speed; }, 0,
       "speed"},
      {"beyond double", "speed", "<real>1e999</real>",
       [](const ParticleConfig& c) { return c.speed; }, 0, "speed"},
      {"too large", "angle", "<real>-1e30</real>", [](const ParticleConfig& c) { return c.angle; },
       -kMaxParticleMagnitude, "angle"},
      {"negative life", "particleLifespan", "<real>-2</real>",
       [](const ParticleConfig& c) { return c.life; }, 0, "particleLifespan"},
      {"text for a number", "speed", "<string>fast</string>",
       [](const ParticleConfig& c) { return c.speed; }, 0, "not a number"},
      {"dict for a number", "speed", "<dict><key>x</key><real>1</real></dict>",
       [](const ParticleConfig& c) { return c.speed; }, 0, "where a number belongs"},
      {"empty number", "speed", "<real></real>", [](const ParticleConfig& c) { return c.speed; }, 0,
       "not a number"},
      {"unknown mode", "emitterType", "<integer>7</integer>",
       [](const ParticleConfig& c) { return float(c.emitterMode); }, 0, "emitterType"},
      {"not a blend factor", "blendFuncSource", "<integer>12345</integer>",
       [](const ParticleConfig& c) { return float(c.blendSource); }, 0x0302, "blendFuncSource"},
      {"fractional blend factor", "blendFuncDestination", "<real>1.5</real>",
       [](const ParticleConfig& c) { return float(c.blendDestination); }, 0x0303,
       "blendFuncDestination"},
      {"number for a name", "textureFileName", "<integer>5</integer>",
       [](const ParticleConfig& c) { return float(c.textureFileName.size()); }, 0,
       "textureFileName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ParticleConfig config = parse(only(c.key, c.element), &error);
    ASSERT_TRUE(config.valid);
    EXPECT_FLOAT_EQ(c.get(config), c.expected);
    // Only a part of the message is pinned, so its wording can change around the key or the
    // phrase.
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

TEST(ParticleConfigParse, UnusableFilesGiveTheEmptyConfig) {
  std::string full = Plist().integer("maxParticles", 80).text();
  // The binary case passes its length of 16 because it contains zero bytes, at which a plain C
  // string would end. The last case loses just three characters, after the key and its value, and
  // must still be refused as a whole.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "maxParticles = 80"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"wrong root", "<dict><key>maxParticles</key><integer>80</integer></dict>"},
      {"empty plist", "<plist version=\"1.0\"/>"},
      {"array in plist", "<plist><array><integer>80</integer></array></plist>"},
      {"unclosed", "<plist><dict><key>maxParticles</key><integer>80</integer>"},
      {"truncated", full.substr(0, full.size() / 2)},
      {"truncated at the end", full.substr(0, full.size() - 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ParticleConfig config = parse(c.text, &error);
    EXPECT_FALSE(config.valid);
    // Several of these texts name 80 particles in readable form; the 0 shows that nothing read
    // before the error is kept.
    EXPECT_EQ(config.maxParticles, 0);
    EXPECT_FALSE(error.empty());
  }
}

TEST(ParticleConfigParse, OddDictionariesKeepTheGoodKeys) {
  // The parser has to find its step again after each slip. The key speed is followed by another
  // key, so speed is reported and particleLifespan is read as a key of its own with the value 3.
  // The last key meets the end of the dictionary.
  const std::string text =
      "<plist><dict>"
      "<real>1</real>"  // a value without its key
      "<key>maxParticles</key><integer>12</integer>"
      "<key>speed</key>"  // a key without its value
      "<key>particleLifespan</key><real>3</real>"
      "<!-- a comment --><key>angle</key><real>45</real>"
      "<key>dangling</key>"
      "</dict></plist>";
  std::string error;
  ParticleConfig c = parse(text, &error);
  ASSERT_TRUE(c.valid);
  EXPECT_EQ(c.maxParticles, 12);
  EXPECT_FLOAT_EQ(c.life, 3);
  EXPECT_FLOAT_EQ(c.angle, 45);
  // A key without a value leaves its field at the default.
  EXPECT_FLOAT_EQ(c.speed, 0);
  EXPECT_NE(error.find("speed: no value"), std::string::npos) << error;
  EXPECT_NE(error.find("dangling: no value"), std::string::npos) << error;
  EXPECT_NE(error.find("where a <key> belongs"), std::string::npos) << error;
}

TEST(ParticleConfigParse, ProblemReportStaysShort) {
  std::string text = "<plist><dict>";
  // Repeating one key is enough, since each bad value adds its own problem.
  for (int i = 0; i < 200; ++i)
    text += "<key>speed</key><string>" + std::string(300, 'x') + "</string>";
  text += "</dict></plist>";
  std::string error;
  ParticleConfig c = parse(text, &error);
  EXPECT_TRUE(c.valid);
  // 200 problems less the 194 summed up here leave six that are written out.
  EXPECT_NE(error.find("and 194 more"), std::string::npos) << error;
  // Six values of 300 characters would already make 1800, so the report must also shorten the text
  // it quotes.
  EXPECT_LT(error.size(), 1000u);
}

TEST(ParticleConfigParse, LastOfRepeatedKeysWins) {
  ParticleConfig c = parse(
      "<plist><dict><key>speed</key><real>1</real><key>speed</key><real>2</real></dict></plist>");
  EXPECT_FLOAT_EQ(c.speed, 2);
}

TEST(ParticleConfigEmbeddedImage, DecodesEveryEncoding) {
  const std::vector<uint8_t> png = smallPng();
  // In zlib's window bits 15 is the largest window with a zlib wrapper, and adding 16 asks for a
  // gzip wrapper instead.
  std::string wrapped = base64(deflateBytes(png, 15 + 16));
  // Breaks the text into lines of 64 characters. The step is 65 because each inserted line break
  // pushes the rest along by one: the breaks land at 64, 129, 194 and so on.
  for (size_t i = 64; i < wrapped.size(); i += 65) wrapped.insert(i, "\n");
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"gzip", base64(deflateBytes(png, 15 + 16))},
      {"zlib", base64(deflateBytes(png, 15))},
      {"plain PNG", base64(png)},
      {"gzip in lines", wrapped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ParticleConfig config =
        parse(only("textureImageData", "<string>" + c.text + "</string>"), &error);
    ASSERT_TRUE(config.valid);
    EXPECT_EQ(error, "");
    // The config holds the image still encoded as a PNG file, with only the base64 and the
    // compression taken off.
    EXPECT_EQ(config.textureImage, png);
  }
}

TEST(ParticleConfigEmbeddedImage, BrokenDataIsReportedAndDropped) {
  const std::vector<uint8_t> png = smallPng();
  std::vector<uint8_t> gz = deflateBytes(png, 15 + 16);
  std::vector<uint8_t> truncated(gz.begin(), gz.begin() + long(gz.size() / 2));
  std::vector<uint8_t> corrupt = gz;
  // Starts behind the ten-byte gzip header and stops before the eight-byte trailer, so the data is
  // still recognised as gzip and fails only while inflating. The XOR value is not zero, so every
  // byte in the range changes.
  for (size_t i = 12; i < corrupt.size() - 8; ++i) corrupt[i] ^= 0x5a;
  const std::string text = "just some text, compressed";
  const std::vector<uint8_t> notPng(text.begin(), text.end());
  // The not compressed case is bare text, where only the key is expected in the report; the same
  // text inside a zlib wrapper inflates well and then fails as not a PNG. The last case is a
  // single byte over the limit, and its zeros pack down to a small input.
  const struct {
    const char* name;
    std::string data;
    const char* problem;
  } cases[] = {
      {"not base64", "H4sI*AAA!!", "not base64"},
      {"truncated", base64(truncated), "truncated"},
      {"corrupt", base64(corrupt), "corrupt"},
      {"not compressed", base64(notPng), "textureImageData"},
      {"not a PNG", base64(deflateBytes(notPng, 15)), "not a PNG"},
      {"too large when inflated",
       base64(deflateBytes(std::vector<uint8_t>(kMaxEmbeddedImageBytes + 1, 0), 15 + 16)),
       "too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    ParticleConfig config =
        parse(only("textureImageData", "<string>" + c.data + "</string>"), &error);
    // A bad image does not spoil the rest of the description; only the image is left out.
    ASSERT_TRUE(config.valid);
    EXPECT_TRUE(config.textureImage.empty());
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

TEST(ParticleBase64, DecodesStandardAlphabet) {
  // Padding may be missing and white space is skipped, but nothing may follow the padding. A
  // single character left over holds six bits, too few for a byte, so T and TWFuT are refused. The
  // minus sign belongs to the URL variant of the alphabet. Empty input gives an empty result, not
  // a failure.
  const struct {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"", ""},
      {"TWFu", "Man"},
      {"TWE=", "Ma"},
      {"TWE", "Ma"},
      {"TQ==", "M"},
      {"TQ", "M"},
      {" TW\r\nFu\t", "Man"},
      {"+/+/", "\xfb\xff\xbf"},
      {"T", std::nullopt},
      {"TWFuT", std::nullopt},
      {"TQ==TWFu", std::nullopt},
      {"TW*u", std::nullopt},
      {"TW-u", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::optional<std::vector<uint8_t>> got = decodeBase64(c.in);
    // Fatal, because the comparison below reads the expected text, which must exist whenever a
    // result does.
    ASSERT_EQ(got.has_value(), c.out.has_value());
    if (got) {
      EXPECT_EQ(std::string(got->begin(), got->end()), *c.out);
    }
  }
}

TEST(ParticleInflate, LimitsTheOutputExactly) {
  const std::vector<uint8_t> data(100000, 7);
  // Runs once with the zlib and once with the gzip wrapper; inflateAuto is not told which one it
  // gets.
  for (int windowBits : {15, 15 + 16}) {
    SCOPED_TRACE(windowBits);
    std::vector<uint8_t> packed = deflateBytes(data, windowBits);
    std::optional<std::vector<uint8_t>> fits =
        inflateAuto(packed.data(), packed.size(), data.size());
    ASSERT_TRUE(fits);
    EXPECT_EQ(*fits, data);
    std::string error;
    EXPECT_FALSE(inflateAuto(packed.data(), packed.size(), data.size() - 1, &error));
    EXPECT_NE(error.find("too large"), std::string::npos);
    // Input of length zero is a failure too, not an empty result.
    EXPECT_FALSE(inflateAuto(packed.data(), 0, data.size()));
    // Five bytes reach past the four-byte zlib trailer into the data, but only into the eight-byte
    // gzip trailer. So a gzip stream whose data is complete still counts as truncated when its
    // trailer is cut.
    EXPECT_FALSE(inflateAuto(packed.data(), packed.size() - 5, data.size(), &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
  }
}

}  // namespace
