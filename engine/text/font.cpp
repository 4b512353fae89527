/*
 * Turns a font name into a file path and hands the text, that path and a bounded pixel size to the
 * platform rasteriser. Each name is looked up once per asset root and the answer is kept, failures
 * included, until clearFontCache() drops it. decodeUtf8() stands outside that path: the FreeType
 * rasteriser calls it to walk the text by code point.
 */
#include "engine/text/font.h"

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/text/text_rasteriser.h"

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resolved names by (asset root, name). Engine thread only.
class FontNames {
 public:
  static FontNames& instance() {
    static FontNames* names = new FontNames;  // lives for the whole process
    return *names;
  }

  const std::string& resolve(std::string_view name) {
    // The asset root is part of the key, so changing it causes a new look-up instead of returning
    // a stale path. The zero byte keeps root "a" with name "bc" apart from root "ab" with name
    // "c".
    std::string key = assetRoot();
    key += '\0';
    key.append(name);
    auto it = resolved_.find(key);
    if (it != resolved_.end()) return it->second;
    // References into an unordered_map survive later insertions, so the returned string stays
    // valid until clear().
    return resolved_.emplace(std::move(key), lookUp(name)).first->second;
  }

  void clear() { resolved_.clear(); }

 private:
  static std::string lookUp(std::string_view name) {
    if (!name.empty() && name.front() == '/') {
      std::string path(name);
      if (isRegularFile(path)) return path;
    } else if (!name.empty()) {
      std::string base(name);
      for (const std::string& candidate : {base, base + ".ttf", "fonts/" + base + ".ttf"}) {
        if (assetExists(candidate)) return assetPath(candidate);
      }
    }
    if (isRegularFile(kFallbackFontPath)) {
      log("font not found: %.*s; using %s", int(name.size()), name.data(), kFallbackFontPath);
      return kFallbackFontPath;
    }
    log("font not found: %.*s, nor the fallback %s; text is not drawn", int(name.size()),
        name.data(), kFallbackFontPath);
    return {};
  }

  std::unordered_map<std::string, std::string> resolved_;
};

}  // namespace

std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    uint8_t b = uint8_t(s[i]);
    int extra;
    char32_t cp;
    // Smallest code point that needs this many bytes. A lower result is an overlong form, so C0 80
    // gives U+FFFD and not a zero.
    char32_t min;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    size_t j = i + 1;
    for (; j < s.size() && j <= i + size_t(extra); ++j) {
      uint8_t c = uint8_t(s[j]);
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (j != i + 1 + size_t(extra) || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      // The byte that broke the sequence is kept for the next round: E2 82 41 gives U+FFFD, then
      // 'A'.
      i = std::max(j, i + 1);  // skip the lead byte and the continuation bytes it took
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

std::string resolveFontPath(std::string_view fontName) {
  return FontNames::instance().resolve(fontName);
}

void clearFontCache() {
  closeRasteriserFonts();
  FontNames::instance().clear();
}

TextBitmap renderText(std::string_view text, std::string_view fontName, float pixelSize,
                      TextAlignment alignment) {
  if (text.empty()) return {};
  const std::string& path = FontNames::instance().resolve(fontName);
  if (path.empty()) return {};
  // NaN and nonsense sizes end up within 1..1024.
  const int px =
      int(std::lround(std::clamp(std::isnan(pixelSize) ? 12.0f : pixelSize, 1.0f, 1024.0f)));
  // NaN had to be replaced before the clamp, which would pass it through; 0.2 arrives here as 1
  // and 12.5 as 13.
  return rasteriseText(text, path, px, alignment);
}

}  // namespace engine
