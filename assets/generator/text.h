// Text on the art (title banners, language names, numbers), shaped with HarfBuzz and rendered
// with FreeType. Each run of a line is set in the font made for its script: Noto Sans for Latin,
// Cyrillic and Greek, Noto Sans Arabic, Noto Sans Devanagari and Noto Sans CJK (the Chinese,
// Japanese or Korean face by the text's language). Arabic runs join and read right to left;
// Devanagari's vowel signs and conjuncts are placed by the font's own rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/generator/canvas.h"

namespace assetgen {

struct TextExtent {
  float width = 0;
  float ascent = 0;   // above the baseline
  float descent = 0;  // below the baseline, positive
};

// Sets the font file of the Latin, Cyrillic and Greek runs (and of anything no script font
// covers); false when FreeType cannot open it. Thread-safe: rendering is serialised.
bool setLabelFont(const std::string& path);
const std::string& labelFontPath();

// The files of every font text may be set in, with their sizes, for the pack's fingerprints.
std::string textFontsIdentity();

// One glyph of a shaped line, in visual order (left to right on the page).
struct PlacedGlyph {
  uint32_t glyph = 0;    // glyph index in its font; 0 is the font's missing-glyph box
  uint32_t cluster = 0;  // byte offset in the line of the characters it shows
  float x = 0;           // pen position of its origin, pixels from the line's start
  std::string font;      // file of its font ("path#face" for a face of a collection)
};

// Shapes one line. `language` is a BCP 47 tag ("ja", "ko", "zh", "ar", ...) or empty; it picks
// the CJK face and tells HarfBuzz the language.
std::vector<PlacedGlyph> shapeLine(std::string_view utf8, float pixelSize,
                                   std::string_view language = {});

// The glyph each character maps to in the font its run is set in, in logical order and with no
// shaping: what the line would show if its characters were drawn one by one.
std::vector<PlacedGlyph> unshapedGlyphs(std::string_view utf8, std::string_view language = {});

// `stretch` widens (> 1) or narrows the glyphs, for art that is shown scaled unevenly.
TextExtent measureText(std::string_view utf8, float pixelSize, float stretch = 1.0f,
                       std::string_view language = {});

// Draws the text with its baseline starting at (x, baseline).
void drawText(Canvas& canvas, std::string_view utf8, float pixelSize, float x, float baseline,
              const Rgba& colour, float stretch = 1.0f, std::string_view language = {});

// Draws the text centred in the box at the largest size that fits (at most maxPixelSize); lines
// are separated by '|'. A light halo keeps it readable on any background.
void drawTextFitted(Canvas& canvas, std::string_view utf8, Box box, float maxPixelSize,
                    const Rgba& colour, const Rgba& halo, float stretch = 1.0f,
                    std::string_view language = {});

}  // namespace assetgen
