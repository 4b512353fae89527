// The library that draws text for renderText(): FreeType on the native platforms
// (font_freetype.cpp), the browser's own text drawing on the web (platform/web). renderText()
// resolves the font name and limits the size first.
#pragma once

#include <string>
#include <string_view>

#include "engine/text/font.h"

namespace engine {

// Rasterises non-empty UTF-8 text with the font file at `fontPath` at `pixelSize` (the em height
// in pixels, 1..1024), as renderText() describes the bitmap. A font that cannot be opened (logged
// once per file) gives an empty bitmap.
TextBitmap rasteriseText(std::string_view text, const std::string& fontPath, int pixelSize,
                         TextAlignment alignment);

// Closes every open font file (tests, shutdown).
void closeRasteriserFonts();

}  // namespace engine
