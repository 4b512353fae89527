// Particle emitter descriptions: the common XML property-list format of particle editors.
//
//   <plist version="1.0"><dict>
//     <key>maxParticles</key><integer>200</integer>
//     <key>particleLifespan</key><real>0.9</real>
//     <key>textureFileName</key><string>star.png</string>
//     ...
//   </dict></plist>
//
// Values may be <real>, <integer>, <true/>/<false/> or a <string> holding a number. Keys this
// engine does not know are ignored. A missing key takes 0, except duration (-1: endless),
// finishParticleSize (-1: the start size), the start and finish colours (opaque white) and the
// blend factors (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
//
// textureImageData, when present, is the particle image itself: base64 text of a PNG file that is
// usually gzip- or zlib-compressed (either is detected; an uncompressed PNG is taken as it is).
//
// Parsing never fails hard on values: NaN and infinite numbers become 0, magnitudes are limited to
// kMaxParticleMagnitude, maxParticles to 0..kMaxParticleCount and negative lifespans to 0; each
// such repair is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

constexpr int kMaxParticleCount = 10000;
constexpr float kMaxParticleMagnitude = 1.0e6f;
// Inflated embedded images larger than this are refused.
constexpr size_t kMaxEmbeddedImageBytes = size_t(16) << 20;

constexpr float kParticleDurationInfinity = -1.0f;
constexpr float kParticleStartSizeEqualToEndSize = -1.0f;

enum class EmitterMode { Gravity = 0, Radius = 1 };

struct ParticleConfig {
  // False when the file could not be used at all; the config is then the empty one (no particles).
  bool valid = false;

  int maxParticles = 0;
  float duration = kParticleDurationInfinity;  // seconds of emission; negative: endless
  EmitterMode emitterMode = EmitterMode::Gravity;

  // Direction of emission in degrees, counter-clockwise from +x (90 is up).
  float angle = 0, angleVariance = 0;
  // Emitter position in the editor (becomes the node's initial position) and the spread of
  // emission points around the node's origin.
  Vec2 sourcePosition, sourcePositionVariance;
  float life = 0, lifeVariance = 0;  // seconds
  float startSize = 0, startSizeVariance = 0;
  float endSize = kParticleStartSizeEqualToEndSize, endSizeVariance = 0;
  // Spin of each particle in degrees, clockwise.
  float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
  // GL blend factors as written in the file (for straight-alpha images); see ParticleSystem for
  // how they are drawn with premultiplied textures.
  uint32_t blendSource = 0x0302, blendDestination = 0x0303;

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAccel = 0, radialAccelVariance = 0;
  float tangentialAccel = 0, tangentialAccelVariance = 0;

  // Radius mode: particles circle the emission point, the radius going from maxRadius (with its
  // variance) to minRadius over their life, turning rotatePerSecond degrees per second.
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;

  std::string textureFileName;
  // The embedded PNG file (already base64-decoded and inflated); empty when there is none or it
  // could not be decoded.
  std::vector<uint8_t> textureImage;

  // particles per second = maxParticles / life (0 when life is 0).
  float emissionRate() const;
};

// Parses a description file. On a file that cannot be used (not XML, no <plist><dict>) the result
// has valid == false. `error`, when given, receives a one-line account of what was wrong or
// repaired (empty for a clean file).
ParticleConfig parseParticleConfig(const uint8_t* data, size_t size, std::string* error);

// Base64 (standard alphabet; whitespace ignored, '=' padding optional). nullopt on any other
// character or a truncated final group.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

// Inflates a gzip or zlib stream (detected from its header) whose output is at most `maxOutput`
// bytes. nullopt (with `error`) on corrupt, truncated or oversized data. zlib does it on the native
// platforms (inflate_zlib.cpp), the web platform its own.
std::optional<std::vector<uint8_t>> inflateAuto(const uint8_t* data, size_t size, size_t maxOutput,
                                                std::string* error = nullptr);

// Clamps a parameter value: NaN and infinity give 0, magnitudes are limited to
// kMaxParticleMagnitude.
float sanitizeParticleValue(float v);

}  // namespace engine
