// Labels on the placeholder art, rendered with FreeType from one TrueType font.
#pragma once

#include <string>
#include <string_view>

#include "assets/generator/canvas.h"

namespace assetgen {

struct TextExtent {
  float width = 0;
  float ascent = 0;   // above the baseline
  float descent = 0;  // below the baseline, positive
};

// Sets the font file used by every later call; false when FreeType cannot open it.
// Thread-safe: rendering is serialised on one FreeType face.
bool setLabelFont(const std::string& path);
const std::string& labelFontPath();

// `stretch` widens (> 1) or narrows the glyphs, for art that is shown scaled unevenly.
TextExtent measureText(std::string_view utf8, float pixelSize, float stretch = 1.0f);

// Draws the text with its baseline starting at (x, baseline).
void drawText(Canvas& canvas, std::string_view utf8, float pixelSize, float x, float baseline,
              const Rgba& colour, float stretch = 1.0f);

// Draws the text centred in the box at the largest size that fits (at most maxPixelSize); lines
// are separated by '|'. A light halo keeps it readable on any background.
void drawTextFitted(Canvas& canvas, std::string_view utf8, Box box, float maxPixelSize,
                    const Rgba& colour, const Rgba& halo, float stretch = 1.0f);

}  // namespace assetgen
