#include "assets/generator/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <vector>

namespace assetgen {
namespace {

struct FontState {
  std::mutex mutex;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  bool tried = false;
};

FontState& state() {
  static FontState s;
  return s;
}

// Opens the face on first use; call with the mutex held.
FT_Face face(FontState& s) {
  if (s.face || s.tried) return s.face;
  s.tried = true;
  if (!s.library && FT_Init_FreeType(&s.library) != 0) return nullptr;
  if (FT_New_Face(s.library, s.path.c_str(), 0, &s.face) != 0) s.face = nullptr;
  return s.face;
}

std::vector<char32_t> decodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
      out.push_back(U'?');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    out.push_back(ok ? cp : U'?');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

// Walks the glyphs of one line; calls `glyph(bitmap, left, top)` for each rendered glyph with
// the pen position applied. Returns the advance width. Mutex held by the caller.
template <class Fn>
float layoutLine(FT_Face f, std::string_view utf8, float pixelSize, float stretch, float x,
                 Fn&& glyph) {
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1.0f, std::round(pixelSize))));
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(stretch * 65536.0f)), 0, 0, 0x10000};
  FT_Set_Transform(f, &matrix, nullptr);
  float pen = x;
  FT_UInt previous = 0;
  for (char32_t cp : decodeUtf8(utf8)) {
    FT_UInt index = FT_Get_Char_Index(f, cp);
    if (previous && index && FT_HAS_KERNING(f)) {
      FT_Vector kern;
      if (FT_Get_Kerning(f, previous, index, FT_KERNING_DEFAULT, &kern) == 0) {
        pen += kern.x * stretch / 64.0f;
      }
    }
    if (FT_Load_Glyph(f, index, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot slot = f->glyph;
    glyph(slot->bitmap, pen + slot->bitmap_left, slot->bitmap_top);
    pen += slot->advance.x / 64.0f;
    previous = index;
  }
  FT_Set_Transform(f, nullptr, nullptr);
  return pen - x;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t bar = text.find('|', start);
    lines.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return lines;
}

}  // namespace

bool setLabelFont(const std::string& path) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.face) FT_Done_Face(s.face);
  s.face = nullptr;
  s.tried = false;
  s.path = path;
  return face(s) != nullptr;
}

const std::string& labelFontPath() {
  return state().path;
}

TextExtent measureText(std::string_view utf8, float pixelSize, float stretch) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  FT_Face f = face(s);
  if (!f) return {};
  TextExtent e;
  e.width = layoutLine(f, utf8, pixelSize, stretch, 0, [](const FT_Bitmap&, float, int) {});
  e.ascent = f->size->metrics.ascender / 64.0f;
  e.descent = -f->size->metrics.descender / 64.0f;
  return e;
}

void drawText(Canvas& canvas, std::string_view utf8, float pixelSize, float x, float baseline,
              const Rgba& colour, float stretch) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  FT_Face f = face(s);
  if (!f) return;
  int base = static_cast<int>(std::lround(baseline));
  layoutLine(f, utf8, pixelSize, stretch, x, [&](const FT_Bitmap& bm, float left, int top) {
    int ox = static_cast<int>(std::lround(left));
    for (unsigned row = 0; row < bm.rows; ++row) {
      for (unsigned col = 0; col < bm.width; ++col) {
        uint8_t v = bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)];
        if (v) {
          canvas.blend(ox + static_cast<int>(col), base - top + static_cast<int>(row), colour,
                       v / 255.0f);
        }
      }
    }
  });
}

void drawTextFitted(Canvas& canvas, std::string_view utf8, Box box, float maxPixelSize,
                    const Rgba& colour, const Rgba& halo, float stretch) {
  std::vector<std::string_view> lines = splitLines(utf8);
  float boxW = box.x1 - box.x0, boxH = box.y1 - box.y0;
  // Measure at a reference size, then scale: text width grows about linearly with the size.
  const float ref = 64.0f;
  float widest = 1;
  for (auto line : lines) widest = std::max(widest, measureText(line, ref, stretch).width);
  TextExtent refExtent = measureText("Ag", ref);
  float lineH = refExtent.ascent + refExtent.descent;
  if (lineH <= 0) return;
  float size = std::min({maxPixelSize, ref * boxW / widest, ref * boxH / (lineH * lines.size())});
  size = std::floor(std::max(size, 6.0f));
  TextExtent ex = measureText("Ag", size);
  float total = (ex.ascent + ex.descent) * lines.size();
  float top = box.y0 + (boxH - total) * 0.5f;
  for (size_t i = 0; i < lines.size(); ++i) {
    float w = measureText(lines[i], size, stretch).width;
    float x = box.x0 + (boxW - w) * 0.5f;
    float baseline = top + ex.ascent + (ex.ascent + ex.descent) * i;
    float h = std::max(1.0f, size / 24.0f);
    for (float dy : {-h, 0.0f, h}) {
      for (float dx : {-h, 0.0f, h}) {
        if (dx != 0 || dy != 0)
          drawText(canvas, lines[i], size, x + dx, baseline + dy, halo, stretch);
      }
    }
    drawText(canvas, lines[i], size, x, baseline, colour, stretch);
  }
}

}  // namespace assetgen
