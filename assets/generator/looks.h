// The placeholder art: one drawing routine per look of the manifest ("tree", "button:play", ...),
// all in one style: soft pastel fills, a dark outline, transparent outside the shape, and the
// label small in the bottom-left corner (or large and centred for badges, tiles and banners).
#pragma once

#include <string>
#include <vector>

#include "assets/generator/canvas.h"
#include "assets/generator/manifest.h"

namespace assetgen {

// The names of every known look, for the manifest check.
std::vector<std::string> knownLooks();
bool isKnownLook(const std::string& look);

// Draws the image; throws std::invalid_argument for an unknown look or variant.
Canvas renderImage(const ImageSpec& spec);

}  // namespace assetgen
