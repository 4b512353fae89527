/*
 * Turns the bytes of a property-list file into a ParticleConfig, repairing bad values instead of
 * giving up on them. parseParticleConfig walks the <dict> as key/value pairs and hands each pair
 * to applyValue, which writes one field or, for the embedded image, sets its text aside. Once all
 * pairs are read come the checks on whole fields and then the image, which goes through base64, an
 * optional inflate and a PNG check. One Problems object is passed through these steps and becomes
 * the error text at the end; only a file without a usable <plist><dict> yields valid == false.
 */
#include "engine/particles/particle_config.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/float_text.h"
#include "engine/particles/xml_document.h"
#include "engine/texture/png.h"

namespace engine {
namespace {

// What was wrong with a file, kept short: the first few problems and how many more there were.
class Problems {
 public:
  // Texts beyond the first kShown are dropped but still counted, so a badly broken file cannot
  // make the report grow without bound.
  void add(std::string text) {
    if (shown_.size() < kShown) shown_.push_back(std::move(text));
    ++total_;
  }
  std::string join() const {
    std::string out;
    for (const std::string& s : shown_) {
      if (!out.empty()) out += "; ";
      out += s;
    }
    // With 9 problems, six are listed and the line ends in "; and 3 more".
    if (total_ > shown_.size()) out += "; and " + std::to_string(total_ - shown_.size()) + " more";
    return out;
  }

 private:
  static constexpr size_t kShown = 6;
  std::vector<std::string> shown_;
  size_t total_ = 0;
};

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Keys and values are cut when quoted in a problem line.
std::string quoted(std::string_view s) {
  constexpr size_t kLimit = 40;
  std::string out(s.substr(0, kLimit));
  // Control characters such as line breaks would split the one-line report. The cast keeps bytes
  // from 0x80 up, as in UTF-8 text, from comparing as negative and being replaced.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  if (s.size() > kLimit) out += "...";
  return out;
}

// OutOfRange is kept apart from NotANumber because numberValue treats them differently: the first
// becomes 0, the second leaves the field alone.
enum class NumberError { None, NotANumber, OutOfRange };

// The whole of `text` (surrounding whitespace aside) as a number.
double parseNumber(std::string_view text, NumberError& error) {
  text = trim(text);
  // "+0.5" reaches fromChars as "0.5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, ec] = engine::fromChars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    error = NumberError::OutOfRange;
    return 0;
  }
  // Parsing must consume the text to its end, so "12px" is refused rather than read as 12. Empty
  // text is refused as well.
  error = (ec != std::errc() || end != text.data() + text.size() || text.empty())
              ? NumberError::NotANumber
              : NumberError::None;
  return error == NumberError::None ? value : 0;
}

// The numeric value of a <real>, <integer>, <string>, <true/> or <false/> element.
std::optional<double> numberValue(const XmlElement& value, std::string_view key,
                                  Problems& problems) {
  std::string_view type = value.name;
  // For <true/> and <false/> the element name is the value; their text is not looked at.
  if (type == "true") return 1.0;
  if (type == "false") return 0.0;
  if (type != "real" && type != "integer" && type != "string") {
    problems.add(quoted(key) + ": a <" + quoted(type) + "> where a number belongs");
    // nullopt tells the caller to write nothing, so the field keeps the value it had, normally its
    // default from ParticleConfig.
    return std::nullopt;
  }
  NumberError err;
  double v = parseNumber(value.text, err);
  if (err == NumberError::NotANumber) {
    problems.add(quoted(key) + ": '" + quoted(value.text) + "' is not a number");
    return std::nullopt;
  }
  if (err == NumberError::OutOfRange) {
    problems.add(quoted(key) + ": out of range, taken as 0");
    return 0.0;
  }
  return v;
}

// Both limits are tested on the double, before the cast, because converting a double beyond
// float's range is undefined. The finite test comes first: infinity would otherwise pass as merely
// too large and be limited instead of zeroed.
float clampedFloat(double v, std::string_view key, Problems& problems) {
  if (!std::isfinite(v)) {
    problems.add(quoted(key) + ": not a finite number, taken as 0");
    return 0;
  }
  if (std::fabs(v) > kMaxParticleMagnitude) {
    problems.add(quoted(key) + ": too large, limited");
    return v < 0 ? -kMaxParticleMagnitude : kMaxParticleMagnitude;
  }
  return static_cast<float>(v);
}

// Accepts whole numbers only: 770 (0x0302) passes, 770.5 fails the floor test and 777 (0x0309)
// lies outside the ranges. The negated comparison also turns NaN away, which must happen before
// the cast to uint32_t.
bool isBlendFactor(double v) {
  if (!(v >= 0 && v <= 0x8004) || v != std::floor(v)) return false;
  const auto f = static_cast<uint32_t>(v);
  return f == 0 || f == 1 || (f >= 0x0300 && f <= 0x0308) || (f >= 0x8001 && f <= 0x8004);
}

using FloatField = float& (*)(ParticleConfig&);
// Ties a key in the file to the field it sets. The function returns a reference, so a single loop
// in applyValue can write any of the fields; a new float parameter needs just another row in
// kFloatKeys. Two rows may share a field, as both spellings of the finish size variance do, and
// then the later entry in the file wins.
struct FloatKey {
  const char* name;
  FloatField field;
};

// clang-format off
const FloatKey kFloatKeys[] = {
    {"duration", [](ParticleConfig& c) -> float& { return c.duration; }},
    {"angle", [](ParticleConfig& c) -> float& { return c.angle; }},
    {"angleVariance", [](ParticleConfig& c) -> float& { return c.angleVariance; }},
    {"speed", [](ParticleConfig& c) -> float& { return c.speed; }},
    {"speedVariance", [](ParticleConfig& c) -> float& { return c.speedVariance; }},
    {"gravityx", [](ParticleConfig& c) -> float& { return c.gravity.x; }},
    {"gravityy", [](ParticleConfig& c) -> float& { return c.gravity.y; }},
    {"radialAcceleration", [](ParticleConfig& c) -> float& { return c.radialAccel; }},
    {"radialAccelVariance", [](ParticleConfig& c) -> float& { return c.radialAccelVariance; }},
    {"tangentialAcceleration", [](ParticleConfig& c) -> float& { return c.tangentialAccel; }},
    {"tangentialAccelVariance", [](ParticleConfig& c) -> float& { return c.tangentialAccelVariance; }},
    {"sourcePositionx", [](ParticleConfig& c) -> float& { return c.sourcePosition.x; }},
    {"sourcePositiony", [](ParticleConfig& c) -> float& { return c.sourcePosition.y; }},
    {"sourcePositionVariancex", [](ParticleConfig& c) -> float& { return c.sourcePositionVariance.x; }},
    {"sourcePositionVariancey", [](ParticleConfig& c) -> float& { return c.sourcePositionVariance.y; }},
    {"particleLifespan", [](ParticleConfig& c) -> float& { return c.life; }},
    {"particleLifespanVariance", [](ParticleConfig& c) -> float& { return c.lifeVariance; }},
    {"startParticleSize", [](ParticleConfig& c) -> float& { return c.startSize; }},
    {"startParticleSizeVariance", [](ParticleConfig& c) -> float& { return c.startSizeVariance; }},
    {"finishParticleSize", [](ParticleConfig& c) -> float& { return c.endSize; }},
    {"FinishParticleSizeVariance", [](ParticleConfig& c) -> float& { return c.endSizeVariance; }},
    {"finishParticleSizeVariance", [](ParticleConfig& c) -> float& { return c.endSizeVariance; }},
    {"rotationStart", [](ParticleConfig& c) -> float& { return c.startSpin; }},
    {"rotationStartVariance", [](ParticleConfig& c) -> float& { return c.startSpinVariance; }},
    {"rotationEnd", [](ParticleConfig& c) -> float& { return c.endSpin; }},
    {"rotationEndVariance", [](ParticleConfig& c) -> float& { return c.endSpinVariance; }},
    {"startColorRed", [](ParticleConfig& c) -> float& { return c.startColor.r; }},
    {"startColorGreen", [](ParticleConfig& c) -> float& { return c.startColor.g; }},
    {"startColorBlue", [](ParticleConfig& c) -> float& { return c.startColor.b; }},
    {"startColorAlpha", [](ParticleConfig& c) -> float& { return c.startColor.a; }},
    {"startColorVarianceRed", [](ParticleConfig& c) -> float& { return c.startColorVariance.r; }},
    {"startColorVarianceGreen", [](ParticleConfig& c) -> float& { return c.startColorVariance.g; }},
    {"startColorVarianceBlue", [](ParticleConfig& c) -> float& { return c.startColorVariance.b; }},
    {"startColorVarianceAlpha", [](ParticleConfig& c) -> float& { return c.startColorVariance.a; }},
    {"finishColorRed", [](ParticleConfig& c) -> float& { return c.endColor.r; }},
    {"finishColorGreen", [](ParticleConfig& c) -> float& { return c.endColor.g; }},
    {"finishColorBlue", [](ParticleConfig& c) -> float& { return c.endColor.b; }},
    {"finishColorAlpha", [](ParticleConfig& c) -> float& { return c.endColor.a; }},
    {"finishColorVarianceRed", [](ParticleConfig& c) -> float& { return c.endColorVariance.r; }},
    {"finishColorVarianceGreen", [](ParticleConfig& c) -> float& { return c.endColorVariance.g; }},
    {"finishColorVarianceBlue", [](ParticleConfig& c) -> float& { return c.endColorVariance.b; }},
    {"finishColorVarianceAlpha", [](ParticleConfig& c) -> float& { return c.endColorVariance.a; }},
    {"maxRadius", [](ParticleConfig& c) -> float& { return c.maxRadius; }},
    {"maxRadiusVariance", [](ParticleConfig& c) -> float& { return c.maxRadiusVariance; }},
    {"minRadius", [](ParticleConfig& c) -> float& { return c.minRadius; }},
    {"rotatePerSecond", [](ParticleConfig& c) -> float& { return c.rotatePerSecond; }},
    {"rotatePerSecondVariance", [](ParticleConfig& c) -> float& { return c.rotatePerSecondVariance; }},
};
// clang-format on

void applyValue(ParticleConfig& c, std::string_view key, const XmlElement& value,
                std::string& imageText, Problems& problems) {
  // The texture keys are handled before the numeric ones since their values are text. Only the
  // image may also come as <data>. Its text is just stored here, so when the key is repeated only
  // the last one gets decoded.
  if (key == "textureFileName" || key == "textureImageData") {
    std::string_view type = value.name;
    bool text = type == "string" || (key == "textureImageData" && type == "data");
    if (!text) {
      problems.add(std::string(key) + ": a <" + quoted(type) + "> where a string belongs");
      return;
    }
    if (key == "textureFileName")
      c.textureFileName = trim(value.text);
    else
      imageText = value.text;
    return;
  }
  // Names must match exactly, including case.
  for (const FloatKey& k : kFloatKeys) {
    if (key != k.name) continue;
    if (std::optional<double> v = numberValue(value, key, problems))
      k.field(c) = clampedFloat(*v, key, problems);
    return;
  }
  if (key == "maxParticles") {
    std::optional<double> v = numberValue(value, key, problems);
    if (!v) return;
    // The range is settled before the cast to int, which would be undefined for NaN or huge
    // values. Fractions are cut off: 12.9 gives 12.
    if (!std::isfinite(*v) || *v < 0) {
      problems.add("maxParticles: not a count, taken as 0");
      c.maxParticles = 0;
    } else if (*v > kMaxParticleCount) {
      problems.add("maxParticles: more than " + std::to_string(kMaxParticleCount) + ", limited");
      c.maxParticles = kMaxParticleCount;
    } else {
      c.maxParticles = static_cast<int>(*v);
    }
  } else if (key == "emitterType") {
    std::optional<double> v = numberValue(value, key, problems);
    if (!v) return;
    // Compared as a double, so 0.5 is reported and not silently truncated to gravity mode.
    if (*v == 0 || *v == 1) {
      c.emitterMode = *v == 0 ? EmitterMode::Gravity : EmitterMode::Radius;
    } else {
      problems.add("emitterType: neither 0 nor 1, gravity mode used");
      c.emitterMode = EmitterMode::Gravity;
    }
  } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
    std::optional<double> v = numberValue(value, key, problems);
    if (!v) return;
    if (!isBlendFactor(*v)) {
      problems.add(std::string(key) + ": not a GL blend factor, the default used");
      return;
    }
    (key == "blendFuncSource" ? c.blendSource : c.blendDestination) = static_cast<uint32_t>(*v);
  }
  // Other keys (editor settings such as configName) do not concern the engine.
}

// Each failure here is reported and leaves c.textureImage empty, while c.valid stays true: the
// rest of the description remains usable without its image.
void decodeEmbeddedImage(ParticleConfig& c, std::string_view text, Problems& problems) {
  if (trim(text).empty()) return;
  std::optional<std::vector<uint8_t>> raw = decodeBase64(text);
  if (!raw) {
    problems.add("textureImageData: not base64");
    return;
  }
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> png;
  // The size test keeps memcmp inside the buffer. Data without the PNG signature is taken to be
  // compressed.
  if (raw->size() >= 8 && std::memcmp(raw->data(), kPngSignature, 8) == 0) {
    png = std::move(*raw);
  } else {
    std::string why;
    std::optional<std::vector<uint8_t>> inflated =
        inflateAuto(raw->data(), raw->size(), kMaxEmbeddedImageBytes, &why);
    if (!inflated) {
      problems.add("textureImageData: " + why);
      return;
    }
    png = std::move(*inflated);
  }
  // Checked for both branches, because inflating successfully says nothing about what the bytes
  // are.
  if (!pngSize(png.data(), png.size())) {
    problems.add("textureImageData: not a PNG image");
    return;
  }
  c.textureImage = std::move(png);
}

// Discards whatever was gathered so far: the caller gets a default config, whose valid is false.
ParticleConfig invalid(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return ParticleConfig{};
}

}  // namespace

// 200 particles living 0.9 s give about 222 per second, the rate that keeps the count steady at
// its maximum. The test avoids dividing by a zero life.
float ParticleConfig::emissionRate() const {
  return life > 0 ? float(maxParticles) / life : 0.0f;
}

// The finite test has to come first, as std::clamp would hand NaN back unchanged. Unlike
// clampedFloat, this reports nothing.
float sanitizeParticleValue(float v) {
  if (!std::isfinite(v)) return 0;
  return std::clamp(v, -kMaxParticleMagnitude, kMaxParticleMagnitude);
}

ParticleConfig parseParticleConfig(const uint8_t* data, size_t size, std::string* error) {
  if (error) error->clear();
  if (!data || size == 0) return invalid(error, "empty file");

  // <plist> <dict> <key/> <value/> ... </dict> </plist>: three levels are all that is read.
  std::string why;
  std::optional<XmlElement> root = parseXmlDocument(data, size, 3, &why);
  if (!root) return invalid(error, "not XML: " + why);
  if (root->name != "plist")
    return invalid(error, "the root element is <" + quoted(root->name) + ">, not <plist>");
  // Only the first child of the <plist> is considered; anything after it is ignored. The empty
  // test guards front().
  if (root->children.empty() || root->children.front().name != "dict")
    return invalid(error, "no <dict> in the <plist>");
  const std::vector<XmlElement>& entries = root->children.front().children;

  ParticleConfig c;
  // From here on the file counts as usable; bad entries are reported but do not reset this.
  c.valid = true;
  Problems problems;
  std::string imageText;
  // The step depends on what is found: two elements for a pair, one for a stray element or a key
  // without a value. In <key>a</key><key>b</key><real>1</real>, a is reported as having no value
  // and b still gets 1.
  for (size_t i = 0; i < entries.size();) {
    const XmlElement& n = entries[i];
    if (n.name != "key") {
      problems.add("a <" + quoted(n.name) + "> where a <key> belongs");
      ++i;
      continue;
    }
    std::string_view key = trim(n.text);
    if (i + 1 == entries.size() || entries[i + 1].name == "key") {
      problems.add(quoted(key) + ": no value");
      ++i;
      continue;
    }
    applyValue(c, key, entries[i + 1], imageText, problems);
    i += 2;
  }
  // Checked after the loop, since clampedFloat lets negative values through and a repeated key may
  // overwrite the field.
  if (c.life < 0) {
    problems.add("particleLifespan: negative, taken as 0");
    c.life = 0;
  }
  // Any negative duration, say -5, becomes the one constant for endless emission. This is a legal
  // setting, so it is not reported.
  if (c.duration < 0) c.duration = kParticleDurationInfinity;
  decodeEmbeddedImage(c, imageText, problems);
  if (error) *error = problems.join();
  return c;
}

// Collects six bits per character and emits three bytes for every four characters. "TWFu" has the
// values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  std::vector<uint8_t> out;
  // Rounded up to cover an unpadded last group, so the push_backs below do not reallocate.
  out.reserve(text.size() / 4 * 3 + 3);
  uint32_t bits = 0;
  int count = 0;  // characters in the current group of four
  bool padding = false;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
    // Padding is neither required nor counted; it only closes the data, after which just
    // whitespace and more '=' may follow.
    if (ch == '=') {
      padding = true;
      continue;
    }
    int v;
    if (ch >= 'A' && ch <= 'Z')
      v = ch - 'A';
    else if (ch >= 'a' && ch <= 'z')
      v = ch - 'a' + 26;
    else if (ch >= '0' && ch <= '9')
      v = ch - '0' + 52;
    else if (ch == '+')
      v = 62;
    else if (ch == '/')
      v = 63;
    else
      return std::nullopt;
    if (padding) return std::nullopt;  // data after the padding
    bits = (bits << 6) | uint32_t(v);
    if (++count == 4) {
      // The cast keeps the low eight bits, so each shift picks one byte out of the 24.
      out.push_back(uint8_t(bits >> 16));
      out.push_back(uint8_t(bits >> 8));
      out.push_back(uint8_t(bits));
      bits = 0;
      count = 0;
    }
  }
  // A lone character carries six bits, too few for a byte.
  if (count == 1) return std::nullopt;
  // Two characters hold 12 bits: one byte and four spare bits, which are dropped. "TQ" gives 1232,
  // and 1232 >> 4 is 77, 'M'.
  if (count == 2) out.push_back(uint8_t(bits >> 4));
  if (count == 3) {
    // Three characters hold 18 bits: two bytes and two spare bits. "TWE" gives 77 and 97, "Ma".
    out.push_back(uint8_t(bits >> 10));
    out.push_back(uint8_t(bits >> 2));
  }
  return out;
}

}  // namespace engine
