/*
 * Turns UTF-8 text into positioned glyphs and anti-aliased pixels. A line is cut into runs of one
 * script, each run gets a face from a cache, and HarfBuzz places its glyphs; the result is
 * returned, reduced to an extent, or rendered by FreeType and blended into the canvas. The
 * library, the open faces and the primary font's path sit in one process-wide state, whose mutex
 * the functions that shape or draw take before they call the helpers. A face remembers its last
 * size and transform, so shaping and drawing set what they need before they use it.
 */
#include "assets/generator/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace assetgen {
namespace {

constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";

// Falls back to the list's first entry when no path exists, so the list must not be empty. The
// error_code overload makes a failed lookup count as absent instead of throwing.
std::string firstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths) {
    std::error_code ec;
    if (std::filesystem::exists(p, ec)) return p;
  }
  return *paths.begin();
}

enum class Script { Common, Latin, Arabic, Devanagari, Han, Kana, Hangul };

// Sorts a character by its Unicode block. Common is for characters that join whatever run
// surrounds them; what no test claims, Cyrillic and Greek included, ends as Latin and so is set in
// the primary font. The U+FFFD that decodeAt gives for malformed bytes ends there too.
Script scriptOf(char32_t cp) {
  if (cp < 0x80) {
    bool letter = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    return letter ? Script::Latin : Script::Common;
  }
  // This range holds the zero-width joiners U+200C and U+200D, so a joiner inside Arabic or
  // Devanagari text does not split the run and break the shaping.
  if ((cp >= 0x2000 && cp <= 0x206f) || (cp >= 0xa0 && cp <= 0xbf) || cp == 0xd7 || cp == 0xf7)
    return Script::Common;
  if ((cp >= 0x600 && cp <= 0x6ff) || (cp >= 0x750 && cp <= 0x77f) ||
      (cp >= 0xfb50 && cp <= 0xfdff) || (cp >= 0xfe70 && cp <= 0xfeff))
    return Script::Arabic;
  if ((cp >= 0x900 && cp <= 0x97f) || (cp >= 0xa8e0 && cp <= 0xa8ff)) return Script::Devanagari;
  if ((cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0x3130 && cp <= 0x318f) ||
      (cp >= 0xac00 && cp <= 0xd7af))
    return Script::Hangul;
  if (cp >= 0x3040 && cp <= 0x30ff) return Script::Kana;
  if ((cp >= 0x3000 && cp <= 0x303f) || (cp >= 0xff00 && cp <= 0xffef)) return Script::Common;
  if ((cp >= 0x3400 && cp <= 0x4dbf) || (cp >= 0x4e00 && cp <= 0x9fff) ||
      (cp >= 0xf900 && cp <= 0xfaff))
    return Script::Han;
  return Script::Latin;
}

struct Face {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  std::string key;  // "path" or "path#index"
};

// FreeType keeps the current size, transform and loaded glyph inside the face, so two threads must
// not work with one face at once; `mutex` covers the whole of shaping or drawing, not just the
// map.
struct FontState {
  std::mutex mutex;
  FT_Library library = nullptr;
  std::string primary = firstExisting({"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  std::map<std::string, std::unique_ptr<Face>> faces;  // by key; null: cannot be opened
};

// Lives for the whole process, with its open faces.
FontState& state() {
  static FontState* s = new FontState;
  return *s;
}

// Opens (once) the face of a file, or the face of a collection whose family is `family`.
// Mutex held by the caller.
Face* openFace(FontState& s, const std::string& path, const std::string& family = {}) {
  const std::string lookup = family.empty() ? path : path + "|" + family;
  if (auto it = s.faces.find(lookup); it != s.faces.end()) return it->second.get();
  // The entry is made before anything can fail, so every early return below leaves a null behind
  // and the next lookup answers at once without touching the file. References into a std::map stay
  // valid, so `slot` can be filled at the end.
  std::unique_ptr<Face>& slot = s.faces[lookup];
  if (!s.library && FT_Init_FreeType(&s.library) != 0) return nullptr;
  FT_Face ft = nullptr;
  long index = 0;
  if (FT_New_Face(s.library, path.c_str(), 0, &ft) != 0) return nullptr;
  if (!family.empty()) {
    const long count = ft->num_faces;
    bool found = false;
    for (long i = 0; i < count && !found; ++i) {
      // Face 0 is already open, since num_faces is read from it. From face 1 on, the one that did
      // not match is closed before the next is opened, so only the match stays open.
      if (i > 0) {
        FT_Done_Face(ft);
        ft = nullptr;
        if (FT_New_Face(s.library, path.c_str(), i, &ft) != 0) return nullptr;
      }
      if (ft->family_name && family == ft->family_name) found = true, index = i;
    }
    if (!found) {
      FT_Done_Face(ft);
      return nullptr;
    }
  }
  slot = std::make_unique<Face>();
  slot->ft = ft;
  // The HarfBuzz font holds its own reference to the FreeType face. Its load flags match the
  // unhinted loads in shape and drawShaped, so that advances fit the outlines drawn.
  slot->hb = hb_ft_font_create_referenced(ft);
  hb_ft_font_set_load_flags(slot->hb, FT_LOAD_NO_HINTING);
  slot->key = family.empty() ? path : path + "#" + std::to_string(index);
  return slot.get();
}

// The face a run of the script is set in; falls back to the primary font.
Face* faceFor(FontState& s, Script script, std::string_view language) {
  Face* face = nullptr;
  switch (script) {
    case Script::Arabic:
      face = openFace(s, std::string(kNotoDir) + "NotoSansArabic-Bold.ttf");
      break;
    case Script::Devanagari:
      face = openFace(s, std::string(kNotoDir) + "NotoSansDevanagari-Bold.ttf");
      break;
    case Script::Han:
    case Script::Kana:
    case Script::Hangul: {
      // The later test wins: a Hangul run in "ja" text first gets JP and then KR, and a kana run
      // in "ko" text ends as KR too. A Han run follows the language alone, with SC for "zh" or an
      // empty tag.
      const char* family = "Noto Sans CJK SC";
      if (language.starts_with("ja") || script == Script::Kana) family = "Noto Sans CJK JP";
      if (language.starts_with("ko") || script == Script::Hangul) family = "Noto Sans CJK KR";
      face = openFace(s, kCjkCollection, family);
      break;
    }
    default:
      break;
  }
  return face ? face : openFace(s, s.primary);
}

// Decodes the character at `i` and moves `i` past it. Malformed input moves it by one byte, so
// callers' loops always end. For E3 81 82 the lead byte gives extra = 2 and the bits 3; adding 1
// and then 2, six bits at a time, makes 0x3042.
char32_t decodeAt(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  // Catches a byte that cannot lead a sequence and a sequence cut off by the end of the text,
  // before the loop below reads its continuation bytes.
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return U'\uFFFD';
  }
  char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 2) {
      ++i;
      return U'\uFFFD';
    }
    cp = (cp << 6) | (cc & 0x3f);
  }
  i += extra + 1;
  return cp;
}

struct Run {
  size_t begin = 0, end = 0;  // bytes
  Script script = Script::Common;
};

// Splits the line where the script changes; spaces, digits and punctuation go with the run
// they stand in (or the first run, at the start).
std::vector<Run> splitRuns(std::string_view line) {
  std::vector<Run> runs;
  for (size_t i = 0; i < line.size();) {
    size_t at = i;
    Script sc = scriptOf(decodeAt(line, i));
    // Han and kana share one face within a run.
    if (!runs.empty() && sc == Script::Kana && runs.back().script == Script::Han)
      runs.back().script = Script::Kana;
    // Han after kana joins the kana run, as kana after Han has turned the run into kana above. "A
    // 1" followed by one Han and one kana character gives Latin for bytes 0 to 3 and Kana for
    // bytes 3 to 9.
    if (!runs.empty() && sc == Script::Han && runs.back().script == Script::Kana) sc = Script::Kana;
    if (runs.empty() || (sc != Script::Common && runs.back().script != Script::Common &&
                         sc != runs.back().script)) {
      runs.push_back({at, i, sc});
    } else {
      // A run that began with spaces or digits takes the first real script that follows, so "12 "
      // before Arabic is part of the Arabic run.
      if (runs.back().script == Script::Common) runs.back().script = sc;
      runs.back().end = i;
    }
  }
  // A line of nothing but digits and punctuation has found no script; it is set in the primary
  // font.
  for (Run& r : runs)
    if (r.script == Script::Common) r.script = Script::Latin;
  return runs;
}

struct Glyph {
  Face* face;
  uint32_t id, cluster;
  float x, y;  // origin: pen position plus offsets; y up
};

struct Line {
  std::vector<Glyph> glyphs;
  float advance = 0;
  float ascent = 0, descent = 0;
};

// HarfBuzz caches the scale of the face, so hb_ft_font_changed must follow each size change or the
// advances would belong to the previous size. Sizes are rounded to whole pixels, with 1 as the
// least.
void setSize(Face* f, float pixelSize) {
  FT_Set_Transform(f->ft, nullptr, nullptr);
  FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(std::max(1.0f, std::round(pixelSize))));
  hb_ft_font_changed(f->hb);
}

// Shapes the line at the size; mutex held by the caller.
Line shape(FontState& s, std::string_view line, float pixelSize, std::string_view language,
           float stretch) {
  Line out;
  std::vector<Run> runs = splitRuns(line);
  // A line whose first run reads right to left is laid out from the right.
  if (!runs.empty() && runs.front().script == Script::Arabic)
    std::reverse(runs.begin(), runs.end());
  // The line is as high as the Latin font's line, or as the ink of its glyphs where that
  // reaches further: the script fonts' own line heights make room for marks the text may lack.
  if (Face* f = openFace(s, s.primary)) {
    setSize(f, pixelSize);
    // FreeType's metrics are in 1/64 pixel, and its descender is negative below the baseline; the
    // sign is turned to keep `descent` positive.
    out.ascent = f->ft->size->metrics.ascender / 64.0f;
    out.descent = -f->ft->size->metrics.descender / 64.0f;
  }
  hb_buffer_t* buf = hb_buffer_create();
  for (const Run& run : runs) {
    Face* face = faceFor(s, run.script, language);
    if (!face) continue;
    setSize(face, pixelSize);
    hb_buffer_clear_contents(buf);
    // HarfBuzz gets the whole line with the run marked in it: it sees the neighbouring characters
    // as context, and the clusters come out as byte offsets in the line, not in the run.
    hb_buffer_add_utf8(buf, line.data(), static_cast<int>(line.size()),
                       static_cast<unsigned>(run.begin), static_cast<int>(run.end - run.begin));
    hb_buffer_guess_segment_properties(buf);
    if (!language.empty())
      hb_buffer_set_language(
          buf, hb_language_from_string(language.data(), static_cast<int>(language.size())));
    hb_shape(face->hb, buf, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned i = 0; i < count; ++i) {
      out.glyphs.push_back({face, info[i].codepoint, info[i].cluster,
                            out.advance + pos[i].x_offset * stretch / 64.0f,
                            pos[i].y_offset / 64.0f});
      if (FT_Load_Glyph(face->ft, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        const FT_Glyph_Metrics& gm = face->ft->glyph->metrics;
        // Ink can reach beyond the font's line. With a bearing of 10, an offset of 2 and a height
        // of 18 pixels, the glyph reaches 12 above the baseline and 18 - 12 = 6 below.
        const float top = gm.horiBearingY / 64.0f + out.glyphs.back().y;
        out.ascent = std::max(out.ascent, top);
        out.descent = std::max(out.descent, gm.height / 64.0f - top);
      }
      out.advance += pos[i].x_advance * stretch / 64.0f;
    }
  }
  hb_buffer_destroy(buf);
  return out;
}

// The views point into `text`, which must outlive them. Empty pieces are kept: "a||b" gives three
// lines, and an empty text gives one empty line.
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

// Draws a line shaped at `pixelSize` with its baseline starting at (x, baseline); mutex held by
// the caller.
void drawShaped(Canvas& canvas, const Line& line, float pixelSize, float x, float baseline,
                const Rgba& colour, float stretch) {
  // FreeType takes 16.16 fixed point: a stretch of 1.5 becomes 98304. Only x is scaled, and the
  // glyph positions were already stretched by shape, so both must be given the same value.
  FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(stretch * 65536.0f)), 0, 0, 0x10000};
  for (const Glyph& g : line.glyphs) {
    FT_Face f = g.face->ft;
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(std::max(1.0f, std::round(pixelSize))));
    // The fraction of the pen position goes into the outline, so glyphs keep their spacing.
    const float gx = x + g.x, gy = baseline - g.y;
    const float ix = std::floor(gx), iy = std::floor(gy);
    // In 1/64 pixel, with y up as FreeType has it and so opposite to the canvas: a pen at (10.25,
    // 50.75) draws at the whole pixel (10, 50) with delta (16, -48).
    FT_Vector delta{static_cast<FT_Pos>(std::lround((gx - ix) * 64)),
                    static_cast<FT_Pos>(-std::lround((gy - iy) * 64))};
    FT_Set_Transform(f, &matrix, &delta);
    const bool ok = FT_Load_Glyph(f, g.id, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0;
    // The transform stays with the face, which other text shares, so it is cleared even when the
    // load has failed.
    FT_Set_Transform(f, nullptr, nullptr);
    if (!ok) continue;
    const FT_Bitmap& bm = f->glyph->bitmap;
    const int ox = static_cast<int>(ix) + f->glyph->bitmap_left;
    const int oy = static_cast<int>(iy) - f->glyph->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      for (unsigned col = 0; col < bm.width; ++col) {
        uint8_t v = bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)];
        int px = ox + static_cast<int>(col), py = oy + static_cast<int>(row);
        if (v && px >= 0 && py >= 0 && px < canvas.width() && py < canvas.height())
          canvas.blend(px, py, colour, v / 255.0f);
      }
    }
  }
}

}  // namespace

std::string textFontsIdentity() {
  FontState& s = state();
  std::string paths;
  {
    std::lock_guard lock(s.mutex);
    paths = s.primary;
  }
  std::string out;
  for (const std::string& p :
       {paths, std::string(kNotoDir) + "NotoSansArabic-Bold.ttf",
        std::string(kNotoDir) + "NotoSansDevanagari-Bold.ttf", std::string(kCjkCollection)}) {
    // A missing file is written as "-" instead of throwing, so installing or removing a font
    // changes the result.
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    out += p + " " + (ec ? std::string("-") : std::to_string(size)) + "\n";
  }
  return out;
}

bool setLabelFont(const std::string& path) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  s.primary = path;
  // Opening the face now gives the answer and leaves it in the cache for the next line shaped.
  return openFace(s, path) != nullptr;
}

const std::string& labelFontPath() {
  return state().primary;
}

std::vector<PlacedGlyph> shapeLine(std::string_view utf8, float pixelSize,
                                   std::string_view language) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<PlacedGlyph> out;
  for (const Glyph& g : shape(s, utf8, pixelSize, language, 1.0f).glyphs)
    out.push_back({g.id, g.cluster, g.x, g.face->key});
  return out;
}

std::vector<PlacedGlyph> unshapedGlyphs(std::string_view utf8, std::string_view language) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<PlacedGlyph> out;
  for (const Run& run : splitRuns(utf8)) {
    Face* face = faceFor(s, run.script, language);
    if (!face) continue;
    // Walks with decodeAt as splitRuns did, so the steps land exactly on the run's end. Positions
    // stay 0, since nothing is laid out.
    for (size_t i = run.begin; i < run.end;) {
      size_t at = i;
      char32_t cp = decodeAt(utf8, i);
      out.push_back({FT_Get_Char_Index(face->ft, cp), static_cast<uint32_t>(at), 0, face->key});
    }
  }
  return out;
}

TextExtent measureText(std::string_view utf8, float pixelSize, float stretch,
                       std::string_view language) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  Line line = shape(s, utf8, pixelSize, language, stretch);
  return {line.advance, line.ascent, line.descent};
}

void drawText(Canvas& canvas, std::string_view utf8, float pixelSize, float x, float baseline,
              const Rgba& colour, float stretch, std::string_view language) {
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  drawShaped(canvas, shape(s, utf8, pixelSize, language, stretch), pixelSize, x, baseline, colour,
             stretch);
}

void drawTextFitted(Canvas& canvas, std::string_view utf8, Box box, float maxPixelSize,
                    const Rgba& colour, const Rgba& halo, float stretch,
                    std::string_view language) {
  std::vector<std::string_view> lines = splitLines(utf8);
  float boxW = box.x1 - box.x0, boxH = box.y1 - box.y0;
  // Measure at a reference size, then scale: text grows about linearly with the size.
  const float ref = 64.0f;
  // Starting at 1 keeps the division below defined for lines without width. The loop must finish
  // before the mutex is taken below: measureText locks it itself, and std::mutex cannot be locked
  // twice by one thread.
  float widest = 1, tall = 0;
  for (auto line : lines) {
    TextExtent e = measureText(line, ref, stretch, language);
    widest = std::max(widest, e.width);
    tall += e.ascent + e.descent;
  }
  if (tall <= 0) return;
  // In a box of 320 by 100, a line measured 400 wide and 80 tall with a maximum of 60 gives
  // min(60, 51.2, 80), floored to 51. Rounding down keeps it inside the box; the floor of 6 takes
  // precedence over fitting.
  float size = std::min({maxPixelSize, ref * boxW / widest, ref * boxH / tall});
  size = std::floor(std::max(size, 6.0f));
  // Each line is shaped once at the final size and drawn nine times: the halo's eight, then the
  // text.
  FontState& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<Line> shaped;
  float total = 0;
  for (auto line : lines) {
    shaped.push_back(shape(s, line, size, language, stretch));
    total += shaped.back().ascent + shaped.back().descent;
  }
  float top = box.y0 + (boxH - total) * 0.5f;
  for (const Line& line : shaped) {
    float x = box.x0 + (boxW - line.advance) * 0.5f;
    float baseline = top + line.ascent;
    top += line.ascent + line.descent;
    // The halo is offset by 1/24 of the size, at least one pixel: 2 pixels at size 48. All its
    // copies go down before the text, which would otherwise be covered.
    float h = std::max(1.0f, size / 24.0f);
    for (float dy : {-h, 0.0f, h}) {
      for (float dx : {-h, 0.0f, h}) {
        if (dx != 0 || dy != 0)
          drawShaped(canvas, line, size, x + dx, baseline + dy, halo, stretch);
      }
    }
    drawShaped(canvas, line, size, x, baseline, colour, stretch);
  }
}

}  // namespace assetgen
