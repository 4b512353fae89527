/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and encoding it
 * again with the append helpers. Neither direction fails: malformed input turns into U+FFFD and
 * the conversion goes on behind it. The helpers do not check their argument, so the two converters
 * must hand them valid code points.
 */
#include "platform/android/utf16.h"

#include <cstdint>

namespace android_platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Above U+FFFF a surrogate pair is written: U+1F600 less 0x10000 is 0xF600, whose upper ten bits
// 0x3D give D83D and lower ten 0x200 give DE00.
void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// The lead byte tells the length and each further byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, as no sequence gives more units than it has bytes.
  out.reserve(utf8.size());
  size_t i = 0;
  const size_t n = utf8.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length;
    char32_t c;
    // The smallest code point that needs this length.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte that UTF-8 never uses.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Take the continuation bytes that are there; a sequence cut short is one bad sequence and
    // the byte that cut it starts the next one.
    int taken = 1;
    // For E2 82 41 the loop takes 82 and stops at 41, which gives one U+FFFD and then "A".
    while (taken < length && i + taken < n &&
           isContinuation(static_cast<unsigned char>(utf8[i + taken]))) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3F);
      ++taken;
    }
    i += taken;
    // Also refuses overlong forms (C0 80 decodes to 0, below 0x80), encoded surrogates (ED A0 80
    // is D800) and values past U+10FFFF.
    if (taken < length || c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(kReplacement);
    } else {
      appendUtf16(out, c);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const size_t n = utf16.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. A high surrogate without its partner
      // is replaced alone, and the next unit is read afresh.
      if (i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        const char32_t c = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
        appendUtf8(out, c);
        ++i;
      } else {
        appendUtf8(out, kReplacement);
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace android_platform
