/*
 * Builds the XML text of a particle emitter from numeric settings. A preset fills in a complete
 * table of values, the overrides of the row replace some of them, and the result is checked before
 * it is written. The key list sets the order of output and also decides which names an override
 * may use. An embedded texture passes through gzip and then base64 to become text inside the XML.
 */
#include "assets/generator/particles.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace assetgen {
namespace {

using Values = std::map<std::string, double>;

// Keys in this set are written as integer elements, and the other numeric keys as real.
const std::set<std::string>& integerKeys() {
  static const std::set<std::string> keys{"maxParticles", "emitterType", "blendFuncSource",
                                          "blendFuncDestination"};
  return keys;
}

// Blend factors by their OpenGL numbers.
constexpr double kSrcAlpha = 770, kOneMinusSrcAlpha = 771, kOne = 1;

// Gives every numeric key a value, which matters because particleValues accepts an override only
// if its key is already in this table. The two texture keys are left out, so they cannot be
// overridden as numbers.
Values base() {
  Values v;
  for (const std::string& key : particleKeys()) {
    if (key != "textureFileName" && key != "textureImageData") v[key] = 0;
  }
  v["duration"] = -1;
  v["finishParticleSize"] = -1;
  v["blendFuncSource"] = kSrcAlpha;
  v["blendFuncDestination"] = kOneMinusSrcAlpha;
  // Particles start as opaque white. finishColorAlpha is not in the list and stays 0, so a preset
  // that sets no colours would fade out.
  for (const char* c : {"startColorRed", "startColorGreen", "startColorBlue", "startColorAlpha",
                        "finishColorRed", "finishColorGreen", "finishColorBlue"}) {
    v[c] = 1;
  }
  return v;
}

// Start colour first, then finish colour, each as red, green, blue and alpha. The colour variances
// are not touched and keep the zeros from base().
void colours(Values& v, double r, double g, double b, double a, double fr, double fg, double fb,
             double fa) {
  v["startColorRed"] = r, v["startColorGreen"] = g, v["startColorBlue"] = b,
  v["startColorAlpha"] = a;
  v["finishColorRed"] = fr, v["finishColorGreen"] = fg, v["finishColorBlue"] = fb;
  v["finishColorAlpha"] = fa;
}

// Each branch names only what differs from base(), so a key missing from a branch has its default
// from there. An unknown name throws.
Values preset(const std::string& name) {
  Values v = base();
  if (name == "burst") {
    // The small success burst: a puff of warm stars thrown out in every direction.
    v["maxParticles"] = 200, v["duration"] = 0.15;
    // 90 plus or minus 180 degrees covers the full circle, from -90 to 270. Speeds run from 100 to
    // 220.
    v["angle"] = 90, v["angleVariance"] = 180, v["speed"] = 160, v["speedVariance"] = 60;
    // Positive y points up in these presets, so a negative value pulls the stars down.
    v["gravityy"] = -200;
    // Lifespans run from 0.6 to 1.2 seconds. With 0.15 seconds of emission, the last star is gone
    // after about 1.35 seconds.
    v["particleLifespan"] = 0.9, v["particleLifespanVariance"] = 0.3;
    v["startParticleSize"] = 26, v["startParticleSizeVariance"] = 10;
    v["finishParticleSize"] = 6, v["FinishParticleSizeVariance"] = 2;
    v["rotationStartVariance"] = 180, v["rotationEnd"] = 360, v["rotationEndVariance"] = 180;
    colours(v, 1, 0.85, 0.35, 1, 1, 0.6, 0.8, 0);
    v["startColorVarianceRed"] = 0.1, v["startColorVarianceGreen"] = 0.15;
    v["startColorVarianceBlue"] = 0.3;
    // A destination factor of one makes the blending additive: overlapping stars brighten each
    // other instead of covering each other.
    v["blendFuncDestination"] = kOne;
  } else if (name == "sparkle") {
    // The completion shower: many coloured stars falling from the top of the screen.
    v["maxParticles"] = 600, v["duration"] = 0.25;
    // 270 degrees is straight down, and the variance opens a fan from 200 to 340 degrees. Gravity
    // then speeds up the fall.
    v["angle"] = 270, v["angleVariance"] = 70, v["speed"] = 320, v["speedVariance"] = 120;
    v["gravityy"] = -250;
    // Spreads the starting points up to 200 units to either side of the emitter, so the shower is
    // a wide band and not a single point.
    v["sourcePositionVariancex"] = 200;
    v["particleLifespan"] = 1.1, v["particleLifespanVariance"] = 0.35;
    v["startParticleSize"] = 30, v["startParticleSizeVariance"] = 12;
    v["finishParticleSize"] = 14, v["FinishParticleSizeVariance"] = 4;
    v["rotationStartVariance"] = 180, v["rotationEnd"] = 540, v["rotationEndVariance"] = 180;
    colours(v, 0.9, 0.7, 0.5, 1, 1, 1, 1, 0);
    v["startColorVarianceRed"] = 0.1, v["startColorVarianceGreen"] = 0.3;
    v["startColorVarianceBlue"] = 0.5;
  } else if (name == "cloud") {
    // Endless slow clouds drifting to the left from the emitter.
    v["maxParticles"] = 6, v["duration"] = -1;
    // At speed 40 for 40 seconds an average cloud travels 1600 units. Changing either number
    // changes how far it gets before it disappears.
    v["angle"] = 180, v["speed"] = 40, v["speedVariance"] = 8;
    v["sourcePositionVariancey"] = 60;
    v["particleLifespan"] = 40, v["particleLifespanVariance"] = 4;
    v["startParticleSize"] = 96, v["startParticleSizeVariance"] = 24;
    // Alpha is 0.9 at both ends, so clouds do not fade. The finish size is not set in this branch
    // and keeps the -1 from base().
    colours(v, 1, 1, 1, 0.9, 1, 1, 1, 0.9);
  } else if (name == "smoke") {
    // Endless chimney smoke: grows and fades as it rises.
    v["maxParticles"] = 40, v["duration"] = -1;
    v["angle"] = 90, v["angleVariance"] = 15, v["speed"] = 28, v["speedVariance"] = 8;
    // A small sideways pull bends the plume to the right while it keeps rising.
    v["gravityx"] = 6, v["gravityy"] = 4;
    v["sourcePositionVariancex"] = 3;
    v["particleLifespan"] = 3, v["particleLifespanVariance"] = 0.8;
    v["startParticleSize"] = 12, v["startParticleSizeVariance"] = 4;
    // The size goes from 12 to 44 while alpha falls from 0.7 to 0, so the smoke thins out as it
    // spreads.
    v["finishParticleSize"] = 44, v["FinishParticleSizeVariance"] = 8;
    colours(v, 0.85, 0.85, 0.88, 0.7, 0.95, 0.95, 0.97, 0);
  } else if (name == "bubbles") {
    // A short fountain of soap bubbles.
    v["maxParticles"] = 30, v["duration"] = 1.2;
    // Directions from 40 to 140 degrees, an upward fan.
    v["angle"] = 90, v["angleVariance"] = 50, v["speed"] = 45, v["speedVariance"] = 15;
    v["gravityy"] = 20;
    v["sourcePositionVariancex"] = 30;
    v["particleLifespan"] = 1.4, v["particleLifespanVariance"] = 0.4;
    v["startParticleSize"] = 14, v["startParticleSizeVariance"] = 6;
    v["finishParticleSize"] = 20, v["FinishParticleSizeVariance"] = 4;
    colours(v, 0.9, 0.96, 1, 0.9, 1, 1, 1, 0);
  } else if (name == "shine") {
    // A short twinkle: stars spiralling in towards the point (radius mode).
    v["maxParticles"] = 24, v["duration"] = 0.4, v["emitterType"] = 1;
    v["angle"] = 90, v["angleVariance"] = 180;
    // Stars begin 30 to 50 units from the point and end on it, since minRadius is 0. Speed and
    // gravity stay at 0 in this preset.
    v["maxRadius"] = 40, v["maxRadiusVariance"] = 10, v["minRadius"] = 0;
    // At 90 degrees per second, a star living 0.9 seconds turns about 81 degrees on its way in.
    v["rotatePerSecond"] = 90, v["rotatePerSecondVariance"] = 30;
    v["particleLifespan"] = 0.9, v["particleLifespanVariance"] = 0.3;
    v["startParticleSize"] = 36, v["startParticleSizeVariance"] = 14;
    v["finishParticleSize"] = 4, v["FinishParticleSizeVariance"] = 2;
    v["rotationStartVariance"] = 90, v["rotationEnd"] = 180, v["rotationEndVariance"] = 90;
    colours(v, 1, 1, 0.85, 1, 1, 0.95, 0.7, 0);
    v["blendFuncDestination"] = kOne;
  } else {
    throw std::invalid_argument("unknown particle preset '" + name + "'");
  }
  return v;
}

// An integer key loses any fraction: an override of 200.9 is written as 200. Real values keep six
// significant digits, so 0.15 stays 0.15 and -200 is written without a decimal point.
std::string number(double value, bool integer) {
  char buffer[64];
  if (integer)
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  else
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

// The result is used as element text, not inside an attribute, so quotes need no escape.
std::string escapeXml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

// Spelling matters, including the capital F of FinishParticleSizeVariance: overrides are matched
// exactly, and the presets index their tables by the same strings. A misspelt key in a preset
// would be stored but never written, because output follows this list.
const std::vector<std::string>& particleKeys() {
  static const std::vector<std::string> keys{"maxParticles",
                                             "duration",
                                             "emitterType",
                                             "angle",
                                             "angleVariance",
                                             "speed",
                                             "speedVariance",
                                             "gravityx",
                                             "gravityy",
                                             "radialAcceleration",
                                             "radialAccelVariance",
                                             "tangentialAcceleration",
                                             "tangentialAccelVariance",
                                             "sourcePositionx",
                                             "sourcePositiony",
                                             "sourcePositionVariancex",
                                             "sourcePositionVariancey",
                                             "particleLifespan",
                                             "particleLifespanVariance",
                                             "startParticleSize",
                                             "startParticleSizeVariance",
                                             "finishParticleSize",
                                             "FinishParticleSizeVariance",
                                             "rotationStart",
                                             "rotationStartVariance",
                                             "rotationEnd",
                                             "rotationEndVariance",
                                             "startColorRed",
                                             "startColorGreen",
                                             "startColorBlue",
                                             "startColorAlpha",
                                             "startColorVarianceRed",
                                             "startColorVarianceGreen",
                                             "startColorVarianceBlue",
                                             "startColorVarianceAlpha",
                                             "finishColorRed",
                                             "finishColorGreen",
                                             "finishColorBlue",
                                             "finishColorAlpha",
                                             "finishColorVarianceRed",
                                             "finishColorVarianceGreen",
                                             "finishColorVarianceBlue",
                                             "finishColorVarianceAlpha",
                                             "blendFuncSource",
                                             "blendFuncDestination",
                                             "maxRadius",
                                             "maxRadiusVariance",
                                             "minRadius",
                                             "rotatePerSecond",
                                             "rotatePerSecondVariance",
                                             "textureFileName",
                                             "textureImageData"};
  return keys;
}

// Anything other than "0" counts as yes here. The strict check for 0 or 1 is in particleValues, so
// a row with embed=2 still fails when its plist is built.
bool particleEmbedsTexture(const ParticleSpec& spec) {
  auto it = spec.overrides.find("embed");
  return it != spec.overrides.end() && it->second != "0";
}

std::map<std::string, double> particleValues(const ParticleSpec& spec) {
  Values v = preset(spec.preset);
  for (const auto& [key, text] : spec.overrides) {
    // Handled before the key lookup because embed is a switch of the generator and not an emitter
    // value; it has no entry in the table and never reaches the file.
    if (key == "embed") {
      if (text != "0" && text != "1") throw std::invalid_argument("embed must be 0 or 1");
      continue;
    }
    if (!v.count(key)) throw std::invalid_argument("unknown particle key '" + key + "'");
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed. "1e3" gives 1000, while "12px" stops at the p and is
    // refused, as is an empty value.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
      throw std::invalid_argument("value of '" + key + "' is not a number: " + text);
    }
    v[key] = value;
  }
  // Checked after the overrides, since the limits apply to the final values. A row may lower
  // maxParticles to 1 but not to 0, and a lifespan of 0 is refused.
  if (v["maxParticles"] < 1) throw std::invalid_argument("maxParticles must be at least 1");
  if (v["particleLifespan"] <= 0) throw std::invalid_argument("particleLifespan must be positive");
  return v;
}

std::string particlePlist(const ParticleSpec& spec, const std::vector<uint8_t>& texturePng) {
  // Validation runs before any text is built, so a bad row throws and no partial plist is
  // returned.
  Values v = particleValues(spec);
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const std::string& key : particleKeys()) {
    if (key == "textureFileName") {
      out += "\t<key>textureFileName</key>\n\t<string>" + escapeXml(spec.texture) + "</string>\n";
    } else if (key == "textureImageData") {
      // Without a picture the key is left out altogether and the file only names its texture.
      if (!texturePng.empty()) {
        out +=
            "\t<key>textureImageData</key>\n\t<string>" + base64(gzip(texturePng)) + "</string>\n";
      }
    } else {
      bool integer = integerKeys().count(key) != 0;
      out += "\t<key>" + key + "</key>\n\t<" + (integer ? "integer" : "real") + ">" +
             number(v[key], integer) + "</" + (integer ? "integer" : "real") + ">\n";
    }
  }
  out += "</dict>\n</plist>\n";
  return out;
}

// Three bytes form a 24-bit number that is cut into four groups of six bits. A short last group is
// padded: the single byte 0x4D gives the indexes 19 and 16 and then two padding signs, so the
// result is "TQ==".
std::string base64(const std::vector<uint8_t>& data) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    uint32_t n = static_cast<uint32_t>(data[i]) << 16;
    if (i + 1 < data.size()) n |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (i + 2 < data.size()) n |= data[i + 2];
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < data.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < data.size() ? table[n & 63] : '=';
  }
  return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
  z_stream z{};
  // Level 9 with the largest window, 15 bits. Adding 16 asks zlib for a gzip wrapper instead of
  // its own.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  gz_header header{};
  header.time = 0;
  header.os = 255;  // unknown: the same bytes on every system
  // Must come after deflateInit2 and before the first deflate call. zlib keeps the pointer, so
  // header has to stay alive until the compression is done.
  deflateSetHeader(&z, &header);
  // All output is produced by a single deflate call, so the buffer must hold the worst case from
  // the start.
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 64);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  // Cuts the buffer from the worst case to the bytes really written.
  out.resize(z.total_out);
  // Runs before the result is tested, so the zlib state is released on the failing path too.
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip compression failed");
  return out;
}

}  // namespace assetgen
