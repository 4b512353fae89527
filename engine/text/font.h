// TrueType fonts: font names resolved to files, and text rasterised into a white coverage bitmap
// by the platform's text library (engine/text/text_rasteriser.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Used when a font name cannot be resolved.
constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class TextAlignment { Left, Center, Right };

// The file of a font name. Looked up under the asset root as the name itself, name + ".ttf" and
// "fonts/" + name + ".ttf"; an absolute path is taken as it is when the file exists. A name that
// resolves to nothing gives the fallback font, with one log line per name. Empty when neither
// exists.
std::string resolveFontPath(std::string_view fontName);

// Premultiplied RGBA8, top row first: white, with the glyph coverage as alpha.
struct TextBitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Rasterises UTF-8 text at `pixelSize` (the em height in pixels). Lines break at '\n' and are
// aligned within the widest line. The bitmap is as wide as the inked and advanced extent of the
// widest line and as high as the lines' ascent plus descent. Empty text, or a font that cannot be
// opened (logged once per file), gives an empty bitmap. Malformed UTF-8 shows U+FFFD.
TextBitmap renderText(std::string_view text, std::string_view fontName, float pixelSize,
                      TextAlignment alignment = TextAlignment::Center);

// Closes every open face and forgets resolved names (tests, shutdown).
void clearFontCache();

// Decodes UTF-8 into code points; each malformed sequence becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
