// The text rasteriser of the native platforms: FreeType, one open face per font file.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/text/font.h"
#include "engine/text/text_rasteriser.h"
#include "engine/texture/png.h"

namespace engine {
namespace {

// Open faces by file. Engine thread only.
class FaceCache {
 public:
  static FaceCache& instance() {
    static FaceCache* cache = new FaceCache;  // lives for the whole process
    return *cache;
  }

  // Null when the file cannot be opened (logged once per file).
  FT_Face face(const std::string& path) {
    auto it = faces_.find(path);
    if (it != faces_.end()) return it->second;
    FT_Face f = nullptr;
    if (FT_Library lib = library()) {
      if (FT_Error err = FT_New_Face(lib, path.c_str(), 0, &f)) {
        log("font could not be opened: %s (FreeType error %d)", path.c_str(), int(err));
        f = nullptr;
      }
    }
    // A failed open is stored as null, so later calls for the same path neither retry nor log
    // again.
    faces_.emplace(path, f);
    return f;
  }

  // Invalidates every FT_Face handed out so far. The library itself stays open, so the next face()
  // call simply opens its file again.
  void clear() {
    for (auto& [path, f] : faces_)
      if (f) FT_Done_Face(f);
    faces_.clear();
  }

 private:
  FT_Library library() {
    // Created on first use. The flag remembers a failure, so initialisation is not tried and
    // logged again for each font.
    if (!library_ && !libraryFailed_) {
      if (FT_Init_FreeType(&library_)) {
        log("FreeType could not be initialised; text is not drawn");
        library_ = nullptr;
        libraryFailed_ = true;
      }
    }
    return library_;
  }

  FT_Library library_ = nullptr;
  bool libraryFailed_ = false;
  std::unordered_map<std::string, FT_Face> faces_;
};

struct PlacedGlyph {
  int x = 0;    // left column, relative to the line's origin
  int top = 0;  // top row, relative to the baseline, down positive
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;
};

// Horizontal extent of one line, covering both ink and pen advance. Both ends start at 0, so minX
// goes negative when a glyph reaches left of the origin.
struct Line {
  std::vector<PlacedGlyph> glyphs;
  int minX = 0, maxX = 0;
};

// Copies a rendered glyph's coverage into one byte per pixel.
std::vector<uint8_t> coverageOf(const FT_Bitmap& bm) {
  std::vector<uint8_t> out(size_t(bm.width) * bm.rows);
  for (unsigned y = 0; y < bm.rows; ++y) {
    const uint8_t* row = bm.buffer + long(y) * bm.pitch;
    if (bm.pitch < 0) row = bm.buffer + long(bm.rows - 1 - y) * -bm.pitch;
    for (unsigned x = 0; x < bm.width; ++x) {
      uint8_t c = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Stretches other grey scales to 0..255: level 8 of 17 becomes 8 * 255 / 16 = 127.
        c = bm.num_grays > 1 && bm.num_grays != 256 ? uint8_t(row[x] * 255 / (bm.num_grays - 1))
                                                    : row[x];
      } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels per byte, leftmost in the high bit: x = 10 tests mask 0x20 of byte 1.
        c = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      }
      out[size_t(y) * bm.width + x] = c;
    }
  }
  return out;
}

}  // namespace

TextBitmap rasteriseText(std::string_view text, const std::string& path, int px,
                         TextAlignment alignment) {
  TextBitmap result;
  FT_Face face = FaceCache::instance().face(path);
  if (!face) return result;
  if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(px))) {
    log("font %s has no size %d", path.c_str(), px);
    return result;
  }
  // The metrics are in 1/64 pixel, with the descender negative below the baseline. Both parts
  // round up so that no row is lost: -200 / 64 gives a descent of 4.
  const FT_Size_Metrics& m = face->size->metrics;
  int ascent = int(std::ceil(m.ascender / 64.0));
  int descent = int(std::ceil(-m.descender / 64.0));
  // Taking the larger value keeps the ascent and descent of neighbouring lines from overlapping
  // when the font's own line spacing is tighter.
  int lineHeight = std::max(int(std::lround(m.height / 64.0)), ascent + descent);
  const bool kerning = FT_HAS_KERNING(face);

  std::vector<Line> lines(1);
  FT_Pos pen = 0;  // 26.6
  FT_UInt previous = 0;
  for (char32_t cp : decodeUtf8(text)) {
    if (cp == U'\n') {
      lines.emplace_back();
      pen = 0;
      // Stops the first glyph of the new line from being kerned against the last one of the line
      // before.
      previous = 0;
      continue;
    }
    // Dropped without touching the pen, so "\r\n" breaks a line just as "\n" does.
    if (cp == U'\r') continue;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the font's missing-glyph entry, so pairs that include it are not kerned.
    if (kerning && previous && index) {
      FT_Vector k;
      if (!FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k)) pen += k.x;
    }
    previous = index;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER)) continue;
    FT_GlyphSlot slot = face->glyph;
    Line& line = lines.back();
    PlacedGlyph g;
    // The pen keeps its fraction between glyphs, and only the drawing position is cut to a whole
    // pixel, so rounding errors do not add up along the line.
    g.x = int(pen >> 6) + slot->bitmap_left;
    // FreeType measures bitmap_top upwards from the baseline, while rows here count downwards.
    g.top = -slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    // A space has no bitmap but still moves the pen below, so it counts towards the line's width.
    if (g.width > 0 && g.rows > 0) {
      g.coverage = coverageOf(slot->bitmap);
      line.minX = std::min(line.minX, g.x);
      line.maxX = std::max(line.maxX, g.x + g.width);
      line.glyphs.push_back(std::move(g));
    }
    pen += slot->advance.x;
    // Rounds the pen up to a whole pixel: 650 / 64 is 10.2 and gives 11.
    line.maxX = std::max(line.maxX, int((pen + 63) >> 6));
  }

  int width = 0;
  for (const Line& line : lines) width = std::max(width, line.maxX - line.minX);
  int height = ascent + descent + int(lines.size() - 1) * lineHeight;
  if (width <= 0 || height <= 0) return result;
  if (width > kMaxImageSide || height > kMaxImageSide) {
    log("text too large to draw (%d x %d pixels); cut to %d", width, height, kMaxImageSide);
    width = std::min(width, kMaxImageSide);
    height = std::min(height, kMaxImageSide);
  }

  std::vector<uint8_t> alpha(size_t(width) * size_t(height), 0);
  const float align = alignment == TextAlignment::Left    ? 0.0f
                      : alignment == TextAlignment::Right ? 1.0f
                                                          : 0.5f;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    // Subtracting minX puts the line's leftmost extent, not its origin, at the aligned column.
    // With width 100, minX -2 and maxX 58, centring gives 20 + 2 = 22, so the extent starts at
    // column 20.
    int originX = int(std::floor(float(width - (line.maxX - line.minX)) * align)) - line.minX;
    int baseline = ascent + int(li) * lineHeight;
    for (const PlacedGlyph& g : line.glyphs) {
      for (int y = 0; y < g.rows; ++y) {
        int ty = baseline + g.top + y;
        // Needed once the size has been cut to kMaxImageSide, as glyphs may then lie partly or
        // wholly outside the bitmap.
        if (ty < 0 || ty >= height) continue;
        for (int x = 0; x < g.width; ++x) {
          int tx = originX + g.x + x;
          if (tx < 0 || tx >= width) continue;
          uint8_t& dst = alpha[size_t(ty) * width + tx];
          // Where glyphs overlap the stronger coverage wins; a sum could wrap past 255.
          dst = std::max(dst, g.coverage[size_t(y) * g.width + x]);
        }
      }
    }
  }

  result.width = width;
  result.height = height;
  result.rgba.resize(alpha.size() * 4);
  // Premultiplied white has each colour channel equal to alpha, so the coverage is written four
  // times.
  for (size_t i = 0; i < alpha.size(); ++i) {
    uint8_t a = alpha[i];
    result.rgba[i * 4 + 0] = a;
    result.rgba[i * 4 + 1] = a;
    result.rgba[i * 4 + 2] = a;
    result.rgba[i * 4 + 3] = a;
  }
  return result;
}

void closeRasteriserFonts() {
  FaceCache::instance().clear();
}

}  // namespace engine
