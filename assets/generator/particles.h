// Particle description files: XML property lists in the common emitter format, built from a
// preset (burst, sparkle, cloud, smoke, bubbles, shine) and the row's key=value overrides.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/generator/manifest.h"

namespace assetgen {

// Every key the engine's loader reads, in the order they are written.
const std::vector<std::string>& particleKeys();

// Numeric keys of the preset with the overrides applied; throws std::invalid_argument for an
// unknown preset, an unknown key or a value that is not a number.
std::map<std::string, double> particleValues(const ParticleSpec& spec);

bool particleEmbedsTexture(const ParticleSpec& spec);

// The plist text. `texturePng` is embedded (gzip, then base64) when not empty.
std::string particlePlist(const ParticleSpec& spec, const std::vector<uint8_t>& texturePng);

std::string base64(const std::vector<uint8_t>& data);
// gzip stream with a zero time stamp, so the same input always gives the same bytes.
std::vector<uint8_t> gzip(const std::vector<uint8_t>& data);

}  // namespace assetgen
